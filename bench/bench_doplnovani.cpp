// Completion in the real main window (offscreen) on a schema of 1,000 tables
// of 20 columns each (every column name its own, so that a list of columns
// is as long as it gets):
//   bench_doplnovani vyrob <file>   makes the database
//   bench_doplnovani mer <file> [reps]   types into "SQL 1" with key events
//       and measures, from the key to the first paint of the list:
//         schema_ms       the first Ctrl+Space after opening, which reads the
//                         names (once per version of the schemas)
//         dot_ms          "o." behind "FROM t0500 o" (20 columns)
//         letters_ms      the third letter of "t05" behind FROM (100 tables)
//         columns_ms      the third letter of "t05" with no table named
//                         (100 tables and their 2,000 columns fit; a list
//                         holds the first 1,000)
//         ctrl_space_ms   Ctrl+Space with nothing begun (keywords,
//                         functions, 1,000 tables, 20 columns)
//         key_ms          a letter typed while that list is open (cut
//                         short, it is made anew for the longer beginning)
//       each the median of reps tries; read_ms and ready_ms split the
//       reading of the names from making them ready, columns_offer_ms is the
//       offer of columns_ms without the editor's list; ends with
//       completion_ms=… the worst of dot, letters, columns and Ctrl+Space.
#include "dialogy/dialogy.h"
#include "hlavni/hlavni.h"

#include "app/program.h"
#include "sql/doplnovani.h"
#include "sqlite/spojeni.h"
#include "sqlite/transakce.h"

#include <Qsci/qsciscintilla.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QListWidget>
#include <QTest>
#include <algorithm>
#include <cstdio>
#include <optional>

namespace {

using SB = QsciScintillaBase;

class RychleDialogy : public Dialogy {
public:
    std::optional<QString> soubor;

    void zprava(const QString&) override {}
    int schranka(const QString&, const QString&, int) override { return tlacitko::Ok; }
    void oknoText(const ParametryTextu&) override {}
    std::optional<QString> otevritSoubor(const ParametryOtevreni&) override { return soubor; }
    std::optional<VysledekUlozeni> ulozitSoubor(const ParametryUlozeni&) override { return std::nullopt; }
    std::optional<QString> vstup(const QString&, const QString&, const QString&) override { return std::nullopt; }
    bool otevritUrl(const QString&) override { return true; }
};

int vyrob(const QString& soubor)
{
    Spojeni db;
    db.otevri(soubor);
    Transakce t(db);
    for (int i = 1; i <= 1000; ++i) {
        QStringList sloupce;
        for (int j = 1; j <= 20; ++j)
            sloupce << QStringLiteral("t%1_c%2 TEXT").arg(i, 4, 10, QLatin1Char('0')).arg(j, 2, 10, QLatin1Char('0'));
        db.proved(QStringLiteral("CREATE TABLE t%1 (%2)").arg(i, 4, 10, QLatin1Char('0')).arg(sloupce.join(QStringLiteral(", "))));
    }
    t.potvrd();
    return 0;
}

// Notes the first paint of the editor's list after it is armed.
class Kresleni : public QObject {
public:
    bool eventFilter(QObject* o, QEvent* e) override
    {
        if (e->type() == QEvent::Paint && !m_hotovo) {
            m_hotovo = true;
            m_ms = m_hodiny.nsecsElapsed() / 1e6;
        }
        return QObject::eventFilter(o, e);
    }
    void pripravit()
    {
        m_hotovo = false;
        m_hodiny.start();
    }
    bool hotovo() const { return m_hotovo; }
    double ms() const { return m_ms; }

private:
    QElapsedTimer m_hodiny;
    bool m_hotovo = false;
    double m_ms = -1;
};

struct Mereni {
    THlavni& okno;
    QsciScintilla* editor;
    Kresleni kresleni;

    void pis(const QString& text)
    {
        for (const QChar c : text)
            QTest::keyClick(editor, char(c.unicode()));
    }

    void priprav(const QString& text)
    {
        editor->SendScintilla(SB::SCI_AUTOCCANCEL);
        editor->setText(text);
        editor->SendScintilla(SB::SCI_DOCUMENTEND);
        QCoreApplication::processEvents();
    }

    // The key to the first paint of the list; -1 when no list showed.
    double klavesa(const std::function<void()>& stisk)
    {
        for (QListWidget* l : editor->findChildren<QListWidget*>())
            l->viewport()->installEventFilter(&kresleni);
        kresleni.pripravit();
        stisk();
        for (QListWidget* l : editor->findChildren<QListWidget*>())
            l->viewport()->installEventFilter(&kresleni);
        QElapsedTimer limit;
        limit.start();
        while (!kresleni.hotovo() && limit.elapsed() < 2000) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
            if (!editor->SendScintilla(SB::SCI_AUTOCACTIVE))
                return -1;
        }
        return kresleni.hotovo() ? kresleni.ms() : -1;
    }
};

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v.empty() ? -1 : v[v.size() / 2];
}

} // namespace

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    const QStringList a = app.arguments();
    QLocale::setDefault(QLocale(QLocale::Czech, QLocale::CzechRepublic));
    sqlite::nastavKnihovnu(cestaKnihovny(AdresarProgramu()));
    if (a.size() == 3 && a[1] == QLatin1String("vyrob"))
        return vyrob(a[2]);
    if (a.size() < 3 || a[1] != QLatin1String("mer")) {
        std::fprintf(stderr, "bench_doplnovani vyrob <file> | mer <file> [reps]\n");
        return 2;
    }
    const int opakovani = a.size() > 3 ? a[3].toInt() : 5;
    RychleDialogy d;
    nastavDialogy(&d);
    THlavni okno(AdresarProgramu());
    okno.FormCreate();
    okno.show();
    okno.activateWindow();
    if (!QTest::qWaitForWindowExposed(&okno))
        return 1;
    d.soubor = a[2];
    okno.Pripojit_Databazi(a[2]);
    Mereni m{okno, okno.SynEdit[0], {}};
    m.editor->setFocus();

    m.priprav(QStringLiteral("SELECT * FROM t0500 o WHERE o."));
    const double schema = m.klavesa([&] { QTest::keyClick(m.editor, Qt::Key_Space, Qt::ControlModifier); });

    struct Pripad {
        const char* jmeno;
        QString text;
        std::function<void()> stisk;
    };
    const std::vector<Pripad> pripady{
        {"dot_ms", QStringLiteral("SELECT * FROM t0500 o WHERE o"), [&] { QTest::keyClick(m.editor, '.'); }},
        {"letters_ms", QStringLiteral("SELECT * FROM t0"), [&] { QTest::keyClick(m.editor, '5'); }},
        {"columns_ms", QStringLiteral("SELECT t0"), [&] { QTest::keyClick(m.editor, '5'); }},
        {"ctrl_space_ms", QStringLiteral("SELECT  FROM t0500 o"),
         [&] {
             m.editor->SendScintilla(SB::SCI_GOTOPOS, 7UL);
             QTest::keyClick(m.editor, Qt::Key_Space, Qt::ControlModifier);
         }},
    };
    double nejhorsi = 0;
    QString radek;
    for (const Pripad& p : pripady) {
        std::vector<double> casy;
        for (int i = 0; i < opakovani; ++i) {
            m.priprav(p.text);
            const double ms = m.klavesa(p.stisk);
            if (ms < 0) {
                std::fprintf(stderr, "%s: no list showed\n", p.jmeno);
                return 1;
            }
            casy.push_back(ms);
        }
        const double med = median(casy);
        nejhorsi = std::max(nejhorsi, med);
        radek += QStringLiteral("%1=%2 ").arg(QLatin1String(p.jmeno)).arg(med, 0, 'f', 1);
    }
    // A letter while the long list is open: the list follows, nothing is read.
    std::vector<double> klavesy;
    for (int i = 0; i < opakovani; ++i) {
        m.priprav(QStringLiteral("SELECT t0"));
        m.klavesa([&] { QTest::keyClick(m.editor, '5'); });
        QElapsedTimer h;
        h.start();
        QTest::keyClick(m.editor, '0');
        QCoreApplication::processEvents();
        klavesy.push_back(h.nsecsElapsed() / 1e6);
    }
    // The offer alone, without the editor's list.
    std::vector<double> jadro;
    const QByteArray text = "SELECT t05";
    for (int i = 0; i < opakovani; ++i) {
        QElapsedTimer h;
        h.start();
        const NabidkaDoplnovani n = okno.Doplnovani_Databaze()->nabidka(text, text.size(), PodnetDoplnovani::Pismeno);
        jadro.push_back(h.nsecsElapsed() / 1e6);
        if (n.polozky.size() != kNejviceNabidek || n.cela)
            std::fprintf(stderr, "%lld entries\n", qint64(n.polozky.size()));
    }
    // The names read, and the offers made ready, apart.
    QElapsedTimer h;
    h.start();
    const SchemaDoplnovani schemaDb = nactiSchemaDoplnovani(okno.spojeni());
    const double cteni = h.nsecsElapsed() / 1e6;
    h.restart();
    const Doplnovani pripravene(schemaDb);
    const double priprava = h.nsecsElapsed() / 1e6;
    std::printf("schema_ms=%.1f (read_ms=%.1f ready_ms=%.1f) %skey_ms=%.1f columns_offer_ms=%.1f\n", schema, cteni,
                priprava, qPrintable(radek), median(klavesy), median(jadro));
    std::printf("completion_ms=%.1f\n", nejhorsi);
    nastavDialogy(nullptr);
    return 0;
}
