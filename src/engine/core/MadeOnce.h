#pragma once
// A value made the first time it is asked for: once, even when several threads ask at once, and
// shared by every copy of the handle. What the maker captured is let go once it has run. Deferred
// clips and textures keep their samples and texels in one.

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <utility>

namespace eng {

template <class T>
class MadeOnce {
  public:
    using Make = std::function<T()>;

    // An empty handle: nothing to make.
    MadeOnce() = default;
    explicit MadeOnce(Make make) : state_(std::make_shared<State>()) {
        state_->make = std::move(make);
    }

    // True when the handle holds a value to make or made.
    explicit operator bool() const { return state_ != nullptr; }
    // True once the value is made (and for an empty handle): get() will not make it.
    bool ready() const { return !state_ || state_->done.load(std::memory_order_acquire); }
    // The value, made now unless made already. Not for an empty handle.
    const T& get() const {
        State& s = *state_;
        if (!s.done.load(std::memory_order_acquire)) {
            std::call_once(s.once, [&s] {
                Make make = std::move(s.make);
                s.make = nullptr;
                s.value = make ? make() : T{};
                s.done.store(true, std::memory_order_release);
            });
        }
        return s.value;
    }

  private:
    struct State {
        std::once_flag once;
        std::atomic<bool> done{false};
        Make make;
        T value{};
    };
    std::shared_ptr<State> state_;
};

}  // namespace eng
