#pragma once
// The end-of-run screen: fills in the run's figures, turns them into coins and credits them once,
// keeps the best score, counts distance and overtakes up on screen and slides the three buttons
// in. Its tweens run on the real clock, since the run stops time before the screen appears.

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

#include <glm/vec3.hpp>

#include <array>
#include <functional>
#include <optional>
#include <string>

namespace eng {
class GameObject;
class Label;
}  // namespace eng

namespace game {

class EndScoreDisplayer : public eng::Component {
  public:
    // Length of each count-up, seconds.
    static constexpr double kCountSeconds = 1.0;
    // Length of each button slide, seconds, and the delays of the second and third.
    static constexpr double kSlideSeconds = 0.5;
    static constexpr double kMainMenuDelay = 0.6;
    static constexpr double kFbDelay = 1.3;
    // How far the third button waits off its place, along its own x axis.
    static constexpr float kFbOffset = 40.0f;
    // Coins per overtake.
    static constexpr int kCoinsPerOvertake = 20;

    // The names scripts and tween callbacks use.
    static void bind(eng::Binder<EndScoreDisplayer>& b);

    // Saves a picture of the window to `path`; true when it was written. Wired by the app when
    // there is a window; unset, the picture button only logs.
    static std::function<bool(const std::string& path)> saveScreenshot;

    // Where run pictures go: $XDG_PICTURES_DIR, else ~/Pictures; nothing when neither is known.
    static std::optional<std::string> picturesFolder();
    // The coins each figure of a run earns: coins / 10, distance / 10, overtakes × 20. A figure
    // below zero earns nothing and a share too large for the wallet saturates, so a credit is
    // never negative and never wraps round.
    static int coinCash(int coins);
    static int distanceCash(int distance);
    static int overtakeCash(int overtakes);
    // The coins a run earns: the sum of the three shares, saturating.
    static int cashFor(int coins, int distance, int overtakes);

    eng::Ref<eng::Label> coinsText;         // coins picked up
    eng::Ref<eng::Label> coinCashText;      // coins earned from them
    eng::Ref<eng::Label> distancetext;      // kilometres, then metres counted up
    eng::Ref<eng::Label> distanceCashText;  // coins earned from distance
    eng::Ref<eng::Label> overTakesText;     // overtakes, then counted up with a prefix
    eng::Ref<eng::Label> overTakeCashText;  // coins earned from overtakes
    eng::Ref<eng::Label> totalcash;         // all coins of the run
    eng::Ref<eng::Label> scoreText;         // run score
    eng::Ref<eng::Label> bestScoreText;     // best score after this run
    eng::Ref<eng::GameObject> NewSticker;   // new-best badge
    eng::Ref<eng::GameObject> playAgainButton;
    eng::Ref<eng::GameObject> mainMenuButton;
    eng::Ref<eng::GameObject> FbButton;            // saves a picture of the run's end
    std::array<glm::vec3, 3> originalPositions{};  // the buttons' resting places
    int totalCash = 0;                             // coins earned by this run

    // Starts the count-up by itself this long after the screen appears (real seconds);
    // negative: something else calls startDistanceCount.
    float autoCountDelay = -1.0f;
    // Slides the buttons in by itself when the count-up has ended.
    bool autoShowButtons = false;

    // The tally.
    void onEnable() override;
    // Stops this screen's tweens.
    void onDisable() override;

    // Counts the distance up, then the overtakes.
    void startDistanceCount();
    // Slides the three buttons to their resting places.
    void showButtons();
    // Keeps the best score and draws it.
    void BestDistance();
    // A count-up step of the distance.
    void changeDistanceText(float value);
    // Counts the overtakes up.
    void totalOverTakes();
    // A count-up step of the overtakes.
    void changeOverTakeText(float value);
    // The picture button: saves the screen to the pictures folder.
    void saveRunPicture();

    // The path of the last picture saved (empty before any).
    std::string lastPicture;

  private:
    static glm::vec3 localPos(const eng::GameObject& o);
    static void setLocalPos(eng::GameObject& o, glm::vec3 p);
    void slide(eng::GameObject* o, glm::vec3 to, double delay);
};

}  // namespace game
