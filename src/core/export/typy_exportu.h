#pragma once

#include <QString>
#include <array>

// The file types of the export's save dialog, in the dialog's order; the
// dialog's file-type index counts from 1. The type chosen in the dialog, never
// the extension typed, decides the format.
enum class TypExportu { XML = 1, JSON, SQL, CSV, HTML };

struct TypSouboruExportu {
    TypExportu typ;
    QString popis;   // "Dokument XML"
    QString pripona; // ".xml"
};

const std::array<TypSouboruExportu, 5>& typySouboruExportu();

// The type of a dialog's file-type index; the first type for an index out of range.
const TypSouboruExportu& typSouboruExportu(int index);

// "Dokument XML (*.xml)|*.xml|Format JSON (*.json)|*.json|…"
QString filtrExportu();

// The extension of a file name: from the last "." of its last path component
// to its end, the dot included; empty when that component has no dot.
QString priponaSouboru(const QString& soubor);

// The name with the given extension: appended when the name has none; kept
// when the name's extension equals it in ASCII lower case; otherwise put in
// place of the name's extension ("data.tar.gz" + ".sql" -> "data.tar.sql").
QString opravPriponu(const QString& soubor, const QString& pripona);

// The last path component without its extension ("/a/Přehled 2024.html" ->
// "Přehled 2024").
QString jmenoBezPripony(const QString& soubor);
