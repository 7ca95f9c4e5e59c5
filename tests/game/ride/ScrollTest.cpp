// The texture scrollers: offsets that grow by their rate without wrapping, set on the material
// only while the renderer draws (for the two-texture one).

#include "engine/core/FrameHost.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/MeshRenderer.h"
#include "game/ride/scrollUv.h"
#include "game/ride/uvscro.h"

#include <gtest/gtest.h>

using namespace game;

namespace {

// A quad whose material the test also holds, so that it can compare what a scroller has counted
// with what it has written to the material.
struct Scrolling : ::testing::Test {
    eng::FrameHost host{1};
    eng::GameObject* object = nullptr;
    eng::MeshRenderer* renderer = nullptr;
    std::shared_ptr<eng::Material> material = std::make_shared<eng::Material>("water");

    void SetUp() override {
        host.beginBuild();
        object = &host.createObject("Water");
        renderer = &object->addComponent<eng::MeshRenderer>(eng::MeshBuilder::quad(), material);
        host.endBuild();
    }
    void run(double seconds) {
        // Whole frames only, with any fraction cut off: 1.0 / 64.0 gives exactly one frame.
        for (int i = 0; i < static_cast<int>(seconds * 64); ++i)
            host.runFrame(1.0 / 64.0);
    }
};

}  // namespace

TEST_F(Scrolling, ScrollUvTakesItsRenderersMaterialAndNeverWraps) {
    auto& scroll = object->addComponent<scrollUv>();
    scroll.uvAnimationRate = {0.75f, -0.5f};
    // Four seconds at 0.75 and -0.5 give 3 and -2, far enough to show wrapping in either
    // direction.
    run(4.0);
    // The test never sets mat, so the scroller must have fetched it from the renderer.
    EXPECT_EQ(scroll.mat, material);
    EXPECT_NEAR(scroll.uvOffset.x, 3.0f, 1e-3f) << "past 1 without wrapping";
    EXPECT_NEAR(scroll.uvOffset.y, -2.0f, 1e-3f);
    EXPECT_EQ(material->textureOffset("_MainTex"), scroll.uvOffset);
}

TEST_F(Scrolling, UvscroKeepsCountingWhileItsRendererIsOff) {
    auto& scroll = object->addComponent<uvscro>();
    scroll.uvAnimationRate = {1.0f, 0.0f};
    scroll.uvAnimationRate2 = {0.0f, 2.0f};
    scroll.textureName2 = "_DetailTex";
    run(1.0);
    EXPECT_NEAR(material->textureOffset("_MainTex").x, 1.0f, 1e-3f);
    EXPECT_NEAR(material->textureOffset("_DetailTex").y, 2.0f, 1e-3f);

    // Counting and writing part here: the offsets go on from 1 to 2 and from 2 to 4, while the
    // material keeps its last value.
    renderer->setEnabled(false);
    run(1.0);
    EXPECT_NEAR(scroll.uvOffset.x, 2.0f, 1e-3f);
    EXPECT_NEAR(scroll.uvOffset2.y, 4.0f, 1e-3f);
    EXPECT_NEAR(material->textureOffset("_MainTex").x, 1.0f, 1e-3f) << "not set while off";

    renderer->setEnabled(true);
    // One frame is enough, because the material jumps straight to the counted offset and does not
    // resume from where it stopped.
    run(1.0 / 64.0);
    EXPECT_NEAR(material->textureOffset("_DetailTex").y, scroll.uvOffset2.y, 1e-4f);
}
