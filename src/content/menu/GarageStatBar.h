#pragma once
// One bar of a garage stat panel on the canvas. The stat panel sets the bar object's horizontal
// scale to the stat's value (0..1); canvas elements do not follow their transform's scale, so
// the bar shows that value as the filled share of its image.

#include "engine/core/Component.h"

namespace content::menu {

class GarageStatBar : public eng::Component {
  public:
    // Fills the image to the scale's x.
    void lateUpdate() override;
};

}  // namespace content::menu
