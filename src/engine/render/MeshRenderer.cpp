/*
 * Keeps a list of enabled renderers for the code that draws them and gives each one its mesh,
 * materials and world bounds. Enabling joins the list and disabling or destruction leaves it, and
 * each of these raises a version number, so a caller can tell when to fetch the list again. A mesh
 * may come from a source that runs on the first ask, which the bounds also trigger.
 */
#include "engine/render/MeshRenderer.h"

#include "engine/core/FrameHost.h"
#include "engine/core/GameObject.h"
#include "engine/render/VisibilitySystem.h"

#include <algorithm>

namespace eng {

namespace {
std::vector<MeshRenderer*>& registry() {
    static std::vector<MeshRenderer*> list;
    return list;
}
std::uint64_t gListVersion = 1;
// material() returns a reference, so the null it hands out needs an object that outlives the call.
const std::shared_ptr<Material> kNoMaterial;
}  // namespace

MeshRenderer::MeshRenderer(std::shared_ptr<Mesh> mesh, std::shared_ptr<Material> material)
    : mesh_(std::move(mesh)) {
    if (material) materials_.push_back(std::move(material));
}

MeshRenderer::MeshRenderer(MeshSource source, std::shared_ptr<Material> material)
    : source_(std::move(source)) {
    if (material) materials_.push_back(std::move(material));
}

void MeshRenderer::takeFromSource() const {
    // Cleared first: a source that asks its own renderer gets null, not itself again.
    const MeshSource make = std::move(source_);
    source_ = nullptr;
    mesh_ = make();
}

std::vector<MeshRenderer*> MeshRenderer::all(const FrameHost* host) {
    std::vector<MeshRenderer*> out;
    out.reserve(registry().size());
    for (auto* r : registry()) {
        if (!r->isActiveAndEnabled()) continue;
        if (host && &r->host() != host) continue;
        out.push_back(r);
    }
    return out;
}

std::uint64_t MeshRenderer::listVersion() {
    return gListVersion;
}

void MeshRenderer::setMesh(std::shared_ptr<Mesh> mesh) {
    source_ = nullptr;
    mesh_ = std::move(mesh);
    // A new mesh could land at the freed address of the old one with an equal version, so the
    // remembered pointer is dropped too.
    boundsMesh_ = nullptr;
}

void MeshRenderer::setMeshSource(MeshSource source) {
    mesh_ = nullptr;
    source_ = std::move(source);
    boundsMesh_ = nullptr;
}

const std::shared_ptr<Material>& MeshRenderer::material() const {
    return materials_.empty() ? kNoMaterial : materials_.front();
}

void MeshRenderer::setMaterial(std::shared_ptr<Material> material) {
    materials_.clear();
    if (material) materials_.push_back(std::move(material));
}

void MeshRenderer::setMaterials(std::vector<std::shared_ptr<Material>> materials) {
    // Later materials move up to fill a gap: {a, null, b} becomes {a, b}, so submesh 1 gets b.
    std::erase(materials, nullptr);
    materials_ = std::move(materials);
}

Material* MeshRenderer::materialFor(std::size_t i) const {
    if (materials_.empty()) return nullptr;
    // With two materials, i = 5 gives index 1.
    return materials_[std::min(i, materials_.size() - 1)].get();
}

const Bounds& MeshRenderer::worldBounds() const {
    const Transform& t = transform();
    const std::uint64_t tv = t.version();
    mesh();  // a pending source makes the mesh now
    const std::uint64_t mv = mesh_ ? mesh_->version() : 0;
    if (tv != boundsTransformVersion_ || mv != boundsMeshVersion_ || boundsMesh_ != mesh_.get()) {
        boundsTransformVersion_ = tv;
        boundsMeshVersion_ = mv;
        boundsMesh_ = mesh_.get();
        worldBounds_ = mesh_ ? mesh_->bounds().transformed(t.localToWorld())
                             : Bounds{t.position(), glm::vec3(0.0f)};
    }
    return worldBounds_;
}

bool MeshRenderer::isVisible() const {
    if (tracked_) return visible_;
    return isActiveAndEnabled() && VisibilitySystem::seenNow(*this);
}

void MeshRenderer::onEnable() {
    auto& r = registry();
    // Enabling twice must not list a renderer twice, or all() would return it twice.
    if (std::find(r.begin(), r.end(), this) == r.end()) r.push_back(this);
    ++gListVersion;
}

void MeshRenderer::onDisable() {
    // Leaving quietly: pooled objects that are switched off get no invisible hook.
    visible_ = false;
    std::erase(registry(), this);
    ++gListVersion;
}

MeshRenderer::~MeshRenderer() {
    // The list holds raw pointers, so a renderer must not outlive its entry; erasing one that has
    // already left does nothing.
    std::erase(registry(), this);
    ++gListVersion;
}

}  // namespace eng
