#include "engine/math/NumberFormat.h"

#include <array>
#include <cassert>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <locale>
#include <stdexcept>

namespace eng::math {

namespace {

constexpr int kGeneralDigits = 7;  // what a 32-bit float's general format keeps

template <class T>
std::string shortest(T value) {
    std::array<char, 64> buf{};
    auto [end, ec] = std::to_chars(buf.data(), buf.data() + buf.size(), value);
    assert(ec == std::errc());
    return std::string(buf.data(), end);
}

}  // namespace

std::string formatGeneral(double value, char decimalSeparator) {
    // Read as the float the game stores: doubles that a float cannot hold become its nearest
    // float (or infinity).
    const float f = static_cast<float>(value);
    if (std::isnan(f)) return "NaN";
    if (std::isinf(f)) return f < 0 ? "-Infinity" : "Infinity";

    // to_chars with a precision rounds the exact binary value, half to even, independent of
    // the floating-point environment: "d.dddddde+XX".
    std::array<char, 64> buf{};
    auto [end, ec] = std::to_chars(buf.data(), buf.data() + buf.size(), static_cast<double>(f),
                                   std::chars_format::scientific, kGeneralDigits - 1);
    assert(ec == std::errc());
    std::string_view sci(buf.data(), static_cast<size_t>(end - buf.data()));

    const bool negative = sci.front() == '-';
    if (negative) sci.remove_prefix(1);
    const size_t ePos = sci.find('e');
    assert(ePos != std::string_view::npos);
    int exponent = 0;
    std::from_chars(sci.data() + ePos + 1 + (sci[ePos + 1] == '+' ? 1 : 0), sci.data() + sci.size(),
                    exponent);

    std::string digits;
    for (char c : sci.substr(0, ePos))
        if (c != '.') digits.push_back(c);
    while (digits.size() > 1 && digits.back() == '0')
        digits.pop_back();

    std::string out;
    if (negative) out.push_back('-');
    if (digits == "0") {
        out.push_back('0');  // "-0" keeps its sign, as .NET Core 3.0 and later print it
        return out;
    }
    if (exponent < -4 || exponent >= kGeneralDigits) {
        out.push_back(digits[0]);
        if (digits.size() > 1) {
            out.push_back(decimalSeparator);
            out.append(digits, 1);
        }
        out.push_back('E');
        out.push_back(exponent < 0 ? '-' : '+');
        const int magnitude = std::abs(exponent);
        if (magnitude < 10) out.push_back('0');
        out += std::to_string(magnitude);
        return out;
    }
    if (exponent < 0) {
        out += '0';
        out.push_back(decimalSeparator);
        out.append(static_cast<size_t>(-exponent - 1), '0');
        out += digits;
        return out;
    }
    const auto intDigits = static_cast<size_t>(exponent) + 1;
    if (digits.size() <= intDigits) {
        out += digits;
        out.append(intDigits - digits.size(), '0');
    } else {
        out.append(digits, 0, intDigits);
        out.push_back(decimalSeparator);
        out.append(digits, intDigits);
    }
    return out;
}

char decimalSeparatorOf(const std::string& localeName) {
    try {
        return std::use_facet<std::numpunct<char>>(std::locale(localeName.c_str())).decimal_point();
    } catch (const std::runtime_error&) {
        return '.';  // unknown or broken locale settings: the portable separator
    }
}

char deviceDecimalSeparator() {
    static const char separator = decimalSeparatorOf("");
    return separator;
}

std::string formatShortest(double value) {
    return shortest(value);
}

std::string formatShortest(float value) {
    return shortest(value);
}

}  // namespace eng::math
