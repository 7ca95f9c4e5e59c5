#pragma once
// Fits a UI camera's orthographic size to the common phone aspects before its first frame:
// 1.7 -> 9.5, 1.5 -> 10.55, 1.33 -> 12 (aspect rounded to hundredths); other aspects keep the
// scene's size.

#include "engine/core/Component.h"

namespace game {

class setUICamerScale : public eng::Component {
  public:
    // Sizes the camera on this object.
    void start() override;

    // The size for an aspect ratio (width / height), or a negative value to keep the scene's.
    static float sizeForAspect(float aspect);
};

}  // namespace game
