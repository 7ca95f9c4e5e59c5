/*
 * Shows a string in the world by giving a MeshRenderer a function that builds the glyph quads on
 * demand. lateUpdate spots changed settings and calls defer, which records them and installs a new
 * mesh source; rebuild makes the mesh at once instead. makeMesh reads the recorded copies and not
 * the public fields, so rememberSettings has to run first. One material is kept throughout and
 * carries both the colour and the atlas texture.
 */
#include "engine/ui/TextMesh3D.h"

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/render/MeshRenderer.h"

namespace eng {

void TextMesh3D::awake() {
    // This comes before defer, which gives up when there is no renderer.
    if (!getComponent<MeshRenderer>()) gameObject().addComponent<MeshRenderer>();
    defer();
}

void TextMesh3D::lateUpdate() {
    // Before the visibility check and the draw of this frame.
    if (text != builtText_ || characterSize != builtSize_ || fontPixels != builtPixels_ ||
        bold != builtBold_ || anchor != builtAnchor_ || color != builtColor_ ||
        lineSpacing != builtSpacing_)
        defer();
}

void TextMesh3D::rememberSettings() {
    builtText_ = text;
    builtSize_ = characterSize;
    builtPixels_ = fontPixels;
    builtBold_ = bold;
    builtAnchor_ = anchor;
    builtColor_ = color;
    builtSpacing_ = lineSpacing;
    if (!material_) {
        material_ = std::make_shared<Material>("text");
        material_->unlit = true;
        material_->transparent = true;
        material_->doubleSided = true;
    }
    material_->setColor("_Color", color);
}

void TextMesh3D::defer() {
    rememberSettings();
    auto* renderer = getComponent<MeshRenderer>();
    if (!renderer) return;
    // Laid out when first drawn or measured: a text nobody draws (headless) costs no glyphs.
    renderer->setMaterial(material_);
    renderer->setMesh(nullptr);
    // The source may be called after this component is gone. The Ref is tested at that point and
    // yields no mesh, where a plain this pointer would dangle.
    const Ref<TextMesh3D> self(this);
    const std::shared_ptr<Material> material = material_;
    renderer->setMeshSource([self, material]() -> std::shared_ptr<Mesh> {
        return self ? self->makeMesh(*material) : nullptr;
    });
}

void TextMesh3D::rebuild() {
    rememberSettings();
    auto* renderer = getComponent<MeshRenderer>();
    if (!renderer) return;
    renderer->setMesh(makeMesh(*material_));
    renderer->setMaterial(material_);
}

std::shared_ptr<Mesh> TextMesh3D::makeMesh(Material& material) const {
    Font& font = Font::standard(builtBold_);
    // Lay out at font size = characterSize world units, in a zero-size box at the origin so
    // the anchor picks which point of the text block sits there.
    const float size = builtSize_;
    // Chosen so that layout's size times ppu gives the pixel setting back: 48 / 0.5 = 96, and 0.5
    // * 96 = 48. The lower bound avoids dividing by zero.
    const float ppu = static_cast<float>(builtPixels_) / std::max(size, 1e-4f);
    TextLayout::Result res = TextLayout::layout(font, builtText_, size, ppu, Rect{0, 0, 0, 0},
                                                builtAnchor_, false, builtSpacing_);
    auto mesh = std::make_shared<Mesh>("text " + builtText_);
    for (const auto& q : res.quads) {
        // Each quad adds four vertices, so its indices start at the count so far: 0, 4, 8. They
        // run lower left, lower right, upper right, upper left, the same order as the uvs.
        const auto base = static_cast<std::uint32_t>(mesh->positions.size());
        const float x0 = q.rect.x, y0 = q.rect.y, x1 = q.rect.x + q.rect.width,
                    y1 = q.rect.y + q.rect.height;
        mesh->positions.insert(mesh->positions.end(),
                               {{x0, y0, 0}, {x1, y0, 0}, {x1, y1, 0}, {x0, y1, 0}});
        mesh->uvs.insert(mesh->uvs.end(), {{q.uv.x, q.uv.y},
                                           {q.uv.x + q.uv.width, q.uv.y},
                                           {q.uv.x + q.uv.width, q.uv.y + q.uv.height},
                                           {q.uv.x, q.uv.y + q.uv.height}});
        mesh->normals.insert(mesh->normals.end(), 4, glm::vec3(0, 0, -1));
        // Vertices stay white because the text colour is set on the material.
        mesh->colors.insert(mesh->colors.end(), 4, glm::vec4(1.0f));
        // Clockwise seen from -Z.
        mesh->indices.insert(mesh->indices.end(),
                             {base, base + 3, base + 2, base, base + 2, base + 1});
    }
    mesh->markChanged();
    // The atlas is known only after layout; an empty text leaves the texture null.
    material.setMainTexture(res.texture);
    return mesh;
}

}  // namespace eng
