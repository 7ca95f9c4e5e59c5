#pragma once
// The base of every behaviour. The frame host calls its hooks in a fixed order each frame (see
// FrameHost.h); a class only joins the per-frame lists of the hooks it overrides.

#include "engine/core/ClassInfo.h"
#include "engine/core/Routine.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace eng {

class GameObject;
class Transform;
class FrameHost;
class Collider;
struct Collision;

class Component : public std::enable_shared_from_this<Component> {
  public:
    Component() = default;
    Component(const Component&) = delete;
    Component& operator=(const Component&) = delete;
    virtual ~Component() = default;

    // The object this component is on.
    GameObject& gameObject() const { return *object_; }
    // The object's transform.
    Transform& transform() const;
    // The host running this component.
    FrameHost& host() const;
    // The class's name table.
    const ClassInfo& classInfo() const { return *info_; }
    // The class's name, as scripts and logs use it.
    const std::string& className() const { return info_->name(); }

    // The component's own enabled flag.
    bool enabled() const { return enabled_; }
    // Enables or disables the component (activation hooks follow when its object is active).
    void setEnabled(bool on);
    // Enabled, on an object active in the scene, and not destroyed.
    bool isActiveAndEnabled() const;
    // True once destroy() has been asked for this component or its object.
    bool isDestroyed() const { return destroyed_; }

    // ---- Hooks (override what the behaviour needs) ----
    // Once, the first time the object is active in the scene.
    virtual void awake() {}
    // The object became active in the scene, or the component was enabled.
    virtual void onEnable() {}
    // The object became inactive, or the component was disabled or is being destroyed.
    virtual void onDisable() {}
    // Once, before the first per-frame call, while active and enabled.
    virtual void start() {}
    // Every fixed physics step (0..n per frame).
    virtual void fixedUpdate() {}
    // Every frame.
    virtual void update() {}
    // Every frame, after the timers and routines.
    virtual void lateUpdate() {}
    // Another collider started overlapping a trigger of this object (or this trigger another).
    virtual void onTriggerEnter(Collider& other) { (void)other; }
    // Another collider stopped overlapping.
    virtual void onTriggerExit(Collider& other) { (void)other; }
    // A solid contact began.
    virtual void onCollisionEnter(Collision& contact) { (void)contact; }
    // A renderer of this object left the view of every enabled camera.
    virtual void onBecameInvisible() {}
    // A renderer of this object came into the view of a camera.
    virtual void onBecameVisible() {}
    // The component is leaving the scene.
    virtual void onDestroy() {}

    // ---- Timers by name (on the scaled clock; they fire while the component is disabled) ----
    // Calls the bound method `name` after `delay` seconds, then every `repeat` seconds if > 0.
    void schedule(std::string_view name, double delay, double repeat = 0);
    // Cancels every timer of this component.
    void cancelScheduled();
    // Cancels the timers of one name.
    void cancelScheduled(std::string_view name);
    // True while a timer of that name is pending.
    bool isScheduled(std::string_view name) const;

    // ---- Step routines ----
    // Starts a routine on this component; it runs at once up to its first wait. Returns 0
    // (and logs) when the object is not active.
    RoutineId startRoutine(Routine routine);
    // Stops one routine of this component.
    void stopRoutine(RoutineId id);
    // Stops every routine of this component.
    void stopAllRoutines();

    // Calls the method bound under `name`; false when the class binds none.
    bool invoke(std::string_view name, float arg = 0);

    // The component of type T on the same object, or null.
    template <class T>
    T* getComponent() const;

    // Used by Ref.
    std::weak_ptr<const void> lifeToken() const { return weak_from_this(); }
    // The hooks this class overrides that the engine looks for (HookBits).
    unsigned hookMask() const { return hookMask_; }

  private:
    friend class GameObject;
    friend class FrameHost;

    GameObject* object_ = nullptr;
    const ClassInfo* info_ = nullptr;
    std::uint64_t seq_ = 0;
    unsigned hookMask_ = 0;
    int hookSlot_[3] = {-1, -1, -1};
    bool enabled_ = true;
    bool awoken_ = false;
    bool enableNotified_ = false;
    bool started_ = false;
    bool startQueued_ = false;
    bool destroyed_ = false;
};

// Per-frame hooks a class overrides, found at compile time.
// kHookVisibility: onBecameVisible or onBecameInvisible, which the visibility pass looks for.
enum HookBits : unsigned {
    kHookFixedUpdate = 1,
    kHookUpdate = 2,
    kHookLateUpdate = 4,
    kHookVisibility = 8
};

template <class T>
constexpr unsigned hookMaskOf() {
    unsigned m = 0;
    if constexpr (!std::is_same_v<decltype(&T::fixedUpdate), void (Component::*)()>)
        m |= kHookFixedUpdate;
    if constexpr (!std::is_same_v<decltype(&T::update), void (Component::*)()>) m |= kHookUpdate;
    if constexpr (!std::is_same_v<decltype(&T::lateUpdate), void (Component::*)()>)
        m |= kHookLateUpdate;
    if constexpr (!std::is_same_v<decltype(&T::onBecameVisible), void (Component::*)()> ||
                  !std::is_same_v<decltype(&T::onBecameInvisible), void (Component::*)()>)
        m |= kHookVisibility;
    return m;
}

}  // namespace eng
