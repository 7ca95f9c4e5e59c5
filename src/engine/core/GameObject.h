#pragma once
// Scene objects: a name, a tag, an own active flag, a place in the hierarchy, a transform and
// components. An object is active in the scene when it and all its ancestors are active.

#include "engine/core/Component.h"

#include <glm/gtc/quaternion.hpp>
#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace eng {

// Which axes a move or turn is measured along.
enum class Space { Self, World };

// Position, rotation and scale relative to the parent, with world values derived on demand.
class Transform {
  public:
    explicit Transform(GameObject& owner) : owner_(owner) {}

    // The object this transform belongs to.
    GameObject& gameObject() const { return owner_; }

    const glm::vec3& localPosition() const { return localPosition_; }
    const glm::quat& localRotation() const { return localRotation_; }
    const glm::vec3& localScale() const { return localScale_; }
    void setLocalPosition(const glm::vec3& p);
    void setLocalRotation(const glm::quat& r);
    void setLocalScale(const glm::vec3& s);
    // Local rotation as Euler degrees (Z, then X, then Y), each in [0, 360).
    glm::vec3 localEulerAngles() const;
    void setLocalEulerAngles(const glm::vec3& degrees);

    // World position, rotation, Euler degrees and lossy scale.
    glm::vec3 position() const;
    glm::quat rotation() const;
    glm::vec3 eulerAngles() const;
    glm::vec3 lossyScale() const;
    void setPosition(const glm::vec3& p);
    void setRotation(const glm::quat& r);
    void setEulerAngles(const glm::vec3& degrees);

    // The object's own axes in world space.
    glm::vec3 forward() const;
    glm::vec3 right() const;
    glm::vec3 up() const;

    // Moves by `delta`, along the object's own axes unless world space is asked for.
    void translate(const glm::vec3& delta, Space space = Space::Self);
    // Turns by Euler degrees, about the object's own axes unless world space is asked for.
    void rotate(const glm::vec3& degrees, Space space = Space::Self);
    // Turns by `degrees` about `axis`.
    void rotateAround(const glm::vec3& axis, float degrees, Space space = Space::Self);
    // Turns so that forward points at `target`.
    void lookAt(const glm::vec3& target, const glm::vec3& up = {0, 1, 0});

    // Local-to-world matrix.
    const glm::mat4& localToWorld() const;
    // A local point in world space, and back.
    glm::vec3 transformPoint(const glm::vec3& p) const;
    glm::vec3 inverseTransformPoint(const glm::vec3& p) const;
    glm::vec3 transformDirection(const glm::vec3& d) const;

    // Incremented whenever the world matrix may have changed.
    std::uint64_t version() const;

  private:
    friend class GameObject;
    // What a refresh has to redo: only the matrix's position column, or everything (rotation,
    // scale, parent or anything above changed).
    enum Stale : std::uint8_t { kStalePosition = 1, kStaleAll = 3 };
    void markDirty(Stale what = kStaleAll);
    void refresh() const;

    GameObject& owner_;
    glm::vec3 localPosition_{0.0f};
    glm::quat localRotation_{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 localScale_{1.0f};
    mutable glm::mat4 world_{1.0f};
    mutable glm::quat worldRotation_{1.0f, 0.0f, 0.0f, 0.0f};
    mutable bool dirty_ = true;
    mutable std::uint8_t stale_ = kStaleAll;  // while dirty: what changed since the last refresh
    mutable std::uint64_t version_ = 1;
};

class GameObject : public std::enable_shared_from_this<GameObject> {
  public:
    GameObject(FrameHost& host, std::string name);
    GameObject(const GameObject&) = delete;
    GameObject& operator=(const GameObject&) = delete;
    ~GameObject();

    const std::string& name() const { return name_; }
    void setName(std::string name);
    const std::string& tag() const { return tag_; }
    void setTag(std::string tag);
    // A free number for the game (collision layers and such).
    int layer() const { return layer_; }
    void setLayer(int layer) { layer_ = layer; }

    // The object's own active flag.
    bool activeSelf() const { return activeSelf_; }
    // Active and every ancestor active.
    bool activeInHierarchy() const { return activeInHierarchy_; }
    // Sets the own flag; activation hooks follow for the objects whose state changed.
    void setActive(bool on);

    // The parent, or null for a root.
    GameObject* parent() const { return parent_; }
    // The children in order.
    const std::vector<GameObject*>& children() const { return children_; }
    // Moves the object under `parent` (null: to the root), keeping its world pose if asked.
    void setParent(GameObject* parent, bool keepWorldPose = true);
    // The root of this object's tree.
    GameObject& root();
    // A descendant by name, or a path of names split by '/'; inactive ones included.
    GameObject* findChild(std::string_view nameOrPath) const;
    // Walks this object and its descendants depth first, parents first.
    template <class F>
    void forEachInTree(F&& f);

    Transform& transform() { return transform_; }
    const Transform& transform() const { return transform_; }
    FrameHost& host() const { return host_; }

    // Adds a component built with `args`; its hooks start as the object's state allows.
    template <class T, class... A>
    T& addComponent(A&&... args);
    // The first component of type T (or derived), or null.
    template <class T>
    T* getComponent() const;
    // Every component of type T.
    template <class T>
    std::vector<T*> getComponents() const;
    // The first T on this object or a descendant (inactive ones only if asked).
    template <class T>
    T* getComponentInChildren(bool includeInactive = false) const;
    // Every T on this object and its descendants.
    template <class T>
    std::vector<T*> getComponentsInChildren(bool includeInactive = false) const;
    // All components in the order they were added.
    const std::vector<std::shared_ptr<Component>>& components() const { return components_; }

    // Calls the method `name` on every component of this object that binds it; nothing when none
    // does. Returns how many were called.
    int sendMessage(std::string_view name, float arg = 0);

    // True once destroy() has been asked for this object or an ancestor.
    bool isDestroyed() const { return destroyed_; }
    // True for objects that survive scene loads (set on the root).
    bool keptAcrossLoads() const;
    // Order of creation (earlier objects have smaller numbers).
    std::uint64_t sequence() const { return seq_; }

    // Used by Ref.
    std::weak_ptr<const void> lifeToken() const { return weak_from_this(); }

  private:
    friend class FrameHost;
    friend class Transform;
    void attachComponent(std::shared_ptr<Component> c, const ClassInfo& info, unsigned hooks);

    FrameHost& host_;
    std::string name_;
    std::string tag_ = "Untagged";
    int layer_ = 0;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = false;
    bool entered_ = false;    // in the scene: hooks may run
    bool destroyed_ = false;  // marked for destruction
    bool removed_ = false;    // has left the scene; freed at the end of the flush
    bool keepAcrossLoads_ = false;
    std::uint64_t seq_ = 0;
    GameObject* parent_ = nullptr;
    std::vector<GameObject*> children_;
    std::vector<std::shared_ptr<Component>> components_;
    Transform transform_;
};

// ---- templates ----

namespace detail {

inline std::size_t nextCastType() {
    static std::size_t next = 0;
    return next++;
}
template <class T>
std::size_t castTypeOf() {
    static const std::size_t number = nextCastType();
    return number;
}

}  // namespace detail

// dynamic_cast<T*>(c), remembered per concrete class: the scene graph asks it all the time, and a
// dynamic_cast that misses compares type names as strings. Whether a component is a T, and
// where its T part sits, depends only on its concrete class.
template <class T>
T* componentCast(Component* c) {
    const ClassInfo& cls = c->classInfo();
    const std::size_t type = detail::castTypeOf<T>();
    const std::ptrdiff_t known = cls.knownCast(type);
    if (known == ClassInfo::kCastNone) return nullptr;
    if (known != ClassInfo::kCastUnknown) {
        return reinterpret_cast<T*>(reinterpret_cast<char*>(c) + known);
    }
    T* t = dynamic_cast<T*>(c);
    cls.learnCast(
        type, t ? reinterpret_cast<char*>(t) - reinterpret_cast<char*>(c) : ClassInfo::kCastNone);
    return t;
}

template <class T, class... A>
T& GameObject::addComponent(A&&... args) {
    static_assert(std::is_base_of_v<Component, T>, "components derive from eng::Component");
    auto c = std::make_shared<T>(std::forward<A>(args)...);
    T& ref = *c;
    attachComponent(std::move(c), ClassInfo::of<T>(), hookMaskOf<T>());
    return ref;
}

template <class T>
T* GameObject::getComponent() const {
    for (const auto& c : components_) {
        if (c->isDestroyed()) continue;
        if (auto* t = componentCast<T>(c.get())) return t;
    }
    return nullptr;
}

template <class T>
std::vector<T*> GameObject::getComponents() const {
    std::vector<T*> out;
    for (const auto& c : components_) {
        if (c->isDestroyed()) continue;
        if (auto* t = componentCast<T>(c.get())) out.push_back(t);
    }
    return out;
}

template <class F>
void GameObject::forEachInTree(F&& f) {
    f(*this);
    for (std::size_t i = 0; i < children_.size(); ++i)
        children_[i]->forEachInTree(f);
}

template <class T>
T* GameObject::getComponentInChildren(bool includeInactive) const {
    if (includeInactive || activeInHierarchy_) {
        if (auto* t = getComponent<T>()) return t;
    }
    for (auto* child : children_) {
        if (auto* t = child->getComponentInChildren<T>(includeInactive)) return t;
    }
    return nullptr;
}

template <class T>
std::vector<T*> GameObject::getComponentsInChildren(bool includeInactive) const {
    std::vector<T*> out;
    if (includeInactive || activeInHierarchy_) out = getComponents<T>();
    for (auto* child : children_) {
        auto more = child->getComponentsInChildren<T>(includeInactive);
        out.insert(out.end(), more.begin(), more.end());
    }
    return out;
}

template <class T>
T* Component::getComponent() const {
    return object_->getComponent<T>();
}

}  // namespace eng
