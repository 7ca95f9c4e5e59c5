#pragma once
// The in-run HUD: starts the run director when it becomes active, redraws the fuel, score,
// distance and speed read-outs every frame, turns the world-space drive buttons, keys and pad
// buttons into the brake flag and the nitrous switch, counts overtakes, runs pause, resume,
// restart and main menu with the ads around pausing, and hides its panels when the run ends.

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/input/ControlInput.h"
#include "engine/input/GamepadSet.h"
#include "engine/physics/RaycastHit.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Texture.h"
#include "engine/ui/Label.h"
#include "engine/ui/Slider.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace game {

class BannerConroller;

class UIControl : public eng::Component {
  public:
    // How far the drive-button ray reaches.
    static constexpr float kButtonRayLength = 500.0f;
    // Share of the way the HUD needle turns toward its target each frame.
    static constexpr float kNeedleFollow = 0.01f;
    // Pad button that switches nitrous on while held (X).
    static constexpr int kPadNitrous = eng::kPadWest;
    // Pad button that pauses (Start / menu).
    static constexpr int kPadPause = eng::kPadStart;
    // A steering finger this far from the screen's middle, as a share of its width, steers
    // at full lock.
    static constexpr float kTouchSteerReach = 0.25f;
    // Headset: tipping the phone forward past this (g, screen z) burns nitrous.
    static constexpr float kTiltNitrous = 0.4f;
    // Headset: tipping it back past this brakes.
    static constexpr float kTiltBrake = -0.5f;

    // The names scripts use.
    static void bind(eng::Binder<UIControl>& b);

    // Publishes this HUD, follows the run's end, starts the run director and shows the drive
    // buttons for the on-screen scheme.
    void onEnable() override;
    // Stops following the run's end.
    void onDisable() override;
    // Shows the banner in normal mode.
    void start() override;
    // Read-outs, pointer, keys, headset tilt, then the needle.
    void update() override;

    // The HUD of the current ride scene; set each time a HUD becomes active.
    static eng::Ref<UIControl> Static;
    // True while the brake is held; the bike shows its brake smoke and sound while it is set.
    static bool isBrakesOn;

    // ---- set in the scene ----
    eng::Ref<eng::Camera> UICamera;       // turns pointer positions into rays for the drive buttons
    eng::Ref<eng::GameObject> pauseMenu;  // pause menu of normal mode
    eng::Ref<eng::GameObject> pauseMenuVR;                    // pause menu of headset mode
    eng::Ref<eng::GameObject> coinIngameCointainer;           // score read-out group
    eng::Ref<eng::GameObject> distanceInGameContainer;        // distance and speed read-out group
    eng::Ref<eng::GameObject> NitrousUiParent;                // nitrous read-out group
    eng::Ref<eng::GameObject> controlButtons;                 // on-screen drive buttons (scheme 2)
    eng::Ref<eng::GameObject> messageParent;                  // overtake message; hides itself
    eng::Ref<eng::Label> coinMessageText;                     // the overtake count in the message
    eng::Ref<eng::GameObject> Loading;                        // loading overlay
    eng::Ref<eng::Slider> fuelSlider;                         // fuel gauge
    eng::Ref<eng::Label> txtFuel;                             // fuel as a whole number
    eng::Ref<eng::Label> txtScore;                            // score
    eng::Ref<eng::Label> txtDistance;                         // distance in kilometres
    eng::Ref<eng::Label> txtSpeed;                            // speed
    eng::Ref<eng::GameObject> speedoMeterNeedle;              // HUD speedometer needle
    std::vector<float> needleRotations = {0.0f, 0.0f, 0.0f};  // needle angles by neddleIndex
    eng::Ref<eng::MeshRenderer> brakeRenderer;                // world-space brake button
    eng::Ref<eng::MeshRenderer> nitrousButtonRenderer;        // world-space nitrous button
    std::vector<std::shared_ptr<eng::Texture>> brakeButtonTex;  // released, pressed
    std::vector<std::shared_ptr<eng::Texture>> nitrousButton;   // released, pressed
    std::vector<eng::Ref<eng::MeshRenderer>> buttonRenders;     // every drive-button visual
    std::vector<std::shared_ptr<eng::Texture>> buttonTex;       // released look of them all
    eng::Ref<BannerConroller> bannerConroller;                  // may be absent

    // ---- run time ----
    int neddleIndex = 0;  // needle pose: 1 while braking, 2 while nitrous burns (the bike sets it)
    bool pauseflag = false;                    // a pause is in progress, until "Resume"
    std::optional<eng::RaycastHit> hit;        // last hit of the drive-button ray
    eng::Ref<eng::Rigidbody> playerRigidBody;  // the bike's body, handed over at ride start

    // The steering scheme: the setting "ControlType", 2 when absent (1 tilt, 2 on-screen axis).
    int GetControllType() const;
    // One overtake: counted and shown unless the message is still up.
    void showCoinAwardMessage();
    // The handler of every HUD button: plays the click, then acts on the button's name.
    void OnClickGG(eng::GameObject& button);
    // Reloads the current scene and hides the loading overlay.
    void LoadingBg();
    // The run ended: hides the pause menu and the read-out groups.
    void onGameEnd();
    // Pauses: stops time and mutes at once, then hides the banner, runs the interstitial and
    // shows the pause menu after it; a "Resume" meanwhile ends what is left of that chain.
    void pauseSequence();
    // Pauses because the window lost the player's focus: the pause menu at once, no ad.
    void pauseWithoutAd();

  private:
    void drawReadouts();
    // Each finger (or the mouse) on the world-space drive buttons, and the steering fingers.
    void pointerButtons();
    void touchBegan(const eng::Touch& t);
    void touchEnded(const eng::Touch& t);
    void touchSteering(eng::ControlInput& input);
    static bool isDriveButton(const std::string& name);
    // True while some finger that went down on the named drive button is still down.
    bool touchHeld(std::string_view button) const;
    // On-screen steering is on: the drive buttons are shown and the ride is not in headset mode.
    bool steersByTouch() const;
    void keys();
    void headsetTilt();
    void turnNeedle();
    void afterAd();
    // Whether the pause numbered `pause` is still the one in progress (no "Resume" since).
    bool pausedBy(std::uint64_t pause) const;
    void playClick();
    void setTexture(eng::MeshRenderer* renderer,
                    const std::vector<std::shared_ptr<eng::Texture>>& textures, std::size_t i);
    // The ray through a window pixel (origin bottom-left) from the UI camera.
    std::optional<eng::RaycastHit> castButtonRay(glm::vec2 screen);
    eng::Camera* rayCamera() const;
    bool headset() const;
    static float masterVolume();
    void setMasterVolume(float volume);
    // Leaving a paused ride gives back the sound the pause took.
    void endPauseMute();
    void showReadoutGroups(bool on);

    float volumeBeforePause_ = 1.0f;  // the master volume when the pause began
    std::uint64_t pauseSerial_ = 0;   // counts pauses, so the ads of a past pause know it is over
    // What each finger down holds: the drive button it went down on, or the steering.
    struct TouchHold {
        int touch = 0;       // the touch's id
        std::string button;  // "RaceButton", "BrakeButton", "NitrousButton", or empty
        bool steers = false;
    };
    std::vector<TouchHold> holds_;
    float touchSteer_ = 0.0f;  // the steering the fingers last gave
    bool nitrousKeyHeld_ = false;
    bool brakeKeyHeld_ = false;
    bool spaceHeld_ = false;

    // A read-out label and the figure its text was last written from: the text is formatted
    // again only when the figure changed or something else wrote the label meanwhile.
    struct Shown {
        long figure = 0;
        std::string text;
        bool valid = false;
    };
    Shown fuelShown_, scoreShown_, distanceShown_, speedShown_;
};

}  // namespace game
