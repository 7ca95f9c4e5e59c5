// The house-ad overlay draws in the colours the game gives it: the shade over the game, the
// texts, the tag, the close button, and the blank card of an ad no creative fits.

#include "engine/app/HouseAdOverlay.h"
#include "engine/services/HouseAdNetwork.h"
#include "engine/services/ServicesTestSupport.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"

#include <gtest/gtest.h>

namespace eng {
namespace {

using HouseAdStyleTest = test::ServiceTest;

glm::vec4 imageColour(FrameHost& host, const char* name) {
    GameObject* o = host.findAny(name);
    EXPECT_NE(o, nullptr) << name;
    auto* image = o ? o->getComponent<Image>() : nullptr;
    EXPECT_NE(image, nullptr) << name;
    return image ? image->color : glm::vec4(-1);
}

glm::vec4 labelColour(FrameHost& host, const char* name) {
    GameObject* o = host.findAny(name);
    EXPECT_NE(o, nullptr) << name;
    auto* label = o ? o->getComponent<Label>() : nullptr;
    EXPECT_NE(label, nullptr) << name;
    return label ? label->color : glm::vec4(-1);
}

TEST_F(HouseAdStyleTest, OverlayDrawsInTheGivenColours) {
    HouseAdStyle style;
    style.shade = {0.1f, 0.0f, 0.0f, 0.5f};
    style.text = {0.0f, 0.2f, 0.0f, 1.0f};
    style.softText = {0.0f, 0.0f, 0.3f, 1.0f};
    style.tag = {0.4f, 0.0f, 0.0f, 0.4f};
    style.close = {0.0f, 0.5f, 0.0f, 1.0f};
    style.blankCard = {0.0f, 0.0f, 0.6f, 1.0f};
    style.blankAccent = {0.7f, 0.0f, 0.0f, 1.0f};

    HouseAdNetwork net(clock);
    net.initialize([] {});
    run(HouseAdNetwork::kInitDelay + 0.25);
    HouseAdOverlay::create(host, net, {}, 1, style);

    EXPECT_EQ(imageColour(host, "AdScreen"), style.shade);
    EXPECT_EQ(imageColour(host, "AdTag"), style.tag);
    EXPECT_EQ(imageColour(host, "AdClose"), style.close);
    for (const char* text : {"AdHeadline", "AdCall", "AdTagText", "AdCountdown", "AdCloseMark"}) {
        EXPECT_EQ(labelColour(host, text), style.text) << text;
    }
    EXPECT_EQ(labelColour(host, "AdDetail"), style.softText);

    // An ad with no creative to show: the style's blank card.
    std::shared_ptr<FullScreenAd> ad;
    net.load(
        AdFormat::Interstitial, "house/interstitial",
        {[&ad](std::shared_ptr<FullScreenAd> a) { ad = std::move(a); }, [](const std::string&) {}});
    run(HouseAdNetwork::kFillDelay + 0.25);
    ASSERT_TRUE(ad);
    ad->show({[] {}, [] {}, [](const std::string&) {}, [] {}});
    run(0.25);
    EXPECT_EQ(imageColour(host, "AdCard"), style.blankCard);
    EXPECT_EQ(labelColour(host, "AdCall"), style.blankAccent);
}

}  // namespace
}  // namespace eng
