#include "content/ride/RideScene.h"
#include "content/ride/bikes/CoreBikes.h"

#include "content/AdBringUp.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/render/Light.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/Screen.h"
#include "game/ads/AdRect.h"
#include "game/ads/AdsManagerAdmob.h"
#include "game/ads/BannerConroller.h"
#include "game/ads/LabelView.h"
#include "game/ads/ProgressView.h"
#include "game/audio/SoundController.h"

#include <iterator>
#include <memory>

namespace content {

namespace {

// The standard banner's place: centred along the top edge of the screen as it is now.
class TopBannerSlot : public game::AdRect {
  public:
    game::RectLayout layout() const override {
        game::RectLayout l;
        l.width = 320;
        l.height = 50;
        l.x = static_cast<float>(eng::Screen::width()) * 0.5f;
        l.y = static_cast<float>(eng::Screen::height()) - l.height * 0.5f;
        return l;
    }
};

// Daylight: a bright sky fading to a pale haze at the horizon, the fog in the same haze so the
// far road melts into it, and a warm sun from behind the rider's left shoulder.
void daylight(eng::FrameHost& host) {
    auto& rs = eng::RenderSettings::current();
    rs.reset();
    const glm::vec4 top{0.2f, 0.44f, 0.86f, 1.0f};
    const glm::vec4 horizon{0.8f, 0.87f, 0.94f, 1.0f};
    const glm::vec4 ground{0.5f, 0.54f, 0.56f, 1.0f};
    rs.skybox = eng::RenderSettings::makeGradientSky(top, horizon, ground, 1.6f);
    rs.refreshAmbientFromSky(0.85f);
    // The road and its ground reach into the fog, so nothing below the horizon shows the sky.
    rs.skyBelowHorizon = false;
    rs.fog = true;
    rs.fogMode = eng::FogMode::Linear;
    rs.fogColor = horizon;
    rs.fogStart = 140.0f;
    rs.fogEnd = 560.0f;

    auto& sun = host.createObject("Sun");
    sun.transform().setEulerAngles({48.0f, 28.0f, 0.0f});
    auto& light = sun.addComponent<eng::Light>();
    light.type = eng::LightType::Directional;
    light.color = {1.0f, 0.95f, 0.86f, 1.0f};
    light.intensity = 1.15f;
}

}  // namespace

void buildRideCore(RideSceneContext& ctx) {
    eng::FrameHost& host = ctx.host;
    daylight(host);
    ensureAdManager(host);

    auto& directorObject = host.createObject("GamePlayController");
    auto& director = directorObject.addComponent<game::GamePlayController>();
    director.trafficPositions.assign(std::begin(kLaneX), std::end(kLaneX));
    for (int i = 0; i < CoreBikes::kCount; ++i)
        director.playerBIKEs.push_back(CoreBikes::bikeTemplate(i));
    ctx.directorObject = &directorObject;
    ctx.director = &director;

    ctx.sound = &game::SoundController::create(host);

    auto& bannerObject = host.createObject("BannerConroller");
    auto& banner = bannerObject.addComponent<game::BannerConroller>();
    banner.Banner1 = std::make_shared<TopBannerSlot>();
    // The overlay shown while the banner is held; the HUD may put its own widgets in.
    banner.AdLoader = &host.createObject("AdLoader", &bannerObject);
    banner.LoadingSlider = std::make_shared<game::ProgressView>();
    banner.SliderText = std::make_shared<game::LabelView>();
    director.bannerConroller = &banner;
    ctx.bannerConroller = &banner;
}

}  // namespace content
