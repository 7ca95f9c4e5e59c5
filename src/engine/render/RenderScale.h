#pragma once
// How finely the 3D views are drawn: the share of the window's pixels, across and down, that the
// cameras draw into before the picture is stretched (linear filter) to the window. The UI is
// always drawn at the window's own resolution. A phone's GPU pays for pixels, and 0.75 leaves a
// little over half of them to draw; llvmpipe (software) does not gain, as the switch from the
// smaller target to the window waits for its pixels and the stretch is one more full-window
// pass, so the desktop keeps 1 unless the player chooses. The scale in effect is the one
// chosen (a setting, a command line) or else the platform's own: the window sets that (1 on the
// desktop; less on a dense phone canvas in the browser).

#include <glm/vec2.hpp>

namespace eng {

class RenderScale {
  public:
    static constexpr float kMin = 0.25f;  // lowest scale anything may ask for
    static constexpr float kMax = 1.0f;   // the window's own resolution

    // The scale in effect: the chosen one, or else the platform's.
    static float current();
    // Whether a scale was chosen (else the platform's is in effect).
    static bool chosen();
    // Chooses a scale, kept within kMin..kMax; a value that is not a number chooses none.
    static void choose(float scale);
    // Back to the platform's scale.
    static void clearChoice();
    // The platform's scale, set by whoever opens the window (kept within kMin..kMax).
    static float automatic();
    static void setAutomatic(float scale);
    // `scale` kept within kMin..kMax; a value that is not a number gives kMax.
    static float clamp(float scale);
    // The size in pixels of a view of `width`×`height` drawn at `scale`: each side rounded to
    // the nearest pixel, never below one.
    static glm::ivec2 targetSize(int width, int height, float scale);
    // Back to no choice and an automatic scale of 1 (tests).
    static void reset();
};

}  // namespace eng
