// The headless script runner with any text for a script: lines, quotes, comments, `get`, `set`
// and `expect` against a small host whose targets are fields of the kinds the game's classes
// bind (whole numbers, floats, flags, texts, vectors, arrays), converted by the engine's own
// value texts. A bad line must end the run with status 1 or 2, never crash it.

#include "engine/app/ScriptRunner.h"
#include "engine/core/ValueText.h"

#include <glm/vec3.hpp>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace {

[[noreturn]] void broken(const char* what) {
    std::fprintf(stderr, "script runner: %s\n", what);
    std::abort();
}

// One settable field of the host, read and written through its value text.
struct Field {
    std::function<std::string()> get;
    std::function<bool(std::string_view)> set;
};

template <class V>
Field field(V& v) {
    return {[&v] { return eng::ValueText<V>::print(v); },
            [&v](std::string_view t) { return eng::ValueText<V>::parse(t, v); }};
}

enum class Mode : int { Off = 0, On = 1 };

struct Host {
    int score = 0;
    short speed = 0;
    unsigned char lane = 0;
    long long distance = 0;
    float fuel = 100.0f;
    double clock = 0.0;
    bool ended = false;
    Mode mode = Mode::Off;
    std::string name = "Ridir-a";
    glm::vec3 position{0.0f};
    std::vector<float> triple{0.3f, 0.4f, 0.5f};
    std::vector<int> levels{0, 0, 0};
    std::map<std::string, Field, std::less<>> fields;

    Host() {
        fields.emplace("GamePlayController.score", field(score));
        fields.emplace("GamePlayController.speed", field(speed));
        fields.emplace("Traffic.lane", field(lane));
        fields.emplace("GamePlayController.distanceTravelled", field(distance));
        fields.emplace("playerBIKEControl.bikeFuel", field(fuel));
        fields.emplace("time.clock", field(clock));
        fields.emplace("GamePlayController.isGameEnded", field(ended));
        fields.emplace("Menu.mode", field(mode));
        fields.emplace("Bike.name", field(name));
        fields.emplace("playerBIKEControl.thisPosition", field(position));
        fields.emplace("Bike.speed", field(triple));
        fields.emplace("Bike.levels", field(levels));
    }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    Host host;
    std::ostringstream out, err;
    eng::ScriptRunner runner(out, err);
    runner.addTargets(
        [&host](std::string_view t) -> std::optional<std::string> {
            auto it = host.fields.find(t);
            if (it == host.fields.end()) return std::nullopt;
            return it->second.get();
        },
        [&host](std::string_view t, std::string_view v) {
            auto it = host.fields.find(t);
            if (it == host.fields.end()) return false;
            if (!it->second.set(v))
                throw eng::ScriptError{"cannot set '" + std::string(t) + "' to '" + std::string(v) +
                                       "'"};
            return true;
        });
    // Commands shaped like the game's: a word table and a rest-of-line text.
    int frames = 0;
    runner.addCommand("frames", [&frames](const eng::ScriptRunner::Call& c) {
        if (c.args.size() != 1) throw eng::ScriptError{"usage: frames N"};
        auto n = eng::parseNumber(c.args[0]);
        if (!n || *n < 0 || *n > 1000) throw eng::ScriptError{"frames takes a small number"};
        frames += static_cast<int>(*n);
    });
    runner.addCommand("key", [](const eng::ScriptRunner::Call& c) {
        if (c.args.size() != 2 || (c.args[0] != "down" && c.args[0] != "up"))
            throw eng::ScriptError{"usage: key down|up NAME"};
    });
    runner.addCommand("say", [&out](const eng::ScriptRunner::Call& c) {
        out << c.tail(0) << '|' << c.tail(1) << '|' << c.tail(c.args.size()) << '\n';
    });

    std::istringstream in(text);
    const int status = runner.run(in);
    if (status != 0 && status != 1 && status != 2) broken("an exit status outside 0..2");
    if (status == 2 && err.str().rfind("script:", 0) != 0) broken("an error without its line");

    // The word splitter on its own: words never hold a quote.
    try {
        for (const auto& w : eng::ScriptRunner::splitWords(text))
            if (w.find('"') != std::string::npos) broken("a word kept its quote");
    } catch (const eng::ScriptError&) {
    }
    return 0;
}
