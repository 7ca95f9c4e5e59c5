/*
 * Converts whole arrays to and from one text value of the settings store. Writing prints the
 * elements and joins them in writeArray; reading goes through storedText, which tells an absent
 * key from a value of the wrong kind, then splitAt, then a parser for each piece. One bad number
 * or flag throws, so no partial array is returned. Text arrays have no parser and only split.
 * Float reads and writes both ask for the device's decimal separator on each call.
 */
#include "game/progress/ArrayPrefs.h"

#include "engine/core/Log.h"
#include "engine/math/NumberFormat.h"
#include "game/progress/ProgressStore.h"

#include <algorithm>
#include <cassert>
#include <charconv>
#include <cmath>
#include <limits>

namespace game {

namespace {

// The white space that number and flag pieces may carry around them.
bool isBlank(char c) {
    // The range runs from tab to carriage return, codes 9 to 13, and does not depend on the
    // locale.
    return c == ' ' || (c >= '\t' && c <= '\r');
}

std::string_view trimmed(std::string_view s) {
    while (!s.empty() && isBlank(s.front()))
        s.remove_prefix(1);
    while (!s.empty() && isBlank(s.back()))
        s.remove_suffix(1);
    return s;
}

bool equalsIgnoreCase(std::string_view a, std::string_view b) {
    // The size check must come first, because std::equal reads as many characters of `b` as `a`
    // has. Only ASCII letters are folded.
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               auto lower = [](char c) { return (c >= 'A' && c <= 'Z') ? char(c - 'A' + 'a') : c; };
               return lower(x) == lower(y);
           });
}

// The pieces are views into the caller's text, which must outlive them. N separators give N + 1
// pieces: "1||2" gives "1", "" and "2", and empty text gives one empty piece.
std::vector<std::string_view> splitAt(std::string_view text, char separator) {
    std::vector<std::string_view> pieces;
    for (;;) {
        const auto at = text.find(separator);
        // Pushed before the end test so that the last piece is kept; with no separator left,
        // substr takes the whole rest.
        pieces.push_back(text.substr(0, at));
        if (at == std::string_view::npos) return pieces;
        text.remove_prefix(at + 1);
    }
}

// Never returns, which lets the callers use the value they checked without another branch.
[[noreturn]] void fail(std::string_view key, const std::string& what) {
    eng::logger("progress")->error("stored array '{}' is damaged: {}", key, what);
    throw ArrayFormatError(std::string(key), what);
}

// The stored text of an array, or nullopt when the key is absent. A value of another kind is
// damage, not an absent array.
std::optional<std::string> storedText(std::string_view key) {
    const auto& store = progressStore();
    const auto kind = store.kindOf(key);
    if (!kind) return std::nullopt;
    if (*kind != eng::SettingsStore::Kind::Text) fail(key, "it holds a number, not array text");
    return store.getString(key);
}

template <class T, class Convert>
std::optional<std::vector<T>> readArray(std::string_view key, const char* typeName,
                                        Convert convert) {
    const auto text = storedText(key);
    if (!text) return std::nullopt;
    std::vector<T> out;
    // Empty text still yields one empty piece, which the number and flag parsers refuse, so it
    // counts as damage and not as an empty array.
    for (std::string_view piece : splitAt(*text, ArrayPrefs::kSeparator)) {
        const std::optional<T> value = convert(piece);
        // Tests whether the piece converted, not the value itself: a parsed 0 or false passes.
        if (!value) fail(key, "piece '" + std::string(piece) + "' is not " + typeName);
        out.push_back(*value);
    }
    return out;
}

template <class T, class Print>
bool writeArray(std::string_view key, const std::vector<T>& values, char separator, Print print) {
    // An empty array would join to empty text, which readArray cannot convert back. Refusing it
    // leaves the value already under the key untouched.
    if (values.empty()) return false;
    std::string text;
    for (std::size_t i = 0; i < values.size(); ++i) {
        if (i) text.push_back(separator);
        text += print(values[i]);
    }
    progressStore().setString(key, text);
    return true;
}

template <class T>
std::vector<T> filled(T value, int size) {
    assert(size >= 0 && "a default array cannot have a negative size");
    // Where asserts are compiled out, the clamp turns a negative size into an empty array; cast
    // directly, -1 would become a huge count.
    return std::vector<T>(static_cast<std::size_t>(std::max(size, 0)), value);
}

}  // namespace

// The base class is initialised before key_, so the message is built while `key` still holds its
// text.
ArrayFormatError::ArrayFormatError(std::string key, const std::string& what)
    : std::runtime_error("stored array '" + key + "' is damaged: " + what), key_(std::move(key)) {}

// ---- element forms ----

std::string ArrayPrefs::floatText(float value, char decimalSeparator) {
    return eng::math::formatGeneral(value, decimalSeparator);
}

std::optional<float> ArrayPrefs::parseFloat(std::string_view piece, char decimalSeparator) {
    std::string_view s = trimmed(piece);
    bool negative = false;
    // The sign is taken off here because from_chars accepts no leading plus, and so that
    // "-Infinity" shares the word test below.
    if (!s.empty() && (s.front() == '+' || s.front() == '-')) {
        negative = s.front() == '-';
        s.remove_prefix(1);
    }
    if (s.empty()) return std::nullopt;
    if (equalsIgnoreCase(s, "Infinity")) {
        const float inf = std::numeric_limits<float>::infinity();
        return negative ? -inf : inf;
    }
    if (equalsIgnoreCase(s, "NaN")) return std::numeric_limits<float>::quiet_NaN();

    // Only digits, the device's separator and an exponent; a period where the device uses
    // another separator is not this device's number and does not convert.
    std::string body;
    for (char c : s) {
        if (c == decimalSeparator) {
            // from_chars reads only a period, so with a comma as separator "0,5" becomes "0.5".
            body.push_back('.');
        } else if ((c >= '0' && c <= '9') || c == 'e' || c == 'E' || c == '+' || c == '-') {
            body.push_back(c);
        } else {
            return std::nullopt;
        }
    }
    // The sign is already gone, so a second one is refused here. Without this test "--5" would be
    // read as -5 and then negated to 5.
    if (body.front() != '.' && !(body.front() >= '0' && body.front() <= '9')) return std::nullopt;
    float value = 0;
    const char* end = body.data() + body.size();
    auto [ptr, ec] = std::from_chars(body.data(), end, value, std::chars_format::general);
    // Stopping early means leftover characters, as in "1.2.3" or "1e"; the error code also catches
    // values outside float's range, such as "1e99".
    if (ec != std::errc() || ptr != end) return std::nullopt;
    return negative ? -value : value;
}

std::optional<int> ArrayPrefs::parseInt(std::string_view piece) {
    std::string_view s = trimmed(piece);
    // from_chars takes a minus but no plus, so the plus is removed by hand. "+-5" must be refused
    // here, or the rest would convert to -5.
    if (!s.empty() && s.front() == '+') {
        s.remove_prefix(1);
        if (!s.empty() && s.front() == '-') return std::nullopt;
    }
    if (s.empty()) return std::nullopt;
    int value = 0;
    auto [ptr, ec] = std::from_chars(s.data(), s.data() + s.size(), value);
    // "12a" stops before the letter and fails the pointer test; a number too large for int fails
    // through the error code.
    if (ec != std::errc() || ptr != s.data() + s.size()) return std::nullopt;
    return value;
}

std::optional<bool> ArrayPrefs::parseBool(std::string_view piece) {
    const std::string_view s = trimmed(piece);
    if (equalsIgnoreCase(s, "true")) return true;
    if (equalsIgnoreCase(s, "false")) return false;
    return std::nullopt;
}

// ---- ints ----

bool ArrayPrefs::SetIntArray(std::string_view key, const std::vector<int>& intArray) {
    return writeArray(key, intArray, kSeparator, [](int v) { return std::to_string(v); });
}

std::vector<int> ArrayPrefs::GetIntArray(std::string_view key) {
    return readArray<int>(key, "an int", parseInt).value_or(std::vector<int>{});
}

// Defaults stand in only for an absent key: damaged text still throws, and the defaults are not
// written to the store.
std::vector<int> ArrayPrefs::GetIntArray(std::string_view key, int defaultValue, int defaultSize) {
    auto stored = readArray<int>(key, "an int", parseInt);
    return stored ? std::move(*stored) : filled(defaultValue, defaultSize);
}

// ---- floats ----

bool ArrayPrefs::SetFloatArray(std::string_view key, const std::vector<float>& floatArray) {
    // Read once, so all elements share one separator. With a comma, {0.5, 1} is stored as "0,5|1",
    // which stays unambiguous because the elements are split at "|".
    const char separator = eng::math::deviceDecimalSeparator();
    return writeArray(key, floatArray, kSeparator,
                      [separator](float v) { return floatText(v, separator); });
}

std::vector<float> ArrayPrefs::GetFloatArray(std::string_view key) {
    const char separator = eng::math::deviceDecimalSeparator();
    return readArray<float>(key, "a float",
                            [separator](std::string_view p) { return parseFloat(p, separator); })
        .value_or(std::vector<float>{});
}

std::vector<float> ArrayPrefs::GetFloatArray(std::string_view key, float defaultValue,
                                             int defaultSize) {
    const char separator = eng::math::deviceDecimalSeparator();
    auto stored = readArray<float>(
        key, "a float", [separator](std::string_view p) { return parseFloat(p, separator); });
    return stored ? std::move(*stored) : filled(defaultValue, defaultSize);
}

// ---- flags ----

bool ArrayPrefs::SetBoolArray(std::string_view key, const std::vector<bool>& boolArray) {
    return writeArray(key, boolArray, kSeparator,
                      [](bool v) { return std::string(v ? "True" : "False"); });
}

std::vector<bool> ArrayPrefs::GetBoolArray(std::string_view key) {
    // parseBool ignores letter case, so the stored "True" and "False" convert back.
    return readArray<bool>(key, "a flag", parseBool).value_or(std::vector<bool>{});
}

std::vector<bool> ArrayPrefs::GetBoolArray(std::string_view key, bool defaultValue,
                                           int defaultSize) {
    auto stored = readArray<bool>(key, "a flag", parseBool);
    return stored ? std::move(*stored) : filled(defaultValue, defaultSize);
}

// ---- texts ----

bool ArrayPrefs::SetStringArray(std::string_view key, char separator,
                                const std::vector<std::string>& stringArray) {
    // Texts are joined without escaping, so none may contain the separator: {"a|b", "c"} joined
    // with "|" would read back as three texts.
    return writeArray(key, stringArray, separator, [](const std::string& v) { return v; });
}

bool ArrayPrefs::SetStringArray(std::string_view key, const std::vector<std::string>& stringArray) {
    return SetStringArray(key, kTextSeparator, stringArray);
}

std::vector<std::string> ArrayPrefs::GetStringArray(std::string_view key, char separator) {
    const auto text = storedText(key);
    if (!text) return {};
    std::vector<std::string> out;
    // Each piece is copied into its own string, because the views point into `text`, which ends
    // with this call.
    for (std::string_view piece : splitAt(*text, separator))
        out.emplace_back(piece);
    return out;
}

std::vector<std::string> ArrayPrefs::GetStringArray(std::string_view key) {
    return GetStringArray(key, kTextSeparator);
}

std::vector<std::string> ArrayPrefs::GetStringArray(std::string_view key, char separator,
                                                    const std::string& defaultValue,
                                                    int defaultSize) {
    // A number stored under the key counts as present, so it reaches the read and throws instead
    // of giving the defaults.
    if (!progressStore().hasKey(key)) return filled(defaultValue, defaultSize);
    return GetStringArray(key, separator);
}

std::vector<std::string> ArrayPrefs::GetStringArray(std::string_view key,
                                                    const std::string& defaultValue,
                                                    int defaultSize) {
    return GetStringArray(key, kTextSeparator, defaultValue, defaultSize);
}

// ---- vectors ----

bool ArrayPrefs::SetVector3(std::string_view key, const glm::vec3& vector) {
    return SetFloatArray(key, {vector.x, vector.y, vector.z});
}

glm::vec3 ArrayPrefs::GetVector3(std::string_view key) {
    const auto f = GetFloatArray(key);
    // An absent key arrives here as an empty array. "1|2" gives the zero vector and "1|2|3|4"
    // gives (1, 2, 3), while a piece that does not convert has already thrown.
    if (f.size() < 3) return glm::vec3(0.0f);
    return {f[0], f[1], f[2]};
}

}  // namespace game
