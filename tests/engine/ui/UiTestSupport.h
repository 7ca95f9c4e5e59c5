#pragma once
// A small UI scene for the tests: a host, the input, an event system, a canvas at the
// reference resolution, and helpers to make widgets and run frames the way the app does.
#include "engine/core/FrameHost.h"
#include "engine/core/GameObject.h"
#include "engine/input/ControlInput.h"
#include "engine/render/Screen.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/PointerInputModule.h"
#include "engine/ui/UiRect.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace eng::test {

class UiFixture : public ::testing::Test {
  protected:
    void SetUp() override {
        Screen::reset();
        auto& es = host_.createObject("EventSystem");
        events_ = &es.addComponent<EventSystem>();
        events_->input = &input_;
        input_.setWindowSize(Screen::width(), Screen::height());
        auto& co = host_.createObject("Canvas");
        canvas_ = &co.addComponent<Canvas>();
    }
    void TearDown() override { Screen::reset(); }

    GameObject& eventObject() { return events_->gameObject(); }

    // A rectangle with an image, anchored at a point of its parent.
    GameObject& panel(const char* name, GameObject* parent, glm::vec2 anchor, glm::vec2 size,
                      glm::vec2 pos = {0, 0}) {
        auto& o = host_.createObject(name, parent ? parent : &canvas_->gameObject());
        o.addComponent<UiRect>().anchorAt(anchor, size, pos);
        o.addComponent<Image>();
        return o;
    }
    Button& button(const char* name, GameObject* parent, glm::vec2 anchor, glm::vec2 size,
                   glm::vec2 pos = {0, 0}) {
        return panel(name, parent, anchor, size, pos).addComponent<Button>();
    }

    // One frame as the app runs it: input frame, this frame's input actions, the host's frame.
    void frame(std::function<void()> inputActions = {}) {
        input_.beginFrame(1.0 / 60);
        if (inputActions) inputActions();
        for (auto& a : queued_)
            a();
        queued_.clear();
        host_.runFrame(1.0 / 60);
    }
    // Press and release at a window pixel (origin bottom-left) over two frames.
    void clickAt(glm::vec2 screen) {
        const glm::vec2 p = EventSystem::toInputCoordinates(screen);
        frame([&] { input_.scriptPointer(p.x, p.y, true); });
        frame([&] { input_.scriptPointer(p.x, p.y, false); });
    }

    FrameHost host_;
    ControlInput input_;
    EventSystem* events_ = nullptr;
    Canvas* canvas_ = nullptr;
    std::vector<std::function<void()>> queued_;
};

}  // namespace eng::test
