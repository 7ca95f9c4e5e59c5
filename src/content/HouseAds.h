#pragma once
// The game's own house ads: a bike from the garage with its top speed and price, the nitrous and
// magnet packs of the item shop, the headset mode, and free coins for a video. Each is drawn from
// the game's own models and pictures. None of them advertises the game itself: the player is
// already playing it.

#include "engine/ui/HouseAdCreative.h"

#include <vector>

namespace content {

// The creatives, with the prices in force now (bikes already owned are left out).
std::vector<eng::HouseAdCreative> houseAdCreatives();
// How the house ads look around the creatives: the game's dark shade, soft text and red close
// button, and the ride's asphalt card with a lane-marking yellow call when no creative fits.
eng::HouseAdStyle houseAdStyle();

}  // namespace content
