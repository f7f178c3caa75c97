#pragma once

#include "sqlite/spojeni.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QHash>
#include <QString>
#include <QStringList>
#include <vector>

// Completion of SQL from the open database. The names are read from the
// schemas once per version of them (nactiSchemaDoplnovani); every offer is
// made from that snapshot and the statement being typed, without asking
// SQLite, so that it costs the typing nothing that grows with the database.

struct ObjektDoplnovani {
    QString jmeno;
    QStringList sloupce; // in table order
};

struct DatabazeDoplnovani {
    QString jmeno; // "main", "temp", an attached database's name
    std::vector<ObjektDoplnovani> objekty; // its tables and views
};

struct SchemaDoplnovani {
    std::vector<DatabazeDoplnovani> databaze; // main, temp, then the attached ones
    QStringList funkce;                       // the connection's SQL functions
};

// Reads the names: the databases of the connection, their tables and views
// with their columns (from the schema, as the table listing reads them; the
// columns of views within a second for all of them), and the connection's
// SQL functions. A table or view whose columns cannot be read is offered
// without them. Throws Chyba when the schema cannot be read at all.
SchemaDoplnovani nactiSchemaDoplnovani(Spojeni& db);

// What made the editor ask: Ctrl+Space, a dot typed, a letter typed.
enum class PodnetDoplnovani { Vyzadano, Tecka, Pismeno };

// The names typed before the list opens by itself.
inline constexpr int kPismenPredNabidkou = 3;

// The most entries one list holds: the editor lays out every entry of its
// list before it shows, and a longer list is no help to read through. The
// rest comes as the name begun grows (NabidkaDoplnovani::cela).
inline constexpr int kNejviceNabidek = 1000;

struct NabidkaDoplnovani {
    QStringList polozky; // as the list shows them, in the user's order of words
    QStringList vlozit;  // what each one puts into the text
    qsizetype zadano = 0; // the bytes in front of the caret that a choice replaces
    // False when more names fit than kNejviceNabidek: the first of them in
    // order are offered, and a longer beginning offers the others.
    bool cela = true;
    bool prazdna() const { return polozky.isEmpty(); }
};

// How the editor's list compares what is typed with its entries: the bytes
// of the UTF-8 with ASCII letters in upper case.
QByteArray klicRazeniDoplnovani(QByteArrayView utf8);

class Doplnovani {
public:
    Doplnovani();
    explicit Doplnovani(const SchemaDoplnovani& schema);

    // The offer at the caret (a byte position in the UTF-8 text; the
    // statement around it is found as a run splits the text):
    // - after "alias." or "table." the columns of that table, the aliases
    //   declared anywhere in the statement ("FROM osoby o JOIN …") resolved;
    //   after "database." its tables and views, after "database.table." the
    //   columns; nothing after a name that is none of these;
    // - where a table is expected (behind FROM, JOIN, INTO, UPDATE, TABLE
    //   and a comma between the tables of FROM) the tables and views and the
    //   databases;
    // - elsewhere the keywords, the functions, the tables and views, the
    //   databases and the columns of the tables the statement names (of all
    //   tables when it names none and a name is begun);
    // only those that begin with the name begun in front of the caret
    // (letter case of ASCII letters ignored). A name begun with a quote gets
    // names in that quote; other names are put in quoted where they need it
    // (jmenoProSql) and keywords in upper case. Nothing inside a string or a
    // comment. A dot offers only behind a known name; letters offer once
    // kPismenPredNabidkou of a name are typed, and not when the name typed
    // is already the only one offered.
    NabidkaDoplnovani nabidka(QByteArrayView text, qsizetype kurzor, PodnetDoplnovani podnet) const;

private:
    enum class Druh { KlicoveSlovo, Funkce, Jmeno };
    struct Polozka {
        QByteArray klic; // klicRazeniDoplnovani of the name
        QString jmeno;
        Druh druh;
        int poradi = 0; // in the user's order of words (QCollator), letter case aside
    };
    struct Objekt {
        QString jmeno;
        std::vector<Polozka> sloupce; // sorted by klic
    };
    struct Databaze {
        QString jmeno;
        std::vector<Objekt> objekty;
        std::vector<Polozka> jmenaObjektu; // sorted by klic
        QHash<QString, int> podleJmena;    // klicJmena → objekty
    };

    void seradPodleMistnichZvyklosti();
    const Objekt* objekt(const QString& databaze, const QString& jmeno) const;
    const Databaze* databaze(const QString& jmeno) const;

    std::vector<Databaze> m_databaze; // temp, main, the attached ones: SQLite's search order
    std::vector<Polozka> m_slova;     // keywords and functions
    std::vector<Polozka> m_objekty;   // every table and view, each name once
    std::vector<Polozka> m_jmenaDatabazi;
    std::vector<Polozka> m_sloupce;   // every column, each name once
};
