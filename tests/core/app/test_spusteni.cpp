// Start-up without a window: the command line, --help and --version of the
// real program started without a display, and where the settings file lives.
#include "app/prikazova_radka.h"
#include "app/program.h"
#include "app/umisteni_nastaveni.h"

#include <sqlite3.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <grp.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// The environment of a terminal without any display.
QProcessEnvironment bezDispleje()
{
    // Starts from the test's own environment and removes only the variables by which Qt finds a
    // display or a platform plugin. The rest, PATH included, stays.
    QProcessEnvironment prostredi = QProcessEnvironment::systemEnvironment();
    for (const char* promenna : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
        prostredi.remove(QLatin1String(promenna));
    return prostredi;
}

// The outcome of one child process. kod stays -1 when the process never finished; spadl tells
// whether it crashed; vystup and chyby hold standard output and standard error, read as UTF-8.
struct Beh {
    int kod = -1;
    bool spadl = false;
    QString vystup, chyby;
};

// Runs the program with the given arguments and environment and waits up to 60 seconds. When
// upravaPotomka is given, it runs in the child before the program starts, which
// umisteniProUzivatele uses to change the user.
Beh spust(const QString& program, const QStringList& argumenty, const QProcessEnvironment& prostredi,
          const std::function<void()>& upravaPotomka = {})
{
    QProcess proces;
    proces.setProcessEnvironment(prostredi);
    if (upravaPotomka)
        proces.setChildProcessModifier(upravaPotomka);
    proces.start(program, argumenty);
    Beh beh;
    // A hang becomes a failure text instead of blocking the suite: the child is killed and reaped,
    // kod stays -1, and chyby says that it did not end.
    if (!proces.waitForFinished(60000)) {
        proces.kill();
        proces.waitForFinished();
        beh.chyby = QStringLiteral("did not end");
        return beh;
    }
    // exitCode has a meaning only for a normal exit, so callers check spadl together with kod.
    beh.kod = proces.exitCode();
    beh.spadl = proces.exitStatus() == QProcess::CrashExit;
    beh.vystup = QString::fromUtf8(proces.readAllStandardOutput());
    beh.chyby = QString::fromUtf8(proces.readAllStandardError());
    return beh;
}

// TABULOMAT_PROGRAM is a string literal macro that names the program run by the display-less
// tests.
const QString kProgram = QStringLiteral(TABULOMAT_PROGRAM);

} // namespace

class TestSpusteni : public QObject {
    Q_OBJECT

    QTemporaryDir m_tmp;

private slots:
    // The temporary folder lasts for the whole test case. umisteniProUzivatele makes one subfolder
    // in it for each data row.
    void initTestCase()
    {
        QVERIFY(m_tmp.isValid());
        // Other users (the unprivileged run below) may enter it.
        QVERIFY(QFile::setPermissions(m_tmp.path(), QFile::permissions(m_tmp.path()) | QFile::ReadOther
                                                        | QFile::ExeOther | QFile::ReadGroup | QFile::ExeGroup));
    }

    // ------------------------------------------------------------ command line

    void prikazovaRadka_data()
    {
        // Each row gives the argument list with the program name first. It then gives the expected
        // absolute file, the help and version flags, and the unknown option reported. Relative
        // names are resolved against the working folder passed in prikazovaRadka.
        QTest::addColumn<QStringList>("argumenty");
        QTest::addColumn<QString>("soubor");
        QTest::addColumn<bool>("napoveda");
        QTest::addColumn<bool>("verze");
        QTest::addColumn<QString>("neznama");
        const QString t = QStringLiteral("tabulomat");
        QTest::newRow("nothing") << QStringList{t} << "" << false << false << "";
        QTest::newRow("full path") << QStringList{t, "/data/obchod.sqlite"} << "/data/obchod.sqlite" << false << false << "";
        QTest::newRow("relative path") << QStringList{t, "obchod.sqlite"} << "/home/eva/prace/obchod.sqlite" << false
                                       << false << "";
        // The .. and . segments are removed, so the result is a clean absolute path one level
        // above the working folder.
        QTest::newRow("relative path with dots") << QStringList{t, "../archiv/./2023.db"} << "/home/eva/archiv/2023.db"
                                                 << false << false << "";
        QTest::newRow("Czech name with a blank") << QStringList{t, "Účty 2024.sqlite"}
                                                 << "/home/eva/prace/Účty 2024.sqlite" << false << false << "";
        // Only the first file name is taken; later ones are dropped without any error.
        QTest::newRow("several files: the first") << QStringList{t, "a.sqlite", "/x/b.sqlite"}
                                                  << "/home/eva/prace/a.sqlite" << false << false << "";
        // An empty argument is skipped, so the next argument becomes the file.
        QTest::newRow("empty argument is no file") << QStringList{t, "", "b.sqlite"} << "/home/eva/prace/b.sqlite"
                                                   << false << false << "";
        // --help sets only napoveda and leaves the file empty.
        QTest::newRow("--help") << QStringList{t, "--help"} << "" << true << false << "";
        QTest::newRow("-h after a file") << QStringList{t, "a.sqlite", "-h"} << "/home/eva/prace/a.sqlite" << true
                                         << false << "";
        QTest::newRow("--version") << QStringList{t, "--version"} << "" << false << true << "";
        // Unknown options do not stop the file from being taken. neznamaVolba holds the first
        // unknown option, -x, not --nic.
        QTest::newRow("unknown option") << QStringList{t, "-x", "--nic", "a.sqlite"} << "/home/eva/prace/a.sqlite"
                                        << false << false << "-x";
        // After -- every argument is a file, so --help becomes a file name, and only the first of
        // these is kept.
        QTest::newRow("after -- only files") << QStringList{t, "--", "--help", "-x"} << "/home/eva/prace/--help"
                                             << false << false << "";
        // A single dash is a file name, not an option.
        QTest::newRow("a lone dash is a file name") << QStringList{t, "-"} << "/home/eva/prace/-" << false << false
                                                    << "";
    }

    void prikazovaRadka()
    {
        QFETCH(QStringList, argumenty);
        QFETCH(QString, soubor);
        QFETCH(bool, napoveda);
        QFETCH(bool, verze);
        QFETCH(QString, neznama);
        // A fixed working folder makes the expected absolute paths the same wherever the test
        // runs.
        const PrikazovaRadka r = Rozebrat_PrikazovouRadku(argumenty, QStringLiteral("/home/eva/prace"));
        QCOMPARE(r.soubor, soubor);
        QCOMPARE(r.napoveda, napoveda);
        QCOMPARE(r.verze, verze);
        QCOMPARE(r.neznamaVolba, neznama);
    }

    // Text_Verze looks for libsqlite3.so.0 in the folder it is given, which ends in a separator.
    // In an empty folder the second line says that the library was not found.
    void textVerze()
    {
        QTemporaryDir prazdny;
        QCOMPARE(Text_Verze(prazdny.path() + QLatin1Char('/')),
                 QStringLiteral("Tabulomat 2024.5.11.0\nNebyla nalezena knihovna SQLite (soubor libsqlite3.so.0).\n"));

        const QString s = prazdny.path() + QStringLiteral("/libsqlite3.so.0");
        // A symbolic link to the program's own SQLite library makes the second line give the
        // SQLite version the tests were built with and the path of the link as given.
        QVERIFY(QFile::link(cestaKnihovny(AdresarProgramu()), s));
        QCOMPARE(Text_Verze(prazdny.path() + QLatin1Char('/')),
                 QStringLiteral("Tabulomat 2024.5.11.0\nSQLite " SQLITE_VERSION " (%1)\n").arg(s));

        // A file of that name that is no library (in another folder: a
        // library once loaded stays loaded under its name).
        QTemporaryDir jiny;
        const QString spatna = jiny.filePath(QStringLiteral("libsqlite3.so.0"));
        QFile neKnihovna(spatna);
        QVERIFY(neKnihovna.open(QIODevice::WriteOnly));
        neKnihovna.write("no library");
        neKnihovna.close();
        // The loader's error text after the colon varies, so only the start of the second line is
        // compared. The split gives three parts because the text ends in a newline after its two
        // lines.
        const QStringList radky = Text_Verze(jiny.path() + QLatin1Char('/')).split(QLatin1Char('\n'));
        QCOMPARE(radky.size(), 3);
        QCOMPARE(radky.at(0), QStringLiteral("Tabulomat 2024.5.11.0"));
        QVERIFY2(radky.at(1).startsWith(QStringLiteral("Knihovnu SQLite %1 nelze načíst: ").arg(spatna)),
                 qPrintable(radky.at(1)));
    }

    // The real program, started in a terminal without any display: --help
    // and --version answer and end before a window would be needed.
    void napovedaAVerzeBezDispleje_data()
    {
        // Each row gives the arguments and the first line expected on standard output.
        QTest::addColumn<QStringList>("argumenty");
        QTest::addColumn<QString>("prvniRadek");
        QTest::newRow("--help") << QStringList{"--help"} << "Použití: tabulomat [VOLBA] [SOUBOR]";
        QTest::newRow("-h with a file") << QStringList{"neni.sqlite", "-h"} << "Použití: tabulomat [VOLBA] [SOUBOR]";
        QTest::newRow("--version") << QStringList{"--version"} << "Tabulomat 2024.5.11.0";
    }

    void napovedaAVerzeBezDispleje()
    {
        QFETCH(QStringList, argumenty);
        QFETCH(QString, prvniRadek);
        const Beh beh = spust(kProgram, argumenty, bezDispleje());
        // The run must end normally with code 0; if it does not, standard error is printed with
        // the failure.
        QVERIFY2(!beh.spadl && beh.kod == 0, qPrintable(beh.chyby));
        QCOMPARE(beh.vystup.section(QLatin1Char('\n'), 0, 0), prvniRadek);
        // For --version the whole output is compared, and the library is expected next to the
        // canonical path of the program.
        if (argumenty.contains(QStringLiteral("--version"))) {
            const QString knihovna = QFileInfo(kProgram).canonicalPath() + QStringLiteral("/libsqlite3.so.0");
            QCOMPARE(beh.vystup, QStringLiteral("Tabulomat 2024.5.11.0\nSQLite " SQLITE_VERSION " (%1)\n").arg(knihovna));
        } else {
            // For help the whole output must equal what Text_Pouziti builds for the name
            // tabulomat, and it must list --version.
            QCOMPARE(beh.vystup, Text_Pouziti(QStringLiteral("tabulomat")));
            QVERIFY(beh.vystup.contains(QStringLiteral("  --version    vypíše verzi programu a skončí\n")));
        }
        // -h given with a file name answers without creating that file in the working folder.
        QVERIFY(!QFile::exists(QDir::current().filePath(QStringLiteral("neni.sqlite"))));
    }

    // The premise of the test above: started the same way without those
    // options, the program cannot open its window and fails.
    void bezDisplejeOknoNelze()
    {
        // Started with no arguments, the program must crash or exit with a non-zero code;
        // otherwise the display-less runs above would prove nothing.
        const Beh beh = spust(kProgram, {}, bezDispleje());
        QVERIFY2(beh.spadl || beh.kod != 0, qPrintable(beh.vystup));
    }

    // Qt takes its own options off the command line; what is left and
    // unknown ends the program with a message.
    void neznamaVolba()
    {
        // -platform offscreen lets Qt start without a display, so the unknown option is what ends
        // the run. The test expects exit code 2 for it.
        const Beh beh = spust(kProgram, {"-platform", "offscreen", "--bogus", "a.sqlite"}, bezDispleje());
        QCOMPARE(beh.spadl, false);
        QCOMPARE(beh.kod, 2);
        // (Qt may warn before it, about the environment.)
        QVERIFY2(beh.chyby.endsWith(QStringLiteral("\ntabulomat: neznámá volba „--bogus“\nNápovědu vypíše: tabulomat --help\n"))
                     || beh.chyby == QStringLiteral("tabulomat: neznámá volba „--bogus“\nNápovědu vypíše: tabulomat --help\n"),
                 qPrintable(beh.chyby));
        // The message goes to standard error only; standard output stays empty.
        QCOMPARE(beh.vystup, QString());
    }

    // ----------------------------------------------------- settings location

    void umisteniNastaveni_data()
    {
        // Each row gives whether the program folder can be written, the user's configuration
        // folder, and the settings file expected. A trailing separator on the user folder must not
        // give a doubled slash.
        QTest::addColumn<bool>("lzeZapsat");
        QTest::addColumn<QString>("uzivatel");
        QTest::addColumn<QString>("soubor");
        QTest::newRow("program folder writable") << true << "/home/eva/.config/tabulomat"
                                                  << "/opt/tabulomat/tabulomat.ini";
        QTest::newRow("program folder not writable") << false << "/home/eva/.config/tabulomat"
                                                      << "/home/eva/.config/tabulomat/tabulomat.ini";
        QTest::newRow("user folder with a separator") << false << "/home/eva/.config/tabulomat/"
                                                       << "/home/eva/.config/tabulomat/tabulomat.ini";
    }

    void umisteniNastaveni()
    {
        QFETCH(bool, lzeZapsat);
        QFETCH(QString, uzivatel);
        QFETCH(QString, soubor);
        QStringList dotazy;
        // The writability check is passed in, so no real folder is touched, and the lambda records
        // each folder it is asked about.
        const QString vysledek = Soubor_Nastaveni(QStringLiteral("/opt/tabulomat/"), uzivatel, [&](const QString& s) {
            dotazy << s;
            return lzeZapsat;
        });
        QCOMPARE(vysledek, soubor);
        // Exactly one question is asked, about the program folder, whatever the answer; the user
        // folder is never checked.
        QCOMPARE(dotazy, QStringList{QStringLiteral("/opt/tabulomat/")});
    }

    // Uses a real temporary folder. It counts as writable with or without a trailing separator,
    // while a missing path and a plain file both count as not writable.
    void lzeZapisovat()
    {
        QTemporaryDir d;
        QVERIFY(lzeZapisovatDoAdresare(d.path()));
        QVERIFY(lzeZapisovatDoAdresare(d.path() + QLatin1Char('/')));
        QVERIFY(!lzeZapisovatDoAdresare(d.filePath(QStringLiteral("chybi"))));
        // A file where the folder should be.
        QFile f(d.filePath(QStringLiteral("soubor")));
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.close();
        QVERIFY(!lzeZapisovatDoAdresare(f.fileName()));
    }

    // The rule as the program applies it (print_adresar, copied into a
    // program folder under the name tabulomat), run by an ordinary user:
    // the unprivileged user "nobody" when the tests run as root, whom file
    // modes bind as they bind any user.
    void umisteniProUzivatele_data()
    {
        // Modes are octal; an ini mode of 0 means no settings file is made.
        QTest::addColumn<int>("slozka");  // mode of the program folder
        QTest::addColumn<int>("ini");     // mode of tabulomat.ini there; 0: none
        QTest::addColumn<bool>("vedle");  // settings next to the program
        QTest::newRow("writable folder") << 0777 << 0 << true;
        QTest::newRow("writable folder and file") << 0777 << 0666 << true;
        QTest::newRow("installed: folder not writable") << 0555 << 0 << false;
        QTest::newRow("file writable, folder not") << 0555 << 0666 << false;
        // Saving it then fails, and the user is told (the settings do not
        // move away on their own).
        QTest::newRow("file not writable in a writable folder") << 0777 << 0444 << true;
    }

    void umisteniProUzivatele()
    {
        QFETCH(int, slozka);
        QFETCH(int, ini);
        QFETCH(bool, vedle);
        // The static counter gives each row a fresh folder, so a file left by an earlier row
        // cannot change the outcome of the next.
        static int cislo = 0;
        const QString adresar = m_tmp.filePath(QStringLiteral("program%1").arg(++cislo));
        QVERIFY(QDir().mkpath(adresar));
        const QString program = adresar + QStringLiteral("/tabulomat");
        // Copying the helper gives it the temporary folder as its program folder, which is the
        // folder the row's modes are applied to.
        QVERIFY(QFile::copy(QStringLiteral(PRINT_ADRESAR), program));
        if (ini) {
            QFile f(adresar + QStringLiteral("/tabulomat.ini"));
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.close();
            // The file is made before the folder's mode is narrowed, since making a file needs
            // write permission on the folder.
            QVERIFY(::chmod(QFile::encodeName(f.fileName()).constData(), mode_t(ini)) == 0);
        }
        QVERIFY(::chmod(QFile::encodeName(adresar).constData(), mode_t(slozka)) == 0);

        const QString konfigurace = m_tmp.filePath(QStringLiteral("konfigurace"));
        QProcessEnvironment prostredi = bezDispleje();
        // XDG_CONFIG_HOME moves the user's configuration folder into the temporary folder. The
        // fallback path is then known and the real one stays untouched.
        prostredi.insert(QStringLiteral("XDG_CONFIG_HOME"), konfigurace);
        // File modes do not bind root, so as root the child drops its supplementary groups, then
        // its group, then its user, before the program starts. A failure at any step exits with
        // 99, which the check below reports.
        const bool root = ::geteuid() == 0;
        const Beh beh = spust(program, {"--nastaveni"}, prostredi, [root] {
            if (root && (::setgroups(0, nullptr) != 0 || ::setgid(65534) != 0 || ::setuid(65534) != 0))
                ::_exit(99);
        });
        QVERIFY2(!beh.spadl && beh.kod == 0, qPrintable(beh.chyby));
        // vedle chooses between the file next to the copied program and the one under the
        // configuration folder set above.
        QCOMPARE(beh.vystup, vedle ? adresar + QStringLiteral("/tabulomat.ini")
                                   : konfigurace + QStringLiteral("/tabulomat/tabulomat.ini"));
        // Restores a mode the owner can write, so QTemporaryDir can remove the folder and its
        // files at the end.
        QVERIFY(::chmod(QFile::encodeName(adresar).constData(), 0755) == 0);
    }
};

QTEST_GUILESS_MAIN(TestSpusteni)
#include "test_spusteni.moc"
