#pragma once
// Whole arrays kept as one text value of the settings store: the elements in order with one "|"
// between neighbours ("0.3|0.4|0.5", "1000|1000|1000", "True|False"); text arrays use a separator
// of the caller's choice (newline by default).
//
// A stored array that no longer converts (a damaged or hand-edited store) makes the read throw
// ArrayFormatError after logging one line. The exception is the point: the operation that asked
// for the array (an upgrade, a refresh of the bars) is abandoned before it writes anything, with
// no checks in between; the frame host catches and logs what escapes a hook. The game itself
// writes only well-formed values.

#include <glm/vec3.hpp>

#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace game {

// A stored array whose text does not convert, or that is not stored as text.
class ArrayFormatError : public std::runtime_error {
  public:
    // `key` is the store key read; `what` says what did not convert.
    ArrayFormatError(std::string key, const std::string& what);
    // The store key whose value is damaged.
    const std::string& key() const { return key_; }

  private:
    std::string key_;
};

// Class-wide array codec over the current settings store; keeps no state.
class ArrayPrefs {
  public:
    // Separator of the number and flag arrays.
    static constexpr char kSeparator = '|';
    // Separator of the short text-array forms.
    static constexpr char kTextSeparator = '\n';

    // Stores the ints as text; false and nothing stored when the array is empty.
    static bool SetIntArray(std::string_view key, const std::vector<int>& intArray);
    // The stored ints; empty when the key is absent. Throws ArrayFormatError when damaged.
    static std::vector<int> GetIntArray(std::string_view key);
    // As above when present; otherwise `defaultSize` copies of `defaultValue`.
    static std::vector<int> GetIntArray(std::string_view key, int defaultValue, int defaultSize);

    // Stores the floats as text in general form with the device's decimal separator.
    static bool SetFloatArray(std::string_view key, const std::vector<float>& floatArray);
    // The stored floats; empty when the key is absent. Throws ArrayFormatError when damaged.
    static std::vector<float> GetFloatArray(std::string_view key);
    // As above when present; otherwise `defaultSize` copies of `defaultValue`.
    static std::vector<float> GetFloatArray(std::string_view key, float defaultValue,
                                            int defaultSize);

    // Stores the flags as "True" / "False"; false and nothing stored when the array is empty.
    static bool SetBoolArray(std::string_view key, const std::vector<bool>& boolArray);
    // The stored flags; empty when the key is absent. Throws ArrayFormatError when damaged.
    static std::vector<bool> GetBoolArray(std::string_view key);
    // As above when present; otherwise `defaultSize` copies of `defaultValue`.
    static std::vector<bool> GetBoolArray(std::string_view key, bool defaultValue, int defaultSize);

    // Joins the texts with `separator`; false and nothing stored when the array is empty.
    static bool SetStringArray(std::string_view key, char separator,
                               const std::vector<std::string>& stringArray);
    // The same with the newline separator.
    static bool SetStringArray(std::string_view key, const std::vector<std::string>& stringArray);
    // The stored text split at every `separator` (empty pieces kept); empty when absent.
    static std::vector<std::string> GetStringArray(std::string_view key, char separator);
    // The same with the newline separator.
    static std::vector<std::string> GetStringArray(std::string_view key);
    // As above when present; otherwise `defaultSize` copies of `defaultValue`.
    static std::vector<std::string> GetStringArray(std::string_view key, char separator,
                                                   const std::string& defaultValue,
                                                   int defaultSize);
    // The same with the newline separator.
    static std::vector<std::string> GetStringArray(std::string_view key,
                                                   const std::string& defaultValue,
                                                   int defaultSize);

    // Stores a vector as the float array x|y|z.
    static bool SetVector3(std::string_view key, const glm::vec3& vector);
    // The stored vector; the zero vector when absent or fewer than three floats are stored.
    static glm::vec3 GetVector3(std::string_view key);

    // ---- element forms (shared with anything that shows or reads the same numbers) ----
    // A float in general form: at most 7 significant digits, no trailing zeros ("0.7", "1E-05").
    static std::string floatText(float value, char decimalSeparator);
    // Parses one float piece: surrounding white space, a sign, digits with `decimalSeparator`,
    // an exponent, or "Infinity"/"NaN"; nullopt when it does not convert.
    static std::optional<float> parseFloat(std::string_view piece, char decimalSeparator);
    // Parses one int piece: surrounding white space and a sign allowed; nullopt otherwise.
    static std::optional<int> parseInt(std::string_view piece);
    // Parses "true" / "false" in any letter case with surrounding white space.
    static std::optional<bool> parseBool(std::string_view piece);
};

}  // namespace game
