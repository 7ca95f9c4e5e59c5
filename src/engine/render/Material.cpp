/*
 * Stores a material's colours, floats and textures in maps keyed by property name. Reads never add
 * an entry and return a default for a missing one, while each setter here creates the entry when
 * needed and raises the version.
 */
#include "engine/render/Material.h"

namespace eng {

Material::Material(std::string name, glm::vec4 color) : name_(std::move(name)) {
    colors_["_Color"] = color;
}

// The maps are copied but the textures in them are shared pointers, so both materials use the same
// texture objects. The copy counts its version on from the source's.
std::shared_ptr<Material> Material::clone() const {
    auto m = std::make_shared<Material>(*this);
    m->name_ += " (instance)";
    m->touch();
    return m;
}

// The count belongs to this material alone. Writing the public flags or the render queue directly
// does not pass through here.
void Material::touch() {
    ++version_;
}

glm::vec4 Material::color(std::string_view property) const {
    auto it = colors_.find(property);
    return it == colors_.end() ? glm::vec4(1.0f) : it->second;
}

void Material::setColor(std::string_view property, glm::vec4 value) {
    colors_[std::string(property)] = value;
    touch();
}

bool Material::hasColor(std::string_view property) const {
    return colors_.find(property) != colors_.end();
}

float Material::getFloat(std::string_view property, float fallback) const {
    auto it = floats_.find(property);
    return it == floats_.end() ? fallback : it->second;
}

void Material::setFloat(std::string_view property, float value) {
    floats_[std::string(property)] = value;
    touch();
}

std::shared_ptr<Texture> Material::texture(std::string_view property) const {
    auto it = textures_.find(property);
    return it == textures_.end() ? nullptr : it->second.texture;
}

void Material::setTexture(std::string_view property, std::shared_ptr<Texture> texture) {
    // Only the pointer is replaced, so the slot's offset and scale survive clearing or swapping
    // the texture.
    textures_[std::string(property)].texture = std::move(texture);
    touch();
}

glm::vec2 Material::textureOffset(std::string_view property) const {
    auto it = textures_.find(property);
    return it == textures_.end() ? glm::vec2(0.0f) : it->second.offset;
}

glm::vec2 Material::textureScale(std::string_view property) const {
    auto it = textures_.find(property);
    return it == textures_.end() ? glm::vec2(1.0f) : it->second.scale;
}

void Material::setTextureOffset(std::string_view property, glm::vec2 offset) {
    // May create a slot that has no texture yet; texture() still returns null for it.
    textures_[std::string(property)].offset = offset;
    touch();
}

void Material::setTextureScale(std::string_view property, glm::vec2 scale) {
    textures_[std::string(property)].scale = scale;
    touch();
}

}  // namespace eng
