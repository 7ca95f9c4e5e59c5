/*
 * Turns numbers and vectors into text and back with to_chars and from_chars, which ignore the
 * locale. Vectors go through the number functions one component at a time, so both follow the same
 * rules.
 */
#include "engine/core/ValueText.h"

#include <cmath>
#include <cstdlib>
#include <string>

namespace eng {

namespace {
template <class F>
std::string shortest(F v) {
    if (std::isnan(v)) return "NaN";
    if (std::isinf(v)) return v > 0 ? "Infinity" : "-Infinity";
    // Negative zero compares equal too, so it prints without its sign.
    if (v == 0) return "0";
    char buf[64];
    auto res = std::to_chars(buf, buf + sizeof buf, v);
    return std::string(buf, res.ptr);
}
}  // namespace

std::string numberText(double v) {
    return shortest(v);
}
std::string numberText(float v) {
    return shortest(v);
}

std::optional<double> parseNumber(std::string_view text) {
    while (!text.empty() && text.front() == ' ')
        text.remove_prefix(1);
    while (!text.empty() && text.back() == ' ')
        text.remove_suffix(1);
    if (text.empty()) return std::nullopt;
    // from_chars accepts no leading plus.
    if (text.front() == '+') text.remove_prefix(1);
    double v = 0;
    auto res = std::from_chars(text.data(), text.data() + text.size(), v);
    // The number must use up the text: "1.5x" stops at the x and fails, and so does 1e999, which
    // is out of range.
    if (res.ec != std::errc() || res.ptr != text.data() + text.size()) return std::nullopt;
    return v;
}

std::string vectorText(const float* v, int n) {
    std::string s;
    for (int i = 0; i < n; ++i) {
        if (i) s += ' ';
        s += numberText(v[i]);
    }
    return s;
}

bool parseVector(std::string_view t, float* v, int n) {
    std::string copy(t);
    for (char& c : copy)
        if (c == ',' || c == '(' || c == ')') c = ' ';
    std::string_view rest(copy);
    for (int i = 0; i < n; ++i) {
        while (!rest.empty() && rest.front() == ' ')
            rest.remove_prefix(1);
        auto end = rest.find(' ');
        auto num = parseNumber(rest.substr(0, end));
        if (!num) return false;
        // Stored as it is read, so "1 2 x" returns false with v[0] and v[1] already written.
        v[i] = static_cast<float>(*num);
        rest = end == std::string_view::npos ? std::string_view{} : rest.substr(end);
    }
    while (!rest.empty() && rest.front() == ' ')
        rest.remove_prefix(1);
    // Anything left over fails: "1 2 3 4" is not a vector of three.
    return rest.empty();
}

}  // namespace eng
