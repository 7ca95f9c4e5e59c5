/*
 * Runs tweens once per frame, writing eased values into transforms or handing them to callbacks.
 * The functions that make tweens all go through add(), which cleans the options and queues a
 * Tween. Each frame update() passes the live ones to advance(), which waits out the delay, has
 * begin() read start values and bind callbacks, then calls apply() and the fire functions. Ending
 * a tween only sets its finished flag; the sweep after the loop in update() is what removes it.
 * Together with incoming_, which takes tweens made mid-update, this keeps the loop's references
 * valid while callbacks run.
 */
#include "engine/tween/Tweener.h"

#include "engine/core/Log.h"
#include "engine/math/Math.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <exception>
#include <utility>

#include <fmt/format.h>

namespace eng {

namespace {

Tweener* gCurrent = nullptr;

// Frame deltas that add up to a duration reach it despite rounding.
constexpr double kTimeEpsilon = 1e-9;

// Runs a callback given as a function and reports what escapes it with the tween's object.
template <class F>
void guardedLambda(FrameHost& host, const char* hook, const GameObject& o, F&& f) {
    // An exception that got past here would leave update() halfway, with updating_ still true and
    // the remaining tweens not advanced.
    try {
        f();
    } catch (const std::exception& e) {
        host.reportError(nullptr, fmt::format("{} of '{}'", hook, o.name()).c_str(), e.what());
    } catch (...) {
        host.reportError(nullptr, fmt::format("{} of '{}'", hook, o.name()).c_str(),
                         "unknown exception");
    }
}

bool gone(const GameObject* o) {
    return !o || o->isDestroyed();
}

}  // namespace

Tweener::Tweener(FrameHost& host) : host_(host), previous_(gCurrent) {
    tweens_.reserve(256);
    incoming_.reserve(64);
    host_.addSystem(this);
    gCurrent = this;
}

Tweener::~Tweener() {
    host_.removeSystem(this);
    if (gCurrent == this) gCurrent = previous_;
}

Tweener* Tweener::current() {
    return gCurrent;
}

// ---------------------------------------------------------------- making tweens

TweenId Tweener::moveTo(GameObject& object, glm::vec3 target, TweenOptions options, Space space) {
    // The empty start value is a placeholder: begin() reads the real one once the delay is over.
    return add(Kind::Move, object, {}, target, space, std::move(options), "moveTo");
}

TweenId Tweener::moveBy(GameObject& object, glm::vec3 amount, TweenOptions options, Space space) {
    return add(Kind::MoveBy, object, {}, amount, space, std::move(options), "moveBy");
}

TweenId Tweener::rotateTo(GameObject& object, glm::vec3 eulerDegrees, TweenOptions options,
                          Space space) {
    return add(Kind::Rotate, object, {}, eulerDegrees, space, std::move(options), "rotateTo");
}

TweenId Tweener::scaleTo(GameObject& object, glm::vec3 target, TweenOptions options) {
    // The space is a filler here, since begin() and apply() go straight to the local scale.
    return add(Kind::Scale, object, {}, target, Space::Self, std::move(options), "scaleTo");
}

TweenId Tweener::shakePosition(GameObject& object, glm::vec3 amount, TweenOptions options) {
    return add(Kind::Shake, object, {}, amount, Space::Self, std::move(options), "shakePosition");
}

TweenId Tweener::valueTo(GameObject& owner, float from, float to, TweenOptions options) {
    // A plain number rides in the x component so that it can share the vector blend; apply() hands
    // x back. Its start is given here, so begin() leaves it alone.
    return add(Kind::Value, owner, glm::vec3(from, 0, 0), glm::vec3(to, 0, 0), Space::Self,
               std::move(options), "valueTo");
}

TweenId Tweener::add(Kind kind, GameObject& object, glm::vec3 from, glm::vec3 to, Space space,
                     TweenOptions&& options, const char* what) {
    const auto log = [] { return logger("tween"); };  // looked up only when there is news
    // The returned 0 matches no tween, because ids start at 1, so the caller can still hand it to
    // stop() or isRunning().
    if (object.isDestroyed()) {
        log()->warn("{} on '{}' ignored: the object is being destroyed", what, object.name());
        return 0;
    }
    // The negated test also catches NaN, which fails every comparison and would slip through a
    // plain `< 0`.
    if (!(options.duration >= 0)) {
        log()->warn("{} on '{}': duration {} counts as 0", what, object.name(), options.duration);
        options.duration = 0;
    }
    if (!(options.delay >= 0)) {
        log()->warn("{} on '{}': delay {} counts as 0", what, object.name(), options.delay);
        options.delay = 0;
    }
    // With a duration of 0, a loop would end a leg on every advancing frame and reach std::fmod in
    // advance() with a zero divisor, turning elapsed into NaN.
    if (options.loop != Loop::None && options.duration <= 0) {
        log()->warn("{} on '{}': a loop needs a duration; it plays once", what, object.name());
        options.loop = Loop::None;
    }

    Tween t;
    t.id = nextId_++;
    t.kind = kind;
    t.space = space;
    // The rule is asked only when the option is unset, and its answer holds for the tween's whole
    // life, even if the object is reparented later.
    t.realTime =
        options.useRealTime ? *options.useRealTime : (realTimeRule_ && realTimeRule_(object));
    t.bornFrame = host_.clock().frameCount;
    t.object = &object;
    t.from = from;
    t.to = to;
    t.exactEnd = to;
    // Watching a named target from the start means that losing it during the delay ends the tween
    // too, before begin() looks up the method. A target without a method name is not watched.
    if (!options.onUpdate.empty() && options.onUpdateTarget) {
        t.updateCall.target = options.onUpdateTarget;
        t.updateCall.watched = true;
    }
    if (!options.onComplete.empty() && options.onCompleteTarget) {
        t.completeCall.target = options.onCompleteTarget;
        t.completeCall.watched = true;
    }
    t.options = std::move(options);
    const TweenId id = t.id;
    (updating_ ? incoming_ : tweens_).push_back(std::move(t));
    return id;
}

// ---------------------------------------------------------------- control

Tweener::Tween* Tweener::findTween(TweenId id) {
    // Casting const away is allowed because this overload is called on a non-const tweener, whose
    // tweens are not const either.
    return const_cast<Tween*>(std::as_const(*this).findTween(id));
}

const Tweener::Tween* Tweener::findTween(TweenId id) const {
    // Both lists stay in id order: new tweens get larger ids and removal keeps the order.
    for (const auto* list : {&tweens_, &incoming_}) {
        // lower_bound gives the first id that is not smaller, so the equality test below is
        // needed: with ids 3, 5 and 9 left, asking for 6 lands on 9 and counts as not found.
        auto it = std::lower_bound(list->begin(), list->end(), id,
                                   [](const Tween& t, TweenId v) { return t.id < v; });
        if (it != list->end() && it->id == id) return &*it;
    }
    return nullptr;
}

void Tweener::stop(TweenId id) {
    // Only raises the flag, so a callback can stop its own tween or another one mid-loop; the
    // entry itself goes at the next sweep.
    if (auto* t = findTween(id)) t->finished = true;
}

void Tweener::stopAll(GameObject& object) {
    for (auto* list : {&tweens_, &incoming_}) {
        for (auto& t : *list) {
            // Going through incoming_ as well stops tweens that a callback made earlier in the
            // same update.
            if (t.object.get() == &object) t.finished = true;
        }
    }
}

void Tweener::stopAll() {
    for (auto* list : {&tweens_, &incoming_}) {
        for (auto& t : *list)
            t.finished = true;
    }
}

bool Tweener::isRunning(TweenId id) const {
    const auto* t = findTween(id);
    return t && !t->finished;
}

std::size_t Tweener::count() const {
    std::size_t n = 0;
    for (const auto* list : {&tweens_, &incoming_}) {
        // Stopped tweens stay in the lists until the sweep, so the flag decides here, not the list
        // sizes.
        n += static_cast<std::size_t>(
            std::count_if(list->begin(), list->end(), [](const Tween& t) { return !t.finished; }));
    }
    return n;
}

void Tweener::setRealTimeRule(std::function<bool(const GameObject&)> rule) {
    realTimeRule_ = std::move(rule);
}

// ---------------------------------------------------------------- the frame

void Tweener::update() {
    const Clock& clock = host_.clock();
    updating_ = true;
    // Callbacks may stop tweens (a flag) or make new ones (into incoming_), never reallocate
    // tweens_ under this loop.
    for (auto& t : tweens_) {
        // A tween made during this frame gets its first time next frame.
        if (t.finished || t.bornFrame == clock.frameCount) continue;
        GameObject* o = t.object.get();
        // Tested before the active check, so a tween on an inactive object still ends once the
        // object or a watched target is gone.
        if (gone(o) || !callbacksAlive(t)) {
            t.finished = true;
            continue;
        }
        // Elapsed is left untouched, so the delay freezes as well as the motion and both resume
        // where they stopped.
        if (!o->activeInHierarchy()) continue;
        advance(t, *o, t.realTime ? clock.unscaledDelta : clock.scaledDelta);
    }
    updating_ = false;
    // erase_if keeps the order of the survivors, and the incoming ids are all larger, so appending
    // them afterwards leaves tweens_ sorted for findTween().
    std::erase_if(tweens_, [](const Tween& t) { return t.finished; });
    for (auto& t : incoming_)
        tweens_.push_back(std::move(t));
    incoming_.clear();
}

void Tweener::advance(Tween& t, GameObject& o, double dt) {
    // A paused clock leaves the tween alone: nothing starts, and a shake does not jitter on the
    // spot.
    if (dt <= 0) return;
    t.elapsed += dt;
    if (!t.started) {
        if (t.elapsed + kTimeEpsilon < t.options.delay) return;
        // Time beyond the delay counts towards the motion: a delay of 0.5 with 0.52 elapsed starts
        // the tween at 0.02. The clamp handles an elapsed time that passed only thanks to the
        // epsilon.
        t.elapsed = std::max(0.0, t.elapsed - t.options.delay);
        if (!begin(t, o)) {
            t.finished = true;
            return;
        }
    }

    const double duration = t.options.duration;
    // A duration of 0 skips this branch, so the tween sets its end values in the same frame it
    // starts.
    if (duration > 0 && t.elapsed + kTimeEpsilon < duration) {
        float p = static_cast<float>(t.elapsed / duration);
        // Mirroring the progress before easing makes the way back retrace the same curve: 0.3 s
        // into a 1 s backwards leg, p is 0.7.
        if (t.reverse) p = 1.0f - p;
        const float eased = t.kind == Kind::Shake ? p : easeValue(t.options.ease, p);
        fireUpdate(t, apply(t, o, eased, false));
        return;
    }

    // The end of a leg: exactly the target, or exactly the start when playing backwards.
    fireUpdate(t, apply(t, o, t.reverse ? 0.0f : 1.0f, true));
    if (t.finished) return;  // stopped by its own update callback
    // The flag goes up before the callback, so isRunning() is already false inside it.
    if (t.options.loop == Loop::None) {
        t.finished = true;
        fireComplete(t);
        return;
    }
    fireComplete(t);
    // The overshoot carries into the next leg to keep the loop in time: with a duration of 1, an
    // elapsed 1.03 restarts at 0.03. After a very long frame, 3.2 drops to 2.2 and fmod then
    // leaves 0.2, with a single completion call for the whole step.
    t.elapsed = std::max(0.0, t.elapsed - duration);
    if (t.elapsed >= duration) t.elapsed = std::fmod(t.elapsed, duration);
    if (t.options.loop == Loop::PingPong) t.reverse = !t.reverse;
}

bool Tweener::begin(Tween& t, GameObject& o) {
    Transform& tr = o.transform();
    switch (t.kind) {
        case Kind::Move:
            t.from = t.space == Space::World ? tr.position() : tr.localPosition();
            break;
        case Kind::MoveBy:
            // No start position is kept, only the share of the amount already moved, which is what
            // lets this add to other motion.
            t.applied = 0;
            break;
        case Kind::Rotate: {
            // Each angle turns the short way round from where it starts (like iTween); the blend
            // may end whole turns away from the asked angles, so the last frame sets them.
            t.from = t.space == Space::World ? tr.eulerAngles() : tr.localEulerAngles();
            // From 350 to 10 degrees the difference is 20, so `to` becomes 370 and the blend
            // passes through 360 instead of turning back through 180.
            for (int i = 0; i < 3; ++i)
                t.to[i] = t.from[i] + math::deltaAngle(t.from[i], t.exactEnd[i]);
            break;
        }
        case Kind::Scale:
            t.from = tr.localScale();
            break;
        case Kind::Shake:
            t.from = tr.localPosition();
            break;
        case Kind::Value:
            break;
    }
    // Names are bound only now, so a component added during the delay can still be found.
    resolve(t.updateCall, t.options.onUpdate, o, "onUpdate");
    resolve(t.completeCall, t.options.onComplete, o, "onComplete");
    t.started = true;
    return callbacksAlive(t);
}

float Tweener::apply(Tween& t, GameObject& o, float eased, bool atEnd) {
    Transform& tr = o.transform();
    // At a leg's end `eased` is exactly 0 or 1 and the exact end values are set.
    const auto blend = [&](glm::vec3 end) {
        // The end value is picked rather than computed, because from + (to - from) can miss `to`
        // by a rounding error. The 0.5 merely tells the exact 1 from the exact 0 of a backwards
        // leg.
        if (atEnd) return eased > 0.5f ? end : t.from;
        return t.from + (t.to - t.from) * eased;
    };
    switch (t.kind) {
        case Kind::Move:
            if (t.space == Space::World) {
                tr.setPosition(blend(t.to));
            } else {
                tr.setLocalPosition(blend(t.to));
            }
            break;
        case Kind::MoveBy:
            // Moves only by the change since the last step: for an amount of 10, going from 0.25
            // to 0.4 translates by 1.5. When a Restart loop begins again, progress falls from 1
            // to, say, 0.1, and the step of -9 is the jump back.
            tr.translate(t.to * (eased - t.applied), t.space);
            t.applied = eased;
            break;
        case Kind::Rotate:
            if (t.space == Space::World) {
                // blend() uses its argument only at a leg's end; on the way it heads for t.to. A
                // turn from 350 to 10 therefore climbs towards 370 and then lands on 10.
                tr.setEulerAngles(blend(t.exactEnd));
            } else {
                tr.setLocalEulerAngles(blend(t.exactEnd));
            }
            break;
        case Kind::Scale:
            tr.setLocalScale(blend(t.to));
            break;
        case Kind::Shake: {
            // Both ends of a leg restore the start position, including a backwards one, where
            // progress 0 would otherwise mean full reach.
            if (atEnd) {
                tr.setLocalPosition(t.from);
                break;
            }
            // An amount of 2 at progress 0.75 leaves offsets within 0.5. They are added to the
            // stored start, not to the current position, so they do not pile up.
            const glm::vec3 reach = t.to * (1.0f - eased);
            Random& r = host_.random();
            const glm::vec3 offset(r.rangeFloat(-reach.x, reach.x), r.rangeFloat(-reach.y, reach.y),
                                   r.rangeFloat(-reach.z, reach.z));
            tr.setLocalPosition(t.from + offset);
            break;
        }
        case Kind::Value:
            return blend(t.to).x;
    }
    return eased;
}

// ---------------------------------------------------------------- callbacks

void Tweener::resolve(NamedCall& call, const std::string& name, GameObject& owner,
                      const char* role) {
    if (name.empty()) return;
    if (call.watched) {
        Component* c = call.target.get();
        if (!c) return;  // gone: the tween ends silently
        // A name the class does not bind only brings a warning: method stays null, the fire
        // functions skip the call and the tween runs on.
        call.method = c->classInfo().method(name);
        if (!call.method) {
            logger("tween")->warn("{} '{}': class {} on '{}' binds no such method", role, name,
                                  c->className(), c->gameObject().name());
        }
        return;
    }
    // The first live component that binds the name is watched from here on, so destroying it ends
    // the tween even if another component binds the same name.
    for (const auto& c : owner.components()) {
        if (c->isDestroyed()) continue;
        if (const auto* m = c->classInfo().method(name)) {
            call.target = c.get();
            call.method = m;
            call.watched = true;
            return;
        }
    }
    logger("tween")->warn("{} '{}': no component of '{}' binds it", role, name, owner.name());
}

bool Tweener::callbacksAlive(const Tween& t) const {
    for (const NamedCall* call : {&t.updateCall, &t.completeCall}) {
        // A call without a target counts as alive, so tweens without named callbacks depend on
        // their object alone.
        if (!call->watched) continue;
        const Component* c = call->target.get();
        if (!c || c->isDestroyed()) return false;
    }
    return true;
}

void Tweener::fireUpdate(Tween& t, float value) {
    if (t.updateCall.method) {
        Component* c = t.updateCall.target.get();
        if (!c || c->isDestroyed()) return;
        host_.guarded(*c, "tween onUpdate", [&] { t.updateCall.method->call(*c, value); });
    }
    // onUpdate may just have destroyed the object, so it is tested again before guardedLambda()
    // needs its name.
    if (t.options.updated && !gone(t.object.get())) {
        guardedLambda(host_, "tween update", *t.object, [&] { t.options.updated(value); });
    }
}

void Tweener::fireComplete(Tween& t) {
    // An update callback may have destroyed the object or the target meanwhile.
    if (gone(t.object.get()) || !callbacksAlive(t)) return;
    if (Component* c = t.completeCall.target.get(); c && t.completeCall.method) {
        // Bound methods are called with a number; a completion has none to report and passes 0.
        host_.guarded(*c, "tween onComplete", [&] { t.completeCall.method->call(*c, 0.0f); });
    }
    if (t.options.completed && !gone(t.object.get())) {
        guardedLambda(host_, "tween completion", *t.object, [&] { t.options.completed(); });
    }
}

}  // namespace eng
