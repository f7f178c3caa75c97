#pragma once

#include <QString>

// A field name as an XML element name: characters that a name cannot hold
// (the colon too, which would make a namespace prefix) become "_", and a name
// that starts with a digit, "-" or "." gets a leading "_". A name must suit
// both the current name rules of XML 1.0 and the older ones that Qt's reader
// (the import's) follows, so a character outside either becomes "_" too
// (U+FFFD, characters beyond U+FFFF). Valid names stay.
QString xmlJmeno(const QString& jmeno);
