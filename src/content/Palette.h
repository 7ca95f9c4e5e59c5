#pragma once
// The colours more than one of the game's screens draws with, in one place, so the menu, the
// ride's HUD and headset canvases, the boot emblem and the house ads stay the same colour. A
// colour only one screen uses stays with that screen.

#include <glm/vec4.hpp>

namespace content::palette {

inline constexpr glm::vec4 kWhite{1.0f, 1.0f, 1.0f, 1.0f};
// The lane markings' yellow: the menu's titles and accents, focus frames, the emblem's ring and
// the house ads' lanes and accents.
inline constexpr glm::vec4 kLaneYellow{1.0f, 0.82f, 0.15f, 1.0f};
// Coin gold: coins earned at the end of a run, headings on the ride's panels, the shop's prices.
inline constexpr glm::vec4 kCoinGold{1.0f, 0.82f, 0.20f, 1.0f};
// The road's asphalt, as the menu's backdrop and the house ads draw it.
inline constexpr glm::vec4 kAsphalt{0.22f, 0.23f, 0.26f, 1.0f};
// The dark ink of the ride's panels and boxes (their alpha says how much of the road shows).
inline constexpr glm::vec4 kRideInk{0.05f, 0.07f, 0.10f, 1.0f};
// Captions on the ride's canvases.
inline constexpr glm::vec4 kRideCaption{0.75f, 0.82f, 0.90f, 1.0f};

// `c` with alpha `a`.
constexpr glm::vec4 withAlpha(glm::vec4 c, float a) {
    return {c.x, c.y, c.z, a};
}

}  // namespace content::palette
