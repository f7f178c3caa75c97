// Makes a reproducible test database: table t with the given number of rows,
// NULLs, non-ASCII text, quotes, "|" and line breaks among the values.
//   generuj_db <file> <rows>
#include "app/program.h"
#include "sqlite/spojeni.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QFile>
#include <cstdio>
#include <random>

// Fills a fresh SQLite file with table t holding the requested number of rows, all inserted in one
// transaction. A fixed seed makes every run with the same row count produce the same rows. Each
// row takes one random word r: its remainders pick which columns are NULL, and its shifted bits
// pick the values.
int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    if (argc != 3) {
        std::fprintf(stderr, "usage: generuj_db <file> <rows>\n");
        return 2;
    }
    const QString soubor = QString::fromLocal8Bit(argv[1]);
    // A count that does not parse gives 0, which leaves the table created but empty.
    const qint64 radku = QByteArray(argv[2]).toLongLong();
    try {
        sqlite::nastavKnihovnu(cestaKnihovny(AdresarProgramu()));
        // Removes any earlier file so the table is made anew.
        QFile::remove(soubor);
        Spojeni db;
        db.otevri(soubor);
        db.proved(QStringLiteral(
            "CREATE TABLE t (id INTEGER PRIMARY KEY, name TEXT, qty INTEGER, price REAL, "
            "created DATETIME, note TEXT); BEGIN;"));
        Prikaz vloz = db.priprav(QStringLiteral("INSERT INTO t VALUES (?1, ?2, ?3, ?4, ?5, ?6)"));
        const SqliteApi& api = sqlite::api();
        std::mt19937_64 nahoda(20241217);
        const QStringList jmena{QStringLiteral("Alice"), QStringLiteral("Bob"), QStringLiteral("Žofie Čápová"),
                                QStringLiteral("O'Brien"), QStringLiteral("Jan \"Honza\" Novák"),
                                QStringLiteral("Ørsted & Söhne"), QStringLiteral("日本語テキスト")};
        const QStringList poznamky{QStringLiteral("obyčejná poznámka"),
                                   QStringLiteral("svislá | čára"),
                                   QStringLiteral("první řádek\r\ndruhý řádek"),
                                   QStringLiteral("uvozovky \"ano\" a 'ne'"),
                                   QStringLiteral("  mezery kolem  "),
                                   QStringLiteral("<tag> & entity;"),
                                   QStringLiteral("a,b;c\td")};
        const QDateTime zacatek(QDate(2020, 1, 1), QTime(0, 0));
        for (qint64 i = 1; i <= radku; ++i) {
            // One draw per row, and the same r feeds every column, so the columns of a row are not
            // independent.
            const quint64 r = nahoda();
            vloz.navazCislo(1, i);
            // The name is NULL when r is a multiple of 17; otherwise, for example, r % 7 == 2 at i
            // = 5 gives "Žofie Čápová 5".
            if (r % 17 == 0)
                vloz.navazNull(2);
            else
                vloz.navazText(2, jmena.at(int(r % quint64(jmena.size()))) + QStringLiteral(" %1").arg(i));
            // The quantity lies in -100..899.
            if (r % 13 == 0)
                vloz.navazNull(3);
            else
                vloz.navazCislo(3, qint64((r >> 8) % 1000) - 100);
            // The price has two decimals, from 0.00 to 9999.99, bound through the raw API.
            if (r % 11 == 0)
                api.sqlite3_bind_null(vloz.get(), 4);
            else
                api.sqlite3_bind_double(vloz.get(), 4, double((r >> 20) % 1000000) / 100.0);
            // Times fall up to 150,000,000 seconds after the start of 2020.
            vloz.navazText(5, zacatek.addSecs(qint64((r >> 32) % 150000000))
                                  .toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")));
            if (r % 5 == 0)
                vloz.navazNull(6);
            else
                vloz.navazText(6, poznamky.at(int((r >> 12) % quint64(poznamky.size()))));
            vloz.krok();
            // The reset lets the same statement be bound and run for the next row.
            api.sqlite3_reset(vloz.get());
        }
        // Releases the prepared statement before the transaction is committed.
        vloz = Prikaz();
        db.proved(QStringLiteral("COMMIT"));
    } catch (const Chyba& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
    return 0;
}
