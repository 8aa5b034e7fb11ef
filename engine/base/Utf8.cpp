/*
 * Converts between UTF-8 bytes and code points, and prepares text for messages. DecodeAt is the
 * one place that judges a sequence: DecodeUtf8 calls it directly and PrintableText goes through
 * Utf8SequenceLength, so both agree on what is malformed. Each then steps over a single byte and
 * carries on. No state is kept between calls.
 */
#include "engine/base/Utf8.h"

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

// Decodes the sequence at `at`; returns its length, or 0 when malformed (then `cp` is unset).
size_t DecodeAt(std::string_view text, size_t at, char32_t& cp) {
    // Smallest value that each count of continuation bytes may encode: E0 80 80 yields 0, below
    // 0x800, and is refused as overlong.
    static constexpr char32_t kMinimum[] = {0, 0x80, 0x800, 0x10000};
    const unsigned char lead = static_cast<unsigned char>(text[at]);
    const int extra = ContinuationCount(lead);
    if (extra == 0) return cp = lead, 1;
    if (extra < 0 || at + size_t(extra) >= text.size()) return 0;
    // Keeps the 5, 4 or 3 payload bits of a lead byte with 1, 2 or 3 continuations. E2 82 AC gives
    // 2, then 0x82, then 0x20AC.
    char32_t v = lead & (0x3F >> extra);
    for (int k = 1; k <= extra; ++k) {
        const unsigned char b = static_cast<unsigned char>(text[at + size_t(k)]);
        if ((b & 0xC0) != 0x80) return 0;
        v = (v << 6) | (b & 0x3F);
    }
    // Lead byte F4 can still reach 0x13FFFF, so the upper limit has to be tested on the finished
    // value as well.
    if (v < kMinimum[extra] || v > 0x10FFFF || (v >= 0xD800 && v <= 0xDFFF)) return 0;
    cp = v;
    return size_t(extra) + 1;
}

}  // namespace

void DecodeUtf8(std::string_view text, std::vector<char32_t>& out) {
    size_t i = 0;
    while (i < text.size()) {
        char32_t cp = 0;
        const size_t n = DecodeAt(text, i, cp);
        out.push_back(n ? cp : kReplacement);
        // Moving on by one byte lets decoding resume at the next good lead byte; a trailing E2 82
        // becomes two U+FFFD.
        i += n ? n : 1;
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

size_t Utf8SequenceLength(std::string_view text, size_t at) {
    char32_t cp = 0;
    return at < text.size() ? DecodeAt(text, at, cp) : 0;
}

std::string PrintableText(std::string_view text) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size();) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        if (c < 0x20 || c == 0x7F) {
            out += "\\x";
            out += kHex[c >> 4];
            out += kHex[c & 15];
            ++i;
            continue;
        }
        const size_t n = Utf8SequenceLength(text, i);
        if (n == 0) {
            out += "\xEF\xBF\xBD";  // U+FFFD
            ++i;
            continue;
        }
        out.append(text.substr(i, n));
        i += n;
    }
    return out;
}

std::string_view Utf8Prefix(std::string_view text, size_t maxBytes) {
    if (text.size() <= maxBytes) return text;
    // The text is longer than the limit here, so text[end] is in range. For "a" followed by E2 82
    // AC and a limit of 3, end goes from 3 back to 1 and only "a" is kept.
    size_t end = maxBytes;
    // Back over continuation bytes (10xxxxxx) to the start of the character the cut falls in.
    while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) --end;
    return text.substr(0, end);
}

}  // namespace engine
