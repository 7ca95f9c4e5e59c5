#pragma once
// The program: owns the engine's services, runs the start-up, and drives frames headless (from a
// script or the demo) or in a window.

#include "engine/app/Options.h"
#include "engine/app/ScriptRunner.h"
#include "engine/audio/AudioEngine.h"
#include "engine/core/FrameHost.h"
#include "engine/input/ControlInput.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/VisibilitySystem.h"
#include "engine/scenes/SceneDirector.h"
#include "engine/services/Services.h"
#include "engine/storage/SettingsStore.h"
#include "engine/tween/Tweener.h"

#include <functional>
#include <memory>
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

  private:
    int start(const GameSetup& setup);
    void addBuiltinCommands();
    void addBuiltinTargets();
    int runScript();
    int runDemo();
    int runWindowed();
    int openWindow();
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
    std::unique_ptr<SoundSource> cueSource_;  // plays the script's `sound` cues
    bool quit_ = false;
};

}  // namespace eng
