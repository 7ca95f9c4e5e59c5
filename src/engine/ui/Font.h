#pragma once
// A TrueType font (stb_truetype) with glyph atlases baked per pixel size on demand. Covers
// Latin-1 (U+0020..U+00FF); other characters draw as '?'. A missing font file is logged and
// text then measures and draws as nothing.

#include "engine/render/Rect.h"
#include "engine/render/Texture.h"

#include <glm/vec2.hpp>

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace eng {

class Font {
  public:
    // Debian's DejaVu fonts (fonts-dejavu-core).
    static constexpr const char* kRegularPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
    static constexpr const char* kBoldPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";
    // The characters the atlases cover.
    static constexpr char32_t kFirstChar = 0x20;
    static constexpr char32_t kLastChar = 0xFF;

    // Loads the font at `path`; check valid().
    explicit Font(const std::string& path);
    ~Font();
    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;

    // The shared DejaVu Sans (bold or regular), loaded on first use.
    static Font& standard(bool bold = false);

    // True when the file loaded and parsed.
    bool valid() const { return valid_; }

    // A glyph of a baked atlas: its quad relative to the pen (y up, baseline at 0) and uvs.
    struct Glyph {
        Rect quad;  // pixels at the atlas size
        Rect uv;    // in the atlas texture
        float advance = 0.0f;
    };
    // The atlas of one pixel size (baked on first use).
    struct Atlas {
        int pixelSize = 0;
        std::shared_ptr<Texture> texture;
        std::vector<Glyph> glyphs;  // kFirstChar..kLastChar
        // The glyph of a character ('?' for ones not covered).
        const Glyph& glyph(char32_t c) const;
    };
    // The atlas for a pixel size (clamped to 4..256), or null when the font is not valid.
    const Atlas* atlas(int pixelSize);

    // Distance from baseline to the top of tall glyphs, at `size`.
    float ascent(float size) const;
    // Distance from baseline down to the lowest glyphs (positive), at `size`.
    float descent(float size) const;
    // Baseline-to-baseline distance, at `size`.
    float lineHeight(float size) const;
    // The pen advance of a character, at `size`.
    float advance(char32_t c, float size) const;
    // The width of a line of text, at `size`.
    float measure(std::u32string_view line, float size) const;

    // UTF-8 to code points; broken bytes become U+FFFD.
    static std::u32string decodeUtf8(std::string_view text);

  private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
    bool valid_ = false;
};

}  // namespace eng
