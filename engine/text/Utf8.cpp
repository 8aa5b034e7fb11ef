/*
 * Converts between UTF-8 and code points, replacing malformed input instead of failing. DecodeUtf8
 * takes the length of a sequence from its lead byte through ContinuationCount, then checks the
 * continuation bytes and the resulting value. AppendUtf8 goes the other way for a single code
 * point.
 */
#include "engine/text/Utf8.h"

namespace engine {

namespace {

constexpr char32_t kReplacement = 0xFFFD;

// Number of continuation bytes announced by a lead byte, or -1 when it cannot start a sequence.
int ContinuationCount(unsigned char lead) {
    if (lead < 0x80) return 0;
    if ((lead & 0xE0) == 0xC0) return lead >= 0xC2 ? 1 : -1;  // C0, C1 would be overlong
    if ((lead & 0xF0) == 0xE0) return 2;
    if ((lead & 0xF8) == 0xF0) return lead <= 0xF4 ? 3 : -1;
    return -1;
}

}  // namespace

void DecodeUtf8(std::string_view text, std::vector<char32_t>& out) {
    // Smallest value allowed per continuation count. A lower one is overlong: E0 80 80 would give
    // 0, while three-byte sequences start at 0x800.
    static constexpr char32_t kMinimum[] = {0, 0x80, 0x800, 0x10000};
    size_t i = 0;
    while (i < text.size()) {
        unsigned char lead = static_cast<unsigned char>(text[i]);
        int extra = ContinuationCount(lead);
        if (extra == 0) {
            out.push_back(lead);
            ++i;
            continue;
        }
        // The last continuation byte sits at i + extra, so that index must lie inside the text.
        if (extra < 0 || i + size_t(extra) >= text.size()) {
            out.push_back(kReplacement);
            ++i;
            continue;
        }
        // The mask keeps the lead's payload bits: for E2 82 AC, cp goes from 2 to 0x82 to 0x20AC.
        char32_t cp = lead & (0x3F >> extra);
        bool ok = true;
        for (int k = 1; k <= extra; ++k) {
            unsigned char b = static_cast<unsigned char>(text[i + size_t(k)]);
            if ((b & 0xC0) != 0x80) {
                ok = false;
                break;
            }
            cp = (cp << 6) | (b & 0x3F);
        }
        if (!ok || cp < kMinimum[extra] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
            out.push_back(kReplacement);
            // Skipping a single byte keeps a valid character that follows a broken lead: C3 41
            // gives U+FFFD, then A.
            ++i;
            continue;
        }
        out.push_back(cp);
        i += size_t(extra) + 1;
    }
}

void AppendUtf8(char32_t c, std::string& out) {
    if ((c >= 0xD800 && c < 0xE000) || c > 0x10FFFF) c = kReplacement;
    if (c < 0x80) {
        out += char(c);
    } else if (c < 0x800) {
        out += char(0xC0 | (c >> 6));
        out += char(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += char(0xE0 | (c >> 12));
        out += char(0x80 | ((c >> 6) & 0x3F));
        out += char(0x80 | (c & 0x3F));
    } else {
        out += char(0xF0 | (c >> 18));
        out += char(0x80 | ((c >> 12) & 0x3F));
        out += char(0x80 | ((c >> 6) & 0x3F));
        out += char(0x80 | (c & 0x3F));
    }
}

}  // namespace engine
