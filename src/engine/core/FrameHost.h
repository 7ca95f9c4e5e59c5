#pragma once
// The frame host: owns the scene's objects and runs one frame at a time.
//
// Order within a frame:
//   1. clocks advance (real delta clamped to 1/3 s, scaled by the time scale; a frame runs at
//      most Clock::maximumFixedSteps physics steps and drops the scaled time past them)
//   2. first-frame hooks of components that have not had one
//   3. physics steps of 0.02 s of scaled time, as many as the clock owes: components'
//      fixedUpdate, then each system's fixedStep (the physics engine steps and reports contacts)
//   4. first-frame hooks of components that appeared during the physics steps
//   5. update, then each system's update (tweens)
//   6. due timers, then step routines whose wait is over
//   7. lateUpdate, then each system's afterLateUpdate (visibility hooks)
//   8. drawing (the app's draw callback)
//   9. routines waiting for the end of the frame
//  10. objects marked for destruction leave; each system's endOfFrame (scene switches)
// Within a hook, components run in the order they were created.

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Routine.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace eng {

// The clocks of the game.
struct Clock {
    // The largest time scale: a frame at it still owes a bounded number of physics steps.
    static constexpr float kMaxTimeScale = 100.0f;

    float timeScale = 1.0f;
    double maximumDelta = 1.0 / 3.0;  // a real frame longer than this counts as this long
    double fixedDelta = 0.02;         // length of one physics step in scaled seconds
    // Physics steps one frame may run; scaled time past them is dropped (the game slows down
    // rather than falling further behind with every frame).
    int maximumFixedSteps = 100;

    double unscaledDelta = 0;  // clamped real delta of this frame
    double scaledDelta = 0;    // unscaledDelta × time scale
    double time = 0;           // scaled seconds since start
    double unscaledTime = 0;   // real seconds since start
    double sceneTime = 0;      // scaled seconds since the current scene was loaded
    double fixedTime = 0;      // scaled time reached by the physics steps
    std::uint64_t frameCount = 0;
    int fixedStepsThisFrame = 0;
    bool inFixedStep = false;

    // The delta a hook should use: the physics step inside fixedUpdate, else the frame's.
    double deltaTime() const { return inFixedStep ? fixedDelta : scaledDelta; }
    // How far the clock has run past the last physics step, as a share of a step (0..1).
    double fixedFraction() const;
};

// An engine module that takes part in the frame (physics, tweens, visibility, audio).
class FrameSystem {
  public:
    virtual ~FrameSystem() = default;
    // After the components' fixedUpdate of each physics step.
    virtual void fixedStep(double dt) { (void)dt; }
    // After the components' update.
    virtual void update() {}
    // After the components' lateUpdate.
    virtual void afterLateUpdate() {}
    // Just before the frame is drawn (poses for the picture only go in here).
    virtual void beforeDraw() {}
    // Just after the frame is drawn (and whatever beforeDraw changed is put back).
    virtual void afterDraw() {}
    // At the very end of the frame, after destruction (scene switches happen here).
    virtual void endOfFrame() {}
    // An object is leaving the scene (called for each object of a destroyed tree).
    virtual void objectDestroyed(GameObject& object) { (void)object; }
    // Someone outside the frame is about to read the scene (a script aiming at an object):
    // work put off because nothing drew is done now, as the frame would have done it.
    virtual void settle() {}
};

// A template builds an object tree; instancing calls it and then places the result.
using Template = std::function<GameObject&(FrameHost&)>;

class FrameHost {
  public:
    explicit FrameHost(std::uint64_t seed = 1);
    FrameHost(const FrameHost&) = delete;
    FrameHost& operator=(const FrameHost&) = delete;
    ~FrameHost();

    // The host of this program (the most recently made one).
    static FrameHost* current();

    // ---- objects ----
    // Makes an object under `parent` (or at the root). While a build is open, its hooks wait
    // until the build closes.
    GameObject& createObject(std::string name, GameObject* parent = nullptr);
    // Opens a build: objects and components made until the matching endBuild() get their
    // created / activated hooks together at the end, once all their fields are set.
    void beginBuild();
    void endBuild();
    // Builds a template and places its root at `position` / `rotation` under `parent`.
    GameObject& instantiate(const Template& tmpl, const glm::vec3& position,
                            const glm::quat& rotation, GameObject* parent = nullptr);
    // Builds a template where it puts itself.
    GameObject& instantiate(const Template& tmpl, GameObject* parent = nullptr);
    // Marks an object (and its tree) to leave at the end of the frame, or after `delay` scaled
    // seconds.
    void destroy(GameObject& object, double delay = 0);
    // Marks one component to leave at the end of the frame.
    void destroy(Component& component);
    // The object's tree will survive scene loads.
    void keepAcrossLoads(GameObject& object);

    // The first active object with this name (or path "a/b"), or null.
    GameObject* find(std::string_view nameOrPath) const;
    // The first object with this name, active or not, or null.
    GameObject* findAny(std::string_view name) const;
    // The first active object with this exact tag, or null.
    GameObject* findWithTag(std::string_view tag) const;
    // Every active object with this exact tag.
    std::vector<GameObject*> findAllWithTag(std::string_view tag) const;
    // The first active and enabled component of type T.
    template <class T>
    T* findObjectOfType(bool includeInactive = false) const;
    // Every component of type T on active objects.
    template <class T>
    std::vector<T*> findObjectsOfType(bool includeInactive = false) const;
    // Objects in the scene (not yet destroyed), in creation order.
    const std::vector<std::shared_ptr<GameObject>>& objects() const { return objects_; }
    // Number of objects in the scene that are not marked for destruction.
    std::size_t liveObjectCount() const;
    // Changes whenever a component joins an object of this host, or is marked for destruction
    // or leaves (so a cache of which objects carry which components knows to look again).
    std::uint64_t componentsVersion() const { return componentsVersion_; }
    // Changes whenever a component of this host is switched on or off in the scene (its onEnable
    // or onDisable runs), so lists of enabled components can be kept until then.
    std::uint64_t activationVersion() const { return activationVersion_; }
    // Changes whenever an object joins or leaves a parent, is switched on or off, or a component
    // joins or leaves (componentsVersion): what a walk down the objects meets is the same while
    // it stays.
    std::uint64_t hierarchyVersion() const { return hierarchyVersion_ + componentsVersion_; }
    // Changes whenever what a search of the active objects by name, tag or type (find,
    // findWithTag, findObjectOfType, ...) could answer changes: an object made, entering the
    // scene, renamed or retagged, besides everything hierarchyVersion and activationVersion
    // follow. A searcher may keep its answers while it stays (no two hosts share a value).
    std::uint64_t lookupVersion() const {
        return hierarchyVersion_ + componentsVersion_ + activationVersion_ + namesVersion_;
    }

    // ---- clocks ----
    Clock& clock() { return clock_; }
    const Clock& clock() const { return clock_; }
    // The delta hooks use (see Clock::deltaTime).
    float deltaTime() const { return static_cast<float>(clock_.deltaTime()); }
    float timeScale() const { return clock_.timeScale; }
    // Sets the time scale, kept within 0..Clock::kMaxTimeScale (NaN and negative values count
    // as 0, anything larger as the maximum).
    void setTimeScale(float scale);

    // The seeded random source.
    Random& random() { return random_; }

    // ---- the frame ----
    // Runs one frame of `realDelta` real seconds.
    void runFrame(double realDelta);
    // Joins a system to the frame (not owned). Systems run in the order they were added.
    void addSystem(FrameSystem* system);
    void removeSystem(FrameSystem* system);
    // Called between lateUpdate and the end-of-frame waits, between beginDraw and endDraw.
    std::function<void()> drawCallback;
    // Whether this frame will be drawn (something takes the picture: a window, an offscreen
    // surface). Headless runs draw nothing, so work that only changes how the scene looks (and
    // that nothing the game decides reads) may be skipped while this is false.
    bool drawsFrames() const { return static_cast<bool>(drawCallback); }
    // Brackets a drawing of the scene: systems put their drawn poses in place, and back after.
    // Nested brackets count once (a screenshot taken while a frame is drawn).
    void beginDraw();
    void endDraw();
    // Calls every system's settle: what a reader outside the frame sees is what the frame left.
    void settle();

    // ---- scenes ----
    // Destroys every object that is not kept across loads, now.
    void unloadScene();
    // Records that a scene has been built: its name and build index; the scene clock restarts.
    void sceneLoaded(std::string name, int buildIndex);
    const std::string& sceneName() const { return sceneName_; }
    int sceneIndex() const { return sceneIndex_; }

    // ---- used by components and systems ----
    // Runs a hook and reports an exception that escapes it with its object and component.
    template <class F>
    void guarded(Component& c, const char* hook, F&& f);
    void reportError(const Component* c, const char* hook, const std::string& what);
    // Number of errors caught in hooks and routines since start.
    std::uint64_t errorCount() const { return errorCount_; }

    void schedule(Component& c, std::string_view name, double delay, double repeat);
    void cancelScheduled(Component& c, std::string_view name, bool all);
    bool isScheduled(const Component& c, std::string_view name) const;
    RoutineId startRoutine(Component& c, Routine routine,
                           std::function<void(std::exception_ptr)> onError = {});
    void stopRoutine(Component& c, RoutineId id);
    void stopRoutines(Component& c);
    // True while routines waiting for the end of the frame are being resumed.
    bool inEndOfFramePass() const { return inEndOfFrame_; }
    // True while the routine runs or waits.
    bool routineRunning(RoutineId id) const;

  private:
    friend class GameObject;
    friend class Component;
    struct Timer;
    struct RoutineState;

    void enterObject(GameObject& o);
    void attached(GameObject& o, Component& c);
    void refreshComponent(Component& c);
    void refreshTree(GameObject& o);
    void updateActiveFlags(GameObject& o, bool parentActive);
    void runStarts();
    void runHookList(int which);
    void runTimers();
    void resumeRoutines(bool endOfFramePass);
    void resume(RoutineState& r);
    void afterResume(RoutineState& r);
    void stopRoutinesOfObject(GameObject& o);
    void flushDestroyed();
    void destroyNow(GameObject& o);
    void removeComponentNow(Component& c);
    void compactLists();

    Clock clock_;
    Random random_;
    std::vector<std::shared_ptr<GameObject>> objects_;
    std::vector<Component*> hookLists_[3];
    bool listsNeedCompaction_ = false;
    std::vector<std::weak_ptr<Component>> pendingStarts_;
    std::vector<GameObject*> pendingEnter_;
    int buildDepth_ = 0;
    std::vector<std::weak_ptr<GameObject>> destroyQueue_;
    struct DelayedDestroy {
        std::weak_ptr<GameObject> object;
        double due;
    };
    std::vector<DelayedDestroy> delayedDestroys_;
    std::vector<std::weak_ptr<Component>> componentDestroyQueue_;
    std::vector<std::unique_ptr<Timer>> timers_;
    std::vector<std::unique_ptr<RoutineState>> routines_;
    std::vector<FrameSystem*> systems_;
    std::uint64_t nextSeq_ = 1;
    std::uint64_t nextTimerSeq_ = 1;
    RoutineId nextRoutineId_ = 1;
    std::uint64_t errorCount_ = 0;
    std::uint64_t componentsVersion_ = 1;
    std::uint64_t activationVersion_ = 1;
    std::uint64_t hierarchyVersion_ = 1;
    std::uint64_t namesVersion_ = 1;  // objects made, entered, renamed or retagged
    bool inEndOfFrame_ = false;
    bool droppedTimeLogged_ = false;  // the step cap has dropped time (logged once)
    int drawDepth_ = 0;
    bool anyRemoved_ = false;
    std::string sceneName_;
    int sceneIndex_ = -1;
    FrameHost* previousCurrent_ = nullptr;
};

// ---- templates ----

template <class F>
void FrameHost::guarded(Component& c, const char* hook, F&& f) {
    try {
        f();
    } catch (const std::exception& e) {
        reportError(&c, hook, e.what());
    } catch (...) {
        reportError(&c, hook, "unknown exception");
    }
}

template <class T>
T* FrameHost::findObjectOfType(bool includeInactive) const {
    for (const auto& o : objects_) {
        if (o->isDestroyed()) continue;
        if (!includeInactive && !o->activeInHierarchy()) continue;
        for (const auto& c : o->components()) {
            if (c->isDestroyed()) continue;
            if (!includeInactive && !c->enabled()) continue;
            if (auto* t = componentCast<T>(c.get())) return t;
        }
    }
    return nullptr;
}

template <class T>
std::vector<T*> FrameHost::findObjectsOfType(bool includeInactive) const {
    std::vector<T*> out;
    for (const auto& o : objects_) {
        if (o->isDestroyed()) continue;
        if (!includeInactive && !o->activeInHierarchy()) continue;
        for (const auto& c : o->components()) {
            if (c->isDestroyed()) continue;
            if (auto* t = componentCast<T>(c.get())) out.push_back(t);
        }
    }
    return out;
}

}  // namespace eng
