#pragma once
// Step routines: C++20 coroutines run by the frame host on a component. A routine suspends on
// one of the waits below and is resumed by the host when the wait is over. It stops when its
// object is deactivated or destroyed; its remaining steps never run.

#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>
#include <type_traits>
#include <utility>

namespace eng {

// What a suspended routine waits for.
struct RoutineWait {
    enum class Kind { None, NextFrame, EndOfFrame, Seconds, RealSeconds, Until, Child };
    Kind kind = Kind::None;
    double due = 0;                   // Seconds / RealSeconds: the clock value to reach
    std::uint64_t frame = 0;          // the frame in which the wait began
    std::function<bool()> predicate;  // Until
    void* child = nullptr;            // Child: coroutine address of the routine awaited
    std::uint64_t childId = 0;        // Child: the host's id for it once started
};

class Routine {
  public:
    struct promise_type {
        RoutineWait wait;
        std::exception_ptr error;

        Routine get_return_object() {
            return Routine(std::coroutine_handle<promise_type>::from_promise(*this));
        }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() noexcept {}
        void unhandled_exception() noexcept { error = std::current_exception(); }
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle h) : handle_(h) {}
    Routine(Routine&& o) noexcept : handle_(std::exchange(o.handle_, {})) {}
    Routine& operator=(Routine&& o) noexcept {
        if (this != &o) {
            if (handle_) handle_.destroy();
            handle_ = std::exchange(o.handle_, {});
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() {
        if (handle_) handle_.destroy();
    }

    // Hands the coroutine over to the host.
    Handle release() { return std::exchange(handle_, {}); }
    // True when this holds a coroutine.
    explicit operator bool() const { return static_cast<bool>(handle_); }

    // Awaiting a routine inside another starts it on the same component and waits for its end.
    auto operator co_await() && noexcept;

  private:
    Handle handle_;
};

namespace detail {
// Filled in by the host: the frame number and clocks the waits measure from.
std::uint64_t routineFrame();
double routineTime();
double routineRealTime();
bool routineInEndOfFrame();

struct WaitBase {
    bool await_ready() const noexcept { return false; }
    void await_resume() const noexcept {}
};
}  // namespace detail

// Waits until the next frame.
struct NextFrame : detail::WaitBase {
    void await_suspend(Routine::Handle h) const noexcept {
        h.promise().wait = {
            RoutineWait::Kind::NextFrame, 0, detail::routineFrame(), {}, nullptr, 0};
    }
};
// Waits until the end of this frame (after drawing).
struct EndOfFrame : detail::WaitBase {
    void await_suspend(Routine::Handle h) const noexcept {
        h.promise().wait = {RoutineWait::Kind::EndOfFrame,
                            0,
                            detail::routineFrame() + (detail::routineInEndOfFrame() ? 1 : 0),
                            {},
                            nullptr,
                            0};
    }
};
// Waits `s` seconds of scaled game time (at least one frame).
struct WaitSeconds : detail::WaitBase {
    double s;
    void await_suspend(Routine::Handle h) const noexcept {
        h.promise().wait = {RoutineWait::Kind::Seconds,
                            detail::routineTime() + s,
                            detail::routineFrame(),
                            {},
                            nullptr,
                            0};
    }
};
// Waits `s` seconds of real time, whatever the time scale (at least one frame).
struct WaitRealSeconds : detail::WaitBase {
    double s;
    void await_suspend(Routine::Handle h) const noexcept {
        h.promise().wait = {RoutineWait::Kind::RealSeconds,
                            detail::routineRealTime() + s,
                            detail::routineFrame(),
                            {},
                            nullptr,
                            0};
    }
};
// Waits until a condition holds, checked once a frame from the next frame on.
struct WaitUntil : detail::WaitBase {
    std::function<bool()> predicate;
    void await_suspend(Routine::Handle h) noexcept {
        h.promise().wait = {RoutineWait::Kind::Until, 0,       detail::routineFrame(),
                            std::move(predicate),     nullptr, 0};
    }
};

inline NextFrame nextFrame() {
    return {};
}
inline EndOfFrame endOfFrame() {
    return {};
}
inline WaitSeconds seconds(double s) {
    return WaitSeconds{{}, s};
}
inline WaitRealSeconds realSeconds(double s) {
    return WaitRealSeconds{{}, s};
}
// Waits until `predicate` holds. GCC 12 destroys a temporary closure inside a co_await
// expression twice, so a predicate that owns anything must be a named variable:
//     auto loaded = [load] { return load->isDone(); };
//     co_await until(loaded);
template <class F>
WaitUntil until(F&& predicate) {
    static_assert(std::is_lvalue_reference_v<F> ||
                      std::is_trivially_destructible_v<std::remove_reference_t<F>>,
                  "name a capturing predicate before awaiting it (see the comment above)");
    return WaitUntil{{}, std::function<bool()>(predicate)};
}

inline auto Routine::operator co_await() && noexcept {
    struct ChildWait : detail::WaitBase {
        Handle child;
        void await_suspend(Handle h) noexcept {
            h.promise().wait = {RoutineWait::Kind::Child, 0, detail::routineFrame(), {},
                                child.address(),          0};
        }
    };
    return ChildWait{{}, release()};
}

// Identifies a running routine, for stopping it.
using RoutineId = std::uint64_t;

}  // namespace eng
