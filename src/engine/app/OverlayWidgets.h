#pragma once
// Small builders for the app's own screens (house ads, the consent dialog): an element with a
// rectangle, a coloured panel, a label, and a hit test for a button drawn that way.

#include "engine/core/FrameHost.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/UiRect.h"

#include <string>

namespace eng {

// Adds a rectangle to `o`.
UiRect& overlayRect(GameObject& o, glm::vec2 anchorMin, glm::vec2 anchorMax, glm::vec2 size,
                    glm::vec2 position = {0, 0});
// A coloured panel under `parent`.
Image& overlayPanel(FrameHost& host, const char* name, GameObject& parent, glm::vec2 anchorMin,
                    glm::vec2 anchorMax, glm::vec2 size, glm::vec2 position, glm::vec4 color);
// A label under `parent`.
Label& overlayLabel(FrameHost& host, const char* name, GameObject& parent, glm::vec2 anchorMin,
                    glm::vec2 anchorMax, glm::vec2 size, glm::vec2 position, std::string text,
                    float fontSize, glm::vec4 color, bool bold = false);
// True when the primary pointer was released over the active object `button` this frame.
bool overlayClicked(const GameObject& button);

}  // namespace eng
