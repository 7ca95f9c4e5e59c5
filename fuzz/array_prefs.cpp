// The stored-array codec against any text a damaged or hand-edited store may hold. Every read
// must either give an array or throw ArrayFormatError; an array that was read must write back
// and read again to the same elements.

#include "engine/core/Current.h"
#include "engine/core/Log.h"
#include "engine/storage/SettingsStore.h"
#include "game/progress/ArrayPrefs.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

using game::ArrayFormatError;
using game::ArrayPrefs;

namespace {

constexpr std::string_view kKey = "k";

eng::SettingsStore& store() {
    static eng::SettingsStore s = [] {
        eng::setLogLevel(spdlog::level::off);
        return eng::SettingsStore::inMemory();
    }();
    eng::setCurrent(&s);
    return s;
}

[[noreturn]] void broken(const char* what) {
    std::fprintf(stderr, "array codec: %s\n", what);
    std::abort();
}

template <class T, class Get>
bool readOrRefuse(Get get, std::vector<T>& out) {
    try {
        out = get();
        return true;
    } catch (const ArrayFormatError& e) {
        if (e.key() != kKey) broken("the error names another key");
        return false;
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    auto& s = store();
    if (size == 0) return 0;
    // The first byte chooses how the text is stored and which text separator is tried.
    const std::uint8_t mode = data[0];
    const std::string text(reinterpret_cast<const char*>(data + 1), size - 1);
    switch (mode % 4) {
        case 0:
            s.setString(kKey, text);
            break;
        case 1:
            // A key of another kind is damage too.
            s.setInt(kKey, static_cast<int>(size));
            break;
        case 2:
            s.deleteKey(kKey);
            break;
        default:
            s.setString(kKey, text);
            break;
    }
    const char separator = static_cast<char>(mode >> 2);

    std::vector<int> ints;
    if (readOrRefuse<int>([] { return ArrayPrefs::GetIntArray(kKey); }, ints) && !ints.empty()) {
        if (!ArrayPrefs::SetIntArray(kKey, ints)) broken("a read int array did not store");
        if (ArrayPrefs::GetIntArray(kKey) != ints) broken("ints changed on the way round");
    }
    s.setString(kKey, text);
    if (mode % 4 == 1) s.setInt(kKey, 1);

    std::vector<float> floats;
    if (readOrRefuse<float>([] { return ArrayPrefs::GetFloatArray(kKey); }, floats) &&
        !floats.empty()) {
        // What the game writes it must read back (a throw here escapes and is reported), with as
        // many elements; seven digits need not keep every float exactly.
        ArrayPrefs::SetFloatArray(kKey, floats);
        if (ArrayPrefs::GetFloatArray(kKey).size() != floats.size())
            broken("float count changed on the way round");
    }
    s.setString(kKey, text);

    std::vector<bool> flags;
    if (readOrRefuse<bool>([] { return ArrayPrefs::GetBoolArray(kKey); }, flags) &&
        !flags.empty()) {
        ArrayPrefs::SetBoolArray(kKey, flags);
        if (ArrayPrefs::GetBoolArray(kKey) != flags) broken("flags changed on the way round");
    }
    s.setString(kKey, text);

    std::vector<std::string> texts;
    if (readOrRefuse<std::string>(
            [separator] { return ArrayPrefs::GetStringArray(kKey, separator); }, texts) &&
        !texts.empty()) {
        ArrayPrefs::SetStringArray(kKey, separator, texts);
        if (s.getString(kKey) != text) broken("texts changed on the way round");
    }
    try {
        (void)ArrayPrefs::GetVector3(kKey);
        (void)ArrayPrefs::GetIntArray(kKey, 7, static_cast<int>(size % 5));
    } catch (const ArrayFormatError&) {
    }

    // The element parsers on their own, with the two separators a device may use.
    (void)ArrayPrefs::parseInt(text);
    (void)ArrayPrefs::parseBool(text);
    for (char decimal : {'.', ','}) {
        if (auto f = ArrayPrefs::parseFloat(text, decimal)) {
            const auto back = ArrayPrefs::parseFloat(ArrayPrefs::floatText(*f, decimal), decimal);
            if (!back) broken("a float's own text does not parse");
        }
    }
    return 0;
}
