#include "content/HouseAds.h"

#include "content/Palette.h"
#include "content/menu/ShopStage.h"
#include "content/ride/bikes/CoreBikes.h"
#include "engine/core/FrameHost.h"
#include "engine/render/ModelPicture.h"
#include "game/garage/BIKESelection.h"
#include "game/offers/RewardVideoPanel.h"
#include "game/progress/ProgressKeys.h"
#include "game/progress/ProgressStore.h"
#include "game/shop/PurchaseItems.h"

#include <glm/common.hpp>

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <string>
#include <string_view>

namespace content {

namespace {

using glm::vec4;

// The size of every picture: the ad card's picture frame.
constexpr int kWidth = 352;
constexpr int kHeight = 220;

// The ride's look: sky blue, asphalt, lane-marking yellow; the shop's nitrous blue and magnet red.
constexpr vec4 kSkyTop{0.30f, 0.55f, 0.90f, 1.0f};
constexpr vec4 kSkyLow{0.72f, 0.84f, 0.96f, 1.0f};
constexpr vec4 kAsphalt = palette::kAsphalt;
constexpr vec4 kCard{0.13f, 0.15f, 0.19f, 1.0f};
constexpr vec4 kNitroCard{0.08f, 0.16f, 0.32f, 1.0f};
constexpr vec4 kMagnetCard{0.30f, 0.09f, 0.08f, 1.0f};
constexpr vec4 kGoldCard{0.28f, 0.21f, 0.05f, 1.0f};
constexpr vec4 kHeadsetCard{0.14f, 0.10f, 0.26f, 1.0f};
constexpr vec4 kYellow = palette::kLaneYellow;
constexpr vec4 kCyan{0.45f, 0.85f, 1.0f, 1.0f};

// A picture being put together, rows bottom-up like textures.
class Canvas {
  public:
    Canvas() : px_(static_cast<std::size_t>(kWidth * kHeight), vec4(0)) {}
    vec4& at(int x, int y) {
        return px_[static_cast<std::size_t>(y) * kWidth + static_cast<std::size_t>(x)];
    }
    // The road under a sky: the backdrop of every picture.
    void road() {
        for (int y = 0; y < kHeight; ++y) {
            const float t = static_cast<float>(y) / static_cast<float>(kHeight - 1);
            for (int x = 0; x < kWidth; ++x) {
                vec4 c = y < kHeight * 3 / 10 ? kAsphalt : glm::mix(kSkyLow, kSkyTop, t);
                const bool lane =
                    y >= kHeight * 14 / 100 && y < kHeight * 16 / 100 && (x / 44) % 2 == 0;
                at(x, y) = lane ? kYellow : c;
            }
        }
    }
    // `picture` scaled to `height` texels, centred on (cx, cy), laid over what is there.
    void place(const eng::Texture& picture, float cx, float cy, float height) {
        const float scale = height / static_cast<float>(picture.height());
        const float width = static_cast<float>(picture.width()) * scale;
        const int x0 = std::max(0, static_cast<int>(cx - width / 2));
        const int x1 = std::min(kWidth - 1, static_cast<int>(cx + width / 2));
        const int y0 = std::max(0, static_cast<int>(cy - height / 2));
        const int y1 = std::min(kHeight - 1, static_cast<int>(cy + height / 2));
        for (int y = y0; y <= y1; ++y) {
            for (int x = x0; x <= x1; ++x) {
                const float u = (static_cast<float>(x) + 0.5f - (cx - width / 2)) / scale - 0.5f;
                const float v = (static_cast<float>(y) + 0.5f - (cy - height / 2)) / scale - 0.5f;
                const int iu = static_cast<int>(std::floor(u));
                const int iv = static_cast<int>(std::floor(v));
                const float fu = u - static_cast<float>(iu);
                const float fv = v - static_cast<float>(iv);
                const vec4 c = glm::mix(
                    glm::mix(picture.pixel(iu, iv), picture.pixel(iu + 1, iv), fu),
                    glm::mix(picture.pixel(iu, iv + 1), picture.pixel(iu + 1, iv + 1), fu), fv);
                vec4& d = at(x, y);
                d = vec4(glm::mix(glm::vec3(d), glm::vec3(c), c.a), 1.0f);
            }
        }
    }
    // The texels, 4 bytes each.
    std::vector<std::uint8_t> texels() const {
        std::vector<std::uint8_t> rgba(px_.size() * 4);
        for (std::size_t i = 0; i < px_.size(); ++i) {
            for (int c = 0; c < 4; ++c) {
                rgba[i * 4 + static_cast<std::size_t>(c)] = static_cast<std::uint8_t>(
                    std::lround(std::clamp(px_[i][c], 0.0f, 1.0f) * 255.0f));
            }
        }
        return rgba;
    }

  private:
    std::vector<vec4> px_;
};

// A picture of the ad card's size that `paint` paints on a canvas when it is first drawn (a
// headless run never paints one).
std::shared_ptr<eng::Texture> painted(std::string name, std::function<void(Canvas&)> paint) {
    auto t = eng::Texture::deferred(kWidth, kHeight, std::move(name), [paint = std::move(paint)] {
        Canvas c;
        paint(c);
        return c.texels();
    });
    t->wrap = eng::WrapMode::Clamp;
    return t;
}

// The garage's still model of bike `index`, drawn three-quarter from the front and the side.
// Painted where it is first read, the GL upload on the main thread: its scratch host is the
// current host while it paints, so no worker thread may read it first.
std::shared_ptr<eng::Texture> bikeModel(int index) {
    static std::array<std::shared_ptr<eng::Texture>, CoreBikes::kCount> memo;
    auto& kept = memo[static_cast<std::size_t>(index)];
    if (kept) return kept;
    kept = eng::Texture::deferred(kWidth, kHeight, "model picture", [index] {
        // A host of its own, so the ride or menu in play never sees the model.
        eng::FrameHost scratch;
        auto& bike = scratch.instantiate(CoreBikes::showcaseTemplate(index));
        eng::ModelPictureStyle style;
        style.width = kWidth;
        style.height = kHeight;
        style.viewFrom = {-1.0f, 0.35f, 0.7f};
        style.margin = 0.1f;
        return eng::drawModelPicture(bike, style)->pixels();
    });
    kept->wrap = eng::WrapMode::Clamp;
    return kept;
}

std::shared_ptr<eng::Texture> bikePicture(int index) {
    static std::array<std::shared_ptr<eng::Texture>, CoreBikes::kCount> memo;
    auto& kept = memo[static_cast<std::size_t>(index)];
    if (kept) return kept;
    kept =
        painted("house ad: bike " + std::to_string(index), [model = bikeModel(index)](Canvas& c) {
            c.road();
            c.place(*model, kWidth / 2.0f, kHeight / 2.0f, static_cast<float>(kHeight));
        });
    return kept;
}

// A shop picture (nitrous bottle, magnet, coins) standing on the road.
std::shared_ptr<eng::Texture> itemPicture(std::shared_ptr<eng::Texture> item, std::string name) {
    return painted(std::move(name), [item = std::move(item)](Canvas& c) {
        c.road();
        c.place(*item, kWidth / 2.0f, kHeight * 0.55f, kHeight * 0.8f);
    });
}

// Paints the headset picture with `model` as the bike.
void paintHeadset(Canvas& c, const eng::Texture& model) {
    c.road();
    for (int eye = 0; eye < 2; ++eye)
        c.place(model, kWidth * (0.25f + 0.5f * static_cast<float>(eye)), kHeight * 0.45f,
                kHeight * 0.62f);
    // The lens mask: dark outside two rounded lenses, one over each half.
    for (int y = 0; y < kHeight; ++y) {
        for (int x = 0; x < kWidth; ++x) {
            const float half = kWidth / 2.0f;
            const float lx = std::fmod(static_cast<float>(x), half) - half / 2;
            const float ly = static_cast<float>(y) - kHeight * 0.47f;
            const float d = std::pow(std::abs(lx) / (half * 0.46f), 2.4f) +
                            std::pow(std::abs(ly) / (kHeight * 0.44f), 2.4f);
            if (d > 1) c.at(x, y) = vec4(0.05f, 0.04f, 0.08f, 1);
        }
    }
}

// The stereo pair a headset shows: the fastest bike on the road once for each eye, in dark
// round lenses.
std::shared_ptr<eng::Texture> headsetPicture() {
    static const std::shared_ptr<eng::Texture> kept =
        painted("house ad: headset",
                [model = bikeModel(CoreBikes::kCount - 1)](Canvas& c) { paintHeadset(c, *model); });
    return kept;
}

// "MODEL : Voruz-E" → "Voruz-E", "Top speed : 130 kmh" → "130 kmh".
std::string afterColon(std::string_view text) {
    auto colon = text.find(':');
    std::string_view rest = colon == std::string_view::npos ? text : text.substr(colon + 1);
    while (!rest.empty() && rest.front() == ' ')
        rest.remove_prefix(1);
    while (!rest.empty() && rest.back() == ' ')
        rest.remove_suffix(1);
    return std::string(rest);
}

}  // namespace

eng::HouseAdStyle houseAdStyle() {
    eng::HouseAdStyle style;
    style.shade = {0.02f, 0.03f, 0.05f, 0.92f};
    style.text = {1.0f, 1.0f, 1.0f, 1.0f};
    style.softText = {0.78f, 0.82f, 0.88f, 1.0f};
    style.tag = {0.0f, 0.0f, 0.0f, 0.45f};
    style.close = {0.86f, 0.2f, 0.2f, 1.0f};
    style.blankCard = kCard;
    style.blankAccent = kYellow;
    return style;
}

std::vector<eng::HouseAdCreative> houseAdCreatives() {
    std::vector<eng::HouseAdCreative> out;
    const auto& store = game::progressStore();
    for (int i = 1; i < static_cast<int>(game::BIKESelection::kBikes.size()); ++i) {
        if (store.getInt(game::keys::bikePurchasedKey(i), game::keys::kBikePurchasedDefault) == 1)
            continue;
        const auto& bike = game::BIKESelection::kBikes[static_cast<std::size_t>(i)];
        const std::string name = afterColon(bike.name);
        const std::string speed = afterColon(bike.speed);
        eng::HouseAdCreative c;
        c.id = "bike-" + std::to_string(i);
        c.headline = name;
        c.detail = "Top speed " + speed + ". Waiting in your garage.";
        c.call = "GARAGE  -  " + std::to_string(bike.cost) + " COINS";
        c.banner = name + "  -  " + speed + "  -  " + std::to_string(bike.cost) + " coins";
        c.card = kCard;
        c.accent = kYellow;
        c.picture = bikePicture(i);
        out.push_back(std::move(c));
    }
    const game::PurchaseItems shop;
    {
        eng::HouseAdCreative c;
        c.id = "nitrous";
        c.headline = "NITROUS";
        c.detail = "Burn past the traffic at 1.4x speed.";
        c.call = "SHOP  -  " + std::to_string(shop.NitrousCost) + " COINS";
        c.banner = "Nitrous  -  1.4x speed  -  " + std::to_string(shop.NitrousCost) + " coins";
        c.card = kNitroCard;
        c.accent = kCyan;
        static const auto picture = itemPicture(menu::nitrousPicture(), "house ad: nitrous");
        c.picture = picture;
        out.push_back(std::move(c));
    }
    {
        eng::HouseAdCreative c;
        c.id = "magnet";
        c.headline = "COIN MAGNET";
        c.detail = "Every coin nearby flies to you. Each one lasts longer.";
        c.call = "SHOP  -  " + std::to_string(shop.MagnetCost) + " COINS";
        c.banner = "Coin magnet  -  " + std::to_string(shop.MagnetCost) + " coins in the shop";
        c.card = kMagnetCard;
        c.accent = kYellow;
        static const auto picture = itemPicture(menu::magnetPicture(true), "house ad: magnet");
        c.picture = picture;
        out.push_back(std::move(c));
    }
    {
        eng::HouseAdCreative c;
        c.id = "headset";
        c.headline = "HEADSET MODE";
        c.detail = "Ride in stereo. Steer with your head.";
        c.call = "SETTINGS  -  HEADSET  ON";
        c.banner = "Headset mode  -  steer with your head";
        c.card = kHeadsetCard;
        c.accent = kCyan;
        c.picture = headsetPicture();
        out.push_back(std::move(c));
    }
    {
        eng::HouseAdCreative c;
        c.id = "video-coins";
        const std::string coins = std::to_string(game::RewardVideoPanel::kRewardCoins);
        c.headline = coins + " FREE COINS";
        c.detail = "Watch a short video, get " + coins + " coins.";
        c.call = "COINS  -  WATCH A VIDEO";
        c.banner = "Watch a video for " + coins + " coins";
        c.card = kGoldCard;
        c.accent = kYellow;
        static const auto picture = itemPicture(menu::coinPicture(3), "house ad: coins");
        c.picture = picture;
        c.inRewarded = false;  // the video itself is the offer
        out.push_back(std::move(c));
    }
    return out;
}

}  // namespace content
