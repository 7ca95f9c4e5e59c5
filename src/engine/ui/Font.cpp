/*
 * Loads a TrueType file whole, reads its metrics in font units and bakes a glyph texture for each
 * pixel size asked for. Measuring scales the stored units to any size and needs no atlas, while
 * drawing takes quads and uvs from a cached atlas. Both turn to '?' for characters outside the
 * covered range. When loading fails, valid_ stays false, and the measuring methods give 0 and
 * atlas() gives null.
 */
#include "engine/ui/Font.h"

#include "engine/core/Log.h"

#include <stb_truetype.h>

#include <algorithm>
#include <cmath>
#include <fstream>

namespace eng {

struct Font::Impl {
    // Must live, unmoved, as long as info: stb_truetype keeps a pointer into these bytes instead
    // of copying them.
    std::vector<unsigned char> data;
    stbtt_fontinfo info{};
    float unitsAscent = 0, unitsDescent = 0, unitsGap = 0;
    std::vector<float> unitAdvance;  // per character, font units
    // Held by pointer, so an atlas handed out earlier stays at its address while other sizes are
    // added.
    std::map<int, std::unique_ptr<Atlas>> atlases;
    // Size here is the height from ascent to descent, not the em size, so ascent(size) plus
    // descent(size) comes to size.
    float scaleFor(float size) const { return stbtt_ScaleForPixelHeight(&info, size); }
};

Font::Font(const std::string& path) : impl_(std::make_unique<Impl>()) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        logger("ui")->error("font {} cannot be read; text will not show", path);
        return;
    }
    // In one read: a character at a time, the two fonts took some 5 ms of the start-up.
    in.seekg(0, std::ios::end);
    const std::streamoff length = in.tellg();
    in.seekg(0, std::ios::beg);
    // tellg gives -1 on failure, so this also keeps a failed length out of resize. A short read
    // empties the buffer, and the check below then reports the font as unusable.
    if (length > 0) {
        impl_->data.resize(static_cast<std::size_t>(length));
        if (!in.read(reinterpret_cast<char*>(impl_->data.data()), length)) impl_->data.clear();
    }
    if (impl_->data.empty() ||
        !stbtt_InitFont(&impl_->info, impl_->data.data(),
                        stbtt_GetFontOffsetForIndex(impl_->data.data(), 0))) {
        logger("ui")->error("font {} is not a TrueType font; text will not show", path);
        return;
    }
    int a = 0, d = 0, g = 0;
    stbtt_GetFontVMetrics(&impl_->info, &a, &d, &g);
    impl_->unitsAscent = static_cast<float>(a);
    // stb gives the descent as a negative number below the baseline; it is stored positive, so
    // -400 becomes 400 and line heights can simply add it.
    impl_->unitsDescent = static_cast<float>(-d);
    impl_->unitsGap = static_cast<float>(g);
    // Filled in character order, because advance() indexes by c - kFirstChar.
    for (char32_t c = kFirstChar; c <= kLastChar; ++c) {
        int adv = 0, lsb = 0;
        stbtt_GetCodepointHMetrics(&impl_->info, static_cast<int>(c), &adv, &lsb);
        impl_->unitAdvance.push_back(static_cast<float>(adv));
    }
    valid_ = true;
}

// Defined here, where Impl is a complete type, as unique_ptr needs in order to delete it.
Font::~Font() = default;

Font& Font::standard(bool bold) {
    // Both fonts load on the first call, whichever is asked for, and are shared from then on.
    static Font regular(kRegularPath);
    static Font boldFont(kBoldPath);
    return bold ? boldFont : regular;
}

const Font::Glyph& Font::Atlas::glyph(char32_t c) const {
    // A euro sign, U+20AC, becomes '?' (0x3F) and so reads index 0x3F - 0x20 = 31.
    if (c < kFirstChar || c > kLastChar) c = '?';
    return glyphs[c - kFirstChar];
}

const Font::Atlas* Font::atlas(int pixelSize) {
    if (!valid_) return nullptr;
    pixelSize = std::clamp(pixelSize, 4, 256);
    // Creates an empty slot when the size is new. A failed bake leaves it empty, so the next call
    // for that size tries again.
    auto& slot = impl_->atlases[pixelSize];
    if (slot) return slot.get();
    const int count = static_cast<int>(kLastChar - kFirstChar + 1);
    std::vector<stbtt_packedchar> packed(static_cast<std::size_t>(count));
    // Grow the atlas until every glyph fits.
    int side = 128;
    std::vector<unsigned char> alpha;
    for (;; side *= 2) {
        alpha.assign(static_cast<std::size_t>(side * side), 0);
        stbtt_pack_context pc;
        // The one texel of padding keeps bilinear filtering from picking up a neighbouring glyph.
        if (!stbtt_PackBegin(&pc, alpha.data(), side, side, 0, 1, nullptr)) return nullptr;
        // Small text is baked at twice the resolution each way, for smoother placement between
        // pixels. This must be set before the range is packed.
        const unsigned int over = pixelSize < 32 ? 2 : 1;
        stbtt_PackSetOversampling(&pc, over, over);
        const int ok =
            stbtt_PackFontRange(&pc, impl_->data.data(), 0, static_cast<float>(pixelSize),
                                static_cast<int>(kFirstChar), count, packed.data());
        stbtt_PackEnd(&pc);
        if (ok) break;
        if (side >= 4096) {
            logger("ui")->error("font atlas for {} px does not fit 4096²", pixelSize);
            return nullptr;
        }
    }
    auto a = std::make_unique<Atlas>();
    a->pixelSize = pixelSize;
    // White texels with coverage in alpha, rows flipped to GL's bottom-up order.
    std::vector<std::uint8_t> rgba(static_cast<std::size_t>(side * side) * 4);
    for (int y = 0; y < side; ++y) {
        for (int x = 0; x < side; ++x) {
            // With side 128, stb's top row 0 lands in row 127.
            auto* p = &rgba[static_cast<std::size_t>((side - 1 - y) * side + x) * 4];
            p[0] = p[1] = p[2] = 255;
            p[3] = alpha[static_cast<std::size_t>(y * side + x)];
        }
    }
    a->texture =
        std::make_shared<Texture>(side, side, std::move(rgba), "font " + std::to_string(pixelSize));
    a->texture->wrap = WrapMode::Clamp;
    a->texture->filter = FilterMode::Bilinear;
    for (int i = 0; i < count; ++i) {
        float px = 0, py = 0;
        stbtt_aligned_quad q;
        // The pen restarts at 0 for each glyph, so every quad is relative to its own pen position.
        stbtt_GetPackedQuad(packed.data(), side, side, i, &px, &py, &q, 0);
        // A glyph from y0 = -10 to y1 = 2 in stb's terms gets bottom -2 and height 12.
        Glyph g;
        // stb's quads are y down from the baseline; ours are y up.
        g.quad = Rect{q.x0, -q.y1, q.x1 - q.x0, q.y1 - q.y0};
        // The texture rows were flipped, so v flips too: t0 = 0.25 and t1 = 0.5 give a bottom of
        // 0.5 and a height of 0.25.
        g.uv = Rect{q.s0, 1.0f - q.t1, q.s1 - q.s0, q.t1 - q.t0};
        g.advance = packed[static_cast<std::size_t>(i)].xadvance;
        a->glyphs.push_back(g);
    }
    slot = std::move(a);
    return slot.get();
}

float Font::ascent(float size) const {
    return valid_ ? impl_->unitsAscent * impl_->scaleFor(size) : 0.0f;
}
float Font::descent(float size) const {
    return valid_ ? impl_->unitsDescent * impl_->scaleFor(size) : 0.0f;
}
float Font::lineHeight(float size) const {
    return valid_ ? (impl_->unitsAscent + impl_->unitsDescent + impl_->unitsGap) *
                        impl_->scaleFor(size)
                  : 0.0f;
}
float Font::advance(char32_t c, float size) const {
    if (!valid_) return 0.0f;
    if (c < kFirstChar || c > kLastChar) c = '?';
    return impl_->unitAdvance[c - kFirstChar] * impl_->scaleFor(size);
}
// A plain sum of advances without kerning. The line should hold no line breaks: a newline lies
// below kFirstChar and would add the width of a '?'.
float Font::measure(std::u32string_view line, float size) const {
    float w = 0;
    for (char32_t c : line)
        w += advance(c, size);
    return w;
}

std::u32string Font::decodeUtf8(std::string_view s) {
    std::u32string out;
    for (std::size_t i = 0; i < s.size();) {
        const auto b = static_cast<unsigned char>(s[i]);
        // The lead byte's high bits give the sequence length; 0 marks a stray continuation byte or
        // an invalid lead.
        int len = b < 0x80 ? 1 : (b >> 5) == 6 ? 2 : (b >> 4) == 14 ? 3 : (b >> 3) == 30 ? 4 : 0;
        if (len == 0 || i + static_cast<std::size_t>(len) > s.size()) {
            out.push_back(0xFFFD);
            ++i;
            continue;
        }
        // The mask keeps the lead byte's payload: 0x1F, 0x0F or 0x07 for two, three or four bytes.
        // C3 A9 gives 3, then 3 * 64 + 0x29 = 0xE9.
        char32_t c = len == 1 ? b : b & (0x7F >> len);
        bool bad = false;
        for (int k = 1; k < len; ++k) {
            const auto cb = static_cast<unsigned char>(s[i + static_cast<std::size_t>(k)]);
            if ((cb >> 6) != 2) bad = true;
            c = (c << 6) | (cb & 0x3F);
        }
        out.push_back(bad ? 0xFFFD : c);
        // After a bad sequence only the lead byte is skipped, so C3 41 yields U+FFFD and then 'A'
        // instead of losing the letter.
        i += bad ? 1 : static_cast<std::size_t>(len);
    }
    return out;
}

}  // namespace eng
