#pragma once
// A still picture of a model drawn on the CPU: every enabled mesh renderer under an object,
// faceted and lit by a fixed sun, seen from a chosen direction and fitted into the picture.
// Works with no GL context (headless runs draw the same texels), for pictures such as the
// house ads' that are made once and shown as a texture.

#include "engine/render/Texture.h"

#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include <memory>

namespace eng {

class GameObject;

struct ModelPictureStyle {
    int width = 256;                           // texels
    int height = 160;                          // texels
    glm::vec4 backdrop{0, 0, 0, 0};            // behind the model (transparent by default)
    glm::vec3 viewFrom{-1.0f, 0.45f, -0.55f};  // direction from the model towards the eye
    glm::vec3 sunFrom{-0.4f, 1.0f, -0.6f};     // direction from the model towards the sun
    float ambient = 0.45f;                     // light on faces turned away from the sun
    float margin = 0.08f;                      // of the picture, kept free around the model
};

// Draws the renderers under `root` (its own included) into a new texture.
std::shared_ptr<Texture> drawModelPicture(const GameObject& root, const ModelPictureStyle& style);

}  // namespace eng
