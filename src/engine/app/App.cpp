#include "engine/app/App.h"

#include "engine/app/ConsentDialog.h"
#include "engine/app/GameWindow.h"
#include "engine/app/HouseAdOverlay.h"
#include "engine/app/UiScriptCommands.h"
#include "engine/audio/SoundPresets.h"
#include "engine/render/Screen.h"
#include "engine/services/DialogConsentService.h"
#include "engine/services/HouseAdNetwork.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Label.h"

#include "engine/core/ClassInfo.h"
#include "engine/core/Current.h"
#include "engine/core/Log.h"

#include <SDL.h>

#include <chrono>
#include <cmath>
#include <fstream>
#include <iostream>

namespace eng {

namespace {
App* gApp = nullptr;

// Reads a whole number argument of a script command.
double numberArg(const ScriptRunner::Call& c, std::size_t i, const char* usage) {
    if (i >= c.args.size()) throw ScriptError{std::string("usage: ") + usage};
    auto n = parseNumber(c.args[i]);
    if (!n) throw ScriptError{"not a number: '" + c.args[i] + "' (usage: " + usage + ")"};
    return *n;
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
    if (!options_.script.empty()) return runScript();
    if (options_.headless || options_.offscreen) return runDemo();
    return runWindowed();
}

int App::openWindow() {
    window_ = std::make_unique<GameWindow>(*host_, *input_);
    GameWindow::Config config;
    config.width = options_.width;
    config.height = options_.height;
    config.offscreen = options_.offscreen;
    config.fullscreen = options_.fullscreen;
    if (!window_->open(config)) {
        window_.reset();
        std::cerr << "could not open the game window (no display?); --headless runs without one\n";
        return 2;
    }
    window_->nextScreenshotNumber = [this] {
        int n = store_->getInt("number", 0) + 1;
        store_->setInt("number", n);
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

    std::uint64_t seed = options_.seed.value_or(
        options_.headless ? 1
                          : static_cast<std::uint64_t>(
                                std::chrono::steady_clock::now().time_since_epoch().count()));

    std::filesystem::path dir = options_.dataDir.empty() ? SettingsStore::defaultDirectory()
                                                         : std::filesystem::path(options_.dataDir);
    store_ = std::make_unique<SettingsStore>(dir / "settings.db");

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
    services_ = createServices(*host_, *store_, dir,
                               {.offline = options_.offline,
                                .editor = options_.editor,
                                .scripted = !options_.script.empty() && !options_.localServices});
    services_->platform.openUrl = [](const std::string& url) {
        // Only web addresses leave the game, and never through a shell.
        if (url.rfind("https://", 0) != 0 && url.rfind("http://", 0) != 0) {
            logger("app")->warn("refused to open '{}': not an http or https address", url);
            return;
        }
        if (SDL_OpenURL(url.c_str()) != 0) {
            logger("app")->warn("could not open '{}': {}", url, SDL_GetError());
        }
    };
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
    // Screens under a canvas animate on real time, so they move while the game is stopped.
    tweener_->setRealTimeRule([](const GameObject& o) {
        for (const GameObject* p = &o; p; p = p->parent()) {
            if (p->getComponent<Canvas>()) return true;
        }
        return false;
    });
    if (setup) setup(*this);

    std::string first = options_.scene.empty() ? "0" : options_.scene;
    if (!scenes_->has(first)) {
        std::cerr << "no scene '" << first << "'\n";
        return 2;
    }
    scenes_->loadImmediately(first);
    if (auto* house = services_->houseAds()) HouseAdOverlay::create(*host_, *house);
    if (auto* dialog = services_->dialogConsent()) ConsentDialog::create(*host_, *dialog);
    return 0;
}

void App::queueInput(std::function<void()> action) {
    queuedInput_.push_back(std::move(action));
}

void App::frame(double realDelta) {
    input_->beginFrame(realDelta);
    // Live events land right after the frame begins, where the script's input lands too.
    if (window_) {
        window_->pollEvents();
        if (window_->quitRequested()) quit_ = true;
    }
    auto queued = std::move(queuedInput_);
    queuedInput_.clear();
    for (auto& action : queued)
        action();
    host_->runFrame(realDelta);
    audio_->update(realDelta);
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
    std::cout << "Highway Rider demo: " << options_.demoSeconds << " s in scene '"
              << host_->sceneName() << "'\n";
    for (const auto& name : demoKeys) {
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
            double n = numberArg(c, 0, "frames N");
            if (n < 0 || n != std::floor(n)) throw ScriptError{"frames takes a whole number"};
            for (long i = 0; i < static_cast<long>(n) && !quit_; ++i)
                frame(options_.frameDt);
        },
        "frames N");
    s.addCommand(
        "seconds",
        [this](const ScriptRunner::Call& c) {
            double sec = numberArg(c, 0, "seconds S");
            if (sec < 0) throw ScriptError{"seconds takes a positive number"};
            auto n = static_cast<long>(std::ceil(sec / options_.frameDt - 1e-9));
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
                int n = static_cast<int>(numberArg(c, 1, usage));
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
                double v = numberArg(c, 2, usage);
                if (v != std::floor(v))
                    throw ScriptError{"not a whole number: '" + c.args[2] + "'"};
                store_->setInt(key, static_cast<int>(v));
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
            return std::nullopt;
        },
        [this](std::string_view t, std::string_view v) {
            if (t != "time.scale") return false;
            auto n = parseNumber(v);
            if (!n) throw ScriptError{"not a number: '" + std::string(v) + "'"};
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
