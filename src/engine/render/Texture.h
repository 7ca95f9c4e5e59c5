#pragma once
// An RGBA8 image made in code (procedural road markings, the font atlas, UI sprites). The GPU
// copy is refreshed whenever the version changes. A deferred texture knows its name and size
// from the start and paints its texels the first time anything reads them (the GPU upload, a
// pixel read): layout that only needs the size, and a headless run that draws nothing, never
// pay for the painting.

#include "engine/core/MadeOnce.h"

#include <glm/vec4.hpp>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace eng {

// How texels are blended when sampled.
enum class FilterMode { Point, Bilinear, Trilinear };
// What a uv outside 0..1 reads.
enum class WrapMode { Repeat, Clamp };

class Texture {
  public:
    // Paints a deferred texture's texels: 4 bytes each, rows bottom-up, width × height of them.
    using Paint = std::function<std::vector<std::uint8_t>()>;

    // A width × height image; `rgba` holds 4 bytes per texel, rows bottom-up (GL order). A
    // wrong size is logged and the image is filled with magenta so the fault shows.
    Texture(int width, int height, std::vector<std::uint8_t> rgba, std::string name = {});
    // A width × height image whose texels `paint` makes when first read, once, even when
    // several threads ask at once. Texels of another size are logged and shown magenta.
    static std::shared_ptr<Texture> deferred(int width, int height, std::string name, Paint paint);
    // A one-colour image.
    static std::shared_ptr<Texture> solid(glm::vec4 color, int size = 1);
    // A two-colour checker of `cells` × `cells` squares.
    static std::shared_ptr<Texture> checker(int size, int cells, glm::vec4 a, glm::vec4 b);

    const std::string& name() const { return name_; }
    int width() const { return width_; }
    int height() const { return height_; }
    // The texels, 4 bytes each, rows bottom-up (a deferred texture paints them first).
    const std::vector<std::uint8_t>& pixels() const;
    // True once the texels are there: reading them will not paint.
    bool ready() const;
    // Replaces the texels (same rules as the constructor; a deferred texture's painting is
    // dropped) and bumps the version.
    void setPixels(int width, int height, std::vector<std::uint8_t> rgba);
    // The texel at (x, y) as 0..1 colour (clamped coordinates).
    glm::vec4 pixel(int x, int y) const;

    FilterMode filter = FilterMode::Bilinear;  // sampling filter
    WrapMode wrap = WrapMode::Repeat;          // addressing outside 0..1
    // Changes with the texels (the GPU cache compares it; sampler settings are read each draw).
    std::uint64_t version() const { return version_; }

  private:
    Texture() = default;

    std::string name_;
    int width_ = 1;
    int height_ = 1;
    std::vector<std::uint8_t> pixels_;
    std::uint64_t version_ = 0;
    MadeOnce<std::vector<std::uint8_t>> texelsMade_;  // a deferred texture's texels
};

}  // namespace eng
