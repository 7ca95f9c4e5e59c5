#pragma once
// Draws a mesh with one material per submesh at its object's transform, and tracks whether any
// camera sees it (the visibility system sets the flag and calls the object's visibility hooks).

#include "engine/core/Component.h"
#include "engine/render/Bounds.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace eng {

class FrameHost;

class MeshRenderer : public Component {
  public:
    // An empty renderer (set the mesh and materials later).
    MeshRenderer() = default;
    // Makes a renderer's mesh when it is first asked for.
    using MeshSource = std::function<std::shared_ptr<Mesh>()>;

    // A renderer of `mesh` with `material` on every submesh.
    MeshRenderer(std::shared_ptr<Mesh> mesh, std::shared_ptr<Material> material);
    // A renderer whose mesh `source` makes the first time anything asks for it (drawing, its
    // bounds, a visibility check): a model that a run never draws is never built.
    MeshRenderer(MeshSource source, std::shared_ptr<Material> material);

    // Every enabled renderer on an active object (of `host` when given), in creation order.
    static std::vector<MeshRenderer*> all(const FrameHost* host = nullptr);
    // Changes whenever a renderer joins or leaves that list (enabled, disabled, destroyed).
    static std::uint64_t listVersion();

    // The mesh (made by the renderer's source on the first ask), or null.
    const std::shared_ptr<Mesh>& mesh() const {
        if (source_) takeFromSource();
        return mesh_;
    }
    // True while a source is still to make the mesh.
    bool meshPending() const { return static_cast<bool>(source_); }
    // Replaces the mesh (and drops a source that has not made one yet).
    void setMesh(std::shared_ptr<Mesh> mesh);
    // Replaces the mesh by one that `source` makes on the next ask.
    void setMeshSource(MeshSource source);
    // The first material, or null.
    const std::shared_ptr<Material>& material() const;
    // Sets one material for every submesh.
    void setMaterial(std::shared_ptr<Material> material);
    // Materials per submesh; a submesh past the list uses the last material.
    const std::vector<std::shared_ptr<Material>>& materials() const { return materials_; }
    // Sets one material per submesh (nulls are dropped).
    void setMaterials(std::vector<std::shared_ptr<Material>> materials);
    // The material of submesh `i` (the last one for i past the list), or null.
    Material* materialFor(std::size_t i) const;

    // The mesh's bounds moved into world space (cached by transform and mesh versions).
    const Bounds& worldBounds() const;
    // True while some enabled camera's view holds the bounds: as of the last frame's check when a
    // component of this object hears the visibility hooks, else as of now (the frame's check
    // skips renderers that nobody would hear about).
    bool isVisible() const;

    // Joins and leaves the renderer list.
    void onEnable() override;
    void onDisable() override;
    ~MeshRenderer() override;

  private:
    friend class VisibilitySystem;
    void takeFromSource() const;
    mutable std::shared_ptr<Mesh> mesh_;
    mutable MeshSource source_;
    std::vector<std::shared_ptr<Material>> materials_;
    mutable Bounds worldBounds_;
    mutable std::uint64_t boundsTransformVersion_ = 0;
    mutable std::uint64_t boundsMeshVersion_ = 0;
    mutable const Mesh* boundsMesh_ = nullptr;
    bool visible_ = false;
    bool tracked_ = false;  // in the frame's check: its object hears the visibility hooks
};

}  // namespace eng
