/*
 * Builds the elements of the app's own screens and tests them for clicks. The panel and label
 * builders each create a child object, give it a rectangle through overlayRect, then add the drawn
 * component and return it so the caller can adjust it. The click test reads that same rectangle
 * back from the object.
 */
#include "engine/app/OverlayWidgets.h"

#include "engine/core/Current.h"
#include "engine/input/ControlInput.h"
#include "engine/ui/EventSystem.h"

namespace eng {

UiRect& overlayRect(GameObject& o, glm::vec2 anchorMin, glm::vec2 anchorMax, glm::vec2 size,
                    glm::vec2 position) {
    auto& r = o.addComponent<UiRect>();
    r.anchorMin = anchorMin;
    r.anchorMax = anchorMax;
    r.sizeDelta = size;
    r.anchoredPosition = position;
    return r;
}

Image& overlayPanel(FrameHost& host, const char* name, GameObject& parent, glm::vec2 anchorMin,
                    glm::vec2 anchorMax, glm::vec2 size, glm::vec2 position, glm::vec4 color) {
    auto& o = host.createObject(name, &parent);
    overlayRect(o, anchorMin, anchorMax, size, position);
    auto& image = o.addComponent<Image>();
    image.color = color;
    return image;
}

Label& overlayLabel(FrameHost& host, const char* name, GameObject& parent, glm::vec2 anchorMin,
                    glm::vec2 anchorMax, glm::vec2 size, glm::vec2 position, std::string text,
                    float fontSize, glm::vec4 color, bool bold) {
    auto& o = host.createObject(name, &parent);
    overlayRect(o, anchorMin, anchorMax, size, position);
    auto& l = o.addComponent<Label>(std::move(text), fontSize);
    l.color = color;
    l.bold = bold;
    return l;
}

// Only the release and its position count: a press that slides off the button is no click, while
// one that ends on it is, wherever it began. Without a ControlInput or a UiRect the answer is
// false.
bool overlayClicked(const GameObject& button) {
    auto* input = current<ControlInput>();
    // The app's own screens read the pointer as it came, also while one of them claims it.
    if (!input || !button.activeInHierarchy() || !input->unclaimed().pointerUp(0)) return false;
    auto* r = button.getComponent<UiRect>();
    glm::vec2 p = EventSystem::fromInputCoordinates(input->pointerPosition());
    return r && r->screenRect().contains(p);
}

}  // namespace eng
