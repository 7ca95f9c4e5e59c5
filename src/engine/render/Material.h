#pragma once
// Surface settings shared by many renderers: colours, floats and textures by property name
// ("_Color", "_MainTex", ...), an unlit flag and transparency. Renderers sharing one material
// and one mesh are drawn together in one instanced call.
//
// Properties the built-in shader reads:
//   _Color         base colour (multiplies vertex colour and texture), alpha for transparency
//   _MainTex       main texture, with its offset and scale
//   _EmissionColor added after lighting (glow of lamps and signs)
//   _Specular      0..1 strength of a soft highlight (default 0)
//   _Rim           0..1 strength of a sky-coloured rim (default 0.25)
// Sky materials (see RenderSettings) read _TopColor, _HorizonColor, _BottomColor, _Exponent.

#include "engine/render/Texture.h"

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include <map>
#include <memory>
#include <string>
#include <string_view>

namespace eng {

class Material {
  public:
    // A material of one base colour.
    explicit Material(std::string name = {}, glm::vec4 color = glm::vec4(1.0f));
    // A copy with its own properties (Unity's "renderer.material" instance).
    std::shared_ptr<Material> clone() const;

    const std::string& name() const { return name_; }
    void setName(std::string name) { name_ = std::move(name); }

    // The colour of a property; unset colours read white.
    glm::vec4 color(std::string_view property = "_Color") const;
    // Sets a colour property.
    void setColor(std::string_view property, glm::vec4 value);
    // Shorthand for "_Color".
    void setColor(glm::vec4 value) { setColor("_Color", value); }
    // True when the colour property was set.
    bool hasColor(std::string_view property) const;

    // A float property; unset floats read `fallback`.
    float getFloat(std::string_view property, float fallback = 0.0f) const;
    // Sets a float property.
    void setFloat(std::string_view property, float value);

    // The texture of a property, or null.
    std::shared_ptr<Texture> texture(std::string_view property = "_MainTex") const;
    // Sets a texture property (null clears it).
    void setTexture(std::string_view property, std::shared_ptr<Texture> texture);
    // Shorthand for "_MainTex".
    std::shared_ptr<Texture> mainTexture() const { return texture("_MainTex"); }
    void setMainTexture(std::shared_ptr<Texture> t) { setTexture("_MainTex", std::move(t)); }

    // Texture offset and scale per property (uv × scale + offset); defaults (0,0) and (1,1).
    glm::vec2 textureOffset(std::string_view property = "_MainTex") const;
    glm::vec2 textureScale(std::string_view property = "_MainTex") const;
    void setTextureOffset(std::string_view property, glm::vec2 offset);
    void setTextureScale(std::string_view property, glm::vec2 scale);

    bool unlit = false;        // colour only, no lighting (fog still applies)
    bool transparent = false;  // alpha-blended, drawn after opaque geometry, back to front
    bool doubleSided = false;  // no back-face culling
    bool fog = true;           // takes part in the scene fog
    int renderQueue = 0;       // within a pass, lower queues draw first

    // Changes whenever a property changes.
    std::uint64_t version() const { return version_; }

  private:
    struct TexSlot {
        std::shared_ptr<Texture> texture;
        glm::vec2 offset{0.0f};
        glm::vec2 scale{1.0f};
    };
    void touch();

    std::string name_;
    std::map<std::string, glm::vec4, std::less<>> colors_;
    std::map<std::string, float, std::less<>> floats_;
    std::map<std::string, TexSlot, std::less<>> textures_;
    std::uint64_t version_ = 0;
};

}  // namespace eng
