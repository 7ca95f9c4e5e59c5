#include "engine/platform/Platform.h"

#include <filesystem>
#include <system_error>

#if defined(__EMSCRIPTEN__)
#include <emscripten.h>
#include <emscripten/html5.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#endif

namespace eng::platform {

#if defined(__EMSCRIPTEN__)

namespace {
std::function<bool()>& loopStep() {
    static std::function<bool()> step;
    return step;
}

void browserFrame() {
    auto& step = loopStep();
    if (step && !step()) {
        step = nullptr;
        emscripten_cancel_main_loop();
    }
}
}  // namespace

std::function<void(std::string)>& scriptSink() {
    static std::function<void(std::string)> sink;
    return sink;
}

bool inBrowser() {
    return true;
}

std::string programFile() {
    return "/bin/tarmac-comet";
}

void onScriptLines(std::function<void(std::string)> sink) {
    scriptSink() = std::move(sink);
}

void runFrames(std::function<bool()> step) {
    loopStep() = std::move(step);
    // Frames follow the page's animation frames (0: the browser's rate). The last argument ends
    // the caller by a JavaScript exception that runs no destructors: main's frame stays as it
    // is, so what main holds (the App) lives on while the page runs; the frames between main and
    // here are gone, and the step must need nothing of them.
    emscripten_set_main_loop(browserFrame, 0, 1);
}

// The page's storage glue (web/storage.js) keeps its state on the module object.
bool storageKept() {
    return EM_ASM_INT({ return Module.tcStorage && Module.tcStorage.kept ? 1 : 0; }) != 0;
}

std::string storageProblem() {
    char* text = reinterpret_cast<char*>(static_cast<std::uintptr_t>(EM_ASM_INT({
        const why = (Module.tcStorage && Module.tcStorage.problem) || "";
        const n = lengthBytesUTF8(why) + 1;
        const p = _malloc(n);
        stringToUTF8(why, p, n);
        return p;
    })));
    std::string out = text ? text : "";
    free(text);
    return out;
}

void persistWrites() {
    EM_ASM({
        if (Module.tcStorage && Module.tcStorage.persist) Module.tcStorage.persist();
    });
}

bool writesInFlight() {
    return EM_ASM_INT({ return Module.tcStorage && Module.tcStorage.inFlight() ? 1 : 0; }) != 0;
}

bool persistFailing() {
    return EM_ASM_INT({ return Module.tcStorage && Module.tcStorage.failing ? 1 : 0; }) != 0;
}

bool audioLimiterAvailable() {
    return false;
}

bool workerThreads() {
    return false;
}

namespace {
struct MotionState {
    bool listening = false;
    bool seen = false;
    Motion last;
};
MotionState& motionState() {
    static MotionState state;
    return state;
}

EM_BOOL onDeviceMotion(int, const EmscriptenDeviceMotionEvent* e, void*) {
    // Emscripten 3.1.6 never fills in supportedFields; a field the browser left out arrives as
    // NaN, so the readings themselves tell.
    if (!std::isfinite(e->accelerationIncludingGravityX) ||
        !std::isfinite(e->accelerationIncludingGravityY) ||
        !std::isfinite(e->accelerationIncludingGravityZ))
        return EM_FALSE;
    auto& m = motionState();
    m.seen = true;
    m.last.x = static_cast<float>(e->accelerationIncludingGravityX);
    m.last.y = static_cast<float>(e->accelerationIncludingGravityY);
    m.last.z = static_cast<float>(e->accelerationIncludingGravityZ);
    m.last.screenAngle = EM_ASM_INT({
        const a = (screen.orientation && screen.orientation.angle) || window.orientation || 0;
        return ((a % 360) + 360) % 360;
    });
    return EM_FALSE;
}
}  // namespace

bool latestMotion(Motion& out) {
    auto& m = motionState();
    if (!m.listening) {
        m.listening = true;
        emscripten_set_devicemotion_callback(nullptr, EM_FALSE, onDeviceMotion);
    }
    if (!m.seen) return false;
    out = m.last;
    return true;
}

bool motionRefused() {
    return EM_ASM_INT({ return Module.tcMotion && Module.tcMotion.refused ? 1 : 0; }) != 0;
}

std::function<void(bool)>& attentionSink() {
    static std::function<void(bool)> sink;
    return sink;
}

void onAttention(std::function<void(bool)> sink) {
    attentionSink() = std::move(sink);
    // The page may have been upright before the game listened.
    const int upright = EM_ASM_INT({ return Module.tcUpright ? 1 : 0; });
    if (upright != 0 && attentionSink()) attentionSink()(false);
}

#else

bool inBrowser() {
    return false;
}

std::string programFile() {
    std::error_code ec;
    auto self = std::filesystem::read_symlink("/proc/self/exe", ec);
    return ec ? std::string() : self.string();
}

void onScriptLines(std::function<void(std::string)>) {}

void runFrames(std::function<bool()> step) {
    while (step()) {
    }
}

bool storageKept() {
    return true;
}

std::string storageProblem() {
    return {};
}

void persistWrites() {}

bool writesInFlight() {
    return false;
}

bool persistFailing() {
    return false;
}

bool audioLimiterAvailable() {
    return true;
}

bool workerThreads() {
    return true;
}

bool latestMotion(Motion&) {
    return false;
}

bool motionRefused() {
    return false;
}

void onAttention(std::function<void(bool)>) {}

#endif

}  // namespace eng::platform

#if defined(__EMSCRIPTEN__)
// The page's way in to the script: tarmacComet.script(text) calls this (web/pre/bridge.js).
extern "C" EMSCRIPTEN_KEEPALIVE void tarmac_comet_script(const char* text) {
    auto& sink = eng::platform::scriptSink();
    if (sink && text) sink(text);
}

// The page's word that the player looks at the game again (1) or not (0): tarmacComet's
// portrait card calls it.
extern "C" EMSCRIPTEN_KEEPALIVE void tarmac_comet_attention(int attending) {
    auto& sink = eng::platform::attentionSink();
    if (sink) sink(attending != 0);
}
#endif
