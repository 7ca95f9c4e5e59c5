#pragma once
// Text forms of the values that the console and scripts read and write. Numbers print in the
// shortest form that reads back to the same value; booleans as true and false.

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include <charconv>
#include <cmath>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace eng {

// Shortest round-trip text of a number.
std::string numberText(double v);
std::string numberText(float v);

// Parses a whole text as a number; nullopt when it is not one.
std::optional<double> parseNumber(std::string_view text);

// A parsed number as a whole number of type V: false when it is not finite or lies outside V's
// range (converting those would be undefined); a fraction is cut off.
template <class V>
bool wholeNumber(double n, V& out) {
    if (!std::isfinite(n)) return false;
    const double t = std::trunc(n);
    const double past = std::ldexp(1.0, std::numeric_limits<V>::digits);  // exact in a double
    const double lowest = std::numeric_limits<V>::is_signed ? -past : 0.0;
    if (t < lowest || t >= past) return false;
    out = static_cast<V>(t);
    return true;
}

// Converts values to and from their console text. Specialised for the types fields may have.
template <class V, class Enable = void>
struct ValueText;

template <>
struct ValueText<bool> {
    static std::string print(bool v) { return v ? "true" : "false"; }
    static bool parse(std::string_view t, bool& out) {
        if (t == "true" || t == "1") return out = true, true;
        if (t == "false" || t == "0") return out = false, true;
        return false;
    }
};

template <class V>
struct ValueText<V, std::enable_if_t<std::is_integral_v<V> && !std::is_same_v<V, bool>>> {
    static std::string print(V v) { return std::to_string(v); }
    static bool parse(std::string_view t, V& out) {
        auto n = parseNumber(t);
        return n && wholeNumber(*n, out);
    }
};

template <class V>
struct ValueText<V, std::enable_if_t<std::is_floating_point_v<V>>> {
    static std::string print(V v) { return numberText(v); }
    static bool parse(std::string_view t, V& out) {
        auto n = parseNumber(t);
        if (!n) return false;
        out = static_cast<V>(*n);
        return true;
    }
};

template <class V>
struct ValueText<V, std::enable_if_t<std::is_enum_v<V>>> {
    static std::string print(V v) {
        return std::to_string(static_cast<std::underlying_type_t<V>>(v));
    }
    static bool parse(std::string_view t, V& out) {
        auto n = parseNumber(t);
        std::underlying_type_t<V> raw{};
        if (!n || !wholeNumber(*n, raw)) return false;
        out = static_cast<V>(raw);
        return true;
    }
};

template <>
struct ValueText<std::string> {
    static std::string print(const std::string& v) { return v; }
    static bool parse(std::string_view t, std::string& out) {
        out = std::string(t);
        return true;
    }
};

// Vectors print as "x y z" and parse from the same (commas allowed).
std::string vectorText(const float* v, int n);
bool parseVector(std::string_view t, float* v, int n);

template <>
struct ValueText<glm::vec3> {
    static std::string print(const glm::vec3& v) { return vectorText(&v.x, 3); }
    static bool parse(std::string_view t, glm::vec3& out) { return parseVector(t, &out.x, 3); }
};
template <>
struct ValueText<glm::vec2> {
    static std::string print(const glm::vec2& v) { return vectorText(&v.x, 2); }
    static bool parse(std::string_view t, glm::vec2& out) { return parseVector(t, &out.x, 2); }
};

template <class E>
struct ValueText<std::vector<E>> {
    static std::string print(const std::vector<E>& v) {
        std::string s;
        for (std::size_t i = 0; i < v.size(); ++i) {
            if (i) s += '|';
            s += ValueText<E>::print(v[i]);
        }
        return s;
    }
    static bool parse(std::string_view t, std::vector<E>& out) {
        std::vector<E> r;
        while (!t.empty()) {
            auto bar = t.find('|');
            E e{};
            if (!ValueText<E>::parse(t.substr(0, bar), e)) return false;
            r.push_back(e);
            if (bar == std::string_view::npos) break;
            t.remove_prefix(bar + 1);
        }
        out = std::move(r);
        return true;
    }
};

}  // namespace eng
