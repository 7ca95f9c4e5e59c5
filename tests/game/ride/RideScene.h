#pragma once
// The ride scene as the tests build it: a bike template (velocity-driven body without gravity,
// solid box, motor source, leaning body, rear anchor, wheels, nitrous effect and brake smoke),
// traffic templates tagged "trafficCar", coin, power-up, dynamite and fuel-can templates, the run
// director with its fields, the HUD with the drive integrator and the banner controller, the
// sound controller, the cameras, and an ad manager on scripted services that has finished its
// app-open phase. The content scene can mirror this layout.
//
// Frames are 1/64 s, exact in binary, so timers fire on known frames.

#include "engine/audio/AudioSource.h"
#include "engine/audio/SoundBank.h"
#include "engine/core/Current.h"
#include "engine/core/FrameHost.h"
#include "engine/core/GameObject.h"
#include "engine/input/ControlInput.h"
#include "engine/math/Math.h"
#include "engine/math/Rotation.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "engine/render/VisibilitySystem.h"
#include "engine/services/ScriptedAdNetwork.h"
#include "engine/services/ScriptedUpdateService.h"
#include "engine/services/Services.h"
#include "engine/storage/SettingsStore.h"
#include "engine/tween/Tweener.h"
#include "game/ads/AdsManagerAdmob.h"
#include "game/ads/BannerConroller.h"
#include "game/audio/SoundController.h"
#include "game/cameras/BIKECamera.h"
#include "game/cameras/CameraModes.h"
#include "game/garage/BIKESelection.h"
#include "game/hud/NitrousIndicator.h"
#include "game/hud/UIControl.h"
#include "game/hud/btnRace.h"
#include "game/menus/levelSelection.h"
#include "game/ride/GamePlayController.h"
#include "game/ride/coinControl.h"
#include "game/ride/playerBIKEControl.h"
#include "game/vr/vrConfig.h"
#include "support/HostFixture.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace game::test {

// Counts the "StopCar" messages a vehicle receives.
class StopCarProbe : public eng::Component {
  public:
    static void bind(eng::Binder<StopCarProbe>& b) { b.method("StopCar", &StopCarProbe::StopCar); }
    void StopCar() { ++stops; }
    int stops = 0;
};

// Puts every class-wide value of the ride back to its process-start value, and drops handlers
// that a scene of an earlier test left on the ride's events.
inline void resetRideState() {
    playerBIKEControl::CurrentBikeSpeed = 0;
    playerBIKEControl::bikeFuel = 100;
    playerBIKEControl::isDoubleSpeed = 1;
    playerBIKEControl::thisPosition = glm::vec3(0.0f);
    playerBIKEControl::gameEnded.clear();
    playerBIKEControl::switchOnMagnetPower.clear();
    playerBIKEControl::switchOFFMagnetPower.clear();
    GamePlayController::collectedCoinsCounts = 0;
    GamePlayController::distanceTravelled = 0;
    GamePlayController::overTakes = 0;
    GamePlayController::score = 0;
    GamePlayController::speed = 0;
    GamePlayController::isGameEnded = false;
    btnRace::bikeSpeedMax = 7.0f;
    btnRace::bikeSpeedValue = 1.0f;
    btnRace::bikeMovement = 0.0f;
    btnRace::bikeBrakeMax = 5.0f;
    btnRace::bikeBrakeValue = 1.0f;
    btnRace::throttleHeld = false;
    btnRace::brakeHeld = false;
    UIControl::isBrakesOn = false;
    SoundController::_tempVol = 1.0f;
    BIKECamera::camIndex = 3;
    CameraModes::fpsmode = true;
    levelSelection::trafficMode = 0;
    coinControl::isONMagetPower = false;
    BIKESelection::BIKEIndex = 0;
    NitrousIndicator::NitrousCount = 100.0f;  // a reserve, so nitrous can burn
}

// What the bike template is built with.
struct BikeSpec {
    float templateHeight = 0.5f;
    float turnSpeed = 30.0f;    // kept only for a handling stat above 1
    float bikeSpeedMax = 7.5f;  // kept only for a speed stat above 1
    float brakeMax = 4.5f;      // kept only for a brake stat above 1
    float tilt = 1.0f;
    std::vector<float> limits = {-9.0f, 9.0f};
    float wheelSpeed = 360.0f;
    bool withEffect = true;  // the nitrous effect child
};

class RideScene {
  public:
    static constexpr double kFrame = 1.0 / 64.0;
    static constexpr int kTrafficTemplates = 16;

    eng::FrameHost host;
    eng::PhysicsWorld physics{host};
    eng::Tweener tweener{host};
    eng::VisibilitySystem visibility{host};  // as the app runs it in every scene
    eng::SettingsStore store = eng::SettingsStore::inMemory();
    eng::ControlInput input;
    std::unique_ptr<eng::Services> services;
    eng::ScriptedAdNetwork* net = nullptr;
    AdsManagerAdmob* ads = nullptr;

    BikeSpec bikeSpec;
    // Lanes far from the start line's x = 0, so the bike meets no traffic unless a test wants it.
    std::vector<float> lanes = {-7.0f, -4.0f, 4.0f, 7.0f, 11.0f};
    // False: the HUD starts inactive, so the run's timers wait until a test activates it.
    bool hudActive = true;

    GamePlayController* director = nullptr;
    UIControl* hud = nullptr;
    btnRace* race = nullptr;
    NitrousIndicator* nitrous = nullptr;
    SoundController* sound = nullptr;
    BannerConroller* banner = nullptr;
    vrConfig* vr = nullptr;
    eng::GameObject* gameEndMenu = nullptr;
    eng::GameObject* gameplayBtn = nullptr;
    eng::GameObject* imglowFuel = nullptr;
    eng::GameObject* adLoader = nullptr;
    eng::GameObject* fpsCamera = nullptr;
    eng::GameObject* mainCamera = nullptr;
    eng::GameObject* vrFailPanel = nullptr;
    std::vector<eng::AudioSource*> oneShots;
    eng::AudioSource* lowFuelBeep = nullptr;
    eng::AudioSource* boost = nullptr;

    explicit RideScene(std::uint64_t seed = 7) : host(seed) {
        resetRideState();
        eng::setCurrent(&store);
        eng::setCurrent(&input);
        services = eng::createServices(host, store, "/nonexistent/hw-data", {.scripted = true});
        eng::Services::install(services.get());
        net = services->scripted().ads;
        services->scripted().update->delay = kFrame;
        bootAds();
    }
    ~RideScene() {
        eng::Services::install(nullptr);
        eng::setCurrent<eng::ControlInput>(nullptr);
        eng::setCurrent<eng::SettingsStore>(nullptr);
        resetRideState();
    }
    RideScene(const RideScene&) = delete;
    RideScene& operator=(const RideScene&) = delete;

    // ---- templates ----

    // The rider's bike.
    eng::Template bikeTemplate() const {
        const BikeSpec want = bikeSpec;
        return [want](eng::FrameHost& h) -> eng::GameObject& {
            auto& root = h.createObject("Bike");
            root.setTag("Player");
            root.transform().setPosition({0.0f, want.templateHeight, 0.0f});
            auto& body = root.addComponent<eng::Rigidbody>();
            body.setUseGravity(false);
            root.addComponent<eng::BoxCollider>().setSize({1.0f, 1.0f, 2.0f});
            root.addComponent<eng::AudioSource>().setClip(preset("motor"));
            auto& anchor = h.createObject("BackAnchor", &root);
            auto& bodyObject = h.createObject("carBody", &anchor);
            auto& front = h.createObject("FrontWheel", &bodyObject);
            auto& rear = h.createObject("RearWheel", &bodyObject);
            if (want.withEffect) h.createObject("Nitro Effect", &anchor);
            h.createObject("Smoke Trail", &anchor);
            auto& bike = root.addComponent<playerBIKEControl>();
            bike.turnSpeed = want.turnSpeed;
            bike.bikeSpeedMax = want.bikeSpeedMax;
            bike.brakeMax = want.brakeMax;
            bike.tilt = want.tilt;
            bike.limits = want.limits;
            bike.carBody = &bodyObject;
            bike.wheelObjs = {&front, &rear};
            bike.wheelSpeed = want.wheelSpeed;
            bike.backAnchor = &anchor;
            bike.Back_RotationTarget = eng::math::euler({-20.0f, 0.0f, 0.0f});
            return root;
        };
    }

    // Traffic vehicle number i: a kinematic body with a solid box, tagged "trafficCar".
    static eng::Template trafficTemplate(int i) {
        return [i](eng::FrameHost& h) -> eng::GameObject& {
            auto& car = h.createObject("Car" + std::to_string(i));
            car.setTag("trafficCar");
            car.addComponent<eng::Rigidbody>().setKinematic(true);
            car.addComponent<eng::BoxCollider>().setSize({2.0f, 1.5f, 4.0f});
            car.addComponent<StopCarProbe>();
            return car;
        };
    }

    // A bare object named `name` (and tagged `tag`), standing for a pickup or hazard.
    static eng::Template markerTemplate(std::string name, std::string tag = "Untagged") {
        return [name, tag](eng::FrameHost& h) -> eng::GameObject& {
            auto& o = h.createObject(name);
            o.setTag(tag);
            return o;
        };
    }

    static eng::AudioClipPtr preset(const char* name) {
        auto clip = eng::SoundBank::make(name);
        return clip ? std::make_shared<const eng::AudioClip>(std::move(*clip)) : nullptr;
    }

    // ---- the scene ----

    // Builds the ride scene; the HUD starts the run director as it becomes active.
    void build() {
        host.beginBuild();

        auto& directorObject = host.createObject("GamePlayController");
        director = &directorObject.addComponent<GamePlayController>();
        for (int i = 0; i < kTrafficTemplates; ++i)
            director->trafficCars.push_back(trafficTemplate(i));
        director->coinsParent = {markerTemplate("Coins0"), markerTemplate("Coins1"),
                                 markerTemplate("CoinsLast")};
        director->powerPickups = {markerTemplate("Magnet"), markerTemplate("InstantNitrous"),
                                  markerTemplate("PowerLast")};
        director->Dynamites = {markerTemplate("Dynamite25", "Dynamite25"),
                               markerTemplate("Dynamite50", "Dynamite50"),
                               markerTemplate("Dynamite100", "Dynamite100")};
        director->FuelCan = {markerTemplate("FuelCan")};
        director->playerBIKEs = {bikeTemplate()};
        director->trafficPositions = lanes;

        auto& soundObject = host.createObject("SoundController");
        sound = &soundObject.addComponent<SoundController>();
        for (int i = 0; i < 3; ++i) {
            auto& o = host.createObject("OneShot" + std::to_string(i + 1), &soundObject);
            oneShots.push_back(&o.addComponent<eng::AudioSource>());
            sound->audioSources.emplace_back(oneShots.back());
        }
        lowFuelBeep =
            &host.createObject("LowFuelBeep", &soundObject).addComponent<eng::AudioSource>();
        lowFuelBeep->setClip(preset("lowFuelBeep"));
        lowFuelBeep->setLoop(true);
        boost = &host.createObject("Boost", &soundObject).addComponent<eng::AudioSource>();
        boost->setClip(preset("boost"));
        sound->lowFuelbeepAS = lowFuelBeep;
        sound->boostAudioControl = boost;
        sound->BIKECrashSound = preset("crash");
        sound->BrakeSound = preset("brake");
        sound->gameOver = preset("gameOver");

        fpsCamera = &host.createObject("FPSCamera");
        fpsCamera->setTag("FPS");
        fpsCamera->addComponent<eng::Camera>();
        mainCamera = &host.createObject("MainCamera");
        mainCamera->setTag("MainCamera");
        mainCamera->addComponent<eng::Camera>();

        auto& vrObject = host.createObject("VRConfig");
        vr = &vrObject.addComponent<vrConfig>();
        vrFailPanel = &host.createObject("VRLevelFail", &vrObject);
        vrFailPanel->setActive(false);
        vr->vrLevelFailobj = vrFailPanel;

        auto& hudObject = host.createObject("HUD");
        gameplayBtn = &host.createObject("GameplayButtons", &hudObject);
        imglowFuel = &host.createObject("LowFuelImage", &hudObject);
        imglowFuel->setActive(false);
        gameEndMenu = &host.createObject("GameEndMenu", &hudObject);
        gameEndMenu->setActive(false);
        adLoader = &host.createObject("AdLoader", &hudObject);
        banner = &hudObject.addComponent<BannerConroller>();
        banner->Banner1 = std::make_shared<AdRect>(RectLayout{320, 50}, true);
        banner->AdLoader = adLoader;
        banner->LoadingSlider = std::make_shared<ProgressView>();
        banner->SliderText = std::make_shared<LabelView>();
        race = &hudObject.addComponent<btnRace>();
        nitrous =
            &host.createObject("NitrousUiParent", &hudObject).addComponent<NitrousIndicator>();
        hud = &hudObject.addComponent<UIControl>();

        director->gameEndMenu = gameEndMenu;
        director->gameplayBtn = gameplayBtn;
        director->imglowFuel = imglowFuel;
        director->bannerConroller = banner;
        hudObject.setActive(hudActive);

        host.endBuild();
        host.sceneLoaded("highWayGameplay", 2);
    }

    // Builds the scene and runs the frames that create and start the bike.
    void buildAndStart() {
        build();
        frames(2);
        ASSERT_NE(bike(), nullptr) << "the director made the bike";
    }

    // ---- running ----

    void frames(int n) { eng::test::runFrames(host, input, n, kFrame); }
    // Runs frames for `seconds` of real time.
    void run(double seconds) { frames(static_cast<int>(seconds / kFrame + 0.5)); }
    // Runs frames until `done` holds or `limit` real seconds have passed; true if it held.
    template <class F>
    bool runUntil(F done, double limit) {
        return eng::test::runUntil(done, limit, kFrame, [this] { frames(1); });
    }

    // ---- reading ----

    eng::GameObject* bikeObject() const { return director ? director->playerObj.get() : nullptr; }
    playerBIKEControl* bike() const {
        auto* o = bikeObject();
        return o ? o->getComponent<playerBIKEControl>() : nullptr;
    }
    eng::Rigidbody* bikeBody() const {
        auto* o = bikeObject();
        return o ? o->getComponent<eng::Rigidbody>() : nullptr;
    }
    // Every live object whose name starts with `prefix`.
    std::vector<eng::GameObject*> named(const std::string& prefix) const {
        std::vector<eng::GameObject*> out;
        for (const auto& o : host.objects()) {
            if (!o->isDestroyed() && o->name().rfind(prefix, 0) == 0) out.push_back(o.get());
        }
        return out;
    }

  private:
    // The boot scene's part: an ad manager that stays across loads, past its app-open phase.
    void bootAds() {
        host.beginBuild();
        auto& object = host.createObject("AdsManager");
        auto& panel = host.createObject("LoadingPanel", &object);
        ads = &object.addComponent<AdsManagerAdmob>();
        ads->LoadingPanel = &panel;
        host.endBuild();
        host.keepAcrossLoads(object);
        frames(1);
        EXPECT_TRUE(net->closeShownAd()) << "the app-open ad is on screen";
        EXPECT_TRUE(ads->OpenAppShownInSession);
    }
};

}  // namespace game::test
