#pragma once
// Floating-point conversions with std::to_chars' and std::from_chars' results, for a C++
// library that has only the whole-number ones (emscripten's): reading goes through fast_float
// (exact, with from_chars' rules: no leading blanks, no '+'), printing through the C library.
// The shortest form is the fewest digits that read back to the same value, laid out in fixed
// or scientific notation, whichever is shorter (fixed on a tie), as std::to_chars does. The
// browser build's <charconv> hands them out as std::to_chars and std::from_chars; the desktop
// tests hold them to the desktop library's results.

#include <fast_float/fast_float.h>

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <system_error>
#include <type_traits>

namespace eng::web_std {

inline std::to_chars_result put(char* first, char* last, const char* text, std::size_t n) {
    if (static_cast<std::size_t>(last - first) < n) return {last, std::errc::value_too_large};
    std::memcpy(first, text, n);
    return {first + n, std::errc()};
}

template <class T>
std::to_chars_result special(char* first, char* last, T value) {
    if (std::isnan(value))
        return std::signbit(value) ? put(first, last, "-nan", 4) : put(first, last, "nan", 3);
    return std::signbit(value) ? put(first, last, "-inf", 4) : put(first, last, "inf", 3);
}

template <class T>
std::to_chars_result shortest(char* first, char* last, T value) {
    if (!std::isfinite(value)) return special(first, last, value);
    constexpr int maxDigits = std::is_same_v<T, float> ? 9 : 17;
    char sci[64];
    for (int digits = 1; digits <= maxDigits; ++digits) {
        std::snprintf(sci, sizeof sci, "%.*e", digits - 1, static_cast<double>(value));
        const T back = std::is_same_v<T, float> ? static_cast<T>(std::strtof(sci, nullptr))
                                                : static_cast<T>(std::strtod(sci, nullptr));
        if (back == value) break;
    }
    // sci is "[-]d[.ddd]e(+|-)XX": split it into its digits and its exponent.
    const char* p = sci;
    std::string out;
    if (*p == '-') {
        out.push_back('-');
        ++p;
    }
    std::string mantissa;
    for (; *p && *p != 'e'; ++p)
        if (*p != '.') mantissa.push_back(*p);
    const int exponent = std::atoi(p + 1);
    while (mantissa.size() > 1 && mantissa.back() == '0')
        mantissa.pop_back();

    std::string scientific = out;
    scientific.push_back(mantissa[0]);
    if (mantissa.size() > 1) {
        scientific.push_back('.');
        scientific.append(mantissa, 1);
    }
    char exp[16];
    std::snprintf(exp, sizeof exp, "e%c%02d", exponent < 0 ? '-' : '+',
                  exponent < 0 ? -exponent : exponent);
    scientific += exp;

    std::string fixed = out;
    if (mantissa == "0") {
        fixed.push_back('0');
    } else if (exponent >= 0) {
        const auto whole = static_cast<std::size_t>(exponent) + 1;
        if (mantissa.size() <= whole) {
            // A whole number wider than its shortest digits: of the forms that read back, the
            // exact value is the one to print (as long as the rounded one).
            char exact[64];
            std::snprintf(exact, sizeof exact, "%.0f", std::fabs(static_cast<double>(value)));
            fixed += exact;
        } else {
            fixed.append(mantissa, 0, whole);
            fixed.push_back('.');
            fixed.append(mantissa, whole);
        }
    } else {
        fixed += "0.";
        fixed.append(static_cast<std::size_t>(-exponent - 1), '0');
        fixed += mantissa;
    }
    const std::string& best = fixed.size() <= scientific.size() ? fixed : scientific;
    return put(first, last, best.data(), best.size());
}

template <class T>
std::to_chars_result precise(char* first, char* last, T value, std::chars_format fmt,
                             int precision) {
    if (!std::isfinite(value)) return special(first, last, value);
    const char* pattern = fmt == std::chars_format::scientific ? "%.*e"
                          : fmt == std::chars_format::fixed    ? "%.*f"
                          : fmt == std::chars_format::hex      ? "%.*a"
                                                               : "%.*g";
    const int n = std::snprintf(nullptr, 0, pattern, precision, static_cast<double>(value));
    std::string text(static_cast<std::size_t>(n) + 1, '\0');
    std::snprintf(text.data(), text.size(), pattern, precision, static_cast<double>(value));
    return put(first, last, text.data(), static_cast<std::size_t>(n));
}

template <class T>
std::from_chars_result read(const char* first, const char* last, T& value, std::chars_format fmt) {
    fast_float::chars_format ff = fast_float::chars_format::general;
    if (fmt == std::chars_format::scientific) ff = fast_float::chars_format::scientific;
    if (fmt == std::chars_format::fixed) ff = fast_float::chars_format::fixed;
    T parsed{};
    const auto r = fast_float::from_chars(first, last, parsed, ff);
    if (r.ec != std::errc()) return {r.ptr, r.ec};
    // fast_float rounds a number too large to infinity and one too small to zero; from_chars
    // calls both out of range and leaves the value as it was.
    bool digitsNonZero = false, infinityWritten = false;
    for (const char* p = first; p != r.ptr; ++p) {
        if (*p == 'e' || *p == 'E') break;
        if (*p >= '1' && *p <= '9') digitsNonZero = true;
        if (*p == 'i' || *p == 'I') infinityWritten = true;
    }
    if ((std::isinf(parsed) && !infinityWritten) || (parsed == 0 && digitsNonZero))
        return {r.ptr, std::errc::result_out_of_range};
    value = parsed;
    return {r.ptr, r.ec};
}

}  // namespace eng::web_std
