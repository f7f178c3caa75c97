#pragma once

// The XML reader's encodings and messages: the single-byte encodings that
// the parser is given, the parser's errors in Czech, and an error of the
// reading before its message is made.

#include <QString>

#include <expat.h>

namespace cteni_xml {

// The characters of a single-byte encoding (znakyJednobajtovehoKodovani), as the
// parser wants them (-1 for a byte that is no character). False for an
// unknown name and for an encoding with characters of several bytes or with
// shift states.
bool jednobajtoveKodovani(const char* jmeno, int mapa[256]);

// The parser's error in Czech.
QString popisChyby(XML_Error kod);

// An error of the reading, before its message is made: the record's number
// and the place in the file count within the part of the file that one
// reader read.
struct ChybaCteni {
    bool vZaznamu = false; // a record that cannot be loaded; otherwise the file is refused
    qint64 zaznam = 0;
    QString popis;
    quint64 radek = 0, sloupec = 0; // the line from 1, the column from 0

    QString zprava() const
    {
        if (vZaznamu)
            return QStringLiteral("Záznam %1 nelze načíst: %2").arg(QString::number(zaznam), popis);
        return QStringLiteral("Soubor XML nelze načíst: %1 (řádek %2, sloupec %3).")
            .arg(popis, QString::number(radek), QString::number(sloupec + 1));
    }
};

} // namespace cteni_xml
