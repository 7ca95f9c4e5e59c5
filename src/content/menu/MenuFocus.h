#pragma once
// Keyboard and gamepad focus for the menu screens. `MenuFocus` on a screen gives its first
// button the focus whenever the screen opens, and again whenever the focused widget has left the
// screen (hidden with its screen). `MenuModal` on a dialog makes the widgets of the screen
// behind it unreachable while the dialog is open, so arrows and the d-pad stay in the dialog.

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/ui/Selectable.h"

#include <vector>

namespace content::menu {

class MenuFocus : public eng::Component {
  public:
    eng::Ref<eng::Selectable> first;  // the widget that gets the focus when the screen opens

    void onEnable() override;
    void lateUpdate() override;

  private:
    bool pending_ = false;
};

// A thin yellow frame around the widget that has the keyboard and gamepad focus: each time the
// focus moves it becomes the last child of the focused widget, so it is drawn on top of it and
// hides with it.
class FocusFrame : public eng::Component {
  public:
    // Makes the frame (four bars) on `host`, kept under `home` while nothing has the focus.
    static FocusFrame& create(eng::FrameHost& host, eng::GameObject& home);

    eng::Ref<eng::GameObject> frame;  // the frame object
    eng::Ref<eng::GameObject> home;   // where the frame waits, hidden

    void lateUpdate() override;

  private:
    eng::Ref<eng::Selectable> on_;
};

class MenuModal : public eng::Component {
  public:
    eng::Ref<eng::GameObject> behind;  // the screen the dialog covers

    void onEnable() override;
    void onDisable() override;

  private:
    std::vector<eng::Ref<eng::Selectable>> disabled_;
};

}  // namespace content::menu
