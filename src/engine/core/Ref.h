#pragma once
// A weak reference to a scene object or component: it reads as null once the target has left
// the scene (after the end of the frame in which it was destroyed), like the host's references.

#include <cstddef>
#include <memory>

namespace eng {

template <class T>
class Ref {
  public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    // Refers to `target`, which must be owned by the host (objects and components are).
    Ref(T* target) { reset(target); }

    // Points the reference at `target` (or at nothing).
    void reset(T* target = nullptr) {
        if (!target) {
            life_.reset();
            raw_ = nullptr;
            return;
        }
        life_ = target->lifeToken();
        raw_ = target;
    }

    // The target, or null when there is none or it is gone.
    T* get() const { return (raw_ && !life_.expired()) ? raw_ : nullptr; }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    explicit operator bool() const { return get() != nullptr; }
    bool operator==(const Ref& o) const { return get() == o.get(); }
    bool operator==(const T* o) const { return get() == o; }
    bool operator==(std::nullptr_t) const { return get() == nullptr; }

  private:
    std::weak_ptr<const void> life_;
    T* raw_ = nullptr;
};

}  // namespace eng
