#pragma once
// A small scene for the HUD's logic: a camera looking along +Z, the HUD with its read-out
// labels, gauges, overtake message and the nitrous indicator, three world-space drive buttons in
// front of the camera (low left: brake, low right: nitrous, high right: throttle) and a sound
// controller. There is no run director, so the figures stay where a test puts them. Frames are
// 1/64 s.

#include "engine/core/Current.h"
#include "engine/core/FrameHost.h"
#include "engine/core/GameObject.h"
#include "engine/input/ControlInput.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Screen.h"
#include "engine/render/VisibilitySystem.h"
#include "engine/storage/SettingsStore.h"
#include "engine/tween/Tweener.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Label.h"
#include "engine/ui/Slider.h"
#include "game/audio/SoundController.h"
#include "game/hud/NitrousIndicator.h"
#include "game/hud/UIControl.h"
#include "game/hud/btnRace.h"
#include "game/hud/tweens.h"
#include "game/ride/GamePlayController.h"
#include "game/ride/playerBIKEControl.h"
#include "support/HostFixture.h"

#include <SDL.h>

#include <memory>
#include <string>

namespace game::test {

// Puts the class-wide values the HUD reads and writes back to their process-start values.
inline void resetHudState() {
    playerBIKEControl::bikeFuel = 100;
    playerBIKEControl::isDoubleSpeed = 1;
    playerBIKEControl::CurrentBikeSpeed = 0;
    playerBIKEControl::gameEnded.clear();
    GamePlayController::distanceTravelled = 0;
    GamePlayController::overTakes = 0;
    GamePlayController::score = 0;
    GamePlayController::speed = 0;
    GamePlayController::isGameEnded = false;
    UIControl::isBrakesOn = false;
    btnRace::brakeHeld = false;
    btnRace::throttleHeld = false;
    NitrousIndicator::NitrousCount = 0;
    SoundController::_tempVol = 1.0f;
}

class HudScene {
  public:
    static constexpr double kFrame = 1.0 / 64.0;

    eng::FrameHost host;
    eng::PhysicsWorld physics{host};
    eng::Tweener tweener{host};
    eng::VisibilitySystem visibility{host};  // as the app runs it in every scene
    eng::SettingsStore store = eng::SettingsStore::inMemory();
    eng::ControlInput input;

    UIControl* hud = nullptr;
    NitrousIndicator* nitrous = nullptr;
    SoundController* sound = nullptr;
    eng::Camera* camera = nullptr;
    eng::GameObject* brakeButton = nullptr;
    eng::GameObject* nitrousButton = nullptr;
    eng::GameObject* raceButton = nullptr;
    eng::GameObject* message = nullptr;
    std::shared_ptr<eng::Texture> released = eng::Texture::solid({1, 1, 1, 1});
    std::shared_ptr<eng::Texture> pressed = eng::Texture::solid({0.5f, 0.5f, 0.5f, 1});

    HudScene() {
        resetHudState();
        eng::Screen::setSize(1280, 720);
        eng::setCurrent(&store);
        eng::setCurrent(&input);
    }
    ~HudScene() {
        eng::setCurrent<eng::ControlInput>(nullptr);
        eng::setCurrent<eng::SettingsStore>(nullptr);
        resetHudState();
    }
    HudScene(const HudScene&) = delete;
    HudScene& operator=(const HudScene&) = delete;

    void build() {
        host.beginBuild();
        auto& cam = host.createObject("MainCamera");
        cam.setTag("MainCamera");
        camera = &cam.addComponent<eng::Camera>();

        sound = &SoundController::create(host);

        brakeButton = &worldButton("BrakeButton", {-2.0f, -1.0f, 5.0f});
        nitrousButton = &worldButton("NitrousButton", {2.0f, -1.0f, 5.0f});
        raceButton = &worldButton("RaceButton", {2.0f, 1.0f, 5.0f});

        auto& hudObject = host.createObject("HUD");
        hudObject.setActive(false);
        hud = &hudObject.addComponent<UIControl>();
        hud->UICamera = camera;
        hud->txtFuel = &label("txtFuel", hudObject);
        hud->txtScore = &label("txtScore", hudObject);
        hud->txtDistance = &label("txtDistance", hudObject);
        hud->txtSpeed = &label("txtSpeed", hudObject);
        auto& fuelObject = host.createObject("fuelSlider", &hudObject);
        auto& fuel = fuelObject.addComponent<eng::Slider>();
        fuel.setRange(0, 100);
        hud->fuelSlider = &fuel;
        hud->brakeRenderer = brakeButton->getComponent<eng::MeshRenderer>();
        hud->nitrousButtonRenderer = nitrousButton->getComponent<eng::MeshRenderer>();
        hud->brakeButtonTex = {released, pressed};
        hud->nitrousButton = {released, pressed};
        hud->buttonTex = {released};

        message = &host.createObject("messageParent", &hudObject);
        auto& slide = message->addComponent<tweens>();
        slide.buttonTween = Tweenbuttons::bringToTop;
        slide.canDisableOnComplete = true;
        message->setActive(false);
        hud->messageParent = message;
        hud->coinMessageText = &label("coinMessageText", hudObject);

        auto& nitroObject = host.createObject("NitrousUiParent", &hudObject);
        nitrous = &nitroObject.addComponent<NitrousIndicator>();
        nitrous->nitrousDecrementSpeed = 10.0f;
        nitrous->txtNitro = &label("txtNitro", nitroObject);
        hudObject.setActive(true);
        host.endBuild();
        host.sceneLoaded("highWayGameplay", 2);
    }

    void frames(int n) { eng::test::runFrames(host, input, n, kFrame); }
    void run(double seconds) { frames(static_cast<int>(seconds / kFrame + 0.5)); }

    // The window pixel (origin bottom-left) where the camera sees `object`.
    glm::vec2 screenOf(const eng::GameObject& object) const {
        const glm::vec3 s = camera->worldToScreenPoint(object.transform().position());
        return {s.x, s.y};
    }
    // Presses (or releases) the pointer at a window pixel, origin bottom-left, for one frame.
    void pointer(glm::vec2 screen, bool down) {
        const glm::vec2 p = eng::EventSystem::toInputCoordinates(screen);
        input.beginFrame(kFrame);
        input.scriptPointer(p.x, p.y, down);
        host.runFrame(kFrame);
    }
    // A live finger event (SDL_FINGERDOWN, _MOTION or _UP) at a window pixel, origin
    // bottom-left, with the mouse events SDL makes from a finger as a phone sends them; the
    // frame does not run.
    void finger(Uint32 type, SDL_FingerID id, glm::vec2 screen) {
        const glm::vec2 p = eng::EventSystem::toInputCoordinates(screen);
        input.setWindowSize(eng::Screen::width(), eng::Screen::height());
        SDL_Event e{};
        e.type = type;
        e.tfinger.touchId = 5;
        e.tfinger.fingerId = id;
        e.tfinger.x = p.x / static_cast<float>(eng::Screen::width());
        e.tfinger.y = p.y / static_cast<float>(eng::Screen::height());
        input.handleSdlEvent(e);
        SDL_Event m{};
        if (type == SDL_FINGERMOTION) {
            m.type = SDL_MOUSEMOTION;
            m.motion.which = SDL_TOUCH_MOUSEID;
            m.motion.x = static_cast<int>(p.x);
            m.motion.y = static_cast<int>(p.y);
        } else {
            m.type = type == SDL_FINGERDOWN ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
            m.button.which = SDL_TOUCH_MOUSEID;
            m.button.button = SDL_BUTTON_LEFT;
            m.button.x = static_cast<int>(p.x);
            m.button.y = static_cast<int>(p.y);
        }
        input.handleSdlEvent(m);
    }
    // A frame in which the given finger events arrive.
    void fingerFrame(Uint32 type, SDL_FingerID id, glm::vec2 screen) {
        input.beginFrame(kFrame);
        finger(type, id, screen);
        host.runFrame(kFrame);
    }
    std::string text(const eng::Label* l) const { return l ? l->text : "<none>"; }
    // The texture the button's material shows now.
    static std::shared_ptr<eng::Texture> look(const eng::GameObject& button) {
        return button.getComponent<eng::MeshRenderer>()->material()->mainTexture();
    }

  private:
    eng::GameObject& worldButton(const char* name, glm::vec3 position) {
        auto& o = host.createObject(name);
        o.transform().setPosition(position);
        auto material = std::make_shared<eng::Material>(name);
        material->setMainTexture(released);
        o.addComponent<eng::MeshRenderer>(eng::MeshBuilder::quad(1.0f, 1.0f), material);
        auto& box = o.addComponent<eng::BoxCollider>();
        box.setSize({1.0f, 1.0f, 0.1f});
        box.setTrigger(true);
        return o;
    }
    eng::Label& label(const char* name, eng::GameObject& parent) {
        return host.createObject(name, &parent).addComponent<eng::Label>();
    }
};

}  // namespace game::test
