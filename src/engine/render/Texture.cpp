/*
 * Makes RGBA images, either from texels given now or from a painter run on first read. Both ways
 * pass through checked, so the texels fit the stored size even when the input does not. The pixels
 * method picks the source: the deferred result while there is one, else pixels_, and setPixels
 * moves a texture from the first to the second. New texels take a fresh version.
 */
#include "engine/render/Texture.h"

#include "engine/core/Log.h"

#include <algorithm>
#include <atomic>

namespace eng {

namespace {
std::uint64_t nextVersion() {
    // Shared by all textures, so two textures do not get the same number; 0 is left for one not
    // yet filled.
    static std::atomic<std::uint64_t> counter{1};
    return counter++;
}
std::uint8_t toByte(float v) {
    // The added 0.5 rounds to nearest, as the cast cuts off: 0.5 becomes 127.5 + 0.5, so 128.
    return static_cast<std::uint8_t>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f);
}
// `rgba` when it makes width × height RGBA texels; otherwise logged, and magenta texels of that
// size (at least 1 × 1) so the fault shows. The size is brought to at least 1 × 1.
std::vector<std::uint8_t> checked(const std::string& name, int& width, int& height,
                                  std::vector<std::uint8_t> rgba) {
    if (width > 0 && height > 0 &&
        rgba.size() == static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4)
        return rgba;
    logger("render")->error("texture '{}': {} bytes do not make {}x{} RGBA; shown magenta", name,
                            rgba.size(), width, height);
    width = std::max(1, width);
    height = std::max(1, height);
    rgba.assign(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4, 255);
    // Clears only green, every fourth byte from index 1, leaving 255, 0, 255, 255.
    for (std::size_t i = 1; i < rgba.size(); i += 4)
        rgba[i] = 0;
    return rgba;
}
}  // namespace

Texture::Texture(int width, int height, std::vector<std::uint8_t> rgba, std::string name)
    : name_(std::move(name)) {
    setPixels(width, height, std::move(rgba));
}

std::shared_ptr<Texture> Texture::deferred(int width, int height, std::string name, Paint paint) {
    std::shared_ptr<Texture> t(new Texture());
    t->name_ = std::move(name);
    t->width_ = std::max(1, width);
    t->height_ = std::max(1, height);
    // The painter gets copies of the name and size, not the texture, so it holds no reference to
    // it. An empty paint gives no bytes and so magenta.
    t->texelsMade_ = MadeOnce<std::vector<std::uint8_t>>(
        [name = t->name_, w = t->width_, h = t->height_, paint = std::move(paint)]() mutable {
            return checked(name, w, h, paint ? paint() : std::vector<std::uint8_t>{});
        });
    t->version_ = nextVersion();
    return t;
}

const std::vector<std::uint8_t>& Texture::pixels() const {
    return texelsMade_ ? texelsMade_.get() : pixels_;
}

bool Texture::ready() const {
    return texelsMade_.ready();
}

void Texture::setPixels(int width, int height, std::vector<std::uint8_t> rgba) {
    // Drops the deferred texels first, or pixels() would go on returning them instead of pixels_.
    texelsMade_ = {};
    pixels_ = checked(name_, width, height, std::move(rgba));
    // Stored after checked, which may have raised them to 1.
    width_ = width;
    height_ = height;
    version_ = nextVersion();
}

glm::vec4 Texture::pixel(int x, int y) const {
    x = std::clamp(x, 0, width_ - 1);
    y = std::clamp(y, 0, height_ - 1);
    const auto* p = &pixels()[(static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) +
                               static_cast<std::size_t>(x)) *
                              4];
    return glm::vec4(p[0], p[1], p[2], p[3]) / 255.0f;
}

std::shared_ptr<Texture> Texture::solid(glm::vec4 color, int size) {
    size = std::max(1, size);
    std::vector<std::uint8_t> px(static_cast<std::size_t>(size * size) * 4);
    for (std::size_t i = 0; i < px.size(); i += 4) {
        px[i] = toByte(color.r);
        px[i + 1] = toByte(color.g);
        px[i + 2] = toByte(color.b);
        px[i + 3] = toByte(color.a);
    }
    return std::make_shared<Texture>(size, size, std::move(px), "solid");
}

std::shared_ptr<Texture> Texture::checker(int size, int cells, glm::vec4 a, glm::vec4 b) {
    size = std::max(1, size);
    cells = std::max(1, cells);
    std::vector<std::uint8_t> px(static_cast<std::size_t>(size * size) * 4);
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            // With size 8 and cells 2, texel (5, 1) lies in cell (1, 0); the sum is odd, so it
            // takes b.
            const glm::vec4& c = (((x * cells / size) + (y * cells / size)) % 2) ? b : a;
            auto* p = &px[static_cast<std::size_t>(y * size + x) * 4];
            p[0] = toByte(c.r);
            p[1] = toByte(c.g);
            p[2] = toByte(c.b);
            p[3] = toByte(c.a);
        }
    }
    auto t = std::make_shared<Texture>(size, size, std::move(px), "checker");
    t->filter = FilterMode::Point;
    return t;
}

}  // namespace eng
