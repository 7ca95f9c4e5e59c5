#pragma once
// The UI's input dispatcher. Each frame it runs the enabled input modules on its object
// (pointer, touch, navigation, gaze), finds what lies under each pointer across all canvases
// (higher sorting order first, later siblings and children on top), and delivers hover,
// press, drag and click: a click is a press and a release on the same widget. The topmost
// raycast target decides: if its widget is not interactable, the click is swallowed. While a
// screen above the game claims the input (ControlInput::claimed), the UI takes none of it.

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UiEvent.h"

#include <glm/vec2.hpp>

#include <map>
#include <vector>

namespace eng {

class ControlInput;
class Graphic;
class Canvas;

class EventSystem : public Component {
  public:
    static constexpr int kMousePointer = -1;  // pointer id of the mouse
    static constexpr int kGazePointer = -2;   // pointer id of the gaze
    // Touch pointers use the touch's id (0 and up).

    ControlInput* input = nullptr;  // null: the program's current ControlInput
    Ref<Selectable> firstSelected;  // selected when navigation starts with nothing selected
    // Escape / pad B.
    UiEvent<> onCancel;

    // The enabled event system (of `host` when given), or null.
    static EventSystem* current(const FrameHost* host = nullptr);

    // The raycast targets under a window pixel (origin bottom-left), topmost first.
    std::vector<Graphic*> raycastAll(glm::vec2 screen) const;
    // The widget that gets the pointer at a window pixel: the first enabled Selectable on the
    // topmost target or its ancestors (may be non-interactable: then it blocks), or null.
    Selectable* widgetAt(glm::vec2 screen) const;
    // True when some raycast target lies under the pixel (the game ignores such taps).
    bool isPointerOverUi(glm::vec2 screen) const;

    // The selected widget (keyboard and gamepad focus), or null.
    Selectable* selected() const { return selected_.get(); }
    // Moves the focus (null: none).
    void setSelected(Selectable* s);

    // ---- used by the input modules ----
    // A pointer at `screen` (window pixels, origin bottom-left), and its button's edges.
    void processPointer(int pointerId, glm::vec2 screen, bool pressed, bool released);
    // Forgets a pointer (a touch that ended).
    void releasePointer(int pointerId);
    // Moves the selection or lets the selected widget use the move.
    void navigate(MoveDirection d);
    // Presses the selected widget.
    void submit();
    // ControlInput's top-left pointer coordinates to window pixels with origin bottom-left.
    static glm::vec2 fromInputCoordinates(glm::vec2 p);
    // The reverse.
    static glm::vec2 toInputCoordinates(glm::vec2 p);

    // Runs the enabled input modules.
    void update() override;
    void onEnable() override;
    void onDisable() override;
    ~EventSystem() override;

  private:
    // The topmost raycast target under a window pixel, or null.
    Graphic* topmostAt(glm::vec2 screen) const;
    mutable std::vector<Canvas*> canvases_;  // topmostAt's buffer, kept between frames

    struct PointerState {
        Ref<Selectable> pressed;
        Ref<Selectable> hovered;
        glm::vec2 pressPosition{0.0f};
        bool down = false;
    };
    std::map<int, PointerState> pointers_;
    Ref<Selectable> selected_;
};

}  // namespace eng
