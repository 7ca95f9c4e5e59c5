#pragma once
// The small 3D stages of the menu scene whose buttons are hit by rays (the item shop, the coin
// packs, the free-coins promotion): a camera of their own in front of a painted backdrop, lit
// flat, with buttons made of a textured quad, a box collider and a caption. The pictures are
// painted in code.

#include "content/menu/StageBackKey.h"
#include "engine/core/FrameHost.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/render/Texture.h"

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include <memory>
#include <string>

namespace eng {
class Camera;
class MeshRenderer;
class TextMesh3D;
}  // namespace eng

namespace content::menu {

// The faces of the stages' buttons: going on (buy, download) and going back.
inline constexpr glm::vec4 kButtonGreen{0.2f, 0.68f, 0.3f, 1.0f};
inline constexpr glm::vec4 kButtonGrey{0.4f, 0.43f, 0.5f, 1.0f};

// A stage: its root (placed far from everything else) and its camera, which looks along +Z at
// the stage's plane z = 0 from 10 units away and sees about ±4.8 by ±3.6 units on a 4:3 window.
struct ShopStage {
    eng::GameObject* root = nullptr;
    eng::Camera* camera = nullptr;
};

// Escape and the pad's B on the stage do what `screen`'s BACK does (its `goBack()`).
template <class Screen>
void backKey(eng::GameObject& root, eng::Camera* camera, Screen& screen) {
    auto& key = root.addComponent<StageBackKey>();
    key.camera = camera;
    eng::Ref<Screen> ref(&screen);
    key.back = [ref] {
        if (auto* s = ref.get()) s->goBack();
    };
}

// Makes a stage at `origin` with a backdrop fading from `top` to `bottom`.
ShopStage makeShopStage(eng::FrameHost& host, const char* name, glm::vec3 origin, glm::vec4 top,
                        glm::vec4 bottom);

// A flat picture on the stage: a quad of `size` at `position` (local to `parent`), unlit.
eng::MeshRenderer& stagePicture(eng::FrameHost& host, const char* name, eng::GameObject& parent,
                                glm::vec3 position, glm::vec2 size,
                                std::shared_ptr<eng::Texture> picture);

// A card to group things on, drawn before everything else in front of the backdrop (so that
// nothing on it is hidden by it, wherever it sits in the view).
eng::MeshRenderer& stageCard(eng::FrameHost& host, const char* name, eng::GameObject& parent,
                             glm::vec3 position, glm::vec2 size, glm::vec4 color);

// Text on the stage, centred on `position`; `size` is the line height.
eng::TextMesh3D& stageText(eng::FrameHost& host, const char* name, eng::GameObject& parent,
                           glm::vec3 position, std::string text, float size,
                           glm::vec4 color = glm::vec4(1.0f));

// A button: a picture with a box collider named `name` (what the screens compare) and a caption.
eng::MeshRenderer& stageButton(eng::FrameHost& host, const char* name, eng::GameObject& parent,
                               glm::vec3 position, glm::vec2 size,
                               std::shared_ptr<eng::Texture> picture, std::string caption,
                               float captionSize = 0.36f);

// ---- pictures ----
// A rounded button face in `color`: raised when released, sunk and darker when pressed.
std::shared_ptr<eng::Texture> buttonPicture(glm::vec4 color, bool pressed);
// A dark, rounded card to group things on, `aspect` times as wide as high.
std::shared_ptr<eng::Texture> cardPicture(glm::vec4 color, float aspect = 1.0f);
// A gold coin, or a small pile of them.
std::shared_ptr<eng::Texture> coinPicture(int coins);
// A red and silver horseshoe magnet; `lit` false gives its dim empty slot.
std::shared_ptr<eng::Texture> magnetPicture(bool lit);
// A blue nitrous bottle.
std::shared_ptr<eng::Texture> nitrousPicture();
// A backdrop fading from `top` to `bottom` with faint bands.
std::shared_ptr<eng::Texture> backdropPicture(glm::vec4 top, glm::vec4 bottom);
// A phone with a road on its screen (the promotion's picture).
std::shared_ptr<eng::Texture> phonePicture();

}  // namespace content::menu
