#include "engine/app/App.h"

#include "engine/app/ConsentDialog.h"
#include "engine/app/GameWindow.h"
#include "engine/app/HouseAdOverlay.h"
#include "engine/app/SaveNotice.h"
#include "engine/app/ShippedFiles.h"
#include "engine/app/UiScriptCommands.h"
#include "engine/audio/SoundPresets.h"
#include "engine/render/Screen.h"
#include "engine/services/DialogConsentService.h"
#include "engine/services/HouseAdNetwork.h"
#include "engine/services/WebAddress.h"
#include "engine/storage/DataFolder.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Font.h"
#include "engine/ui/Label.h"

#include "engine/core/ClassInfo.h"
#include "engine/core/Current.h"
#include "engine/core/Log.h"
#include "engine/core/ValueText.h"

#include <SDL.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <limits>
#include <thread>

namespace eng {

namespace {

// A start-up failure the player must read: on standard error, and, for a windowed start where a
// display exists, in a message box too (a game started from a desktop entry has no terminal).
void tellPlayer(const std::string& message, bool windowed) {
    std::cerr << message << '\n';
    const bool display = std::getenv("DISPLAY") || std::getenv("WAYLAND_DISPLAY");
    if (windowed && display)
        SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, "Tarmac Comet", message.c_str(), nullptr);
}

// The player's own data folder. Progress kept under the game's former name is moved over the
// first time; if that fails, the former folder is used where it is, so nothing is lost.
std::filesystem::path playerDataFolder() {
    const auto folder = SettingsStore::defaultDirectory();
    const DataFolderMove m = adoptFormerDataFolder(folder, formerDataFolder(folder));
    if (m.outcome == DataFolderMove::Outcome::Moved) {
        logger("store")->warn("moved the saved progress from {} to {}", m.from.string(),
                              m.folder.string());
    } else if (m.outcome == DataFolderMove::Outcome::Failed) {
        logger("store")->error(
            "cannot move the saved progress from {} to {} ({}); using {} as it is", m.from.string(),
            folder.string(), m.error, m.folder.string());
    }
    return m.folder;
}

App* gApp = nullptr;

// Reads a whole number argument of a script command.
double numberArg(const ScriptRunner::Call& c, std::size_t i, const char* usage) {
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
    if (n != std::floor(n) || !wholeNumber(n, v))
        throw ScriptError{"not a whole number in range: '" + c.args[i] + "' (usage: " + usage +
                          ")"};
    return v;
}

bool downOrUp(const std::string& word, const char* usage) {
    if (word == "down") return true;
    if (word == "up") return false;
    throw ScriptError{std::string("expected down or up (usage: ") + usage + ")"};
}
}  // namespace

App::App(Options options) : options_(std::move(options)) {
    gApp = this;
}

App::~App() {
    window_.reset();
    // Scene objects go first: their sources and stored values are still reachable meanwhile.
    cueSource_.reset();
    previewAd_.reset();
    previewBanner_.reset();
    scenes_.reset();
    Services::install(nullptr);
    services_.reset();
    tweener_.reset();
    visibility_.reset();
    physics_.reset();
    host_.reset();
    setCurrent<ControlInput>(nullptr);
    setCurrent<AudioEngine>(nullptr);
    setCurrent<SettingsStore>(nullptr);
    setCurrent<App>(nullptr);
    if (gApp == this) gApp = nullptr;
}

App* App::current() {
    return gApp;
}

int App::run(const GameSetup& setup) {
    if (int status = start(setup); status != 0) return status;
    if (!options_.headless) {
        if (int status = openWindow(); status != 0) return status;
    }
    if (recorder_) startRecording();
    int status = 0;
    if (replay_) {
        status = runReplay();
    } else if (!options_.script.empty()) {
        status = runScript();
    } else if (options_.headless || options_.offscreen) {
        status = runDemo();
    } else {
        status = runWindowed();
        rememberWindow();
    }
    if (recorder_) finishRecording();
    if (!replay_ && !store_->flush()) {
        // The last try failed too: this session's progress is gone, and the player must know.
        tellPlayer("This session's progress could not be saved: " + store_->problem() + ".",
                   !options_.headless);
        if (status == 0) status = 1;
    }
    return status;
}

// ---------------------------------------------------------------- replays

void App::startRecording() {
    ReplayHeader h;
    h.seed = seed_;
    h.scene = options_.scene.empty() ? "0" : options_.scene;
    h.width = Screen::width();
    h.height = Screen::height();
    h.dpi = Screen::dpi();
    h.pixelsPerPoint = Screen::pixelsPerPoint();
    h.scriptedServices = services_->scripted().ads != nullptr;
    h.offline = replay_ ? replay_->header.offline : options_.offline;
    h.editor = replay_ ? replay_->header.editor : options_.editor;
    h.store = storeAtStart_;
    recordedScreen_ = {h.width, h.height};
    recorder_->header(h);
    input_->setRecorder([this](const InputOp& op) { recorder_->input(op); });
    script_->beforeCommand = [this] { framesAtLastCommand_ = framesRun_; };
    script_->afterCommand = [this](std::string_view word, std::string_view line) {
        // A command that ran frames has its input and effects in those frames already.
        const bool ranFrames = framesRun_ != framesAtLastCommand_;
        if (ranFrames || replayCommands.count(word) == 0) return;
        recorder_->command(line);
    };
}

void App::finishRecording() {
    input_->setRecorder({});
    script_->beforeCommand = {};
    script_->afterCommand = {};
    ReplayEnd end;
    for (const auto& target : replayChecks) {
        if (auto v = script_->read(target)) end.state[target] = *v;
    }
    end.store = snapshotStore(*store_);
    recorder_->end(end);
    logger("app")->info("replay written to {} ({} frames)", options_.record, recorder_->frames());
    recorder_.reset();
}

std::optional<std::string> App::replayCommandFault(std::string_view line) const {
    std::vector<std::string> words;
    try {
        words = ScriptRunner::splitWords(ScriptRunner::stripLine(line));
    } catch (const ScriptError& e) {
        return "the command '" + std::string(line) + "': " + e.message;
    }
    if (words.empty()) return std::string("an empty command");
    if (replayCommands.count(words[0]) == 0) {
        return "the command '" + words[0] +
               "' cannot be in a replay (a replay carries only what changed the game between "
               "frames)";
    }
    // The text of a stored text value is the player's own: any word goes.
    const std::size_t numbersEnd =
        words[0] == "store" && words.size() > 2 && words[2] == "text" ? 3 : words.size();
    for (std::size_t i = 1; i < numbersEnd; ++i) {
        auto n = parseNumber(words[i]);
        if (n && !(std::abs(*n) <= std::numeric_limits<float>::max())) {
            return "'" + words[i] + "' in the command '" + words[0] +
                   "' is not a finite number the game can hold";
        }
    }
    return std::nullopt;
}

void App::recordCommand(std::string_view line) {
    if (recorder_) recorder_->command(line);
}

int App::runReplay() {
    const bool paced = window_ && !options_.offscreen;
    auto clockStart = std::chrono::steady_clock::now();
    double played = 0;
    replayPlaying_ = true;
    for (const auto& step : replay_->steps) {
        if (quit_) break;
        if (step.command) {
            if (script_->runLine(*step.command, step.line) > 0) {
                std::cerr << "replay '" << options_.replay << "': line " << step.line
                          << ": the recorded command '" << *step.command << "' failed\n";
                replayPlaying_ = false;
                return 2;
            }
            continue;
        }
        replayStep_ = &step;
        frame(step.dt);
        replayStep_ = nullptr;
        if (paced) {
            // A window shows the replay at the speed it was played.
            played += step.dt;
            auto due = clockStart + std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                                        std::chrono::duration<double>(played));
            std::this_thread::sleep_until(due);
        }
    }
    replayPlaying_ = false;
    if (window_) window_->feedInput = true;
    int status = quit_ ? 0 : checkReplayEnd();
    if (!options_.script.empty() && !quit_) {
        int scriptStatus = runScript();
        if (scriptStatus != 0) status = scriptStatus;
    }
    return status;
}

int App::checkReplayEnd() {
    if (!replay_->end) return 0;
    const ReplayEnd& end = *replay_->end;
    std::vector<std::string> differences;
    for (const auto& [target, recorded] : end.state) {
        auto now = script_->read(target);
        if (!now || *now != recorded)
            differences.push_back(target + "=" + now.value_or("(unknown)") + ", recorded " +
                                  recorded);
    }
    const auto store = snapshotStore(*store_);
    std::map<std::string, const StoredValue*> nowByKey, thenByKey;
    for (const auto& v : store)
        nowByKey[v.key] = &v;
    for (const auto& v : end.store)
        thenByKey[v.key] = &v;
    for (const auto& [key, then] : thenByKey) {
        auto it = nowByKey.find(key);
        if (it == nowByKey.end()) {
            differences.push_back("store:" + key + " absent, recorded " + storedValueText(*then));
        } else if (!(*it->second == *then)) {
            differences.push_back("store:" + key + " " + storedValueText(*it->second) +
                                  ", recorded " + storedValueText(*then));
        }
    }
    for (const auto& [key, now] : nowByKey) {
        if (thenByKey.count(key) == 0)
            differences.push_back("store:" + key + " " + storedValueText(*now) +
                                  ", absent in the recording");
    }
    if (differences.empty()) {
        logger("app")->info("replay: {} frames; the end matches the recording", end.frames);
        return 0;
    }
    std::cerr << "replay '" << options_.replay << "': the end differs from the recording:\n";
    for (const auto& d : differences)
        std::cerr << "  " << d << '\n';
    return 1;
}

bool App::remembersWindow() const {
    return !options_.headless && !options_.offscreen && options_.script.empty() &&
           options_.replay.empty();
}

void App::rememberWindow() {
    if (!window_ || !remembersWindow()) return;
    store_->transaction([this] {
        store_->setInt(kWindowWidthKey, window_->windowedWidth());
        store_->setInt(kWindowHeightKey, window_->windowedHeight());
        store_->setInt(kWindowFullscreenKey, window_->isFullscreen() ? 1 : 0);
    });
}

int App::openWindow() {
    // Without its font every screen would be blank of text: say which package brings it.
    for (bool bold : {false, true}) {
        if (!Font::standard(bold).valid()) {
            tellPlayer(std::string("The game's font ") +
                           (bold ? Font::kBoldPath : Font::kRegularPath) +
                           " is missing. Install the Debian package fonts-dejavu-core "
                           "(scripts/setup installs everything the game needs).",
                       true);
            return 2;
        }
    }
    window_ = std::make_unique<GameWindow>(*host_, *input_);
    GameWindow::Config config;
    config.width = options_.width;
    config.height = options_.height;
    config.offscreen = options_.offscreen;
    config.fullscreen = options_.fullscreen;
    if (remembersWindow()) {
        // The player's own session opens the window as they left it, unless told otherwise.
        const int w = store_->getInt(kWindowWidthKey, 0), h = store_->getInt(kWindowHeightKey, 0);
        if (!options_.sizeGiven && w >= 160 && h >= 120 && w <= 16384 && h <= 16384) {
            config.width = w;
            config.height = h;
        }
        if (!options_.fullscreen) config.fullscreen = store_->getInt(kWindowFullscreenKey, 0) == 1;
    }
    if (!window_->open(config)) {
        const std::string why = window_->failure().empty()
                                    ? std::string("The game window could not be opened.")
                                    : window_->failure();
        window_.reset();
        tellPlayer(why, true);
        return 2;
    }
    window_->nextScreenshotNumber = [this] {
        int n = store_->getInt("number", 0) + 1;
        // A replay's store is its own: the viewer's screenshots leave it as recorded.
        if (replaying()) return n;
        store_->setInt("number", n);
        // The counter changes outside the input, so a replay needs it as a command.
        recordCommand("store number int " + std::to_string(n));
        return n;
    };
    host_->drawCallback = [this] { window_->draw(); };
    int w = options_.width, h = options_.height;
    services_->setScreen(w, h, Screen::dpi());
    return 0;
}

int App::start(const GameSetup& setup) {
    auto level = spdlog::level::from_str(options_.logLevel);
    setLogLevel(level);

    if (!options_.replay.empty()) {
        try {
            replay_ = readReplayFile(options_.replay);
        } catch (const ReplayError& e) {
            std::cerr << "cannot play replay '" << options_.replay << "': " << e.message << '\n';
            return 2;
        }
        if (options_.seed) std::cerr << "replay: --seed is ignored; the replay has its own\n";
        // The replay's layout, so that the window (if any) opens at the recorded size.
        options_.width = replay_->header.width;
        options_.height = replay_->header.height;
        options_.scene = replay_->header.scene;
    }

    // Runs that must repeat (headless, scripted, offscreen) start from seed 1; a player's live
    // session gets a fresh road each time.
    const bool repeatable = options_.headless || options_.offscreen || !options_.script.empty();
    std::uint64_t seed = options_.seed.value_or(
        repeatable ? 1
                   : static_cast<std::uint64_t>(
                         std::chrono::steady_clock::now().time_since_epoch().count()));
    if (replay_) seed = replay_->header.seed;
    seed_ = seed;

    std::filesystem::path dir =
        options_.dataDir.empty() ? playerDataFolder() : std::filesystem::path(options_.dataDir);
    if (replay_) {
        // A replay starts from the store it recorded and never touches the player's own file.
        store_ = std::make_unique<SettingsStore>(SettingsStore::inMemory());
        restoreStore(*store_, replay_->header.store);
    } else {
        store_ = std::make_unique<SettingsStore>(dir / "settings.db");
    }
    if (!options_.record.empty()) {
        recorder_ = std::make_unique<ReplayWriter>();
        if (!recorder_->open(options_.record)) {
            std::cerr << "cannot write replay '" << options_.record << "'\n";
            return 2;
        }
        storeAtStart_ = snapshotStore(*store_);
    }
    if (!replay_ && !store_->persistent()) {
        // Riding on with a store that forgets would lose every coin the player earns. The
        // store has left the file as it found it.
        const std::string why = store_->problem().empty()
                                    ? "the data folder " + dir.string() + " cannot be written"
                                    : store_->problem();
        tellPlayer("Progress cannot be saved: " + why +
                       ". Nothing was changed or moved; start the game again once that is "
                       "done, or start it with --data-dir pointing at a folder you can write.",
                   !options_.headless);
        return 1;
    }

    AudioMode mode = AudioMode::silent();
    if (options_.audio.rfind("wave:", 0) == 0) {
        mode = AudioMode::wave(options_.audio.substr(5));
    } else if (options_.audio == "device" || (options_.audio.empty() && !options_.headless)) {
        mode = AudioMode::device();
    } else if (!options_.audio.empty() && options_.audio != "silent") {
        std::cerr << "unknown --audio '" << options_.audio << "' (device, silent or wave:FILE)\n";
        return 2;
    }
    audio_ = AudioEngine::create(mode);

    input_ = std::make_unique<ControlInput>();
    host_ = std::make_unique<FrameHost>(seed);
    physics_ = std::make_unique<PhysicsWorld>(*host_);
    scenes_ = std::make_unique<SceneDirector>(*host_);
    tweener_ = std::make_unique<Tweener>(*host_);
    visibility_ = std::make_unique<VisibilitySystem>(*host_);  // headless runs too
    script_ = std::make_unique<ScriptRunner>(std::cout, std::cerr);
    // Script runs answer from the scripted doubles, so every outcome can be set by the script.
    services_ =
        createServices(*host_, *store_, dir,
                       {.offline = replay_ ? replay_->header.offline : options_.offline,
                        .editor = replay_ ? replay_->header.editor : options_.editor,
                        .scripted = replay_ ? replay_->header.scriptedServices
                                            : !options_.script.empty() && !options_.localServices},
                       shippedFilesDir());
    if (options_.headless || !options_.script.empty()) {
        // Headless and scripted runs never start a browser: they note what was asked, for the
        // script's `url:opened`.
        services_->platform.openUrl = [this](const std::string& url) {
            if (!isWebAddress(url)) return;
            openedUrls_.push_back(url);
            logger("app")->info("would open '{}'", url);
        };
    } else {
        services_->platform.openUrl = [](const std::string& url) {
            // Only web addresses leave the game, and never through a shell.
            if (!isWebAddress(url)) {
                logger("app")->warn("refused to open an address that is not http or https");
                return;
            }
            if (SDL_OpenURL(url.c_str()) != 0) {
                logger("app")->warn("could not open '{}': {}", url, SDL_GetError());
            }
        };
    }
    services_->platform.quit = [this] { requestQuit(); };
    services_->platform.keepScreenAwake = [] { SDL_DisableScreenSaver(); };
    Services::install(services_.get());

    setCurrent<App>(this);
    setCurrent<SettingsStore>(store_.get());
    setCurrent<AudioEngine>(audio_.get());
    setCurrent<ControlInput>(input_.get());

    addBuiltinCommands();
    addBuiltinTargets();
    addUiCommands();
    Screen::setSize(options_.width, options_.height);
    if (replay_) {
        Screen::setDensity(replay_->header.dpi, replay_->header.pixelsPerPoint);
        services_->setScreen(options_.width, options_.height, replay_->header.dpi);
    }
    // Screens under a canvas animate on real time, so they move while the game is stopped.
    tweener_->setRealTimeRule([](const GameObject& o) {
        for (const GameObject* p = &o; p; p = p->parent()) {
            if (p->getComponent<Canvas>()) return true;
        }
        return false;
    });
    if (setup) setup(*this);

    if (replay_) {
        // Every command the game knows is in place now: refuse a file carrying any command a
        // recording cannot hold, before anything of it runs.
        for (const auto& step : replay_->steps) {
            if (!step.command) continue;
            if (auto fault = replayCommandFault(*step.command)) {
                std::cerr << "cannot play replay '" << options_.replay << "': line " << step.line
                          << ": " << *fault << '\n';
                return 2;
            }
        }
        if (!replay_->end) {
            std::cerr << "replay '" << options_.replay
                      << "': the file stops before the session's end (the session did not "
                         "finish); playing its "
                      << replay_->frames() << " frames without checking the end\n";
        }
    }

    std::string first = options_.scene.empty() ? "0" : options_.scene;
    if (!scenes_->has(first)) {
        std::cerr << "no scene '" << first << "'\n";
        return 2;
    }
    scenes_->loadImmediately(first);
    if (auto* house = services_->houseAds()) {
        HouseAdOverlay::create(*host_, *house, houseAdCreatives, seed_);
    }
    if (auto* dialog = services_->dialogConsent()) ConsentDialog::create(*host_, *dialog);
    saveNotice_ = &SaveNotice::create(*host_);
    return 0;
}

void App::queueInput(std::function<void()> action) {
    queuedInput_.push_back(std::move(action));
}

void App::frame(double realDelta) {
    input_->beginFrame(realDelta);
    // Live events land right after the frame begins, where the script's input lands too.
    if (window_) {
        window_->feedInput = replayStep_ == nullptr;
        window_->pollEvents();
        if (window_->quitRequested()) quit_ = true;
    }
    auto queued = std::move(queuedInput_);
    queuedInput_.clear();
    for (auto& action : queued)
        action();
    if (replayStep_) {
        if (replayStep_->screen) {
            Screen::setSize(replayStep_->screen->first, replayStep_->screen->second);
        }
        for (const auto& op : replayStep_->input)
            input_->apply(op);
    } else {
        for (auto& hook : inputHooks_)
            hook();
    }
    if (recorder_) {
        std::optional<std::pair<int, int>> screen;
        if (std::pair{Screen::width(), Screen::height()} != recordedScreen_) {
            recordedScreen_ = {Screen::width(), Screen::height()};
            screen = recordedScreen_;
        }
        // Written before the frame runs, so a frame that brings the game down is in the file.
        recorder_->frame(realDelta, screen);
    }
    ++framesRun_;
    host_->runFrame(realDelta);
    audio_->update(realDelta);
    for (auto& hook : frameEndHooks_)
        hook();
    if (!saveNoticeShown_ && !replay_ && store_->savingFails()) {
        // Once a run: the player should know, not be nagged.
        saveNoticeShown_ = true;
        if (auto* notice = saveNotice_.get())
            notice->show("Progress is not being saved: " + store_->problem() + ".");
    }
}

// ---------------------------------------------------------------- headless runs

int App::runScript() {
    if (options_.script == "-") return script_->run(std::cin);
    std::ifstream in(options_.script);
    if (!in) {
        std::cerr << "cannot read script '" << options_.script << "'\n";
        return 2;
    }
    return script_->run(in);
}

int App::runDemo() {
    const double dt = options_.frameDt;
    const auto frames = static_cast<long>(std::ceil(options_.demoSeconds / dt));
    std::cout << "Tarmac Comet demo: " << options_.demoSeconds << " s in scene '"
              << host_->sceneName() << "'\n";
    for (const auto& name : options_.autopilot ? std::vector<std::string>{} : demoKeys) {
        SDL_Keycode k = ControlInput::keyFromName(name);
        queueInput([this, k] { input_->scriptKey(k, true); });
    }
    long perSecond = std::max(1L, static_cast<long>(std::lround(1.0 / dt)));
    for (long i = 0; i < frames && !quit_; ++i) {
        frame(dt);
        if ((i + 1) % perSecond != 0) continue;
        std::cout << "t=" << std::lround(host_->clock().unscaledTime)
                  << "s scene=" << host_->sceneName();
        for (const auto& target : demoReadouts) {
            auto v = script_->read(target);
            if (!v) continue;
            auto dot = target.rfind('.');
            std::cout << ' ' << (dot == std::string::npos ? target : target.substr(dot + 1)) << '='
                      << *v;
        }
        std::cout << '\n' << std::flush;
    }
    return 0;
}

int App::runWindowed() {
    // Real time drives the frames; vsync paces them, and a cap keeps a display without vsync
    // (Xvfb) from spinning a core.
    const double minFrame = 1.0 / 120.0;
    auto last = std::chrono::steady_clock::now();
    while (!quit_) {
        auto now = std::chrono::steady_clock::now();
        double dt = std::chrono::duration<double>(now - last).count();
        if (dt < minFrame) {
            SDL_Delay(static_cast<Uint32>((minFrame - dt) * 1000.0));
            now = std::chrono::steady_clock::now();
            dt = std::chrono::duration<double>(now - last).count();
        }
        last = now;
        frame(dt);
    }
    return 0;
}

// ---------------------------------------------------------------- script commands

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
            if (!wholeNumber(std::ceil(sec / options_.frameDt - 1e-9), n))
                throw ScriptError{"seconds: too many frames"};
            for (long i = 0; i < n && !quit_; ++i)
                frame(options_.frameDt);
        },
        "seconds S");
    s.addCommand(
        "key",
        [this](const ScriptRunner::Call& c) {
            if (c.args.size() != 2) throw ScriptError{"usage: key down|up NAME"};
            bool down = downOrUp(c.args[0], "key down|up NAME");
            SDL_Keycode k = ControlInput::keyFromName(c.args[1]);
            if (k == SDLK_UNKNOWN) throw ScriptError{"unknown key '" + c.args[1] + "'"};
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
            auto clip = SoundPresets::make(c.args[0]);
            if (!clip) throw ScriptError{"no sound named '" + c.args[0] + "'"};
            if (!cueSource_) cueSource_ = audio_->createSource();
            cueSource_->playOneShot(std::make_shared<const AudioClip>(std::move(*clip)));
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
                consent.requestInfoUpdate([&consent](std::optional<std::string>) {
                    consent.loadForm(
                        [&consent](std::optional<std::string>) { consent.showForm({}); });
                });
                return;
            }
            if (kind == "banner") {
                previewBanner_ =
                    services_->ads().createBanner("preview", {BannerSize::kFullWidth, 50}, 0, 0);
                // The banner keeps its events, so they hold it weakly.
                std::weak_ptr<BannerView> banner = previewBanner_;
                previewBanner_->load({[banner] {
                                          if (auto b = banner.lock()) b->show();
                                      },
                                      {}});
                return;
            }
            if (kind != "rewarded" && kind != "interstitial") throw ScriptError{usage};
            AdFormat format = kind == "rewarded" ? AdFormat::Rewarded : AdFormat::Interstitial;
            services_->ads().load(
                format, "preview",
                {[this](std::shared_ptr<FullScreenAd> ad) {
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
            std::string value = c.tail(2);
            if (kind == "int") {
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

void App::addUiCommands() {
    auto context = std::make_shared<UiScriptContext>(UiScriptContext{
        *host_, *input_, nullptr, [this](std::function<void()> a) { queueInput(std::move(a)); },
        [this] { frame(options_.frameDt); }});
    auto wrap = [this,
                 context](std::string (*fn)(UiScriptContext&, const std::vector<std::string>&)) {
        return [this, context, fn](const ScriptRunner::Call& c) {
            context->window = window_.get();
            std::string error = fn(*context, c.args);
            if (!error.empty()) throw ScriptError{error};
        };
    };
    script_->addCommand("click", wrap(&uiClickCommand), "click OBJECT");
    script_->addCommand("tap", wrap(&uiTapCommand), "tap OBJECT");
    script_->addCommand("window", wrap(&uiWindowCommand), "window W H");
    script_->addCommand("screenshot", wrap(&uiScreenshotCommand), "screenshot FILE");
    script_->addCommand("focus", wrap(&uiFocusCommand), "focus lost|gained");
}

// ---------------------------------------------------------------- script targets

void App::addBuiltinTargets() {
    auto& s = *script_;
    // Clocks, frame and scene.
    s.addTargets(
        [this](std::string_view t) -> std::optional<std::string> {
            if (t == "scene") return host_->sceneName();
            if (t == "time.scale") return numberText(host_->timeScale());
            if (t == "time.scene") return numberText(host_->clock().sceneTime);
            if (t == "frame") return std::to_string(host_->clock().frameCount);
            if (t == "objects") return std::to_string(host_->liveObjectCount());
            if (t == "app.quit") return quit_ ? "true" : "false";
            if (t == "url:opened") return openedUrls_.empty() ? "none" : openedUrls_.back();
            if (t == "url:count") return std::to_string(openedUrls_.size());
            return std::nullopt;
        },
        [this](std::string_view t, std::string_view v) {
            if (t != "time.scale") return false;
            auto n = parseNumber(v);
            if (!n) throw ScriptError{"not a number: '" + std::string(v) + "'"};
            // NaN fails both comparisons, so it is refused with infinities and negatives.
            if (!(*n >= 0 && *n <= Clock::kMaxTimeScale)) {
                throw ScriptError{"time.scale must be a number from 0 to " +
                                  numberText(Clock::kMaxTimeScale) + ", not '" + std::string(v) +
                                  "'"};
            }
            host_->setTimeScale(static_cast<float>(*n));
            return true;
        });
    // Stored values and objects.
    s.addTargets([this](std::string_view t) -> std::optional<std::string> {
        if (t.rfind("store:", 0) == 0) {
            std::string_view key = t.substr(6);
            auto kind = store_->kindOf(key);
            if (!kind) return "absent";
            switch (*kind) {
                case SettingsStore::Kind::Int:
                    return std::to_string(store_->getInt(key));
                case SettingsStore::Kind::Float:
                    return numberText(store_->getFloat(key));
                default:
                    return store_->getString(key);
            }
        }
        if (t.rfind("text:", 0) == 0) {
            GameObject* o = host_->find(t.substr(5));
            if (!o) o = host_->findAny(t.substr(5));
            if (!o) return std::nullopt;
            if (auto* label = o->getComponent<Label>()) return label->text;
            return std::nullopt;
        }
        if (t.rfind("active:", 0) == 0) {
            std::string_view name = t.substr(7);
            if (host_->find(name)) return "true";
            return host_->findAny(name) ? "false" : "missing";
        }
        return std::nullopt;
    });
    // Class.field, Class.Static.field: the class tables.
    auto resolve = [this](std::string_view t, Component*& self) -> const BoundValue* {
        auto dot = t.find('.');
        if (dot == std::string_view::npos) return nullptr;
        ClassInfo* info = ClassInfo::find(t.substr(0, dot));
        if (!info) return nullptr;
        std::string_view rest = t.substr(dot + 1);
        auto dot2 = rest.find('.');
        if (dot2 != std::string_view::npos) {
            const auto* published = info->instance(rest.substr(0, dot2));
            if (!published) return nullptr;
            self = (*published)();
            std::string_view field = rest.substr(dot2 + 1);
            const ClassInfo& actual = self ? self->classInfo() : *info;
            const BoundValue* v = actual.value(field);
            if (!v) v = info->value(field);
            return v;
        }
        const BoundValue* v = info->value(rest);
        if (v && !v->classWide) {
            // An instance field read through the class: the first live instance in the scene.
            self = nullptr;
            for (const auto& o : host_->objects()) {
                if (o->isDestroyed()) continue;
                for (const auto& c : o->components()) {
                    if (!c->isDestroyed() && c->className() == info->name()) {
                        self = c.get();
                        break;
                    }
                }
                if (self) break;
            }
        }
        return v;
    };
    s.addTargets(
        [resolve](std::string_view t) -> std::optional<std::string> {
            Component* self = nullptr;
            const BoundValue* v = resolve(t, self);
            if (!v) return std::nullopt;
            if (!v->classWide && !self) return std::string("null");
            return v->get(self);
        },
        [resolve](std::string_view t, std::string_view value) {
            Component* self = nullptr;
            const BoundValue* v = resolve(t, self);
            if (!v) return false;
            if (!v->classWide && !self)
                throw ScriptError{"no instance for '" + std::string(t) + "'"};
            if (!v->set(self, value)) {
                throw ScriptError{"cannot set '" + std::string(t) + "' to '" + std::string(value) +
                                  "'"};
            }
            return true;
        });
}

}  // namespace eng
