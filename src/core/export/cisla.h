#pragma once

#include <QtGlobal>

// Numbers for machines (JSON, SQL): C notation whatever the regional settings.

// Room that zapisRealneC and zapisCeleC need.
inline constexpr int kMistoCisla = 32;

// A finite double as the shortest text that reads back as the same value,
// the exponent written with "E", without "+" and leading zeros: "1.5",
// "-0.25", "1E20", "5E-324", "3". Returns the end of the text.
char* zapisRealneC(char* cil, double hodnota);

// The exponent of a number that std::to_chars wrote ("e+20", "e-07", from the
// "e" at e to konec) as "E20", "E-7": no "+", no leading zeros. Returns the
// end of the text written at cil.
char* zapisExponent(char* cil, const char* e, const char* konec);

// Decimal digits, "-" when negative. Returns the end of the text.
char* zapisCeleC(char* cil, qint64 hodnota);
