#pragma once
// Tweens: moves, turns, shakes, scales and plain values eased over time, iTween style. One
// Tweener per host runs them all after the components' update each frame.
//
// A tween waits its delay, then reads its start values (so it starts from wherever the object is
// by then), eases towards the target and ends on exactly the target value before its completion
// callbacks run. It pauses while its object is inactive and ends silently, without callbacks,
// when its object or an explicit callback target leaves the scene. Tweens on the same object do
// not replace each other: two moves on one object both apply, the later one last. A tween made
// during a frame counts its time from the next frame; a loop waits its delay only once.

#include "engine/core/FrameHost.h"
#include "engine/core/Ref.h"
#include "engine/tween/Ease.h"

#include <glm/vec3.hpp>

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace eng {

// Names a tween for stop() and isRunning(); 0 is never a tween.
using TweenId = std::uint64_t;

// What a tween does when it reaches its end.
enum class Loop : std::uint8_t {
    None,      // ends
    Restart,   // jumps back to the start and plays again
    PingPong,  // plays backwards to the start, then forwards again, and so on
};

// How a tween runs; designated initialisers read well: {.duration = 0.5, .ease = Ease::Linear}.
struct TweenOptions {
    double duration = 1.0;  // seconds from start to target
    double delay = 0;       // seconds before the tween starts and reads its start values
    Ease ease = Ease::Default;
    // Method bound by name called once at the end (at each leg's end when looping).
    std::string onComplete;
    // Component that receives onComplete; null: the first component of the object that binds
    // it when the tween starts.
    Component* onCompleteTarget = nullptr;
    // Method bound by name called every frame with the value (valueTo) or the eased progress.
    std::string onUpdate;
    // Component that receives onUpdate; null: the first component of the object that binds it
    // when the tween starts.
    Component* onUpdateTarget = nullptr;
    // Real (unscaled) or scaled time; unset: the tweener's real-time rule decides when the tween
    // is made.
    std::optional<bool> useRealTime;
    Loop loop = Loop::None;
    // Called once at the end, after onComplete (at each leg's end when looping).
    std::function<void()> completed;
    // Called every frame, after onUpdate, with the same value.
    std::function<void(float)> updated;
};

// Runs the tweens of one host.
class Tweener : public FrameSystem {
  public:
    // Joins `host`'s frame; destroy the tweener before the host.
    explicit Tweener(FrameHost& host);
    Tweener(const Tweener&) = delete;
    Tweener& operator=(const Tweener&) = delete;
    ~Tweener() override;

    // The most recently made tweener that still exists, or null.
    static Tweener* current();

    // Moves to `target`: a world position, or with Space::Self a position in the parent's space.
    TweenId moveTo(GameObject& object, glm::vec3 target, TweenOptions options,
                   Space space = Space::World);
    // Moves by `amount` along the object's own axes (or the world's), adding to other motion.
    TweenId moveBy(GameObject& object, glm::vec3 amount, TweenOptions options,
                   Space space = Space::Self);
    // Turns to Euler degrees (world, or with Space::Self local), each angle the short way round.
    TweenId rotateTo(GameObject& object, glm::vec3 eulerDegrees, TweenOptions options,
                     Space space = Space::World);
    // Scales to a local scale.
    TweenId scaleTo(GameObject& object, glm::vec3 target, TweenOptions options);
    // Shakes the local position by random offsets within +-amount that fade out linearly over
    // the duration (the ease is not used), then puts the object back where it started.
    TweenId shakePosition(GameObject& object, glm::vec3 amount, TweenOptions options);
    // Eases a number from `from` to `to`, handing it to onUpdate / updated every frame; `owner`
    // carries the tween's life and is where named callbacks are looked for by default.
    TweenId valueTo(GameObject& owner, float from, float to, TweenOptions options);

    // Ends a tween where it is, without callbacks; unknown or finished ids are ignored.
    void stop(TweenId id);
    // Ends every tween of `object` without callbacks.
    void stopAll(GameObject& object);
    // Ends every tween without callbacks.
    void stopAll();
    // True while the tween waits for its delay or runs.
    bool isRunning(TweenId id) const;
    // Number of tweens waiting or running.
    std::size_t count() const;

    // Decides, for tweens that do not say, whether an object's tweens run on real time (the app
    // plugs in "is under a UI canvas"); without a rule every tween runs on scaled time.
    void setRealTimeRule(std::function<bool(const GameObject&)> rule);

    // FrameSystem: advances the tweens by this frame's delta.
    void update() override;

  private:
    enum class Kind : std::uint8_t { Move, MoveBy, Rotate, Scale, Shake, Value };

    // A callback by name and the component it reaches.
    struct NamedCall {
        Ref<Component> target;
        const BoundMethod* method = nullptr;
        bool watched = false;  // a target was named or found: the tween ends when it goes
    };

    struct Tween {
        TweenId id = 0;
        Kind kind = Kind::Value;
        Space space = Space::World;
        bool realTime = false;
        bool started = false;
        bool finished = false;
        bool reverse = false;
        std::uint64_t bornFrame = 0;
        Ref<GameObject> object;
        glm::vec3 from{0.0f};
        glm::vec3 to{0.0f};  // target, amount (moveBy, shake) or Euler end (rotate)
        glm::vec3 exactEnd{0.0f};
        float applied = 0;  // moveBy: the eased progress already moved
        double elapsed = 0;
        NamedCall updateCall;
        NamedCall completeCall;
        TweenOptions options;
    };

    TweenId add(Kind kind, GameObject& object, glm::vec3 from, glm::vec3 to, Space space,
                TweenOptions&& options, const char* what);
    bool begin(Tween& t, GameObject& o);
    void advance(Tween& t, GameObject& o, double dt);
    // Sets the eased state; returns what update callbacks receive.
    float apply(Tween& t, GameObject& o, float eased, bool atEnd);
    bool callbacksAlive(const Tween& t) const;
    void fireUpdate(Tween& t, float value);
    void fireComplete(Tween& t);
    void resolve(NamedCall& call, const std::string& name, GameObject& owner, const char* role);
    Tween* findTween(TweenId id);
    const Tween* findTween(TweenId id) const;

    FrameHost& host_;
    Tweener* previous_ = nullptr;
    std::vector<Tween> tweens_;    // in id order
    std::vector<Tween> incoming_;  // made during update(); joins tweens_ after it
    bool updating_ = false;
    TweenId nextId_ = 1;
    std::function<bool(const GameObject&)> realTimeRule_;
};

}  // namespace eng
