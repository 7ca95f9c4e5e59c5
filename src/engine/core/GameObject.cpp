/*
 * Keeps a tree of scene objects with lazily computed world poses, and passes lifecycle work on to
 * the FrameHost. Setters on Transform change local values and mark the subtree dirty; the world
 * matrix is rebuilt on the next read, which pulls the parent chain up to date first. GameObject
 * edits links, names and active flags, and raises counters on the host when they change.
 * Components reach the host through their owning object, so they must be attached before they
 * schedule calls or start routines.
 */
#include "engine/core/GameObject.h"

#include "engine/core/FrameHost.h"
#include "engine/math/Rotation.h"

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtx/quaternion.hpp>

#include <algorithm>
#include <cassert>

namespace eng {

// ---------------------------------------------------------------- Transform

void Transform::markDirty(Stale what) {
    // Stopping here relies on a clean object having only clean ancestors, which holds because
    // refresh brings the parent up to date before the child.
    if (dirty_) {
        stale_ |= what;
        return;  // descendants are already dirty too, with everything to redo
    }
    dirty_ = true;
    stale_ = what;
    // Counts once per dirty spell, not once per setter: from version 1 and clean, a move followed
    // by a scaling gives 2, and the next change after a refresh gives 3.
    ++version_;
    for (auto* child : owner_.children_)
        child->transform_.markDirty(kStaleAll);
}

void Transform::refresh() const {
    if (!dirty_) return;
    // Exact comparison matters: the full mask 3 also contains the position bit, so a bit test
    // would send rotations and scalings down this shortcut.
    if (stale_ == kStalePosition) {
        // Only the local position moved, and nothing above (that marks everything): the rest of
        // the matrix and the world rotation still hold. Same sums as the full product below.
        if (auto* p = owner_.parent_) {
            const glm::mat4& m = p->transform_.localToWorld();
            // With a parent at (10, 0, 0) scaled by 2 and a local position of (1, 0, 0), m[0] is
            // (2, 0, 0, 0) and the result is x = 2 * 1 + 10 = 12.
            world_[3] =
                m[0] * localPosition_.x + m[1] * localPosition_.y + m[2] * localPosition_.z + m[3];
        } else {
            world_[3] = glm::vec4(localPosition_, 1.0f);
        }
        dirty_ = false;
        return;
    }
    // Translation * rotation * scale, written out: the same numbers as multiplying the three
    // matrices, without the products by 0 and 1 (this runs for everything that moves).
    const glm::mat3 r = glm::mat3_cast(localRotation_);
    // glm matrices are built from columns, so scaling each rotated axis applies scale first, then
    // rotation, then translation.
    const glm::mat4 local(glm::vec4(r[0] * localScale_.x, 0.0f),
                          glm::vec4(r[1] * localScale_.y, 0.0f),
                          glm::vec4(r[2] * localScale_.z, 0.0f), glm::vec4(localPosition_, 1.0f));
    if (auto* p = owner_.parent_) {
        // The parent's matrix times an affine one: its bottom row (0, 0, 0, 1) adds nothing.
        const glm::mat4& m = p->transform_.localToWorld();
        for (int c = 0; c < 3; ++c)
            world_[c] = m[0] * local[c].x + m[1] * local[c].y + m[2] * local[c].z;
        world_[3] = m[0] * local[3].x + m[1] * local[3].y + m[2] * local[3].z + m[3];
        // Rotation is composed from quaternions rather than taken out of the matrix, so scale
        // cannot distort it. Normalizing keeps rounding errors from building up along a deep
        // chain.
        worldRotation_ = glm::normalize(p->transform_.rotation() * localRotation_);
    } else {
        world_ = local;
        worldRotation_ = localRotation_;
    }
    dirty_ = false;
}

std::uint64_t Transform::version() const {
    // Clearing the dirty state here makes the next change raise the number again; without it, a
    // caller comparing versions could miss later changes.
    refresh();
    return version_;
}

void Transform::setLocalPosition(const glm::vec3& p) {
    localPosition_ = p;
    markDirty(kStalePosition);
}
void Transform::setLocalRotation(const glm::quat& r) {
    // The matrix conversion in refresh expects a unit quaternion, so the length is corrected on
    // the way in.
    localRotation_ = glm::normalize(r);
    markDirty();
}
void Transform::setLocalScale(const glm::vec3& s) {
    localScale_ = s;
    markDirty();
}
glm::vec3 Transform::localEulerAngles() const {
    return math::eulerAngles(localRotation_);
}
void Transform::setLocalEulerAngles(const glm::vec3& d) {
    setLocalRotation(math::euler(d));
}

const glm::mat4& Transform::localToWorld() const {
    // The returned reference points at the cached matrix, whose contents change at a later
    // refresh; copy it to keep an old pose.
    refresh();
    return world_;
}
// A root's world pose is its local one (the matrix holds the same numbers), so reading it needs
// no refresh: the many "read, change, read again" moves of a frame then build the matrix once.
glm::vec3 Transform::position() const {
    if (!owner_.parent_) return localPosition_;
    refresh();
    return glm::vec3(world_[3]);
}
glm::quat Transform::rotation() const {
    if (!owner_.parent_) return localRotation_;
    refresh();
    return worldRotation_;
}
glm::vec3 Transform::eulerAngles() const {
    return math::eulerAngles(rotation());
}
glm::vec3 Transform::lossyScale() const {
    // Multiplies local scales axis by axis and ignores the rotations between them, so it is only
    // approximate when a rotated object sits under a non-uniformly scaled one.
    glm::vec3 s = localScale_;
    for (auto* p = owner_.parent_; p; p = p->parent_)
        s *= p->transform_.localScale_;
    return s;
}

void Transform::setPosition(const glm::vec3& p) {
    if (auto* parent = owner_.parent_) {
        // Undoes the parent's full matrix, so this needs nonzero scales on all ancestors to be
        // invertible.
        setLocalPosition(
            glm::vec3(glm::inverse(parent->transform_.localToWorld()) * glm::vec4(p, 1.0f)));
    } else {
        setLocalPosition(p);
    }
}
void Transform::setRotation(const glm::quat& r) {
    if (auto* parent = owner_.parent_) {
        // World rotation is parent * local, hence local is inverse(parent) * world.
        setLocalRotation(glm::inverse(parent->transform_.rotation()) * r);
    } else {
        setLocalRotation(r);
    }
}
void Transform::setEulerAngles(const glm::vec3& d) {
    setRotation(math::euler(d));
}

glm::vec3 Transform::forward() const {
    return rotation() * glm::vec3(0, 0, 1);
}
glm::vec3 Transform::right() const {
    return rotation() * glm::vec3(1, 0, 0);
}
glm::vec3 Transform::up() const {
    return rotation() * glm::vec3(0, 1, 0);
}

void Transform::translate(const glm::vec3& delta, Space space) {
    if (space == Space::World) {
        setPosition(position() + delta);
    } else {
        // The delta is rotated but not scaled, so it is a distance in world units: under a parent
        // scaled by 2, a delta of length 1 still moves the object by 1.
        setPosition(position() + rotation() * delta);
    }
}

void Transform::rotate(const glm::vec3& degrees, Space space) {
    glm::quat q = math::euler(degrees);
    if (space == Space::Self) {
        // Multiplying on the right turns about the object's own axes; the world branch multiplies
        // on the left to turn about the world's.
        setLocalRotation(localRotation_ * q);
    } else {
        setRotation(q * rotation());
    }
}

void Transform::rotateAround(const glm::vec3& axis, float degrees, Space space) {
    // The axis may have any length except zero, which cannot be normalized.
    glm::quat q = glm::angleAxis(glm::radians(degrees), glm::normalize(axis));
    if (space == Space::Self) {
        setLocalRotation(localRotation_ * q);
    } else {
        setRotation(q * rotation());
    }
}

void Transform::lookAt(const glm::vec3& target, const glm::vec3& up) {
    glm::vec3 dir = target - position();
    // A target at the object's own position gives no direction to face, so the present rotation
    // stays.
    if (glm::length(dir) < 1e-6f) return;
    setRotation(math::lookRotation(glm::normalize(dir), up));
}

glm::vec3 Transform::transformPoint(const glm::vec3& p) const {
    return glm::vec3(localToWorld() * glm::vec4(p, 1.0f));
}
glm::vec3 Transform::inverseTransformPoint(const glm::vec3& p) const {
    return glm::vec3(glm::inverse(localToWorld()) * glm::vec4(p, 1.0f));
}
glm::vec3 Transform::transformDirection(const glm::vec3& d) const {
    // Applies rotation only, so the length of the direction survives whatever the scale is.
    return rotation() * d;
}

// ---------------------------------------------------------------- GameObject

GameObject::GameObject(FrameHost& host, std::string name)
    : host_(host), name_(std::move(name)), transform_(*this) {}

GameObject::~GameObject() = default;

void GameObject::setName(std::string name) {
    if (name == name_) return;
    name_ = std::move(name);
    ++host_.namesVersion_;
}

void GameObject::setTag(std::string tag) {
    if (tag == tag_) return;
    tag_ = std::move(tag);
    ++host_.namesVersion_;
}

void GameObject::setActive(bool on) {
    if (activeSelf_ == on) return;
    activeSelf_ = on;
    ++host_.hierarchyVersion_;
    bool parentActive = parent_ ? parent_->activeInHierarchy_ : true;
    // Outside the scene only the flags are brought up to date; no routines are stopped and no tree
    // refresh is requested.
    if (!entered_) {
        host_.updateActiveFlags(*this, parentActive);
        return;
    }
    // Remembered before the update, because switching on an object under an inactive parent leaves
    // its effective state as it was and must trigger nothing.
    bool was = activeInHierarchy_;
    host_.updateActiveFlags(*this, parentActive);
    if (was != activeInHierarchy_) {
        if (!activeInHierarchy_) {
            // Routines across the whole subtree are stopped before the host refreshes it.
            forEachInTree([this](GameObject& o) { host_.stopRoutinesOfObject(o); });
        }
        host_.refreshTree(*this);
    }
}

void GameObject::setParent(GameObject* parent, bool keepWorldPose) {
    if (parent == parent_) return;
    // Walks up from the new parent, which also catches an object being parented to itself. Where
    // asserts are compiled out, the request is dropped and the tree stays as it was.
    for (auto* p = parent; p; p = p->parent_) {
        assert(p != this && "an object cannot become its own descendant");
        if (p == this) return;
    }
    // The world pose has to be read before relinking; afterwards these calls would answer relative
    // to the new parent.
    glm::vec3 pos = transform_.position();
    glm::quat rot = transform_.rotation();
    glm::vec3 scale = transform_.lossyScale();
    if (parent_) std::erase(parent_->children_, this);
    parent_ = parent;
    if (parent_) parent_->children_.push_back(this);
    ++host_.hierarchyVersion_;
    // Cleared so that markDirty does not return early: the version then rises and the children are
    // marked even if this object was already dirty.
    transform_.dirty_ = false;
    transform_.markDirty();
    if (keepWorldPose) {
        transform_.setPosition(pos);
        transform_.setRotation(rot);
        glm::vec3 parentScale = parent_ ? parent_->transform_.lossyScale() : glm::vec3(1.0f);
        // Division per axis reverses lossyScale: a world scale of 6 under a parent scale of 2
        // gives a local 3. A zero in the parent's scale has no such answer.
        transform_.setLocalScale(scale / parentScale);
    }
    if (entered_) {
        // Moving between active and inactive parents can switch the object on or off without its
        // own flag changing, so the same steps as in setActive follow.
        bool was = activeInHierarchy_;
        host_.updateActiveFlags(*this, parent_ ? parent_->activeInHierarchy_ : true);
        if (was != activeInHierarchy_) {
            if (!activeInHierarchy_) {
                forEachInTree([this](GameObject& o) { host_.stopRoutinesOfObject(o); });
            }
            host_.refreshTree(*this);
        }
    } else {
        host_.updateActiveFlags(*this, parent_ ? parent_->activeInHierarchy_ : true);
    }
}

GameObject& GameObject::root() {
    GameObject* o = this;
    while (o->parent_)
        o = o->parent_;
    return *o;
}

GameObject* GameObject::findChild(std::string_view nameOrPath) const {
    auto slash = nameOrPath.find('/');
    std::string_view first = nameOrPath.substr(0, slash);
    // Direct children are tried before anything deeper. For a path, siblings sharing the first
    // name are each tried until one leads to a match, and destroyed children are skipped with
    // their subtrees.
    for (auto* c : children_) {
        if (c->destroyed_) continue;
        if (c->name_ == first) {
            if (slash == std::string_view::npos) return c;
            if (auto* deeper = c->findChild(nameOrPath.substr(slash + 1))) return deeper;
        }
    }
    // The first name of a path must be a direct child, but the last one is passed down as a bare
    // name: "Arm/Hand" finds a Hand at any depth below a direct child Arm.
    if (slash != std::string_view::npos) return nullptr;
    // A bare name is looked for anywhere below.
    for (auto* c : children_) {
        if (c->destroyed_) continue;
        if (auto* deeper = c->findChild(nameOrPath)) return deeper;
    }
    return nullptr;
}

int GameObject::sendMessage(std::string_view name, float arg) {
    int called = 0;
    // Copy: a receiver may add or remove components.
    auto comps = components_;
    for (const auto& c : comps) {
        // Checked during the loop because an earlier receiver may have destroyed this one. The
        // copied shared pointers keep it in memory meanwhile, and components added during the pass
        // are not called.
        if (c->isDestroyed()) continue;
        if (const auto* m = c->classInfo().method(name)) {
            host_.guarded(*c, "message", [&] { m->call(*c, arg); });
            ++called;
        }
    }
    return called;
}

bool GameObject::keptAcrossLoads() const {
    const GameObject* o = this;
    while (o->parent_)
        o = o->parent_;
    // Only the root's flag counts; one set on a child has no effect while it has a parent.
    return o->keepAcrossLoads_;
}

void GameObject::attachComponent(std::shared_ptr<Component> c, const ClassInfo& info,
                                 unsigned hooks) {
    // The links are filled in before the host is told, since Component reaches its object and host
    // through them. They are set after the component's constructor has run, so that constructor
    // cannot use them.
    c->object_ = this;
    c->info_ = &info;
    c->hookMask_ = hooks;
    // Taken before the move, which leaves c empty.
    Component& ref = *c;
    components_.push_back(std::move(c));
    host_.attached(*this, ref);
}

// ---------------------------------------------------------------- Component

Transform& Component::transform() const {
    return object_->transform();
}
FrameHost& Component::host() const {
    return object_->host();
}

bool Component::isActiveAndEnabled() const {
    return enabled_ && !destroyed_ && object_->activeInHierarchy();
}

void Component::setEnabled(bool on) {
    // Setting the same value again returns early, so the host is asked to refresh only on a real
    // change.
    if (enabled_ == on) return;
    enabled_ = on;
    host().refreshComponent(*this);
}

void Component::schedule(std::string_view name, double delay, double repeat) {
    host().schedule(*this, name, delay, repeat);
}
void Component::cancelScheduled() {
    host().cancelScheduled(*this, {}, true);
}
void Component::cancelScheduled(std::string_view name) {
    host().cancelScheduled(*this, name, false);
}
bool Component::isScheduled(std::string_view name) const {
    return host().isScheduled(*this, name);
}

RoutineId Component::startRoutine(Routine routine) {
    return host().startRoutine(*this, std::move(routine));
}
void Component::stopRoutine(RoutineId id) {
    host().stopRoutine(*this, id);
}
void Component::stopAllRoutines() {
    host().stopRoutines(*this);
}

bool Component::invoke(std::string_view name, float arg) {
    // Unlike sendMessage, this calls the method directly, without the host's guarded wrapper and
    // without checking for destruction, so an exception reaches the caller. An unbound name gives
    // false.
    const auto* m = info_->method(name);
    if (!m) return false;
    m->call(*this, arg);
    return true;
}

}  // namespace eng
