// The script's built-in commands: scenes and frames, scripted input, sounds, ads and stored
// values, and the UI's commands (click, tap, window, screenshot, focus).

#include "engine/app/App.h"

#include "engine/app/GameWindow.h"
#include "engine/app/UiScriptCommands.h"
#include "engine/audio/SoundBank.h"

#include "engine/core/Log.h"
#include "engine/core/ValueText.h"

#include <cmath>

namespace eng {

namespace {

// Reads a whole number argument of a script command.
double numberArg(const ScriptRunner::Call& c, std::size_t i, const char* usage) {
    // Throws ScriptError with the usage text when the argument is missing or is not a number.
    // Fractions pass, as "seconds 0.5" needs; wholeArg adds the stricter check.
    if (i >= c.args.size()) throw ScriptError{std::string("usage: ") + usage};
    auto n = parseNumber(c.args[i]);
    if (!n) throw ScriptError{"not a number: '" + c.args[i] + "' (usage: " + usage + ")"};
    return *n;
}

// Reads a number argument that must be a whole number of type V (no fraction, within range).
template <class V>
V wholeArg(const ScriptRunner::Call& c, std::size_t i, const char* usage) {
    const double n = numberArg(c, i, usage);
    V v{};
    // 2.5 fails the floor test, and so does NaN, which is unequal to itself. An infinity equals
    // its own floor, so it is left to wholeNumber, as are finite values too large for V.
    if (n != std::floor(n) || !wholeNumber(n, v))
        throw ScriptError{"not a whole number in range: '" + c.args[i] + "' (usage: " + usage +
                          ")"};
    return v;
}

// Accepts just these two words, in lower case; any other word ends the command with the usage
// text.
bool downOrUp(const std::string& word, const char* usage) {
    if (word == "down") return true;
    if (word == "up") return false;
    throw ScriptError{std::string("expected down or up (usage: ") + usage + ")"};
}
}  // namespace

// Registers each command with its handler and its usage line. Handlers report bad arguments by
// throwing ScriptError before they change anything, and scripted input goes through queueInput
// instead of straight to input_. The handlers capture this, so the App must outlive their use.
void App::addBuiltinCommands() {
    auto& s = *script_;
    s.addCommand(
        "scene",
        [this](const ScriptRunner::Call& c) {
            if (c.args.size() != 1) throw ScriptError{"usage: scene NAME"};
            if (!scenes_->loadImmediately(c.args[0]))
                throw ScriptError{"no scene '" + c.args[0] + "'"};
        },
        "scene NAME|INDEX");
    s.addCommand(
        "frames",
        [this](const ScriptRunner::Call& c) {
            const auto n = wholeArg<long>(c, 0, "frames N");
            if (n < 0) throw ScriptError{"frames takes a whole number"};
            // With deferral on, the command returns before its frames have run and only adds to
            // the debt: "frames 10" followed by "frames 5" owes 15 if none ran in between.
            if (deferScriptFrames_) {
                framesOwed_ += n;  // the browser runs them, one a page frame
                return;
            }
            // Quitting in one of these frames ends the command early, without an error.
            for (long i = 0; i < n && !quit_; ++i)
                frame(options_.frameDt);
        },
        "frames N");
    s.addCommand(
        "seconds",
        [this](const ScriptRunner::Call& c) {
            double sec = numberArg(c, 0, "seconds S");
            if (sec < 0) throw ScriptError{"seconds takes a positive number"};
            long n = 0;
            // The time is rounded up to whole frames, less a tiny tolerance for division error: a
            // quotient of 60.0000000001 gives 60 frames, not 61, while 60.5 still gives 61. The
            // conversion refuses a count that does not fit a long.
            if (!wholeNumber(std::ceil(sec / options_.frameDt - 1e-9), n))
                throw ScriptError{"seconds: too many frames"};
            if (deferScriptFrames_) {
                framesOwed_ += n;
                return;
            }
            for (long i = 0; i < n && !quit_; ++i)
                frame(options_.frameDt);
        },
        "seconds S");
    s.addCommand(
        "key",
        [this](const ScriptRunner::Call& c) {
            if (c.args.size() != 2) throw ScriptError{"usage: key down|up NAME"};
            bool down = downOrUp(c.args[0], "key down|up NAME");
            Key k = ControlInput::keyFromName(c.args[1]);
            // An unknown name is refused here, so a misspelt key stops with an error instead of
            // queueing a press of Key::Unknown.
            if (k == Key::Unknown) throw ScriptError{"unknown key '" + c.args[1] + "'"};
            // The key and direction are captured by value because the queued action may run after
            // this handler has returned.
            queueInput([this, k, down] { input_->scriptKey(k, down); });
        },
        "key down|up NAME");
    s.addCommand(
        "pointer",
        [this](const ScriptRunner::Call& c) {
            if (c.args.size() != 3) throw ScriptError{"usage: pointer down|up X Y"};
            bool down = downOrUp(c.args[0], "pointer down|up X Y");
            auto x = static_cast<float>(numberArg(c, 1, "pointer down|up X Y"));
            auto y = static_cast<float>(numberArg(c, 2, "pointer down|up X Y"));
            queueInput([this, x, y, down] { input_->scriptPointer(x, y, down); });
        },
        "pointer down|up X Y");
    s.addCommand(
        "axis",
        [this](const ScriptRunner::Call& c) {
            if (c.args.size() != 2) throw ScriptError{"usage: axis NAME VALUE"};
            auto v = static_cast<float>(numberArg(c, 1, "axis NAME VALUE"));
            // The name is copied out of the call's arguments so that the queued action owns its
            // text.
            std::string name = c.args[0];
            queueInput([this, name, v] { input_->setVirtualAxis(name, v); });
        },
        "axis NAME VALUE");
    s.addCommand(
        "accel",
        [this](const ScriptRunner::Call& c) {
            if (c.args.size() != 3) throw ScriptError{"usage: accel X Y Z"};
            auto x = static_cast<float>(numberArg(c, 0, "accel X Y Z"));
            auto y = static_cast<float>(numberArg(c, 1, "accel X Y Z"));
            auto z = static_cast<float>(numberArg(c, 2, "accel X Y Z"));
            queueInput([this, x, y, z] { input_->scriptAccel(x, y, z); });
        },
        "accel X Y Z");
    s.addCommand(
        "gamepad",
        [this](const ScriptRunner::Call& c) {
            const char* usage =
                "gamepad connect|disconnect | gamepad button N down|up | gamepad axis NAME VALUE";
            // The number of arguments and the first word together choose the form: one argument
            // for connect or disconnect, three for button or axis. Any other combination falls
            // through to the usage error.
            if (c.args.size() == 1 && (c.args[0] == "connect" || c.args[0] == "disconnect")) {
                bool on = c.args[0] == "connect";
                queueInput([this, on] { input_->scriptGamepadConnect(on); });
            } else if (c.args.size() == 3 && c.args[0] == "button") {
                const int n = wholeArg<int>(c, 1, usage);
                bool down = downOrUp(c.args[2], usage);
                queueInput([this, n, down] { input_->scriptGamepadButton(n, down); });
            } else if (c.args.size() == 3 && c.args[0] == "axis") {
                std::string name = c.args[1];
                auto v = static_cast<float>(numberArg(c, 2, usage));
                queueInput([this, name, v] { input_->scriptGamepadAxis(name, v); });
            } else {
                throw ScriptError{std::string("usage: ") + usage};
            }
        },
        "gamepad connect|disconnect|button N down|up|axis NAME VALUE");
    s.addCommand(
        "head",
        [this](const ScriptRunner::Call& c) {
            if (c.args.size() != 2) throw ScriptError{"usage: head YAW PITCH"};
            auto yaw = static_cast<float>(numberArg(c, 0, "head YAW PITCH"));
            auto pitch = static_cast<float>(numberArg(c, 1, "head YAW PITCH"));
            queueInput([this, yaw, pitch] { input_->scriptHead(yaw, pitch); });
        },
        "head YAW PITCH");
    s.addCommand(
        "sound",
        [this](const ScriptRunner::Call& c) {
            if (c.args.size() != 1) throw ScriptError{"usage: sound NAME"};
            auto clip = SoundBank::clip(c.args[0]);
            if (!clip) throw ScriptError{"no sound named '" + c.args[0] + "'"};
            // One source is made at the first sound and reused by later ones, so a script that
            // never plays a sound creates none.
            if (!cueSource_) cueSource_ = audio_->createSource();
            cueSource_->playOneShot(std::move(clip));
        },
        "sound NAME");
    s.addCommand(
        "preview",
        [this](const ScriptRunner::Call& c) {
            // Puts an ad or the consent dialog of the services on screen directly, to look at.
            const char* usage = "usage: preview interstitial|rewarded|banner|consent";
            if (c.args.size() != 1) throw ScriptError{usage};
            const std::string& kind = c.args[0];
            if (kind == "consent") {
                auto& consent = services_->consent();
                // Update, load and show are chained through callbacks, so each step starts only
                // when the one before it reports back. The text a step reports is ignored, and the
                // preview goes on to the next step either way. The service is held by reference
                // and must outlive the chain.
                consent.requestInfoUpdate([&consent](std::optional<std::string>) {
                    consent.loadForm(
                        [&consent](std::optional<std::string>) { consent.showForm({}); });
                });
                return;
            }
            if (kind == "banner") {
                // The member keeps the banner alive after the command returns; another banner
                // preview replaces it.
                previewBanner_ =
                    services_->ads().createBanner("preview", {BannerSize::kFullWidth, 50}, 0, 0);
                // The banner keeps its events, so they hold it weakly.
                std::weak_ptr<BannerView> banner = previewBanner_;
                // The banner is shown only once its load reports back. If it is gone by then, the
                // lock gives null and nothing is shown.
                previewBanner_->load({[banner] {
                                          if (auto b = banner.lock()) b->show();
                                      },
                                      {}});
                return;
            }
            if (kind != "rewarded" && kind != "interstitial") throw ScriptError{usage};
            // The check above leaves just two kinds, so whatever is not rewarded is an
            // interstitial.
            AdFormat format = kind == "rewarded" ? AdFormat::Rewarded : AdFormat::Interstitial;
            services_->ads().load(
                format, "preview",
                {[this](std::shared_ptr<FullScreenAd> ad) {
                     // The ad is stored before it is shown, so that it has an owner after this
                     // callback ends.
                     previewAd_ = ad;
                     ad->show({});
                 },
                 [](const std::string& e) { logger("app")->warn("no ad to show: {}", e); }});
        },
        "preview interstitial|rewarded|banner|consent");
    s.addCommand(
        "store",
        [this](const ScriptRunner::Call& c) {
            const char* usage = "store KEY int|float|text VALUE";
            if (c.args.size() < 3) throw ScriptError{std::string("usage: ") + usage};
            const std::string& key = c.args[0];
            const std::string& kind = c.args[1];
            // The text value starts at the third argument and takes the rest, so it may hold
            // several words; int and float read only the third argument.
            std::string value = c.tail(2);
            if (kind == "int") {
                // The value is checked before the store is touched, so "store coins int 2.5" fails
                // and leaves the old value in place.
                store_->setInt(key, wholeArg<int>(c, 2, usage));
            } else if (kind == "float") {
                store_->setFloat(key, static_cast<float>(numberArg(c, 2, usage)));
            } else if (kind == "text") {
                store_->setString(key, value);
            } else {
                throw ScriptError{std::string("usage: ") + usage};
            }
        },
        "store KEY int|float|text VALUE");
}

// Registers the UI commands, which are plain functions working on one shared context instead of on
// the App. The context gives them the host, the input, a way to queue input and a way to run a
// frame.
void App::addUiCommands() {
    auto context = std::make_shared<UiScriptContext>(UiScriptContext{
        *host_, *input_, nullptr, [this](std::function<void()> a) { queueInput(std::move(a)); },
        [this] { frame(options_.frameDt); }});
    // Adapts a UI function to a script handler: the text it returns becomes a ScriptError, and an
    // empty text means success. Each handler holds a share of the context, which therefore lives
    // as long as any of them.
    auto wrap = [this,
                 context](std::string (*fn)(UiScriptContext&, const std::vector<std::string>&)) {
        return [this, context, fn](const ScriptRunner::Call& c) {
            // The window is looked up again at each call, since the context was built with none;
            // it stays null when the App has no window.
            context->window = window_.get();
            std::string error = fn(*context, c.args);
            if (!error.empty()) throw ScriptError{error};
        };
    };
    script_->addCommand("click", wrap(&uiClickCommand), "click OBJECT");
    script_->addCommand("tap", wrap(&uiTapCommand), "tap OBJECT");
    script_->addCommand("finger", wrap(&uiFingerCommand), "finger down|move|up N X Y|OBJECT");
    script_->addCommand("window", wrap(&uiWindowCommand), "window W H");
    script_->addCommand("screenshot", wrap(&uiScreenshotCommand), "screenshot FILE");
    script_->addCommand("focus", wrap(&uiFocusCommand), "focus lost|gained");
}

}  // namespace eng
