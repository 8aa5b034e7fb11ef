#include "engine/base/StdCompat.h"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <string>

namespace engine::stdx::own {

namespace {

/// A decimal of `count` significant digits: digits[0].digits[1..] x 10^exponent.
struct Decimal {
    char digits[24];
    int count = 0;
    int exponent = 0;
};

/// The nearest decimal of `precision` digits to `value` (> 0, finite): printf rounds correctly.
Decimal Nearest(double value, int precision) {
    char text[40];
    std::snprintf(text, sizeof text, "%.*e", precision - 1, value);
    Decimal d;
    const char* p = text;
    for (; *p != 'e'; ++p)
        if (*p != '.') d.digits[d.count++] = *p;
    d.exponent = std::atoi(p + 1);
    return d;
}

/// The next decimal of as many digits up (+1 in the last place) or down (-1).
Decimal Step(Decimal d, int by) {
    int i = d.count - 1;
    if (by > 0) {
        while (i >= 0 && d.digits[i] == '9') d.digits[i--] = '0';
        if (i >= 0) {
            ++d.digits[i];
        } else {  // 9.99 -> 1.00 one decade up
            d.digits[0] = '1';
            ++d.exponent;
        }
    } else {
        while (i >= 0 && d.digits[i] == '0') d.digits[i--] = '9';
        if (i < 0) return d;  // not reached: the first digit is never 0
        --d.digits[i];
        if (d.digits[0] == '0') {  // 1.00 -> 9.99 one decade down
            for (int k = 0; k < d.count; ++k) d.digits[k] = '9';
            --d.exponent;
        }
    }
    return d;
}

template <class F>
F Parse(const char* text) {
    if constexpr (std::is_same_v<F, float>) return std::strtof(text, nullptr);
    else return std::strtod(text, nullptr);
}

template <class F>
bool ReadsBackAs(const Decimal& d, F value) {
    char text[48];
    std::snprintf(text, sizeof text, "%c.%.*se%d", d.digits[0], d.count - 1, d.digits + 1, d.exponent);
    return Parse<F>(text) == value;
}

/// The shortest decimal that reads back to `value` (> 0, finite), the nearest of its length.
/// Of the decimals of one length only the nearest and its two neighbours can read back: the
/// values that read back to `value` form one interval around it.
template <class F>
Decimal Shortest(F value) {
    constexpr int maxDigits = std::numeric_limits<F>::max_digits10;
    for (int precision = 1; precision < maxDigits; ++precision) {
        const Decimal nearest = Nearest(double(value), precision);
        if (ReadsBackAs(nearest, value)) return nearest;
        for (int by : {-1, 1})
            if (const Decimal next = Step(nearest, by); ReadsBackAs(next, value)) return next;
    }
    return Nearest(double(value), maxDigits);
}

std::to_chars_result Put(char* first, char* last, const char* text, size_t size) {
    if (size_t(last - first) < size) return {last, std::errc::value_too_large};
    std::memcpy(first, text, size);
    return {first + size, std::errc()};
}

/// Writes `d`, the shortest decimal of `value` (> 0), fixed or scientific, whichever is shorter
/// (fixed on a tie), after a '-' when `negative`. The form written is never longer than the
/// scientific one: 24 characters at most.
std::to_chars_result Format(char* first, char* last, bool negative, double value, Decimal d) {
    while (d.count > 1 && d.digits[d.count - 1] == '0') --d.count;
    const int n = d.count, e = d.exponent;
    const int absExponent = e < 0 ? -e : e;
    const int scientificSize = n + (n > 1 ? 1 : 0) + 2 + (absExponent >= 100 ? 3 : 2);
    const int fixedSize = e >= n - 1 ? e + 1 : (e >= 0 ? n + 1 : n + 1 - e);
    char text[32];
    char* out = text;
    auto append = [&out](const char* from, int count) {
        std::memcpy(out, from, size_t(count));
        out += count;
    };
    auto zeros = [&out](int count) {
        std::memset(out, '0', size_t(count));
        out += count;
    };
    if (negative) *out++ = '-';
    if (fixedSize <= scientificSize) {
        if (e >= n - 1) {
            // A whole number: of the texts of this length the value's own digits are the
            // nearest, so they are written, not the shortest digits padded with zeros.
            out += std::snprintf(out, sizeof text - 1, "%.0f", value);
        } else if (e >= 0) {
            append(d.digits, e + 1);
            *out++ = '.';
            append(d.digits + e + 1, n - e - 1);
        } else {
            append("0.", 2);
            zeros(-e - 1);
            append(d.digits, n);
        }
    } else {
        *out++ = d.digits[0];
        if (n > 1) {
            *out++ = '.';
            append(d.digits + 1, n - 1);
        }
        out += std::snprintf(out, 8, "e%c%02d", e < 0 ? '-' : '+', absExponent);
    }
    return Put(first, last, text, size_t(out - text));
}

template <class F>
std::to_chars_result ToChars(char* first, char* last, F value) {
    const bool negative = std::signbit(value);
    if (std::isnan(value)) return negative ? Put(first, last, "-nan", 4) : Put(first, last, "nan", 3);
    if (std::isinf(value)) return negative ? Put(first, last, "-inf", 4) : Put(first, last, "inf", 3);
    if (value == 0) return negative ? Put(first, last, "-0", 2) : Put(first, last, "0", 1);
    return Format(first, last, negative, std::fabs(double(value)), Shortest<F>(std::fabs(value)));
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

/// Whether [p, last) starts with `word` in any case.
bool StartsWithWord(const char* p, const char* last, const char* word) {
    for (; *word; ++p, ++word)
        if (p == last || (*p | 0x20) != *word) return false;
    return true;
}

/// The end of the decimal number that starts at `p` (after the sign), or `p` when none does.
const char* NumberEnd(const char* p, const char* last) {
    const char* q = p;
    size_t digits = 0;
    for (; q != last && IsDigit(*q); ++q) ++digits;
    if (q != last && *q == '.')
        for (++q; q != last && IsDigit(*q); ++q) ++digits;
    if (digits == 0) return p;
    if (q != last && (*q == 'e' || *q == 'E')) {
        const char* x = q + 1;
        if (x != last && (*x == '+' || *x == '-')) ++x;
        if (x != last && IsDigit(*x)) {
            while (x != last && IsDigit(*x)) ++x;
            q = x;
        }
    }
    return q;
}

template <class F>
std::from_chars_result FromChars(const char* first, const char* last, F& value) {
    const char* p = first;
    const bool negative = p != last && *p == '-';
    if (negative) ++p;
    if (StartsWithWord(p, last, "inf")) {
        value = negative ? -std::numeric_limits<F>::infinity() : std::numeric_limits<F>::infinity();
        return {p + (StartsWithWord(p, last, "infinity") ? 8 : 3), std::errc()};
    }
    if (StartsWithWord(p, last, "nan")) {
        p += 3;
        if (p != last && *p == '(') {  // nan(n-char-sequence)
            const char* q = p + 1;
            while (q != last && (IsDigit(*q) || ((*q | 0x20) >= 'a' && (*q | 0x20) <= 'z') || *q == '_')) ++q;
            if (q != last && *q == ')') p = q + 1;
        }
        value = negative ? -std::numeric_limits<F>::quiet_NaN() : std::numeric_limits<F>::quiet_NaN();
        return {p, std::errc()};
    }
    const char* end = NumberEnd(p, last);
    if (end == p) return {first, std::errc::invalid_argument};
    // strtod wants a terminated string; a short number needs no allocation.
    char small[64];
    std::string large;
    const size_t size = size_t(end - first);
    const char* text = small;
    if (size < sizeof small) {
        std::memcpy(small, first, size);
        small[size] = '\0';
    } else {
        large.assign(first, size);
        text = large.c_str();
    }
    errno = 0;
    const F v = Parse<F>(text);
    if (errno == ERANGE && (std::isinf(v) || v == 0)) return {end, std::errc::result_out_of_range};
    value = v;
    return {end, std::errc()};
}

}  // namespace

std::to_chars_result to_chars(char* first, char* last, double value) { return ToChars(first, last, value); }
std::to_chars_result to_chars(char* first, char* last, float value) { return ToChars(first, last, value); }

std::from_chars_result from_chars(const char* first, const char* last, double& value) {
    return FromChars(first, last, value);
}
std::from_chars_result from_chars(const char* first, const char* last, float& value) {
    return FromChars(first, last, value);
}

}  // namespace engine::stdx::own
