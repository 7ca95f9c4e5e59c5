#pragma once
// The program: owns the engine's services, runs the start-up, and drives frames headless (from a
// script or the demo) or in a window.

#include "engine/app/DriverPreload.h"
#include "engine/app/HouseAdOverlay.h"
#include "engine/app/Options.h"
#include "engine/app/Replay.h"
#include "engine/app/SaveNotice.h"
#include "engine/app/ScriptRunner.h"
#include "engine/audio/AudioEngine.h"
#include "engine/core/BackgroundWork.h"
#include "engine/core/FrameHost.h"
#include "engine/input/ControlInput.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/VisibilitySystem.h"
#include "engine/scenes/SceneDirector.h"
#include "engine/services/Services.h"
#include "engine/storage/SettingsStore.h"
#include "engine/tween/Tweener.h"
#include "engine/ui/HouseAdCreative.h"

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace eng {

class GameWindow;

class App {
  public:
    explicit App(Options options);
    ~App();
    App(const App&) = delete;
    App& operator=(const App&) = delete;

    // The game's part of the start-up: registers classes, scenes and script commands.
    using GameSetup = std::function<void(App&)>;
    // Sets everything up, runs the game and returns the exit status.
    int run(const GameSetup& setup);

    // One whole frame of `realDelta` seconds: input, the host's frame, sound.
    void frame(double realDelta);
    // Runs `action` on the input once the next frame has begun (scripted input lands there).
    void queueInput(std::function<void()> action);

    FrameHost& host() { return *host_; }
    SceneDirector& scenes() { return *scenes_; }
    Tweener& tweener() { return *tweener_; }
    PhysicsWorld& physics() { return *physics_; }
    Services& services() { return *services_; }
    // The window, or null in headless runs.
    GameWindow* window() { return window_.get(); }
    ControlInput& input() { return *input_; }
    AudioEngine& audio() { return *audio_; }
    SettingsStore& store() { return *store_; }
    ScriptRunner& script() { return *script_; }
    const Options& options() const { return options_; }
    // True once the game asked to quit.
    bool quitRequested() const { return quit_; }
    void requestQuit() { quit_ = true; }

    // The app of this program.
    static App* current();

    // What the headless demo shows once a second (script targets), and the keys it holds.
    std::vector<std::string> demoReadouts;
    std::vector<std::string> demoKeys;
    // What the house ads show (set by the game before the first scene loads).
    HouseAdCreatives houseAdCreatives;
    // How they look around what the creatives bring (set by the game with them).
    HouseAdStyle houseAdStyle;

    // Runs every frame after the frame's live and scripted input, before the game's frame: an
    // autopilot presses its keys here. Not run while a replay plays (its input is in the file).
    void addInputHook(std::function<void()> hook) { inputHooks_.push_back(std::move(hook)); }
    // Runs at the end of every frame, after the game's frame (checks that watch a whole run).
    void addFrameEndHook(std::function<void()> hook) { frameEndHooks_.push_back(std::move(hook)); }
    // Script targets whose values a replay file keeps from the end of the session, and which
    // playback checks (the stored keys are always kept and checked).
    std::vector<std::string> replayChecks;
    // Script commands a replay keeps and plays back: those that change the game between frames
    // without input (stored values and targets written, the scene, the layout and focus, ads
    // put up, and, added by the game, service answers and ads finished). Nothing else is
    // recorded (input and frames are in the frames already; reading, waiting or writing files
    // changes nothing to play back), a command that ran frames is not kept either, and a
    // replay file holding any other command is refused: a replay is outside input.
    std::set<std::string, std::less<>> replayCommands = {"set",    "store", "scene",
                                                         "window", "focus", "preview"};
    // Why a command line may not be in a replay (not one of replayCommands, or a number in it
    // that is not finite or too large for the game's values), or nullopt when it may.
    std::optional<std::string> replayCommandFault(std::string_view line) const;
    // Writes `line` to the replay being recorded as a command run before the next frame (for
    // changes made outside the input and the script, such as a test harness closing an ad).
    void recordCommand(std::string_view line);
    // True while a replay plays.
    bool replaying() const { return replayStep_ != nullptr || replayPlaying_; }

  private:
    int start(const GameSetup& setup);
    void addBuiltinCommands();
    void addBuiltinTargets();
    int runScript();
    int runDemo();
    int runWindowed();
    // One frame of the windowed loop, paced by real time (or, while a script runs in the
    // browser, the script's next lines and the frames they ask for); false once the game quits.
    // The desktop loop and the browser's animation frames both call it.
    bool windowedStep();
    // In the browser a script runs inside the page's frames: its lines run until one asks for
    // frames, which the next steps run, one a step.
    void loadBrowserScript();
    void stepBrowserScript();
    int runReplay();
    // Compares the end of the playback with the end the file recorded; 0 when they match.
    int checkReplayEnd();
    void startRecording();
    void finishRecording();
    int openWindow();
    // The size and fullscreen state of the window are kept for the next start of a live
    // windowed session (not for scripts, replays or offscreen runs, which must repeat exactly).
    static constexpr const char* kWindowWidthKey = "window.width";
    static constexpr const char* kWindowHeightKey = "window.height";
    static constexpr const char* kWindowFullscreenKey = "window.fullscreen";
    // The running number of screenshot file names (int; 0 before the first).
    static constexpr const char* kScreenshotNumberKey = "number";
    bool remembersWindow() const;
    void rememberWindow();
    void addUiCommands();

    Options options_;
    std::unique_ptr<SettingsStore> store_;
    std::unique_ptr<AudioEngine> audio_;
    std::unique_ptr<ControlInput> input_;
    std::unique_ptr<FrameHost> host_;
    std::unique_ptr<SceneDirector> scenes_;
    std::unique_ptr<PhysicsWorld> physics_;
    std::unique_ptr<Tweener> tweener_;
    std::unique_ptr<VisibilitySystem> visibility_;
    std::unique_ptr<Services> services_;
    std::unique_ptr<GameWindow> window_;
    std::shared_ptr<FullScreenAd> previewAd_;  // an ad shown by the script's `showad`
    std::shared_ptr<BannerView> previewBanner_;
    std::unique_ptr<ScriptRunner> script_;
    std::vector<std::function<void()>> queuedInput_;
    std::vector<std::function<void()>> inputHooks_;
    std::vector<std::function<void()>> frameEndHooks_;
    std::optional<Replay> replay_;            // the replay being played
    const ReplayStep* replayStep_ = nullptr;  // the frame being played back
    bool replayPlaying_ = false;
    std::unique_ptr<ReplayWriter> recorder_;  // the replay being written
    std::vector<StoredValue> storeAtStart_;   // for the replay's header
    std::uint64_t seed_ = 1;
    long framesRun_ = 0;
    long framesAtLastCommand_ = 0;
    std::pair<int, int> recordedScreen_{0, 0};
    std::uint64_t servicesScreen_ = ~std::uint64_t{0};  // the Screen version the services know
    std::unique_ptr<SoundSource> cueSource_;            // plays the script's `sound` cues
    DriverPreload driverPreload_;  // loads the GL driver while the game starts (not headless)
    BackgroundWork soundWorker_;   // renders the sound bank after the first frame (not when silent)
    bool quit_ = false;
    double minFrameSeconds_ = 0;  // the windowed loop's cap on the frame rate
    std::chrono::steady_clock::time_point lastFrame_;
    // The browser's script: lines still to run, the line count, the frames its `frames` and
    // `seconds` asked for that have not run yet, and whether it ended.
    bool deferScriptFrames_ = false;
    std::vector<std::string> scriptLines_;
    std::size_t scriptNext_ = 0;
    int scriptLine_ = 0;
    long framesOwed_ = 0;
    bool scriptEnded_ = true;
    Ref<SaveNotice> saveNotice_;           // tells the player when progress is not being saved
    Ref<HouseAdOverlay> houseAdOverlay_;   // claims the input while a full-screen ad is up
    bool saveNoticeShown_ = false;         // once a run
    std::vector<std::string> openedUrls_;  // addresses a headless or scripted run was asked to open
};

}  // namespace eng
