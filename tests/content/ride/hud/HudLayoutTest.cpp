// The ride HUD laid out at the window shapes players use (16:9, 4:3, 21:9, 19.5:9): the visible
// read-outs and buttons that sit side by side must not cover one another, and none may leave the
// window. The overtake message is checked over its whole slide, since it moves while shown.

#include "content/ride/CoreRideTestSupport.h"
#include "content/ride/RideScene.h"
#include "engine/render/Screen.h"
#include "engine/scenes/SceneDirector.h"
#include "engine/ui/UiRect.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace content {
namespace {

struct Size {
    int w, h;
};
constexpr Size kSizes[] = {{1280, 720}, {1024, 768}, {1680, 720}, {1560, 720}, {800, 600}};

// Pairs of HUD elements on screen together during a run that must not overlap.
const std::pair<const char*, const char*> kApart[] = {
    {"messageParent", "ScorePanel"},    {"messageParent", "FuelPanel"},
    {"messageParent", "DistancePanel"}, {"messageParent", "imglowFuel"},
    {"ScorePanel", "FuelPanel"},        {"ScorePanel", "DistancePanel"},
    {"DistancePanel", "btnPause"},      {"DistancePanel", "btnChangeCamera"},
    {"imglowFuel", "ScorePanel"},       {"FuelPanel", "imglowFuel"},
};

bool overlap(const eng::Rect& a, const eng::Rect& b) {
    return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height &&
           b.y < a.y + a.height;
}

std::string show(const eng::Rect& r) {
    return "(" + std::to_string(int(r.x)) + "," + std::to_string(int(r.y)) + " " +
           std::to_string(int(r.width)) + "x" + std::to_string(int(r.height)) + ")";
}

class RideHudLayout : public ::testing::Test {
  protected:
    test::CoreRideHost ride;
    eng::SceneDirector scenes{ride.host};

    void SetUp() override {
        ride.store.setInt("VR", 0);
        scenes.add("highWayGameplay", 2, buildRideScene);
        ASSERT_TRUE(scenes.loadImmediately("highWayGameplay"));
        ride.frames(2);
    }
    void TearDown() override { eng::Screen::setSize(1280, 720); }

    eng::Rect rect(const char* name) {
        auto* o = ride.host.findAny(name);
        EXPECT_NE(o, nullptr) << name;
        auto* r = o ? o->getComponent<eng::UiRect>() : nullptr;
        return r ? r->screenRect() : eng::Rect{};
    }
    void expectApart(const Size& s, const std::string& when) {
        for (auto [a, b] : kApart) {
            const auto ra = rect(a), rb = rect(b);
            EXPECT_FALSE(overlap(ra, rb)) << s.w << "x" << s.h << " " << when << ": " << a << " "
                                          << show(ra) << " covers " << b << " " << show(rb);
        }
        for (auto [a, b] : kApart) {
            for (const char* n : {a, b}) {
                const auto r = rect(n);
                EXPECT_TRUE(r.x >= 0 && r.y >= 0 && r.x + r.width <= s.w && r.y + r.height <= s.h)
                    << s.w << "x" << s.h << ": " << n << " " << show(r) << " leaves the window";
            }
        }
    }
};

TEST_F(RideHudLayout, ReadoutsButtonsAndTheOvertakeMessageStayApartAtEveryShape) {
    for (const auto& s : kSizes) {
        eng::Screen::setSize(s.w, s.h);
        ride.frames(1);
        expectApart(s, "riding");
        // The message slides in from above its place; look at it along the way.
        auto* message = ride.host.findAny("messageParent");
        ASSERT_NE(message, nullptr);
        message->setActive(true);
        for (int i = 0; i < 6; ++i) {
            expectApart(s, "overtake message, frame " + std::to_string(i * 8));
            ride.frames(8);
        }
        message->setActive(false);
    }
}

}  // namespace
}  // namespace content
