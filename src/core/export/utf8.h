#pragma once

// Length of the well-formed UTF-8 sequence that starts at p with a byte of
// 0x80 or more, and its code point in kod; 0 when the bytes there are not
// well-formed UTF-8 (a stray continuation byte, an overlong form, a
// surrogate, a code point beyond U+10FFFF, a sequence cut short).
inline int znakUtf8(const unsigned char* p, const unsigned char* konec, char32_t& kod)
{
    const unsigned b0 = p[0];
    const auto pokracovani = [](unsigned b) { return (b & 0xC0) == 0x80; };
    if (b0 < 0xC2)
        return 0;
    if (b0 < 0xE0) {
        if (konec - p < 2 || !pokracovani(p[1]))
            return 0;
        kod = char32_t(((b0 & 0x1F) << 6) | (p[1] & 0x3F));
        return 2;
    }
    if (b0 < 0xF0) {
        if (konec - p < 3)
            return 0;
        const unsigned b1 = p[1];
        const unsigned od = b0 == 0xE0 ? 0xA0 : 0x80;
        const unsigned po = b0 == 0xED ? 0x9F : 0xBF;
        if (b1 < od || b1 > po || !pokracovani(p[2]))
            return 0;
        kod = char32_t(((b0 & 0x0F) << 12) | ((b1 & 0x3F) << 6) | (p[2] & 0x3F));
        return 3;
    }
    if (b0 < 0xF5) {
        if (konec - p < 4)
            return 0;
        const unsigned b1 = p[1];
        const unsigned od = b0 == 0xF0 ? 0x90 : 0x80;
        const unsigned po = b0 == 0xF4 ? 0x8F : 0xBF;
        if (b1 < od || b1 > po || !pokracovani(p[2]) || !pokracovani(p[3]))
            return 0;
        kod = char32_t(((b0 & 0x07) << 18) | ((b1 & 0x3F) << 12) | ((p[2] & 0x3F) << 6) | (p[3] & 0x3F));
        return 4;
    }
    return 0;
}

// U+FFFD REPLACEMENT CHARACTER, for what a format cannot hold.
inline constexpr char kNahradniZnak[] = "\xEF\xBF\xBD";
