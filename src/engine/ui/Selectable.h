#pragma once
// The base of widgets the player works (buttons, toggles, sliders): an interactable flag, a
// tint per state applied to a target graphic, and the calls the event system makes. A
// non-interactable widget still catches the pointer, so nothing below it gets the click.

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/Graphic.h"

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include <vector>

namespace eng {

class FrameHost;

// Tints per widget state.
struct ColorBlock {
    glm::vec4 normal{1.0f};
    glm::vec4 highlighted{0.96f, 0.96f, 0.96f, 1.0f};
    glm::vec4 pressed{0.78f, 0.78f, 0.78f, 1.0f};
    glm::vec4 selected{0.96f, 0.96f, 0.96f, 1.0f};
    glm::vec4 disabled{0.78f, 0.78f, 0.78f, 0.5f};
};

// What a pointer did, in window pixels (origin bottom-left).
struct PointerEvent {
    int pointerId = 0;              // see EventSystem's pointer ids
    glm::vec2 position{0.0f};       // where it is now
    glm::vec2 pressPosition{0.0f};  // where it went down
};

// A navigation direction (arrows, d-pad, stick).
enum class MoveDirection { Left, Right, Up, Down };

class Selectable : public Component {
  public:
    bool interactable = true;    // false: greyed, ignores input but still blocks the pointer
    ColorBlock colors;           // state tints
    Ref<Graphic> targetGraphic;  // what the tint applies to (default: the graphic on this object)

    // Every enabled selectable on an active object (of `host` when given), in creation order.
    static std::vector<Selectable*> all(const FrameHost* host = nullptr);
    // Takes the hover off every one of them (the event system does it before it looks again).
    static void clearHovered(const FrameHost* host = nullptr);

    // Interactable, enabled and on an active object.
    bool isInteractable() const;
    // A pointer is over it (set each frame by the event system).
    bool isHighlighted() const { return hovered_; }
    // A pointer went down on it and is still held.
    bool isPressed() const { return pressed_; }
    // It has the keyboard / gamepad focus.
    bool isSelected() const { return selected_; }
    // The tint for the current state.
    glm::vec4 stateTint() const;

    // ---- called by the event system ----
    virtual void pointerDown(const PointerEvent& e);
    // The pointer that went down on it was released (anywhere).
    virtual void pointerUp(const PointerEvent& e);
    // Press and release on this widget: the click.
    virtual void pointerClick(const PointerEvent& e) { (void)e; }
    // The pointer moved while held after going down on this widget.
    virtual void drag(const PointerEvent& e) { (void)e; }
    // Enter / Space / pad A / gaze dwell while selected: the click without a pointer.
    virtual void submit() {}
    // A navigation move while selected; true when the widget used it (a slider's left/right).
    virtual bool move(MoveDirection d) {
        (void)d;
        return false;
    }
    void setHovered(bool on) { hovered_ = on; }
    void setSelected(bool on) { selected_ = on; }

    // Finds the target graphic, joins the widget list, applies the state tint.
    void awake() override;
    void onEnable() override;
    void onDisable() override;
    void lateUpdate() override;
    ~Selectable() override;

  private:
    bool hovered_ = false;
    bool pressed_ = false;
    bool selected_ = false;
};

}  // namespace eng
