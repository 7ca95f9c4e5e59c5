/*
 * Assembles a small 3D stage from unlit quads and paints their pictures in code. The builders
 * create child objects with local positions and give each quad a material of its own. A picture
 * function only describes its image: the painting runs later, when the texture is first drawn, and
 * layers shapes in call order, so later shapes cover earlier ones. Because of that delay the outer
 * painting lambdas copy their values, while the shape lambdas inside may hold references, being
 * used before the call returns.
 */
#include "content/menu/ShopStage.h"

#include "engine/physics/BoxCollider.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/TextMesh3D.h"

#include <glm/common.hpp>
#include <glm/geometric.hpp>

#include <algorithm>
#include <cmath>
#include <functional>
#include <vector>

namespace content::menu {

namespace {

using glm::vec2;
using glm::vec3;
using glm::vec4;

// A small RGBA painter: shapes given by signed distances (negative inside), antialiased over
// one pixel, composited over what is there. y runs up, as the texture's rows do.
class Painter {
  public:
    // Starts fully transparent, so whatever no shape touches stays see-through, such as the
    // corners around a rounded button.
    Painter(int w, int h) : w_(w), h_(h), px_(static_cast<std::size_t>(w * h), vec4(0.0f)) {}

    void shape(const std::function<float(vec2)>& sd, const std::function<vec4(vec2)>& color) {
        for (int y = 0; y < h_; ++y) {
            for (int x = 0; x < w_; ++x) {
                const vec2 p(x + 0.5f, y + 0.5f);
                // Distance is measured at the pixel's centre: -0.5 or less gives full cover, 0
                // gives half, and 0.5 or more gives none. A shape function can therefore return 1
                // to leave a pixel out.
                const float cover = std::clamp(0.5f - sd(p), 0.0f, 1.0f);
                if (cover > 0.0f) over(px_[static_cast<std::size_t>(y * w_ + x)], color(p), cover);
            }
        }
    }
    void shape(const std::function<float(vec2)>& sd, vec4 color) {
        shape(sd, [color](vec2) { return color; });
    }

    // The texels, 4 bytes each.
    std::vector<std::uint8_t> texels() const {
        std::vector<std::uint8_t> rgba(px_.size() * 4);
        for (std::size_t i = 0; i < px_.size(); ++i) {
            for (int c = 0; c < 4; ++c)
                rgba[i * 4 + static_cast<std::size_t>(c)] = static_cast<std::uint8_t>(
                    std::lround(std::clamp(px_[i][c], 0.0f, 1.0f) * 255.0f));
        }
        return rgba;
    }

    int width() const { return w_; }
    int height() const { return h_; }

  private:
    static void over(vec4& d, vec4 c, float cover) {
        const float a = c.a * cover;
        // Source-over blending with colour kept unmultiplied by alpha. Half-covered red on an
        // empty pixel gives alpha 0.5 and still pure red, so soft edges do not darken. The check
        // below avoids dividing by zero when both layers are transparent.
        const float outA = a + d.a * (1.0f - a);
        if (outA <= 0.0f) return;
        const vec3 rgb = (vec3(c) * a + vec3(d) * d.a * (1.0f - a)) / outA;
        d = vec4(rgb, outA);
    }

    int w_, h_;
    std::vector<vec4> px_;
};

// A w × h picture that `paint` paints when it is first drawn (a headless run never paints it).
std::shared_ptr<eng::Texture> painted(int w, int h, const char* name,
                                      std::function<void(Painter&)> paint) {
    auto t = eng::Texture::deferred(w, h, name, [w, h, paint = std::move(paint)] {
        Painter p(w, h);
        paint(p);
        return p.texels();
    });
    // Keeps filtering at the border from mixing in texels of the opposite edge.
    t->wrap = eng::WrapMode::Clamp;
    return t;
}

float roundRect(vec2 p, vec2 centre, vec2 half, float r) {
    // Shrinks the box by r and measures from that core, which rounds the corners. For centre
    // (128,48), half (124,44) and r 26, the point (128,92) gives q = (-98,26), so 26 + 0 - 26 = 0:
    // exactly on the edge.
    const vec2 q = glm::abs(p - centre) - half + vec2(r);
    return glm::length(glm::max(q, vec2(0.0f))) + std::min(std::max(q.x, q.y), 0.0f) - r;
}

float circle(vec2 p, vec2 centre, float r) {
    return glm::length(p - centre) - r;
}

float ring(vec2 p, vec2 centre, float r, float thickness) {
    // The thickness is centred on r: radius 34 with thickness 24 covers distances 22 to 46 from
    // the centre.
    return std::abs(glm::length(p - centre) - r) - thickness * 0.5f;
}

vec4 shade(vec4 c, float f) {
    return vec4(glm::clamp(vec3(c) * f, vec3(0.0f), vec3(1.0f)), c.a);
}

std::shared_ptr<eng::Material> pictureMaterial(std::shared_ptr<eng::Texture> picture) {
    // A new material for each call, so swapping the picture of one button leaves the others as
    // they are.
    auto m = std::make_shared<eng::Material>("StagePicture");
    m->unlit = true;
    m->transparent = true;
    m->fog = false;
    m->setMainTexture(std::move(picture));
    return m;
}

}  // namespace

std::shared_ptr<eng::Texture> backdropPicture(glm::vec4 top, glm::vec4 bottom) {
    return painted(64, 256, "StageBackdrop", [=](Painter& p) {
        // A constant -1 is inside everywhere, so the gradient fills the whole picture. Row 0 is
        // the bottom, where t is near 0, and the bands repeat about every 18 rows.
        p.shape([](vec2) { return -1.0f; },
                [&](vec2 q) {
                    const float t = q.y / 256.0f;
                    // Faint horizontal bands give the wall some depth.
                    const float band = 1.0f + 0.05f * std::sin(q.y * 0.35f);
                    return shade(glm::mix(bottom, top, t), band);
                });
    });
}

ShopStage makeShopStage(eng::FrameHost& host, const char* name, glm::vec3 origin, glm::vec4 top,
                        glm::vec4 bottom) {
    ShopStage s;
    s.root = &host.createObject(name);
    s.root->transform().setPosition(origin);
    auto& camObject = host.createObject(std::string(name) + "Camera", s.root);
    camObject.transform().setLocalPosition({0, 0, -10});
    auto& cam = camObject.addComponent<eng::Camera>();
    cam.fieldOfView = 40.0f;
    cam.nearClip = 0.5f;
    cam.farClip = 60.0f;
    cam.depth = 3.0f;
    cam.clearFlags = eng::ClearFlags::SolidColor;
    // The same colour as the foot of the backdrop, so any area the quad does not reach blends with
    // it.
    cam.backgroundColor = bottom;
    s.camera = &cam;
    auto& backdrop = host.createObject(std::string(name) + "Backdrop", s.root);
    // 18 units from the camera at z = -10, behind the shop's items and well within the far clip of
    // 60.
    backdrop.transform().setLocalPosition({0, 0, 8});
    auto mat = pictureMaterial(backdropPicture(top, bottom));
    mat->transparent = false;
    backdrop.addComponent<eng::MeshRenderer>(eng::MeshBuilder::quad(44, 26), mat);
    return s;
}

eng::MeshRenderer& stagePicture(eng::FrameHost& host, const char* name, eng::GameObject& parent,
                                glm::vec3 position, glm::vec2 size,
                                std::shared_ptr<eng::Texture> picture) {
    auto& o = host.createObject(name, &parent);
    o.transform().setLocalPosition(position);
    return o.addComponent<eng::MeshRenderer>(eng::MeshBuilder::quad(size.x, size.y),
                                             pictureMaterial(std::move(picture)));
}

eng::MeshRenderer& stageCard(eng::FrameHost& host, const char* name, eng::GameObject& parent,
                             glm::vec3 position, glm::vec2 size, glm::vec4 color) {
    // Passing the card's own proportions keeps the round corners from being stretched on wide or
    // tall cards.
    auto& r = stagePicture(host, name, parent, position, size, cardPicture(color, size.x / size.y));
    // Cards are see-through, as are the pictures laid on them. The lower queue draws the card
    // first, so it cannot tint the icons in front.
    r.material()->renderQueue = -10;
    return r;
}

eng::TextMesh3D& stageText(eng::FrameHost& host, const char* name, eng::GameObject& parent,
                           glm::vec3 position, std::string text, float size, glm::vec4 color) {
    auto& o = host.createObject(name, &parent);
    o.transform().setLocalPosition(position);
    auto& t = o.addComponent<eng::TextMesh3D>();
    t.text = std::move(text);
    t.characterSize = size;
    t.fontPixels = 64;
    t.color = color;
    return t;
}

eng::MeshRenderer& stageButton(eng::FrameHost& host, const char* name, eng::GameObject& parent,
                               glm::vec3 position, glm::vec2 size,
                               std::shared_ptr<eng::Texture> picture, std::string caption,
                               float captionSize) {
    auto& r = stagePicture(host, name, parent, position, size, std::move(picture));
    auto& box = r.gameObject().addComponent<eng::BoxCollider>();
    // The collider matches the whole quad, so a ray also hits the transparent corners of the
    // picture.
    box.setSize({size.x, size.y, 0.2f});
    if (!caption.empty())
        stageText(host, "Caption", r.gameObject(), {0, 0.02f, -0.05f}, std::move(caption),
                  captionSize);
    return r;
}

std::shared_ptr<eng::Texture> buttonPicture(glm::vec4 color, bool pressed) {
    return painted(256, 96, pressed ? "ButtonPressed" : "ButtonReleased", [=](Painter& p) {
        const vec2 c(128, 48);
        const vec2 half(124, 44);
        // Rim, then the face: lit from above when raised, darker and sunk when pressed.
        p.shape([&](vec2 q) { return roundRect(q, c, half, 26); }, shade(color, 0.45f));
        // y runs up, so the raised face shifts 2 up and the pressed one 3 down. Within a rim from
        // 4 to 92, the face spans 14 to 86 raised and 9 to 81 pressed.
        const float sink = pressed ? -3.0f : 2.0f;
        // Pressing also turns the gradient round: the top becomes darker than the bottom, which
        // reads as a hollow.
        const vec4 topC = pressed ? shade(color, 0.62f) : shade(color, 1.25f);
        const vec4 botC = pressed ? shade(color, 0.8f) : shade(color, 0.85f);
        p.shape([&](vec2 q) { return roundRect(q, c + vec2(0, sink), half - vec2(7, 8), 20); },
                [&](vec2 q) {
                    return glm::mix(botC, topC, std::clamp((q.y - 8) / 80.0f, 0.0f, 1.0f));
                });
        if (!pressed) {
            p.shape([&](vec2 q) { return roundRect(q, c + vec2(0, 24), vec2(100, 10), 10); },
                    vec4(1, 1, 1, 0.16f));
        }
    });
}

std::shared_ptr<eng::Texture> cardPicture(glm::vec4 color, float aspect) {
    // The height is fixed at 192 and the width follows: a 3.9 by 3.8 card gives 197. The limits
    // keep extreme shapes between 32 and 1024 texels.
    const int w = std::clamp(static_cast<int>(std::lround(192.0f * aspect)), 32, 1024);
    return painted(w, 192, "Card", [=](Painter& p) {
        const vec2 c(w * 0.5f, 96);
        p.shape([&](vec2 q) { return roundRect(q, c, vec2(w * 0.5f - 2, 94), 20); },
                vec4(1, 1, 1, 0.18f));
        p.shape([&](vec2 q) { return roundRect(q, c, vec2(w * 0.5f - 6, 90), 17); },
                [&](vec2 q) { return glm::mix(shade(color, 0.8f), color, q.y / 192.0f); });
    });
}

std::shared_ptr<eng::Texture> coinPicture(int coins) {
    return painted(128, 128, "Coin", [=](Painter& p) {
        const vec4 rim(0.72f, 0.45f, 0.05f, 1.0f);
        const vec4 face(1.0f, 0.80f, 0.18f, 1.0f);
        const vec4 shine(1.0f, 0.95f, 0.6f, 1.0f);
        // Zero or negative counts draw one coin, and counts above three draw three.
        const int n = std::clamp(coins, 1, 3);
        const vec2 spots[3] = {{64, 64}, {44, 52}, {84, 52}};
        // Row n - 1 lists the spots in drawing order; the -1 entries are fillers that the loop
        // never reaches. For three coins the two lower ones come first and the third, raised to
        // (64,78), overlaps them.
        const int order[3][3] = {{0, -1, -1}, {1, 2, -1}, {1, 2, 0}};
        for (int k = 0; k < n; ++k) {
            vec2 at = spots[order[n - 1][k]];
            if (n == 3 && k == 2) at = {64, 78};
            const float r = n == 1 ? 56.0f : 38.0f;
            p.shape([&](vec2 q) { return circle(q, at, r); }, rim);
            // The face is 6 smaller than the rim and shifted 2 up, leaving 4 of rim above and 8
            // below, like a coin seen with some thickness.
            p.shape([&](vec2 q) { return circle(q, at + vec2(0, 2), r - 6); }, face);
            p.shape([&](vec2 q) { return ring(q, at + vec2(0, 2), r * 0.62f, r * 0.1f); },
                    shade(face, 0.8f));
            p.shape([&](vec2 q) { return circle(q, at + vec2(-r * 0.35f, r * 0.35f), r * 0.14f); },
                    shine);
        }
    });
}

std::shared_ptr<eng::Texture> magnetPicture(bool lit) {
    return painted(128, 128, lit ? "Magnet" : "MagnetSlot", [=](Painter& p) {
        const vec2 c(64, 70);
        const vec4 red = lit ? vec4(0.9f, 0.15f, 0.12f, 1) : vec4(0.3f, 0.32f, 0.38f, 1);
        const vec4 tip = lit ? vec4(0.9f, 0.92f, 0.95f, 1) : vec4(0.4f, 0.42f, 0.48f, 1);
        // A horseshoe: the upper half of a thick ring, two legs, silver tips.
        auto horseshoe = [&](vec2 q) {
            const float arc = ring(q, c, 34, 24);
            const float cut = c.y - q.y;  // keep the upper half only
            // max intersects two shapes and min joins them. The half ring above y = 70 spans x 18
            // to 42 and 86 to 110 at its ends, exactly the width of the legs, which reach up to 70
            // and close the join.
            const float top = std::max(arc, cut);
            const float legL = roundRect(q, vec2(30, 44), vec2(12, 26), 3);
            const float legR = roundRect(q, vec2(98, 44), vec2(12, 26), 3);
            return std::min(top, std::min(legL, legR));
        };
        p.shape(horseshoe, red);
        p.shape([&](vec2 q) { return roundRect(q, vec2(30, 24), vec2(12, 8), 2); }, tip);
        p.shape([&](vec2 q) { return roundRect(q, vec2(98, 24), vec2(12, 8), 2); }, tip);
        if (lit) {
            // A thin gloss along the middle of the arc, cut off below y = 80 so that it stays
            // clear of the legs.
            p.shape([&](vec2 q) { return std::max(ring(q, c, 34, 6), c.y + 10 - q.y); },
                    vec4(1, 1, 1, 0.25f));
        }
    });
}

std::shared_ptr<eng::Texture> nitrousPicture() {
    return painted(128, 128, "Nitrous", [=](Painter& p) {
        const vec4 blue(0.15f, 0.45f, 0.95f, 1.0f);
        // The darker body is 4 texels larger on each side than the one painted over it, which
        // leaves an outline.
        p.shape([&](vec2 q) { return roundRect(q, vec2(64, 54), vec2(28, 46), 18); },
                shade(blue, 0.6f));
        p.shape([&](vec2 q) { return roundRect(q, vec2(64, 54), vec2(24, 42), 15); },
                [&](vec2 q) {
                    return glm::mix(blue, shade(blue, 1.4f), std::clamp((q.x - 40) / 48, 0.f, 1.f));
                });
        p.shape([&](vec2 q) { return roundRect(q, vec2(64, 106), vec2(10, 8), 2); },
                vec4(0.75f, 0.78f, 0.82f, 1));
        p.shape([&](vec2 q) { return roundRect(q, vec2(64, 117), vec2(18, 4), 2); },
                vec4(0.85f, 0.1f, 0.1f, 1));
        // A white band with a flame-like chevron.
        p.shape([&](vec2 q) { return roundRect(q, vec2(64, 54), vec2(24, 12), 0); },
                vec4(1, 1, 1, 0.9f));
        p.shape(
            [&](vec2 q) {
                // d is zero along an upside-down V with its peak at (64,54), falling 0.9 per texel
                // sideways. The next line keeps 4 above and below that path and clips it to y 44
                // to 64, inside the white band.
                const float d = std::abs(q.x - 64) * 0.9f + (q.y - 54);
                return std::max(std::abs(d) - 4.0f, std::abs(q.y - 54) - 10.0f);
            },
            vec4(0.95f, 0.5f, 0.05f, 1));
    });
}

std::shared_ptr<eng::Texture> phonePicture() {
    return painted(128, 192, "Phone", [=](Painter& p) {
        p.shape([&](vec2 q) { return roundRect(q, vec2(64, 96), vec2(58, 92), 16); },
                vec4(0.08f, 0.08f, 0.1f, 1));
        p.shape([&](vec2 q) { return roundRect(q, vec2(64, 100), vec2(50, 76), 4); },
                [](vec2 q) {
                    return glm::mix(vec4(0.35f, 0.7f, 0.35f, 1), vec4(0.45f, 0.75f, 1.0f, 1),
                                    q.y > 120 ? 1.0f : 0.0f);
                });
        // The road running into the distance, with its centre line.
        p.shape(
            [&](vec2 q) {
                if (q.y > 120 || q.y < 24) return 1.0f;
                // Narrows the road with height: the half width is 44 at y = 24 and about 3.7 at
                // the horizon, y = 120.
                const float halfWidth = 44.0f - (q.y - 24) * 0.42f;
                return std::abs(q.x - 64) - halfWidth;
            },
            vec4(0.25f, 0.25f, 0.28f, 1));
        p.shape(
            [&](vec2 q) {
                // Paints 9 rows and skips 9: after a short first dash up to 27, the next runs from
                // 36 to 45. The line thins from a half width of 3 to about 1.1 at the top.
                if (q.y > 118 || q.y < 24 || std::fmod(q.y, 18.0f) > 9.0f) return 1.0f;
                return std::abs(q.x - 64) - (3.0f - (q.y - 24) * 0.02f);
            },
            vec4(1.0f, 0.85f, 0.2f, 1));
        p.shape([&](vec2 q) { return circle(q, vec2(64, 12), 5); }, vec4(0.3f, 0.3f, 0.35f, 1));
    });
}

}  // namespace content::menu
