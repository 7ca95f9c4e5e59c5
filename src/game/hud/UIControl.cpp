#include "game/hud/UIControl.h"

#include "engine/audio/AudioEngine.h"
#include "engine/core/ApplicationFocus.h"
#include "engine/core/Current.h"
#include "engine/core/FrameHost.h"
#include "engine/core/Log.h"
#include "engine/input/ControlInput.h"
#include "engine/math/Rotation.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Screen.h"
#include "engine/scenes/SceneDirector.h"
#include "engine/storage/SettingsStore.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/GazeInputModule.h"
#include "game/ads/AdsManagerAdmob.h"
#include "game/ads/BannerConroller.h"
#include "game/audio/SoundController.h"
#include "game/cameras/BIKECamera.h"
#include "game/garage/BIKESelection.h"
#include "game/hud/HudText.h"
#include "game/hud/NitrousIndicator.h"
#include "game/hud/btnRace.h"
#include "game/progress/HeadsetMode.h"
#include "game/ride/GamePlayController.h"
#include "game/ride/playerBIKEControl.h"
#include "game/vr/vrConfig.h"

#include <algorithm>

namespace game {

eng::Ref<UIControl> UIControl::Static;
bool UIControl::isBrakesOn = false;

namespace {

auto hudLog() {
    return eng::logger("hud");
}

int settingInt(std::string_view key, int fallback) {
    auto* store = eng::current<eng::SettingsStore>();
    return store ? store->getInt(key, fallback) : fallback;
}

void setActive(const eng::Ref<eng::GameObject>& object, bool on) {
    if (auto* o = object.get()) o->setActive(on);
}

void loadScene(std::string_view name) {
    auto* director = eng::SceneDirector::current();
    if (!director) {
        hudLog()->error("cannot load '{}': no scene director", name);
        return;
    }
    if (!director->load(name)) hudLog()->error("cannot load '{}'", name);
}

}  // namespace

void UIControl::bind(eng::Binder<UIControl>& b) {
    b.instance("Static", &Static);
    b.value("isBrakesOn", &isBrakesOn);
    b.value("neddleIndex", &UIControl::neddleIndex);
    b.value("pauseflag", &UIControl::pauseflag);
    b.getter("ControlType", [](UIControl& u) { return u.GetControllType(); });
    b.getter("hitName", [](UIControl& u) {
        return u.hit && u.hit->gameObject ? u.hit->gameObject->name() : std::string();
    });
    b.getter("masterVolume", [](UIControl&) { return masterVolume(); });
    b.method("showCoinAwardMessage", &UIControl::showCoinAwardMessage);
    b.method("LoadingBg", &UIControl::LoadingBg);
    b.method("pauseSequence", &UIControl::pauseSequence);
}

void UIControl::onEnable() {
    Static.reset(this);
    playerBIKEControl::gameEnded.subscribe(this, [this] { onGameEnd(); });
    // A player who looks away (another window, the phone's home button) finds the run waiting.
    eng::ApplicationFocus::changed().subscribe(this, [this](bool focused) {
        if (!focused) pauseWithoutAd();
    });
    if (auto* director = host().findObjectOfType<GamePlayController>()) {
        director->gameObject().sendMessage("OnGameStart");
    } else {
        hudLog()->error("ride start: no run director in the scene");
    }
    setActive(controlButtons, GetControllType() == 2);
}

void UIControl::onDisable() {
    playerBIKEControl::gameEnded.unsubscribe(this);
    // A steering finger of this ride must not steer the next one.
    holds_.clear();
    if (touchSteer_ != 0.0f) {
        touchSteer_ = 0.0f;
        if (auto* input = eng::current<eng::ControlInput>()) input->setTouchAxis("Horizontal", 0);
    }
    eng::ApplicationFocus::changed().unsubscribe(this);
}

void UIControl::start() {
    if (storedHeadsetSwitch() == 0) {
        if (auto* banner = bannerConroller.get()) banner->ShowAdsOnDemand();
    }
}

int UIControl::GetControllType() const {
    const int type = settingInt(keys::kControlType, keys::kControlTypeRideDefault);
    // Tilt with the motion sensors refused (a phone's browser asks first) has nothing to read:
    // the ride steers on screen instead, the setting stays as the player chose it.
    if (type == 1) {
        if (auto* input = eng::current<eng::ControlInput>(); input && input->tiltRefused())
            return 2;
    }
    return type;
}

void UIControl::update() {
    drawReadouts();
    pointerButtons();
    keys();
    if (headset()) headsetTilt();
    turnNeedle();
}

namespace {

// Writes `label` from `figure`, formatting only when the figure or the label changed since.
template <class Format>
void showFigure(eng::Label* label, long figure, auto& shown, Format format) {
    if (!label) return;
    if (!shown.valid || shown.figure != figure || label->text != shown.text) {
        shown.figure = figure;
        shown.text = format();
        shown.valid = true;
    }
    label->text = shown.text;
}

}  // namespace

void UIControl::drawReadouts() {
    const float fuel = playerBIKEControl::bikeFuel;
    if (auto* slider = fuelSlider.get()) slider->setValue(fuel, false);
    const long fuelWhole = HudText::roundEven(fuel);
    showFigure(txtFuel.get(), fuelWhole, fuelShown_, [&] { return std::to_string(fuelWhole); });
    const int score = GamePlayController::score, metres = GamePlayController::distanceTravelled;
    const int speed = GamePlayController::speed;
    showFigure(txtScore.get(), score, scoreShown_, [&] { return std::to_string(score); });
    showFigure(txtDistance.get(), metres, distanceShown_,
               [&] { return HudText::kilometres(metres); });
    showFigure(txtSpeed.get(), speed, speedShown_, [&] { return std::to_string(speed); });
    if (GamePlayController::isGameEnded) {
        for (auto* label : {txtScore.get(), txtDistance.get(), txtSpeed.get()}) {
            if (label) label->text.clear();
        }
    }
}

eng::Camera* UIControl::rayCamera() const {
    if (auto* cam = UICamera.get(); cam && cam->isActiveAndEnabled()) return cam;
    return eng::Camera::main();
}

std::optional<eng::RaycastHit> UIControl::castButtonRay(glm::vec2 screen) {
    auto* cam = rayCamera();
    auto* world = eng::PhysicsWorld::of(host());
    if (!cam || !world) return std::nullopt;
    world->syncTransforms();
    const eng::Ray ray = cam->screenPointToRay(screen);
    const eng::Rigidbody* ownBike = playerRigidBody.get();
    if (!ownBike) return world->raycast(ray.origin, ray.direction, kButtonRayLength);
    // From the rider's eyes the ray to a low button crosses the bike's own body first: the
    // rider's bike is never what a tap is meant for.
    for (auto& h : world->raycastAll(ray.origin, ray.direction, kButtonRayLength)) {
        if (h.rigidbody != ownBike) return h;
    }
    return std::nullopt;
}

void UIControl::setTexture(eng::MeshRenderer* renderer,
                           const std::vector<std::shared_ptr<eng::Texture>>& textures,
                           std::size_t i) {
    if (!renderer || i >= textures.size()) return;
    if (auto* material = renderer->materialFor(0)) material->setMainTexture(textures[i]);
}

void UIControl::playClick() {
    if (auto* sound = SoundController::Static.get()) sound->swithAudioSources(sound->clickSound);
}

bool UIControl::isDriveButton(const std::string& name) {
    return name == "RaceButton" || name == "BrakeButton" || name == "NitrousButton";
}

bool UIControl::touchHeld(std::string_view button) const {
    return std::any_of(holds_.begin(), holds_.end(),
                       [button](const TouchHold& h) { return h.button == button; });
}

bool UIControl::steersByTouch() const {
    auto* buttons = controlButtons.get();
    return buttons && buttons->activeInHierarchy() && !headset();
}

void UIControl::pointerButtons() {
    auto* input = eng::current<eng::ControlInput>();
    if (!input) return;
    // Every finger works on its own: one may hold GAS while another burns nitrous, brakes or
    // steers. Presses come before releases, as the player made them.
    for (const eng::Touch& t : input->touches()) {
        if (t.phase == eng::TouchPhase::Began) touchBegan(t);
    }
    for (const eng::Touch& t : input->touches()) {
        if (t.phase == eng::TouchPhase::Ended) touchEnded(t);
    }
    touchSteering(*input);
}

void UIControl::touchBegan(const eng::Touch& t) {
    const glm::vec2 screen = eng::EventSystem::fromInputCoordinates(t.position);
    std::erase_if(holds_, [&t](const TouchHold& h) { return h.touch == t.id; });
    TouchHold hold{t.id, {}, false};
    hit = castButtonRay(screen);
    if (hit && hit->gameObject) {
        playClick();
        const std::string& name = hit->gameObject->name();
        if (name == "NitrousButton" && NitrousIndicator::NitrousCount > 1.0f) {
            if (auto* nitrous = NitrousIndicator::Static.get()) nitrous->isNitrousOn = true;
            setTexture(nitrousButtonRenderer.get(), nitrousButton, 1);
        }
        if (name == "BrakeButton") {
            isBrakesOn = true;
            btnRace::brakeHeld = true;
            setTexture(brakeRenderer.get(), brakeButtonTex, 1);
        }
        if (name == "RaceButton") btnRace::throttleHeld = true;
        if (isDriveButton(name)) hold.button = name;
    }
    // A finger on the road (not on a drive button nor on the HUD's own widgets) steers.
    if (hold.button.empty() && steersByTouch()) {
        auto* events = eng::EventSystem::current(&host());
        hold.steers = !events || !events->isPointerOverUi(screen);
    }
    holds_.push_back(std::move(hold));
}

void UIControl::touchEnded(const eng::Touch& t) {
    const glm::vec2 screen = eng::EventSystem::fromInputCoordinates(t.position);
    std::erase_if(holds_, [&t](const TouchHold& h) { return h.touch == t.id; });
    // A button lets go when no finger holds it any more.
    const bool brakeStill = touchHeld("BrakeButton");
    if (!brakeStill) {
        isBrakesOn = false;
        btnRace::brakeHeld = false;
    }
    if (!touchHeld("RaceButton")) btnRace::throttleHeld = false;
    auto released = castButtonRay(screen);
    if (released && released->gameObject && released->gameObject->name() == "NitrousButton") {
        if (auto* nitrous = NitrousIndicator::Static.get()) nitrous->isNitrousOn = false;
        playerBIKEControl::isDoubleSpeed = 1.0f;
    }
    for (auto& r : buttonRenders)
        setTexture(r.get(), buttonTex, 0);
    setTexture(nitrousButtonRenderer.get(), nitrousButton, 0);
    setTexture(brakeRenderer.get(), brakeButtonTex, 0);
    if (brakeStill) setTexture(brakeRenderer.get(), brakeButtonTex, 1);
    auto* nitrous = NitrousIndicator::Static.get();
    if (touchHeld("NitrousButton") && nitrous && nitrous->isNitrousOn)
        setTexture(nitrousButtonRenderer.get(), nitrousButton, 1);
}

void UIControl::touchSteering(eng::ControlInput& input) {
    // The newest steering finger steers: left of the screen's middle to the left, right of
    // it to the right, full lock a quarter of the screen's width out.
    float steer = 0.0f;
    if (steersByTouch()) {
        const auto& touches = input.touches();
        for (auto h = holds_.rbegin(); h != holds_.rend(); ++h) {
            if (!h->steers) continue;
            auto t = std::find_if(touches.begin(), touches.end(),
                                  [&h](const eng::Touch& x) { return x.id == h->touch; });
            if (t == touches.end() || t->phase == eng::TouchPhase::Ended) continue;
            const float width = static_cast<float>(std::max(1, eng::Screen::width()));
            const float x = eng::EventSystem::fromInputCoordinates(t->position).x;
            steer = std::clamp((x - 0.5f * width) / (kTouchSteerReach * width), -1.0f, 1.0f);
            break;
        }
    }
    if (steer != touchSteer_) {
        touchSteer_ = steer;
        input.setTouchAxis("Horizontal", steer);
    }
}

void UIControl::keys() {
    auto* input = eng::current<eng::ControlInput>();
    if (!input) return;
    auto* nitrous = NitrousIndicator::Static.get();

    // Presses and releases are taken from changes of the held state, so a key that went down
    // before the frame began still counts.
    const bool nitrousKey = input->key(eng::Key::N) || input->gamepadButton(kPadNitrous);
    if (!nitrousKey && nitrousKeyHeld_) {
        if (nitrous) nitrous->isNitrousOn = false;
        playerBIKEControl::isDoubleSpeed = 1.0f;
    }
    if (nitrousKey && !nitrousKeyHeld_) {
        if (nitrous && NitrousIndicator::NitrousCount > 1.0f) nitrous->isNitrousOn = true;
    }
    nitrousKeyHeld_ = nitrousKey;

    // The brake keys and the pad's brake light the brake (smoke, sound, needle).
    const bool brakeKey = input->key(eng::Key::Down) || input->key(eng::Key::S) ||
                          input->key(eng::Key::Space) || input->gamepadButton(btnRace::kPadBrake);
    if (brakeKey && !brakeKeyHeld_) {
        isBrakesOn = true;
        setTexture(brakeRenderer.get(), brakeButtonTex, 1);
    }
    if (!brakeKey && brakeKeyHeld_) {
        isBrakesOn = false;
        setTexture(brakeRenderer.get(), brakeButtonTex, 0);
    }
    brakeKeyHeld_ = brakeKey;

    // Space has no axis of its own, so it holds the brake factor through the held flag.
    const bool space = input->key(eng::Key::Space);
    if (space != spaceHeld_) btnRace::brakeHeld = space;
    spaceHeld_ = space;

    if (input->key(eng::Key::Escape) || input->gamepadButton(kPadPause)) pauseSequence();
}

void UIControl::headsetTilt() {
    auto* input = eng::current<eng::ControlInput>();
    if (!input) return;
    const float z = input->acceleration().z;
    if (auto* nitrous = NitrousIndicator::Static.get()) nitrous->isNitrousOn = z > kTiltNitrous;
    playerBIKEControl::isDoubleSpeed = 1.0f;
    isBrakesOn = z < kTiltBrake;
}

void UIControl::turnNeedle() {
    auto* needle = speedoMeterNeedle.get();
    if (!needle || needleRotations.empty()) return;
    const std::size_t i =
        static_cast<std::size_t>(std::max(0, neddleIndex)) % needleRotations.size();
    const float target = needleRotations[i] + static_cast<float>(BIKESelection::BIKEIndex) +
                         static_cast<float>(host().random().range(-3, 2));
    const glm::quat to = eng::math::euler({0.0f, 0.0f, target});
    needle->transform().setRotation(
        eng::math::slerp(needle->transform().rotation(), to, kNeedleFollow));
}

void UIControl::showCoinAwardMessage() {
    auto* message = messageParent.get();
    if (message && message->activeSelf()) return;
    ++GamePlayController::overTakes;
    if (auto* label = coinMessageText.get())
        label->text = std::to_string(GamePlayController::overTakes);
    if (message) message->setActive(true);
}

void UIControl::OnClickGG(eng::GameObject& button) {
    playClick();
    const std::string& name = button.name();
    hudLog()->info("button '{}'", name);
    if (name == "Restart") {
        endPauseMute();
        host().setTimeScale(1.0);
        GamePlayController::isGameEnded = false;
        loadScene(host().sceneName());
    } else if (name == "MainMenu") {
        endPauseMute();
        if (auto* banner = bannerConroller.get()) {
            eng::FrameHost* h = &host();
            banner->HideAds([h] { h->setTimeScale(1.0); }, false);
        }
        loadScene("mainMenu");
    } else if (name == "Resume") {
        pauseflag = false;
        host().setTimeScale(1.0);
        setMasterVolume(1.0f);
        if (headset()) {
            if (auto* vr = host().findObjectOfType<vrConfig>()) {
                vr->invoke("setNormalCanvasonPause", 0.0f);
            }
        }
        setActive(pauseMenu, false);
        // The headset menu sits on the normal canvas, which the headset view switches off; it
        // still goes, so a later pause or the end of the run never finds it up.
        setActive(pauseMenuVR, false);
        showReadoutGroups(true);
        if (auto* banner = bannerConroller.get()) banner->ShowAdsOnDemand();
    } else if (name == "btnPause" || name == "btnCamera") {
        pauseSequence();
    } else if (name == "btnChangeCamera") {
        if (auto* camera = host().findObjectOfType<BIKECamera>()) {
            camera->invoke("ChangeCamera");
        } else {
            hudLog()->warn("camera button: no ride camera");
        }
    }
}

void UIControl::pauseSequence() {
    if (pauseflag) return;
    pauseflag = true;
    volumeBeforePause_ = masterVolume();
    hudLog()->info("pause");
    if (auto* events = eng::EventSystem::current(&host())) {
        if (auto* gaze = events->getComponent<eng::GazeInputModule>()) gaze->setEnabled(false);
    }
    // The ride stops at the press, not when the ads are over: the banner hold and the
    // interstitial run on real time, and a player who paused must not crash under an ad.
    setMasterVolume(0.0f);
    host().setTimeScale(0.0);
    // The ads run on after the ride is frozen, and in headset mode the menu is up at once, so
    // the player may resume before they are over: each later step acts only for the pause that
    // started it, or a resumed ride would be muted and lose its read-outs (or be covered by an
    // interstitial) for the rest of the run.
    const std::uint64_t pause = ++pauseSerial_;
    if (auto* banner = bannerConroller.get()) {
        eng::Ref<UIControl> self(this);
        banner->HideAds(
            [self, pause] {
                auto* hud = self.get();
                if (!hud || !hud->pausedBy(pause)) {
                    hudLog()->info("pause: resumed during the banner hold; no interstitial");
                    return;
                }
                auto* ads = AdsManagerAdmob::Instance.get();
                auto after = [self, pause] {
                    auto* h = self.get();
                    if (h && h->pausedBy(pause)) {
                        h->afterAd();
                    } else if (h) {
                        hudLog()->info("pause: resumed before the interstitial was over");
                    }
                };
                if (ads) {
                    ads->ShowInterstitial(after);
                } else {
                    hudLog()->warn("pause: no ad manager; the menu shows at once");
                    after();
                }
            },
            false);
    } else if (!headset()) {
        // Without the ad chain nothing would ever show the menu of a stopped ride.
        hudLog()->warn("pause: no banner controller; the menu shows at once");
        afterAd();
    }
    if (headset()) {
        if (auto* vr = host().findObjectOfType<vrConfig>()) {
            vr->invoke("setNormalCanvasonPause", 1.0f);
        }
        setActive(pauseMenuVR, true);
    }
}

void UIControl::pauseWithoutAd() {
    if (pauseflag || GamePlayController::isGameEnded) return;
    pauseflag = true;
    ++pauseSerial_;
    volumeBeforePause_ = masterVolume();
    hudLog()->info("pause: the window lost focus");
    if (auto* events = eng::EventSystem::current(&host())) {
        if (auto* gaze = events->getComponent<eng::GazeInputModule>()) gaze->setEnabled(false);
    }
    if (headset()) {
        setMasterVolume(0.0f);
        if (auto* vr = host().findObjectOfType<vrConfig>()) {
            vr->invoke("setNormalCanvasonPause", 1.0f);
        }
        setActive(pauseMenuVR, true);
        host().setTimeScale(0.0);
        return;
    }
    afterAd();
}

void UIControl::afterAd() {
    if (!headset()) {
        setActive(pauseMenu, true);
        host().setTimeScale(0.0);
    }
    setMasterVolume(0.0f);
    showReadoutGroups(false);
}

bool UIControl::pausedBy(std::uint64_t pause) const {
    return pauseflag && pause == pauseSerial_;
}

void UIControl::LoadingBg() {
    loadScene(host().sceneName());
    setActive(Loading, false);
}

void UIControl::onGameEnd() {
    setActive(pauseMenu, false);
    showReadoutGroups(false);
}

void UIControl::showReadoutGroups(bool on) {
    setActive(coinIngameCointainer, on);
    setActive(distanceInGameContainer, on);
    setActive(NitrousUiParent, on);
}

bool UIControl::headset() const {
    return headsetModeOn();
}

float UIControl::masterVolume() {
    auto* audio = eng::current<eng::AudioEngine>();
    return audio ? audio->masterVolume() : 1.0f;
}

void UIControl::endPauseMute() {
    // The master volume outlives the scene: a ride left from its pause menu would otherwise
    // leave the menu and every later ride silent.
    if (pauseflag) setMasterVolume(volumeBeforePause_);
}

void UIControl::setMasterVolume(float volume) {
    if (auto* audio = eng::current<eng::AudioEngine>()) audio->setMasterVolume(volume);
}

}  // namespace game
