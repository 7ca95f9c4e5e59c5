/*
 * Turns UTF-8 text into lines and then into placed glyph rectangles. Both measure and layout split
 * text through lines, so they break it alike for the same width. layout picks an atlas, places the
 * whole block by its anchor, then steps down one baseline per line with y pointing up. Line widths
 * and advances come from the font at the requested size, while glyph boxes are in atlas pixels and
 * have to be scaled.
 */
#include "engine/ui/TextLayout.h"

#include <algorithm>
#include <cmath>

namespace eng {

std::vector<std::u32string> TextLayout::lines(const Font& font, std::string_view text, float size,
                                              float wrapWidth) {
    std::vector<std::u32string> out;
    const std::u32string all = Font::decodeUtf8(text);
    std::u32string::size_type start = 0;
    while (true) {
        // The last paragraph is pushed even when empty, so there is at least one line: "a\n" gives
        // "a" and "", and an empty text gives one empty line.
        auto nl = all.find(U'\n', start);
        std::u32string para =
            all.substr(start, nl == std::u32string::npos ? std::u32string::npos : nl - start);
        if (wrapWidth <= 0 || font.measure(para, size) <= wrapWidth) {
            out.push_back(para);
        } else {
            // Greedy: as many words as fit; a word longer than the line breaks where it must.
            std::u32string line;
            std::size_t i = 0;
            // With room for five equal-width characters, "aa bb cc" grows to "aa bb", fails to
            // take "cc", pushes "aa bb" and starts again with "cc".
            while (i < para.size()) {
                std::size_t j = para.find(U' ', i);
                if (j == std::u32string::npos) j = para.size();
                std::u32string word = para.substr(i, j - i);
                std::u32string candidate = line.empty() ? word : line + U' ' + word;
                // An empty line takes the word whatever its width. This ends the retry below: i
                // has not moved, but the next pass gets here with an empty line and advances.
                if (font.measure(candidate, size) <= wrapWidth || line.empty()) {
                    if (line.empty() && font.measure(word, size) > wrapWidth) {
                        // Hard break of a long word.
                        std::u32string part;
                        for (char32_t c : word) {
                            // A part holds at least one character before it may break, so a width
                            // narrower than a glyph gives one character per line and no empty
                            // ones.
                            if (!part.empty() && font.measure(part + c, size) > wrapWidth) {
                                out.push_back(part);
                                part.clear();
                            }
                            part.push_back(c);
                        }
                        // The tail of a broken word stays open, so the next word can still join
                        // it.
                        line = part;
                    } else {
                        line = candidate;
                    }
                } else {
                    out.push_back(line);
                    line.clear();
                    continue;  // retry the word on a fresh line
                }
                i = j + 1;
            }
            out.push_back(line);
        }
        if (nl == std::u32string::npos) break;
        start = nl + 1;
    }
    return out;
}

glm::vec2 TextLayout::measure(const Font& font, std::string_view text, float size, float wrapWidth,
                              float lineSpacing) {
    const auto ls = lines(font, text, size, wrapWidth);
    float w = 0;
    for (const auto& l : ls)
        w = std::max(w, font.measure(l, size));
    const float lh = font.lineHeight(size) * lineSpacing;
    // Only the steps between lines use the spacing. Three lines with a step of 10, ascent 8 and
    // descent 2 take 2 * 10 + 8 + 2 = 30.
    const float h = ls.empty() ? 0.0f
                               : static_cast<float>(ls.size() - 1) * lh + font.ascent(size) +
                                     font.descent(size);
    return {w, h};
}

TextLayout::Result TextLayout::layout(Font& font, std::string_view text, float size,
                                      float pixelsPerUnit, const Rect& box, TextAnchor anchor,
                                      bool wrap, float lineSpacing) {
    Result res;
    if (!font.valid() || size <= 0 || text.empty()) return res;
    const int px = std::max(4, static_cast<int>(std::lround(size * pixelsPerUnit)));
    const Font::Atlas* atlas = font.atlas(px);
    if (!atlas) return res;
    res.texture = atlas->texture;
    // A width of 0 turns wrapping off in lines, so a box without width never wraps.
    const auto ls = lines(font, text, size, wrap ? box.width : 0.0f);
    const float lh = font.lineHeight(size) * lineSpacing;
    const float asc = font.ascent(size), desc = font.descent(size);
    const float blockH = static_cast<float>(ls.size() - 1) * lh + asc + desc;
    // Relies on the order of TextAnchor, three columns per row from the top: MiddleRight is 5,
    // giving column 2 and row 1.
    const int col = static_cast<int>(anchor) % 3;
    const int row = static_cast<int>(anchor) / 3;
    // For a box from 0 to 100 and a block 30 high, the top lies at 100, 65 or 30.
    float top = row == 0   ? box.y + box.height
                : row == 1 ? box.y + box.height * 0.5f + blockH * 0.5f
                           : box.y + blockH;
    // Converts atlas pixels to box units, using the size the atlas reports and not the requested
    // px.
    const float k = size / static_cast<float>(atlas->pixelSize);
    float maxW = 0;
    float baseline = top - asc;
    for (const auto& line : ls) {
        const float w = font.measure(line, size);
        maxW = std::max(maxW, w);
        float x = col == 0   ? box.x
                  : col == 1 ? box.x + (box.width - w) * 0.5f
                             : box.x + box.width - w;
        for (char32_t c : line) {
            const Font::Glyph& g = atlas->glyph(c);
            if (c != U' ' && g.quad.width > 0) {
                Rect r{x + g.quad.x * k, baseline + g.quad.y * k, g.quad.width * k,
                       g.quad.height * k};
                res.quads.push_back({r, g.uv});
            }
            x += font.advance(c, size);
        }
        baseline -= lh;
    }
    res.size = {maxW, blockH};
    return res;
}

}  // namespace eng
