// The logo splash: the emblem fades in over a second, the menu opens after two seconds or at
// once while the pointer is held, and holding the back key quits.
#include "BootTestSupport.h"

#include "engine/ui/Graphic.h"
#include "game/boot/SpalshScreen.h"

using namespace game;
using namespace game::boottest;

namespace {

struct Splash : BootHost {
    Splash() {
        scenes->add("logoSplash", 3, content::buildLogoSplashScene);
        scenes->loadImmediately("logoSplash");
    }
    float logoAlpha() const {
        auto* g = object("LogoEmblem")->getComponent<eng::Graphic>();
        return g->alpha();
    }
};

TEST(LogoSplash, FadesTheLogoInAndOpensTheMenuAfterTwoSeconds) {
    Splash s;
    s.frames(1);
    EXPECT_LT(s.logoAlpha(), 0.1f);
    s.run(0.5);
    EXPECT_GT(s.logoAlpha(), 0.3f);
    EXPECT_LT(s.logoAlpha(), 0.7f);
    s.run(0.6);
    EXPECT_FLOAT_EQ(s.logoAlpha(), 1.0f);
    s.run(0.8);
    EXPECT_EQ(s.host.sceneName(), "logoSplash");
    ASSERT_TRUE(s.runUntil([&] { return s.inMenu(); }, 0.3));
    EXPECT_EQ(s.quits, 0);
}

TEST(LogoSplash, HoldingThePointerOpensTheMenuAtOnce) {
    Splash s;
    s.run(0.5);
    s.input.beginFrame(BootHost::kFrame);
    s.input.scriptPointer(640, 360, true);
    s.host.runFrame(BootHost::kFrame);
    EXPECT_TRUE(s.inMenu()) << "well before the two seconds are over";
}

TEST(LogoSplash, HoldingTheBackKeyQuits) {
    Splash s;
    s.run(0.25);
    s.input.beginFrame(BootHost::kFrame);
    s.input.scriptKey(eng::Key::Escape, true);
    s.host.runFrame(BootHost::kFrame);
    EXPECT_GE(s.quits, 1);
}

}  // namespace
