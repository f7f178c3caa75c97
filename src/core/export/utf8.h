#pragma once

#include <QByteArrayView>

#include <array>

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

// Copies UTF-8 text to the writer w, in runs of bytes that need nothing. An
// ASCII byte b marked in zvlastni goes to nahrad(b) instead; a well-formed
// character that platny(kod) refuses, and each byte that does not start a
// well-formed character, becomes U+FFFD. One walk for every format's escaper;
// the formats differ only in their tables.
template <typename Zapisovac, typename Nahrad, typename Platny>
void prepisUtf8(Zapisovac& w, QByteArrayView text, const std::array<bool, 128>& zvlastni, Nahrad&& nahrad,
                Platny&& platny)
{
    const auto* p = reinterpret_cast<const unsigned char*>(text.data());
    const auto* const konec = p + text.size();
    const auto* beh = p; // start of the bytes that go out unchanged
    const auto dopis = [&] {
        if (p > beh)
            w.pridej(QByteArrayView(reinterpret_cast<const char*>(beh), p - beh));
    };
    while (p < konec) {
        const unsigned char b = *p;
        if (b < 0x80) {
            if (!zvlastni[b]) {
                ++p;
                continue;
            }
            dopis();
            nahrad(b);
            beh = ++p;
            continue;
        }
        char32_t kod = 0;
        const int n = znakUtf8(p, konec, kod);
        if (n > 0 && platny(kod)) {
            p += n;
            continue;
        }
        dopis();
        w.pridej(kNahradniZnak);
        beh = p += n > 0 ? n : 1;
    }
    dopis();
}
