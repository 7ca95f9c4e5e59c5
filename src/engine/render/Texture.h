#pragma once
// An RGBA8 image made in code (procedural road markings, the font atlas, UI sprites). The GPU
// copy is refreshed whenever the version changes.

#include <glm/vec4.hpp>

#include <cstdint>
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
    // A width × height image; `rgba` holds 4 bytes per texel, rows bottom-up (GL order). A
    // wrong size is logged and the image is filled with magenta so the fault shows.
    Texture(int width, int height, std::vector<std::uint8_t> rgba, std::string name = {});
    // A one-colour image.
    static std::shared_ptr<Texture> solid(glm::vec4 color, int size = 1);
    // A two-colour checker of `cells` × `cells` squares.
    static std::shared_ptr<Texture> checker(int size, int cells, glm::vec4 a, glm::vec4 b);

    const std::string& name() const { return name_; }
    int width() const { return width_; }
    int height() const { return height_; }
    // The texels, 4 bytes each, rows bottom-up.
    const std::vector<std::uint8_t>& pixels() const { return pixels_; }
    // Replaces the texels (same rules as the constructor) and bumps the version.
    void setPixels(int width, int height, std::vector<std::uint8_t> rgba);
    // The texel at (x, y) as 0..1 colour (clamped coordinates).
    glm::vec4 pixel(int x, int y) const;

    FilterMode filter = FilterMode::Bilinear;  // sampling filter
    WrapMode wrap = WrapMode::Repeat;          // addressing outside 0..1
    // Changes with the texels (the GPU cache compares it; sampler settings are read each draw).
    std::uint64_t version() const { return version_; }

  private:
    std::string name_;
    int width_ = 1;
    int height_ = 1;
    std::vector<std::uint8_t> pixels_;
    std::uint64_t version_ = 0;
};

}  // namespace eng
