/*
 * Drives the scene's life: components join hook lists as they are attached, and each frame walks
 * those lists, the timers and the routines against one set of clocks. Hooks may create, disable,
 * stop or destroy things while a list is being walked, so removal comes in stages: an entry is
 * flagged dead or set to null first, and compactLists erases it later. Destroyed objects follow
 * the same path, from a mark through a queue to flushDestroyed, which runs their last hooks before
 * it lets them go. Version counters rise along the way, so that callers can keep lookups until
 * something changes.
 */
#include "engine/core/FrameHost.h"

#include "engine/core/Log.h"

#include <algorithm>
#include <atomic>
#include <cassert>

namespace eng {

namespace {
// The waits in detail take no host argument and read this pointer instead. The constructor and
// runFrame both set it, so with two hosts alive the waits follow the one that ran last.
FrameHost* gCurrent = nullptr;
// These three number hookLists_, the bits array in attached and hookSlot_ alike, so all of them
// must keep the same order.
constexpr int kListFixed = 0;
constexpr int kListUpdate = 1;
constexpr int kListLate = 2;
// A repeating timer shorter than a frame fires at most this often per frame.
constexpr int kMaxRepeatsPerFrame = 1000;
}  // namespace

// A repeating call by method name. It is marked dead instead of being erased, because runTimers
// holds plain pointers to timers while their methods run and may cancel others; compactLists
// erases it later.
struct FrameHost::Timer {
    Component* owner;
    // Tells whether the owner still exists. The plain pointer beside it serves to compare owners
    // and is not followed by the timer code.
    std::weak_ptr<Component> life;
    std::string name;
    double due;
    double period;
    std::uint64_t seq;
    bool dead = false;
};

// One running coroutine and its owner. States are held by unique_ptr, so a reference to one
// survives routines_ growing when a routine starts another. The handle is not freed with the
// state: whoever sets done also destroys the handle.
struct FrameHost::RoutineState {
    RoutineId id;
    Component* owner;
    std::weak_ptr<Component> life;
    Routine::Handle handle;
    std::function<void(std::exception_ptr)> onError;
    bool running = false;
    bool stopRequested = false;
    bool done = false;
};

// The waits read the clocks of the host that runs them.
namespace detail {
std::uint64_t routineFrame() {
    return gCurrent ? gCurrent->clock().frameCount : 0;
}
double routineTime() {
    return gCurrent ? gCurrent->clock().time : 0;
}
double routineRealTime() {
    return gCurrent ? gCurrent->clock().unscaledTime : 0;
}
bool routineInEndOfFrame() {
    return gCurrent && gCurrent->inEndOfFramePass();
}
}  // namespace detail

// With time 0.05, fixedTime 0.04 and steps of 0.02 the result is 0.01 / 0.02 = 0.5. The negated
// test also turns away a NaN step length, which a plain "<= 0" would let through.
double Clock::fixedFraction() const {
    if (!(fixedDelta > 0)) return 0;
    return std::clamp((time - fixedTime) / fixedDelta, 0.0, 1.0);
}

FrameHost::FrameHost(std::uint64_t seed) : random_(seed) {
    // Each host counts its lookups from a start of its own, so an answer kept from one host never
    // passes for another's made at the same address.
    static std::atomic<std::uint64_t> hostsMade{0};
    // The first host starts at 1 << 40 and the second at 2 << 40. lookupVersion adds the other
    // counters to this one, so two hosts' values stay apart as long as the counts stay below 2^40.
    namesVersion_ = (++hostsMade) << 40;
    previousCurrent_ = gCurrent;
    gCurrent = this;
}

FrameHost::~FrameHost() {
    // Leave quietly: the scene is torn down as a whole, hooks included.
    for (auto& o : std::vector<std::shared_ptr<GameObject>>(objects_)) {
        // Only roots are asked, since destroyNow takes the whole tree below each. The loop walks a
        // copy because a destroy hook may still create objects and so grow objects_.
        if (!o->parent_ && !o->removed_) destroyNow(*o);
    }
    // Coroutine frames are freed by hand before the states go, as dropping a state would leave its
    // frame allocated.
    for (auto& r : routines_) {
        if (r->handle) r->handle.destroy();
    }
    routines_.clear();
    objects_.clear();
    if (gCurrent == this) gCurrent = previousCurrent_;
}

FrameHost* FrameHost::current() {
    return gCurrent;
}

// ---------------------------------------------------------------- objects

GameObject& FrameHost::createObject(std::string name, GameObject* parent) {
    auto obj = std::make_shared<GameObject>(*this, std::move(name));
    obj->seq_ = nextSeq_++;
    GameObject& ref = *obj;
    objects_.push_back(std::move(obj));
    ++namesVersion_;
    if (parent) {
        ref.parent_ = parent;
        parent->children_.push_back(&ref);
        ++hierarchyVersion_;
    }
    // Outside a build the object is in the scene at once. Inside one, entered_ stays false, which
    // keeps activeInHierarchy_ false and holds back the hooks of every component attached
    // meanwhile.
    if (buildDepth_ > 0) {
        pendingEnter_.push_back(&ref);
    } else {
        ref.entered_ = true;
    }
    updateActiveFlags(ref, parent ? parent->activeInHierarchy_ : true);
    return ref;
}

void FrameHost::beginBuild() {
    ++buildDepth_;
}

// Only the outermost endBuild does the work. The first pass sets the flags of all entering objects
// and the second runs hooks, so an awake hook that looks at another object of the build already
// finds it active.
void FrameHost::endBuild() {
    assert(buildDepth_ > 0);
    if (--buildDepth_ > 0) return;
    auto entering = std::move(pendingEnter_);
    pendingEnter_.clear();
    if (!entering.empty()) ++namesVersion_;
    for (auto* o : entering) {
        o->entered_ = true;
        updateActiveFlags(*o, o->parent_ ? o->parent_->activeInHierarchy_ : true);
    }
    for (auto* o : entering) {
        // A hook that ran earlier in this loop may have destroyed this object, which then gets no
        // awake at all.
        if (o->destroyed_) continue;
        // Copy: a created hook may add components.
        auto comps = o->components_;
        for (auto& c : comps)
            refreshComponent(*c);
    }
}

GameObject& FrameHost::instantiate(const Template& tmpl, const glm::vec3& position,
                                   const glm::quat& rotation, GameObject* parent) {
    beginBuild();
    GameObject* made = nullptr;
    try {
        made = &tmpl(*this);
        // Parenting comes before the pose is written, so it cannot disturb the position and
        // rotation asked for.
        if (parent) made->setParent(parent, false);
        made->transform().setPosition(position);
        made->transform().setRotation(rotation);
    } catch (...) {
        // The build must close even when the template throws, or buildDepth_ would stay raised and
        // later objects would never enter. Objects made before the exception remain in the scene
        // and enter here.
        endBuild();
        throw;
    }
    endBuild();
    return *made;
}

GameObject& FrameHost::instantiate(const Template& tmpl, GameObject* parent) {
    beginBuild();
    GameObject* made = nullptr;
    try {
        made = &tmpl(*this);
        if (parent) made->setParent(parent, true);
    } catch (...) {
        endBuild();
        throw;
    }
    endBuild();
    return *made;
}

void FrameHost::destroy(GameObject& object, double delay) {
    if (object.destroyed_) return;
    // At time 10 a delay of 2 gives a due time of 12, and the object is marked in the first frame
    // whose clock reaches that. Until then it is fully alive and searches still find it. The weak
    // pointer lets it leave earlier by another way.
    if (delay > 0) {
        delayedDestroys_.push_back({object.weak_from_this(), clock_.time + delay});
        return;
    }
    // The whole tree is marked at once, so searches skip it and its components get no more updates
    // this frame, while the memory stays valid until flushDestroyed.
    object.forEachInTree([](GameObject& o) {
        o.destroyed_ = true;
        for (auto& c : o.components_)
            c->destroyed_ = true;
    });
    ++componentsVersion_;
    destroyQueue_.push_back(object.weak_from_this());
}

void FrameHost::destroy(Component& component) {
    if (component.destroyed_) return;
    component.destroyed_ = true;
    ++componentsVersion_;
    componentDestroyQueue_.push_back(component.weak_from_this());
}

void FrameHost::keepAcrossLoads(GameObject& object) {
    // The flag goes on the root because unloadScene asks only roots.
    object.root().keepAcrossLoads_ = true;
}

GameObject* FrameHost::find(std::string_view nameOrPath) const {
    auto slash = nameOrPath.find('/');
    // For "a/b" this is "a" and the rest, "b", goes to findChild. Without a slash, substr up to
    // npos gives the whole name. When one "a" has no active "b", the search goes on to the next
    // object named "a".
    std::string_view first = nameOrPath.substr(0, slash);
    for (const auto& o : objects_) {
        if (o->destroyed_ || !o->activeInHierarchy_) continue;
        if (o->name_ != first) continue;
        if (slash == std::string_view::npos) return o.get();
        if (auto* c = o->findChild(nameOrPath.substr(slash + 1)); c && c->activeInHierarchy_)
            return c;
    }
    return nullptr;
}

GameObject* FrameHost::findAny(std::string_view name) const {
    for (const auto& o : objects_) {
        if (!o->destroyed_ && o->name_ == name) return o.get();
    }
    return nullptr;
}

GameObject* FrameHost::findWithTag(std::string_view tag) const {
    for (const auto& o : objects_) {
        if (!o->destroyed_ && o->activeInHierarchy_ && o->tag_ == tag) return o.get();
    }
    return nullptr;
}

std::vector<GameObject*> FrameHost::findAllWithTag(std::string_view tag) const {
    std::vector<GameObject*> out;
    for (const auto& o : objects_) {
        if (!o->destroyed_ && o->activeInHierarchy_ && o->tag_ == tag) out.push_back(o.get());
    }
    return out;
}

std::size_t FrameHost::liveObjectCount() const {
    return static_cast<std::size_t>(std::count_if(objects_.begin(), objects_.end(),
                                                  [](const auto& o) { return !o->destroyed_; }));
}

// ---------------------------------------------------------------- activation

void FrameHost::updateActiveFlags(GameObject& o, bool parentActive) {
    // Only flags change here and no hook runs. Callers run the hooks afterwards, through
    // refreshComponent, once the whole tree agrees.
    o.activeInHierarchy_ = o.entered_ && parentActive && o.activeSelf_;
    for (auto* c : o.children_)
        updateActiveFlags(*c, o.activeInHierarchy_);
}

void FrameHost::attached(GameObject& o, Component& c) {
    c.seq_ = nextSeq_++;
    ++componentsVersion_;
    static constexpr unsigned bits[3] = {kHookFixedUpdate, kHookUpdate, kHookLateUpdate};
    for (int i = 0; i < 3; ++i) {
        if (c.hookMask_ & bits[i]) {
            // The component remembers its place in each list, so removal can null that entry
            // directly without a search.
            c.hookSlot_[i] = static_cast<int>(hookLists_[i].size());
            hookLists_[i].push_back(&c);
        }
    }
    if (o.entered_) refreshComponent(c);
}

void FrameHost::refreshTree(GameObject& o) {
    // Parents first, as the hierarchy reads.
    auto comps = o.components_;
    for (auto& c : comps)
        refreshComponent(*c);
    // The children are copied, as the components are, because a hook may add to or remove from the
    // list being walked.
    auto children = o.children_;
    for (auto* child : children)
        refreshTree(*child);
}

// Brings one component's hooks in line with its state by comparing what it should be with what it
// was last told. Calling it again without a change does nothing, so callers need not know what
// changed.
void FrameHost::refreshComponent(Component& c) {
    GameObject& o = *c.object_;
    if (c.destroyed_ || !o.entered_) return;
    // Awake needs only an active object: a component that is itself switched off still gets it,
    // once.
    if (o.activeInHierarchy_ && !c.awoken_) {
        c.awoken_ = true;
        guarded(c, "awake", [&] { c.awake(); });
    }
    // Read after awake, since that hook may switch the component or its object off.
    bool should = c.isActiveAndEnabled();
    if (should && !c.enableNotified_) {
        // Set before the hook runs, so that a hook which leads back here for the same component
        // does not run onEnable twice.
        c.enableNotified_ = true;
        ++activationVersion_;
        guarded(c, "onEnable", [&] { c.onEnable(); });
        if (!c.started_ && !c.startQueued_) {
            c.startQueued_ = true;
            pendingStarts_.push_back(c.weak_from_this());
        }
    } else if (!should && c.enableNotified_) {
        c.enableNotified_ = false;
        ++activationVersion_;
        guarded(c, "onDisable", [&] { c.onDisable(); });
    }
}

// ---------------------------------------------------------------- the frame

void FrameHost::addSystem(FrameSystem* system) {
    systems_.push_back(system);
}
void FrameHost::removeSystem(FrameSystem* system) {
    std::erase(systems_, system);
}

void FrameHost::setTimeScale(float scale) {
    // NaN fails the comparison and so lands on 0.
    clock_.timeScale = scale > 0 ? std::min(scale, Clock::kMaxTimeScale) : 0.0f;
}

void FrameHost::runFrame(double realDelta) {
    gCurrent = this;
    ++clock_.frameCount;
    double real = std::clamp(realDelta, 0.0, clock_.maximumDelta);
    clock_.unscaledDelta = real;
    clock_.scaledDelta = real * clock_.timeScale;
    // The physics steps this frame owes stay within their cap: the scaled time past them is
    // dropped, so a frame that fell behind never makes the next one longer still.
    const double room =
        clock_.fixedTime + clock_.maximumFixedSteps * clock_.fixedDelta - clock_.time;
    // With 100 steps of 0.02 s and a clock 0.01 s past the last step, room is 2.0 - 0.01 = 1.99 s.
    // A real delta of 1/3 s at scale 100 would add about 33.3 s and is cut to 1.99 s.
    if (clock_.scaledDelta > room) {
        const double dropped = clock_.scaledDelta - std::max(room, 0.0);
        clock_.scaledDelta = std::max(room, 0.0);
        if (!droppedTimeLogged_) {
            droppedTimeLogged_ = true;
            logger("core")->warn(
                "a frame owed more than {} physics steps: {} s of scaled time dropped (logged "
                "once)",
                clock_.maximumFixedSteps, dropped);
        }
    }
    clock_.unscaledTime += real;
    clock_.time += clock_.scaledDelta;
    clock_.sceneTime += clock_.scaledDelta;

    // Runs before the physics steps because runHookList skips components that have not started.
    runStarts();

    clock_.fixedStepsThisFrame = 0;
    // A small tolerance keeps 0.02-second steps exact when the frame deltas sum to them.
    while (clock_.fixedTime + clock_.fixedDelta <= clock_.time + 1e-9 &&
           clock_.fixedStepsThisFrame < clock_.maximumFixedSteps) {
        clock_.fixedTime += clock_.fixedDelta;
        ++clock_.fixedStepsThisFrame;
        clock_.inFixedStep = true;
        runHookList(kListFixed);
        // Walked by index with the size read anew each time, so a system that joins during the
        // loop does not invalidate it.
        for (std::size_t si = 0; si < systems_.size(); ++si)
            systems_[si]->fixedStep(clock_.fixedDelta);
        clock_.inFixedStep = false;
    }

    runStarts();
    runHookList(kListUpdate);
    for (std::size_t si = 0; si < systems_.size(); ++si)
        systems_[si]->update();
    runTimers();
    resumeRoutines(false);
    runHookList(kListLate);
    for (std::size_t si = 0; si < systems_.size(); ++si)
        systems_[si]->afterLateUpdate();

    if (drawCallback) {
        beginDraw();
        drawCallback();
        endDraw();
    }

    inEndOfFrame_ = true;
    resumeRoutines(true);
    inEndOfFrame_ = false;

    // Delayed destructions that are due join this frame's queue.
    for (auto it = delayedDestroys_.begin(); it != delayedDestroys_.end();) {
        auto o = it->object.lock();
        if (!o) {
            it = delayedDestroys_.erase(it);
        } else if (it->due <= clock_.time) {
            // Erased before destroy is called; with no delay given, destroy only fills
            // destroyQueue_ and leaves this list and its iterator alone.
            it = delayedDestroys_.erase(it);
            destroy(*o);
        } else {
            ++it;
        }
    }
    flushDestroyed();
    for (std::size_t si = 0; si < systems_.size(); ++si)
        systems_[si]->endOfFrame();
    compactLists();
}

void FrameHost::beginDraw() {
    if (drawDepth_++ > 0) return;
    for (std::size_t si = 0; si < systems_.size(); ++si)
        systems_[si]->beforeDraw();
}

void FrameHost::settle() {
    for (std::size_t si = 0; si < systems_.size(); ++si)
        systems_[si]->settle();
}

void FrameHost::endDraw() {
    // An endDraw without a beginDraw is ignored. Systems are put back in reverse order, so the
    // last one to change the scene restores it first.
    if (drawDepth_ == 0 || --drawDepth_ > 0) return;
    for (std::size_t si = systems_.size(); si-- > 0;)
        systems_[si]->afterDraw();
}

void FrameHost::runStarts() {
    // Starts may create components that start in the same pass.
    for (std::size_t i = 0; i < pendingStarts_.size(); ++i) {
        auto c = pendingStarts_[i].lock();
        if (!c) continue;
        // Cleared even when the component turns out to be inactive, so that the next onEnable
        // queues its start again.
        c->startQueued_ = false;
        if (c->started_ || !c->isActiveAndEnabled()) continue;
        c->started_ = true;
        guarded(*c, "start", [&] { c->start(); });
    }
    pendingStarts_.clear();
}

void FrameHost::runHookList(int which) {
    auto& list = hookLists_[which];
    const std::size_t count = list.size();  // components added during the pass wait a frame
    for (std::size_t i = 0; i < count; ++i) {
        Component* c = list[i];
        // Entries of components removed during the pass are null. They are not erased here, which
        // keeps the index and every hookSlot_ valid.
        if (!c || !c->started_ || !c->isActiveAndEnabled()) continue;
        switch (which) {
            case kListFixed:
                guarded(*c, "fixedUpdate", [c] { c->fixedUpdate(); });
                break;
            case kListUpdate:
                guarded(*c, "update", [c] { c->update(); });
                break;
            default:
                guarded(*c, "lateUpdate", [c] { c->lateUpdate(); });
                break;
        }
    }
}

void FrameHost::compactLists() {
    if (listsNeedCompaction_) {
        for (int i = 0; i < 3; ++i) {
            auto& list = hookLists_[i];
            std::erase(list, nullptr);
            // Erasing nulls shifts the later entries, so each slot is numbered again; a stale one
            // would make a removal null some other component's entry.
            for (std::size_t k = 0; k < list.size(); ++k)
                list[k]->hookSlot_[i] = static_cast<int>(k);
        }
        listsNeedCompaction_ = false;
    }
    std::erase_if(timers_, [](const auto& t) { return t->dead; });
    std::erase_if(routines_, [](const auto& r) { return r->done && !r->running; });
}

void FrameHost::reportError(const Component* c, const char* hook, const std::string& what) {
    ++errorCount_;
    if (c && c->object_) {
        logger("core")->error("{} in {} of '{}' ({}): {}", "exception", hook, c->object_->name(),
                              c->className(), what);
    } else {
        logger("core")->error("exception in {}: {}", hook, what);
    }
}

// ---------------------------------------------------------------- timers

void FrameHost::schedule(Component& c, std::string_view name, double delay, double repeat) {
    auto t = std::make_unique<Timer>();
    t->owner = &c;
    t->life = c.weak_from_this();
    t->name = std::string(name);
    t->due = clock_.time + std::max(0.0, delay);
    t->period = repeat;
    t->seq = nextTimerSeq_++;
    // An unbound name only warns. The timer is still kept, and runTimers passes over the call when
    // it finds no method.
    if (!c.classInfo().method(name)) {
        logger("core")->warn("'{}' ({}) schedules '{}', which it does not bind",
                             c.gameObject().name(), c.className(), name);
    }
    timers_.push_back(std::move(t));
}

void FrameHost::cancelScheduled(Component& c, std::string_view name, bool all) {
    for (auto& t : timers_) {
        if (t->owner == &c && (all || t->name == name)) t->dead = true;
    }
}

bool FrameHost::isScheduled(const Component& c, std::string_view name) const {
    for (const auto& t : timers_) {
        if (!t->dead && t->owner == &c && t->name == name && !t->life.expired()) return true;
    }
    return false;
}

void FrameHost::runTimers() {
    std::vector<Timer*> due;
    for (auto& t : timers_) {
        // The due timers are gathered first, so one scheduled by a method called below waits for
        // the next frame, even with no delay.
        if (!t->dead && t->due <= clock_.time + 1e-9) due.push_back(t.get());
    }
    if (due.empty()) return;
    std::sort(due.begin(), due.end(), [](const Timer* a, const Timer* b) {
        return a->due != b->due ? a->due < b->due : a->seq < b->seq;
    });
    for (Timer* t : due) {
        int repeats = 0;
        // With due 1.0, period 0.1 and time 1.25 the method runs for 1.0, 1.1 and 1.2, and due
        // ends at 1.3. Whatever the cap cuts off stays due for the next frame.
        while (!t->dead && t->due <= clock_.time + 1e-9 && repeats++ < kMaxRepeatsPerFrame) {
            auto owner = t->life.lock();
            if (!owner || owner->destroyed_) {
                t->dead = true;
                break;
            }
            if (t->period > 0) {
                t->due += t->period;  // never drifts
            } else {
                // Marked before the call, so within its own method a one-shot timer no longer
                // counts as scheduled, and scheduling it again makes a new one.
                t->dead = true;
            }
            if (const auto* m = owner->classInfo().method(t->name)) {
                guarded(*owner, t->name.c_str(), [&] { m->call(*owner, 0); });
            }
        }
    }
}

// ---------------------------------------------------------------- routines

RoutineId FrameHost::startRoutine(Component& c, Routine routine,
                                  std::function<void(std::exception_ptr)> onError) {
    if (!routine) return 0;
    if (!c.object_->activeInHierarchy() || c.destroyed_) {
        logger("core")->warn("routine not started: '{}' ({}) is not active", c.object_->name(),
                             c.className());
        return 0;
    }
    auto state = std::make_unique<RoutineState>();
    state->id = nextRoutineId_++;
    state->owner = &c;
    state->life = c.weak_from_this();
    state->handle = routine.release();
    state->onError = std::move(onError);
    RoutineState& ref = *state;
    routines_.push_back(std::move(state));
    // The routine runs up to its first wait before this method returns, and may even be finished
    // by then. The id is returned all the same; 0 is kept for routines that were refused.
    resume(ref);
    return ref.id;
}

void FrameHost::resume(RoutineState& r) {
    // While this is set, stopRoutine and stopRoutines only leave a request, because destroying a
    // coroutine frame that is executing is undefined behaviour. afterResume carries the request
    // out.
    r.running = true;
    r.handle.resume();
    r.running = false;
    afterResume(r);
}

void FrameHost::afterResume(RoutineState& r) {
    auto& promise = r.handle.promise();
    if (promise.error) {
        auto err = promise.error;
        promise.error = nullptr;
        std::string what = "unknown exception";
        try {
            std::rethrow_exception(err);
        } catch (const std::exception& e) {
            what = e.what();
        } catch (...) {
        }
        reportError(r.life.expired() ? nullptr : r.owner, "routine", what);
        if (r.onError) r.onError(err);
        r.done = true;
    }
    if (r.stopRequested || r.handle.done()) r.done = true;
    if (r.done) {
        r.handle.destroy();
        r.handle = {};
        return;
    }
    auto& w = promise.wait;
    // The routine has just asked to wait for another one, not yet started. Taking the handle into
    // a Routine and clearing w.child passes on its ownership, and startRoutine runs the child at
    // once under the same owner.
    if (w.kind == RoutineWait::Kind::Child && w.child && w.childId == 0) {
        auto child = Routine(Routine::Handle::from_address(w.child));
        w.child = nullptr;
        auto owner = r.life.lock();
        RoutineId parentId = r.id;
        RoutineId childId = owner ? startRoutine(*owner, std::move(child)) : 0;
        // `r` may have moved in memory only as a pointer; look it up again.
        for (auto& s : routines_) {
            if (s->id == parentId) {
                // All ones marks a child that could not start, because the owner is gone or
                // inactive. resumeRoutines takes it as finished, so the parent goes on instead of
                // waiting forever.
                s->handle.promise().wait.childId = childId == 0 ? ~0ull : childId;
                break;
            }
        }
    }
}

void FrameHost::resumeRoutines(bool endOfFramePass) {
    // Routines started during the pass have already run to their first wait, so they are left out
    // until the next pass.
    const std::size_t count = routines_.size();
    for (std::size_t i = 0; i < count; ++i) {
        RoutineState* r = routines_[i].get();
        if (r->done || r->running || !r->handle) continue;
        if (r->life.expired()) {
            r->handle.destroy();
            r->handle = {};
            r->done = true;
            continue;
        }
        auto& w = r->handle.promise().wait;
        bool ready = false;
        const auto frame = clock_.frameCount;
        using K = RoutineWait::Kind;
        if (endOfFramePass) {
            // Equality is enough here, so a routine that asks during update can go on at the end
            // of that same frame. The timed waits below need a later frame, even for zero seconds.
            ready = w.kind == K::EndOfFrame && frame >= w.frame;
        } else {
            switch (w.kind) {
                case K::None:
                    ready = true;
                    break;
                case K::NextFrame:
                    ready = frame > w.frame;
                    break;
                case K::Seconds:
                    ready = frame > w.frame && clock_.time + 1e-9 >= w.due;
                    break;
                case K::RealSeconds:
                    ready = frame > w.frame && clock_.unscaledTime + 1e-9 >= w.due;
                    break;
                case K::Until:
                    ready = frame > w.frame && (!w.predicate || w.predicate());
                    break;
                case K::Child:
                    // A child stands behind its parent in the list, so when it finishes in this
                    // pass the parent has already been asked and goes on a frame later.
                    ready = w.childId == ~0ull || !routineRunning(w.childId);
                    break;
                case K::EndOfFrame:
                    break;
            }
        }
        if (!ready) continue;
        // Cleared before resuming, so the old wait and whatever its predicate captured do not
        // linger; the routine sets a new wait if it needs one.
        w.kind = K::None;
        w.predicate = nullptr;
        resume(*routines_[i]);
    }
}

bool FrameHost::routineRunning(RoutineId id) const {
    for (const auto& r : routines_) {
        if (r->id == id) return !r->done;
    }
    return false;
}

void FrameHost::stopRoutine(Component& c, RoutineId id) {
    for (auto& r : routines_) {
        // The owner must match too, so a component cannot stop another's routine by its id.
        if (r->id != id || r->owner != &c || r->done) continue;
        if (r->running) {
            r->stopRequested = true;
        } else {
            r->handle.destroy();
            r->handle = {};
            r->done = true;
        }
    }
}

void FrameHost::stopRoutines(Component& c) {
    for (auto& r : routines_) {
        if (r->owner != &c || r->done) continue;
        if (r->running) {
            r->stopRequested = true;
        } else {
            r->handle.destroy();
            r->handle = {};
            r->done = true;
        }
    }
}

void FrameHost::stopRoutinesOfObject(GameObject& o) {
    for (auto& c : o.components_)
        stopRoutines(*c);
}

// ---------------------------------------------------------------- destruction and scenes

void FrameHost::flushDestroyed() {
    // Destroy hooks may destroy more; loop until nothing is left.
    while (!destroyQueue_.empty() || !componentDestroyQueue_.empty()) {
        // The queue is moved out before it is walked, as hooks may push to it. Components leave
        // before objects, and the outer loop picks up whatever either group added.
        auto comps = std::move(componentDestroyQueue_);
        componentDestroyQueue_.clear();
        for (auto& w : comps) {
            if (auto c = w.lock()) removeComponentNow(*c);
        }
        auto queue = std::move(destroyQueue_);
        destroyQueue_.clear();
        for (auto& w : queue) {
            if (auto o = w.lock()) destroyNow(*o);
        }
    }
    if (anyRemoved_) {
        anyRemoved_ = false;
        std::erase_if(objects_, [](const auto& o) { return o->removed_; });
    }
}

void FrameHost::removeComponentNow(Component& c) {
    GameObject& o = *c.object_;
    // Erasing the component from its object may drop the last owner, so this keeps it alive to the
    // end of the method.
    auto keep = c.shared_from_this();
    if (c.enableNotified_) {
        c.enableNotified_ = false;
        ++activationVersion_;
        guarded(c, "onDisable", [&] { c.onDisable(); });
    }
    if (c.awoken_) guarded(c, "onDestroy", [&] { c.onDestroy(); });
    stopRoutines(c);
    cancelScheduled(c, {}, true);
    for (int i = 0; i < 3; ++i) {
        if (c.hookSlot_[i] >= 0) {
            hookLists_[i][static_cast<std::size_t>(c.hookSlot_[i])] = nullptr;
            c.hookSlot_[i] = -1;
            listsNeedCompaction_ = true;
        }
    }
    std::erase_if(o.components_, [&](const auto& p) { return p.get() == &c; });
    ++componentsVersion_;
}

void FrameHost::destroyNow(GameObject& root) {
    // A child queued on its own may already have left with its parent's tree; this keeps its hooks
    // from running twice.
    if (root.removed_) return;
    auto keepRoot = root.shared_from_this();
    std::vector<GameObject*> tree;
    root.forEachInTree([&](GameObject& o) {
        o.destroyed_ = true;
        tree.push_back(&o);
    });
    for (auto* o : tree) {
        for (auto& c : o->components_)
            c->destroyed_ = true;
    }
    ++componentsVersion_;
    // Deactivation and destroy hooks, parents first.
    for (auto* o : tree) {
        auto comps = o->components_;
        for (auto& c : comps) {
            // Every onDisable in the tree runs before the first onDestroy, and the tree is still
            // linked, so the hooks can reach parents and children.
            if (c->enableNotified_) {
                c->enableNotified_ = false;
                ++activationVersion_;
                guarded(*c, "onDisable", [&] { c->onDisable(); });
            }
        }
    }
    for (auto* o : tree) {
        auto comps = o->components_;
        for (auto& c : comps) {
            if (c->awoken_) guarded(*c, "onDestroy", [&] { c->onDestroy(); });
            stopRoutines(*c);
            cancelScheduled(*c, {}, true);
            for (int i = 0; i < 3; ++i) {
                if (c->hookSlot_[i] >= 0) {
                    hookLists_[i][static_cast<std::size_t>(c->hookSlot_[i])] = nullptr;
                    c->hookSlot_[i] = -1;
                    listsNeedCompaction_ = true;
                }
            }
        }
        for (std::size_t si = 0; si < systems_.size(); ++si)
            systems_[si]->objectDestroyed(*o);
    }
    // Only the root is cut from its parent. Below it the links stay, since the tree leaves as one
    // and flushDestroyed then erases its objects from objects_.
    if (root.parent_) {
        std::erase(root.parent_->children_, &root);
        root.parent_ = nullptr;
    }
    ++hierarchyVersion_;
    for (auto* o : tree)
        o->removed_ = true;
    anyRemoved_ = true;
}

void FrameHost::unloadScene() {
    for (auto& o : std::vector<std::shared_ptr<GameObject>>(objects_)) {
        if (!o->parent_ && !o->destroyed_ && !o->keepAcrossLoads_) destroy(*o);
    }
    // Every pending delay is dropped, including those set on objects that are kept.
    delayedDestroys_.clear();
    flushDestroyed();
    compactLists();
}

void FrameHost::sceneLoaded(std::string name, int buildIndex) {
    sceneName_ = std::move(name);
    sceneIndex_ = buildIndex;
    // Only the scene clock restarts. The main time runs on, because the due times of timers and
    // waiting routines are measured on it.
    clock_.sceneTime = 0;
}

}  // namespace eng
