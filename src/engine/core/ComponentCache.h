#pragma once
// The first component of type T on an object, as getComponent<T>() gives it, looked up again
// only when the host's components change (FrameHost::componentsVersion: a component joined,
// was marked for destruction or left) or another object is asked. For hooks that ask the same
// object for the same component every frame: a bike carries a dozen components, and its camera,
// voice and crash show each asked through all of them once a frame.

#include "engine/core/FrameHost.h"
#include "engine/core/GameObject.h"

#include <cstdint>

namespace eng {

template <class T>
class ComponentCache {
  public:
    // What object.getComponent<T>() gives now.
    T* get(const GameObject& object) {
        const std::uint64_t version = object.host().componentsVersion();
        if (&object != object_ || version != version_) {
            object_ = &object;
            version_ = version;
            found_ = object.getComponent<T>();
        }
        return found_;
    }

  private:
    const GameObject* object_ = nullptr;
    std::uint64_t version_ = 0;  // the host's versions start at 1
    T* found_ = nullptr;
};

}  // namespace eng
