// The boot screen laid out at the window shapes players use: the ad manager's "Loading..." card
// (shown while it starts and while full-screen ads load, over every scene) must not land on the
// emblem, the title, the consent caption or the loading bar, and nothing may leave the window.

#include "BootTestSupport.h"
#include "engine/render/Screen.h"
#include "engine/ui/UiRect.h"

#include <string>

namespace game::boottest {
namespace {

bool overlap(const eng::Rect& a, const eng::Rect& b) {
    return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height &&
           b.y < a.y + a.height;
}

TEST(BootLayout, TheLoadingCardStaysClearOfTheLogoAndTheBarAtEveryShape) {
    BootHost b;
    b.boot();
    b.frames(2);
    // Everything that can be on screen with the card at once.
    for (const char* n : {"Splash", "Consent", "AdsLoadingPanel"}) {
        auto* o = b.object(n);
        ASSERT_NE(o, nullptr) << n;
        o->setActive(true);
    }
    struct Size {
        int w, h;
    };
    for (const Size s :
         {Size{1280, 720}, Size{1024, 768}, Size{1680, 720}, Size{1560, 720}, Size{800, 600}}) {
        eng::Screen::setSize(s.w, s.h);
        b.frames(1);
        auto rect = [&](const char* n) {
            auto* o = b.object(n);
            auto* r = o ? o->getComponent<eng::UiRect>() : nullptr;
            EXPECT_NE(r, nullptr) << n;
            return r ? r->screenRect() : eng::Rect{};
        };
        const auto card = rect("AdsLoadingCard");
        EXPECT_TRUE(card.x >= 0 && card.y >= 0 && card.x + card.width <= s.w &&
                    card.y + card.height <= s.h)
            << s.w << "x" << s.h << ": the card leaves the window";
        for (const char* other :
             {"LogoEmblem", "LogoTitle", "ConsentWait", "LoadingBar", "progresstxt"}) {
            EXPECT_FALSE(overlap(card, rect(other)))
                << s.w << "x" << s.h << ": the loading card covers " << other;
        }
    }
    eng::Screen::setSize(1280, 720);
}

}  // namespace
}  // namespace game::boottest
