#pragma once
// The render scale the player keeps ("RenderScale"): how finely the world is drawn, as a share
// of the window's resolution, the HUD and menus always sharp. A slow phone rides smoother at
// 0.75 or 0.5. Nothing the game decides reads it.

#include <string>

namespace game {

class RenderScaleSetting {
  public:
    // Puts the stored choice in effect; with none stored the platform's own scale stays.
    static void applyStored();
    // Stores a choice and puts it in effect at once.
    static void choose(float scale);
    // The scale in effect.
    static float current();
    // A scale as the settings row shows it: "50%", "75%", "100%".
    static std::string text(float scale);
};

}  // namespace game
