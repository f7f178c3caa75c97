#pragma once

#include <QByteArrayView>
#include <QString>
#include <QStringList>

// The character ch repeated n times; empty for n <= 0.
QString Opakuj_Text(QChar ch, int n);

// Splits text at every "|" into the list, which is emptied first. The list
// always gets one item more than the text has "|" characters.
void Rozdel_Text(const QString& text, QStringList& seznam);

// Reads a signed 32-bit integer from the signs and digits of the text;
// 0 when that is not a valid number.
int Text_NaCislo(const QString& text);

// "ano" or "ne".
QString Logicka_NaText(bool b);

// Removes leading and trailing characters with codes 0 to 32.
QString orizni(const QString& text);

// The same for UTF-8 or other bytes: the view without the leading and
// trailing bytes 0 to 32.
QByteArrayView orizniMezery(QByteArrayView text);
