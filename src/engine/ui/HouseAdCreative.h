#pragma once
// What a house ad shows, supplied by the game: the house-ad overlay knows nothing of the game
// and draws whichever creatives it is given, one picked at random for each ad put on screen.

#include "engine/core/Random.h"
#include "engine/render/Texture.h"

#include <glm/vec4.hpp>

#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace eng {

struct HouseAdCreative {
    std::string id;        // what it offers, for logs and tests ("bike-3", "nitrous", ...)
    std::string headline;  // a few words, large
    std::string detail;    // one short line under the headline
    std::string call;      // the call to action at the foot of the card
    std::string banner;    // the banner's one line
    glm::vec4 card{0.2f, 0.2f, 0.2f, 1.0f};    // the card's colour
    glm::vec4 accent{1.0f, 1.0f, 1.0f, 1.0f};  // the call to action and the banner's text
    std::shared_ptr<Texture> picture;          // beside the text; null: none
    bool inRewarded = true;  // may fill a rewarded ad (false for an ad for rewarded videos)
};

// How the house ads look around what the creatives bring, supplied by the game with them; the
// defaults are plain greys.
struct HouseAdStyle {
    glm::vec4 shade{0.0f, 0.0f, 0.0f, 0.9f};        // laid over the game behind a full-screen ad
    glm::vec4 text{1.0f, 1.0f, 1.0f, 1.0f};         // the headline, the countdown and the marks
    glm::vec4 softText{0.8f, 0.8f, 0.8f, 1.0f};     // the detail line
    glm::vec4 tag{0.0f, 0.0f, 0.0f, 0.5f};          // the "AD" tag's plate
    glm::vec4 close{0.5f, 0.5f, 0.5f, 1.0f};        // the close button
    glm::vec4 blankCard{0.2f, 0.2f, 0.2f, 1.0f};    // the card when no creative fits
    glm::vec4 blankAccent{1.0f, 1.0f, 1.0f, 1.0f};  // its call to action and banner text
};

// Supplies the creatives; asked again for every ad put on screen, so prices stay current.
using HouseAdCreatives = std::function<std::vector<HouseAdCreative>()>;

// Picks creatives at random from a seeded source of its own (so the game's draws are not
// disturbed and a seed repeats the same ads), never the one shown just before when another can
// be had.
class HouseAdPicker {
  public:
    explicit HouseAdPicker(std::uint64_t seed) : random_(seed) {}

    // The index of the creative for the next ad among `creatives` (those with `inRewarded`
    // only, for a rewarded ad); nullopt when none fits.
    std::optional<std::size_t> pick(const std::vector<HouseAdCreative>& creatives, bool rewarded);

  private:
    Random random_;
    std::string last_;
};

}  // namespace eng
