// Start-up, the window and the frame loop. Replays are in AppReplay.cpp, runs without a player
// in AppHeadless.cpp, and the script's built-in commands and targets in AppScriptCommands.cpp and
// AppScriptTargets.cpp.

#include "engine/app/App.h"

#include "engine/app/ConsentDialog.h"
#include "engine/app/DriverPreload.h"
#include "engine/app/GameWindow.h"
#include "engine/app/HouseAdOverlay.h"
#include "engine/app/SaveNotice.h"
#include "engine/app/ShippedFiles.h"
#include "engine/audio/SoundBank.h"
#include "engine/core/ApplicationFocus.h"
#include "engine/platform/Platform.h"
#include "engine/render/DrawList2D.h"
#include "engine/render/RenderScale.h"
#include "engine/render/Screen.h"
#include "engine/services/DialogConsentService.h"
#include "engine/services/HouseAdNetwork.h"
#include "engine/services/WebAddress.h"
#include "engine/storage/DataFolder.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Font.h"
#include "engine/ui/Label.h"

#include "engine/core/Current.h"
#include "engine/core/Log.h"

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <iostream>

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
}  // namespace

App::App(Options options) : options_(std::move(options)) {
    gApp = this;
}

App::~App() {
    soundWorker_ = {};  // stops after the sound in hand, before anything it may reach goes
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
    } else if (!options_.script.empty() && !platform::inBrowser()) {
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

bool App::remembersWindow() const {
    // In the browser the page sets the size.
    return !options_.headless && !options_.offscreen && options_.script.empty() &&
           options_.replay.empty() && !platform::inBrowser();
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
    // The first frame's text is laid out now, while the GL driver may still be loading on its
    // worker: the glyph atlases that layout bakes were the longest step of the first frame.
    // (The atlases are the same ones, only made sooner; a size the window's own scale turns
    // out not to need is merely kept.)
    // The pictures it shows that are painted when first drawn are painted now too, for the same
    // reason; a headless run, which opens no window, still paints none.
    DrawList2D scratch;
    for (Canvas* canvas : Canvas::allCanvases(host_.get())) {
        scratch.clear();
        canvas->buildDrawList(scratch);
        for (const DrawBatch2D& batch : scratch.batches())
            if (batch.texture) (void)batch.texture->pixels();
    }
    // While the driver is still loading, the text not on screen yet goes the same way (a
    // caption the first frame shows, the next panels), a label at a time.
    for (Label* label : host_->findObjectsOfType<Label>(true)) {
        if (!driverPreload_.loading()) break;
        for (const GameObject* o = &label->gameObject(); o; o = o->parent()) {
            if (const Canvas* canvas = o->getComponent<Canvas>()) {
                scratch.clear();
                label->populate(scratch, *canvas);
                break;
            }
        }
    }
    window_ = std::make_unique<GameWindow>(*host_, *input_);
    GameWindow::Config config;
    config.width = options_.width;
    config.height = options_.height;
    config.offscreen = options_.offscreen;
    config.fullscreen = options_.fullscreen;
    // A browser's WebGL 2 is OpenGL ES 3.0 and nothing else.
    config.gles = platform::inBrowser();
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
        int n = store_->getInt(kScreenshotNumberKey, 0) + 1;
        // A replay's store is its own: the viewer's screenshots leave it as recorded.
        if (replaying()) return n;
        store_->setInt(kScreenshotNumberKey, n);
        // The counter changes outside the input, so a replay needs it as a command.
        recordCommand(std::string("store ") + kScreenshotNumberKey + " int " + std::to_string(n));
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

    AudioMode mode = AudioMode::silent();
    if (options_.audio.rfind("wave:", 0) == 0) {
        mode = AudioMode::wave(options_.audio.substr(5));
    } else if (options_.audio == "device" || (options_.audio.empty() && !options_.headless)) {
        mode = AudioMode::device();
    } else if (!options_.audio.empty() && options_.audio != "silent") {
        std::cerr << "unknown --audio '" << options_.audio << "' (device, silent or wave:FILE)\n";
        return 2;
    }
    if (!options_.headless && mode.output == AudioOutput::Device) {
        // The GL driver loads on a worker from here on, and the sound device opens on that
        // worker once the driver is in: while the driver's libraries are mapped, any thread
        // started elsewhere waits for the loader's lock, and the device starts OpenAL's threads
        // as it opens. Opened first, here, it held the driver back by its whole opening; this
        // way the game goes on meanwhile, and what needs the device (the first sound, the
        // output asked for) waits for it.
        auto opening = AudioEngine::openDeviceElsewhere();
        audio_ = std::move(opening.engine);
        driverPreload_ = preloadGraphicsDriver(options_.offscreen, opening.open);
        if (!driverPreload_.work.started()) opening.open();  // no worker: opened here, as before
    } else {
        audio_ = AudioEngine::create(mode);
        // Silence and the wave file open here, as they always did.
        if (!options_.headless) driverPreload_ = preloadGraphicsDriver(options_.offscreen);
    }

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
    // The command line's render scale wins over the one the game keeps, for this run only.
    if (options_.renderScale) RenderScale::choose(static_cast<float>(*options_.renderScale));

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
        houseAdOverlay_ =
            &HouseAdOverlay::create(*host_, *house, houseAdCreatives, seed_, houseAdStyle);
    }
    if (auto* dialog = services_->dialogConsent()) ConsentDialog::create(*host_, *dialog);
    saveNotice_ = &SaveNotice::create(*host_);
    if (!replay_ && !platform::storageKept()) {
        // A browser that refuses its storage (private mode, no quota) still plays; the player
        // must know that nothing of it stays.
        saveNoticeShown_ = true;
        const std::string why = platform::storageProblem();
        saveNotice_->show(
            "Progress will not be kept: " +
            (why.empty() ? std::string("this browser keeps no storage for the game") : why) + ".");
        logger("store")->warn("the browser keeps no storage: progress lives until the page closes");
    }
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
    // A full-screen ad takes the frame's input, all of it: nothing reaches the screens under it,
    // and what is held meanwhile stays its own until let go.
    input_->setClaimed(houseAdOverlay_ && houseAdOverlay_->claimsInput());
    if (recorder_) {
        std::optional<std::pair<int, int>> screen;
        if (std::pair{Screen::width(), Screen::height()} != recordedScreen_) {
            recordedScreen_ = {Screen::width(), Screen::height()};
            screen = recordedScreen_;
        }
        // Written before the frame runs, so a frame that brings the game down is in the file.
        recorder_->frame(realDelta, screen);
    }
    // Banners are placed on the screen as it is now: a resize, the script's `window`, a replay.
    if (Screen::version() != servicesScreen_) {
        servicesScreen_ = Screen::version();
        services_->setScreen(Screen::width(), Screen::height(), services_->platform.dpi);
    }
    ++framesRun_;
    host_->runFrame(realDelta);
    if (framesRun_ == 1 && audio_->output() != AudioOutput::Silent) {
        // The game's sounds are made on a worker once the first frame is out (before, it would
        // take memory and cores from the start-up), so none waits for its synthesis when it
        // first plays; a voice asking sooner has its own sound made for it. A silent output
        // only needs their lengths.
        soundWorker_ = SoundBank::renderInBackground();
    }
    audio_->update(realDelta);
    for (auto& hook : frameEndHooks_)
        hook();
    if (!saveNoticeShown_ && !replay_ && (store_->savingFails() || platform::persistFailing())) {
        // Once a run: the player should know, not be nagged.
        saveNoticeShown_ = true;
        const std::string why = store_->savingFails()
                                    ? store_->problem()
                                    : "the browser's storage refuses the game's writes";
        if (auto* notice = saveNotice_.get())
            notice->show("Progress is not being saved: " + why + ".");
    }
}

int App::runWindowed() {
    // Real time drives the frames; vsync paces them, and on the desktop a cap keeps a display
    // without vsync (Xvfb) from spinning a core. The browser paces the frames itself.
    minFrameSeconds_ = platform::inBrowser() ? 0.0 : 1.0 / 120.0;
    lastFrame_ = std::chrono::steady_clock::now();
    if (!options_.script.empty()) loadBrowserScript();
    platform::onScriptLines([this](std::string text) {
        // Lines the page hands in run after those already waiting, as one more script.
        std::size_t start = 0;
        while (start <= text.size()) {
            const std::size_t end = std::min(text.find('\n', start), text.size());
            scriptLines_.push_back(text.substr(start, end - start));
            start = end + 1;
        }
        scriptEnded_ = false;
        deferScriptFrames_ = true;
    });
    // A phone held upright in the browser: the page covers the game, as good as looking away.
    platform::onAttention([](bool attending) { ApplicationFocus::set(attending); });
    platform::runFrames([this] { return windowedStep(); });
    return 0;
}

bool App::windowedStep() {
    if (quit_) return false;
    if (!scriptEnded_ || framesOwed_ > 0) {
        stepBrowserScript();
        lastFrame_ = std::chrono::steady_clock::now();
        return !quit_;
    }
    auto now = std::chrono::steady_clock::now();
    double dt = std::chrono::duration<double>(now - lastFrame_).count();
    if (dt < minFrameSeconds_) {
        SDL_Delay(static_cast<Uint32>((minFrameSeconds_ - dt) * 1000.0));
        now = std::chrono::steady_clock::now();
        dt = std::chrono::duration<double>(now - lastFrame_).count();
    }
    lastFrame_ = now;
    frame(dt);
    return !quit_;
}

void App::loadBrowserScript() {
    std::ifstream in(options_.script);
    if (!in) {
        std::cerr << "cannot read script '" << options_.script << "'\n";
        return;
    }
    for (std::string text; std::getline(in, text);)
        scriptLines_.push_back(text);
    scriptNext_ = 0;
    scriptLine_ = 0;
    scriptEnded_ = false;
    deferScriptFrames_ = true;
}

void App::stepBrowserScript() {
    if (framesOwed_ > 0) {
        // The script's frames take its fixed step, as in a headless run.
        --framesOwed_;
        frame(options_.frameDt);
        return;
    }
    // Lines run until one owes frames; those run one a step, so the page draws each of them.
    // A line waits while writes are on their way to the browser's storage: what the script
    // reads or reports after a write is then kept, even if the page closes at once.
    while (!scriptEnded_ && framesOwed_ == 0 && !quit_) {
        if (platform::writesInFlight()) break;  // no frame meanwhile: the script's time waits
        if (scriptNext_ >= scriptLines_.size()) {
            scriptEnded_ = true;
            std::cout << "script: exit status 0" << std::endl;
            break;
        }
        const int status = script_->runLine(scriptLines_[scriptNext_++], ++scriptLine_);
        if (status >= 0 || script_->quitRequested()) {
            scriptEnded_ = true;
            std::cout << "script: exit status " << std::max(status, 0) << std::endl;
            if (script_->quitRequested()) quit_ = true;
        }
    }
    std::cout.flush();
}

}  // namespace eng
