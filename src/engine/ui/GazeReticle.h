#pragma once
// The dot at the centre of a headset view and a ring around it that fills while the gaze dwells
// on a widget. It follows the scene's gaze input module (found on the current event system when
// none is set).

#include "engine/core/Ref.h"
#include "engine/ui/GazeInputModule.h"
#include "engine/ui/Graphic.h"

namespace eng {

class GazeReticle : public Graphic {
  public:
    Ref<GazeInputModule> gaze;  // whose dwell the ring shows (null: the scene's)
    float dotRadius = 5.0f;     // canvas units
    float ringRadius = 13.0f;   // canvas units, the ring's centre line
    float ringWidth = 3.5f;     // canvas units
    glm::vec4 ringColor{1.0f, 0.82f, 0.15f, 1.0f};  // the filled part of the ring

    GazeReticle() { raycastTarget = false; }

    // The share of the dwell shown, 0..1 (0 when nothing is looked at).
    float shownProgress() const;
    // Appends the dot, and the ring while a widget is looked at.
    void populate(DrawList2D& list, const Canvas& canvas) const override;

  private:
    GazeInputModule* module() const;
};

}  // namespace eng
