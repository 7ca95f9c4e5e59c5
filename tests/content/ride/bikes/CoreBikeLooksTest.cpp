// Draws every bike offscreen from the side and from behind and above (as the follow camera
// sees it) and checks that it fills a bike-sized part of the picture, facing the sun brightly
// (faces wound inward would show their unlit backs). The pictures stay in the temp folder
// (hw-core-looks/) for a person to look at.
#include "content/ride/CoreRideTestSupport.h"

#include "engine/app/GameWindow.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/Screen.h"

#include <gtest/gtest.h>

#include <dlfcn.h>
#include <link.h>

#include <cstdlib>
#include <filesystem>

namespace content::test {
namespace {

class CoreBikeLooks : public ::testing::TestWithParam<int> {
  protected:
    static constexpr int kWidth = 480;
    static constexpr int kHeight = 270;
    static constexpr glm::vec4 kBackground{0.0f, 0.0f, 0.0f, 1.0f};

    void SetUp() override {
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        eng::Screen::reset();
        eng::RenderSettings::current().reset();
        window_ = std::make_unique<eng::GameWindow>(ride_.host, ride_.input);
        eng::GameWindow::Config cfg;
        cfg.width = kWidth;
        cfg.height = kHeight;
        cfg.offscreen = true;
        cfg.vsync = false;
        if (!window_->open(cfg)) GTEST_SKIP() << "offscreen GL is not available";
        auto& sun = ride_.host.createObject("Sun");
        sun.transform().setEulerAngles({48, 60, 0});
        sun.addComponent<eng::Light>();
        auto& cam = ride_.host.createObject("Camera");
        cam.setTag("MainCamera");
        camera_ = &cam.addComponent<eng::Camera>();
        camera_->clearFlags = eng::ClearFlags::SolidColor;
        camera_->backgroundColor = kBackground;
        camera_->fieldOfView = 40;
    }
    void TearDown() override {
        window_.reset();
        eng::Screen::reset();
        eng::RenderSettings::current().reset();
    }

    // Draws from `eye` toward `target`; the share of the picture the bike covers and the mean
    // brightness (0..255) of its pixels.
    std::pair<float, float> shoot(glm::vec3 eye, glm::vec3 target, const std::string& file) {
        camera_->transform().setPosition(eye);
        camera_->transform().lookAt(target);
        ride_.frames(1);
        window_->draw();
        const auto dir = std::filesystem::temp_directory_path() / "hw-core-looks";
        std::filesystem::create_directories(dir);
        EXPECT_TRUE(window_->saveScreenshot(dir / file));
        const auto px = window_->renderer().readPixels();
        int covered = 0;
        double brightness = 0;
        for (std::size_t i = 0; i + 3 < px.size(); i += 4) {
            const int sum = px[i] + px[i + 1] + px[i + 2];
            if (sum == 0) continue;
            ++covered;
            brightness += sum / 3.0;
        }
        const float share = static_cast<float>(covered) / (kWidth * kHeight);
        return {share, covered ? static_cast<float>(brightness / covered) : 0.0f};
    }

    CoreRideHost ride_;
    std::unique_ptr<eng::GameWindow> window_;
    eng::Camera* camera_ = nullptr;
};

TEST_P(CoreBikeLooks, ABikeSizedLitShapeFromTheSideAndFromBehind) {
    ride_.bike(GetParam());
    const std::string name = CoreBikes::modelName(GetParam());
    const auto [side, sideLight] = shoot({-6.0f, 1.2f, 0.0f}, {0, 1.0f, 0}, name + "-side.png");
    EXPECT_GT(side, 0.04f);
    EXPECT_LT(side, 0.4f);
    EXPECT_GT(sideLight, 45.0f) << "the sunny side is lit";
    const auto [back, backLight] =
        shoot({2.5f, 3.2f, -6.5f}, {0, 0.9f, 0.5f}, name + "-behind.png");
    EXPECT_GT(back, 0.015f);
    EXPECT_GT(backLight, 35.0f);
}

INSTANTIATE_TEST_SUITE_P(EveryBike, CoreBikeLooks, ::testing::Range(0, CoreBikes::kCount));

}  // namespace
}  // namespace content::test
