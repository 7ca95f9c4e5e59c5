#pragma once
// Scenes by name and build index. A scene builder first names the preparation steps of its
// scene (meshes, textures, sounds: work that makes no objects), then builds its objects. Loading
// now does everything at the end of the frame; loading in the background runs the preparation
// a step at a time between frames, with real progress, and switches when it is done.

#include "engine/core/FrameHost.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace eng {

// Handed to a scene builder: it declares preparation steps and builds objects.
class SceneBuild {
  public:
    explicit SceneBuild(FrameHost& host) : host_(host) {}

    // The host the scene is built in.
    FrameHost& host() const { return host_; }
    // Adds a preparation step (no objects may be made in it).
    void prepare(std::string label, std::function<void()> step) {
        steps_.push_back({std::move(label), std::move(step)});
    }
    // Sets the function that makes the scene's objects once preparation is over.
    void objects(std::function<void()> build) { build_ = std::move(build); }

  private:
    friend class SceneDirector;
    struct Step {
        std::string label;
        std::function<void()> run;
    };
    FrameHost& host_;
    std::vector<Step> steps_;
    std::function<void()> build_;
};

// A background load in progress.
class SceneLoad {
  public:
    // 0..1, growing with each finished step; 1 once the scene has switched.
    float progress() const { return progress_; }
    // True once the new scene has replaced the old one.
    bool isDone() const { return done_; }
    // The scene being loaded.
    const std::string& sceneName() const { return name_; }

  private:
    friend class SceneDirector;
    std::string name_;
    float progress_ = 0;
    bool done_ = false;
};

class SceneDirector : public FrameSystem {
  public:
    using Builder = std::function<void(SceneBuild&)>;

    explicit SceneDirector(FrameHost& host);
    ~SceneDirector() override;

    // The director of this program.
    static SceneDirector* current();

    // Registers a scene under its name, build index and any other names it answers to.
    void add(std::string name, int buildIndex, Builder builder,
             std::vector<std::string> aliases = {});
    // True when a scene answers to this name or index (as text).
    bool has(std::string_view nameOrIndex) const;
    // The name registered for a name, alias or index, if any.
    std::optional<std::string> resolve(std::string_view nameOrIndex) const;

    // Switches to the scene at the end of this frame. False (and a log line) when unknown.
    bool load(std::string_view nameOrIndex);
    // Switches right now, outside any frame (start-up and tests).
    bool loadImmediately(std::string_view nameOrIndex);
    // Starts a background load; null (and a log line) when the scene is unknown.
    std::shared_ptr<SceneLoad> loadInBackground(std::string_view nameOrIndex);

    // The current scene's name and build index (-1 before any).
    const std::string& currentName() const { return host_.sceneName(); }
    int currentIndex() const { return host_.sceneIndex(); }
    // How long a background load may work per frame before it yields (seconds of real time).
    void setStepBudget(double seconds) { stepBudget_ = seconds; }

    // Called after each scene switch, with the new scene's name.
    std::function<void(const std::string&)> onSceneLoaded;

    void update() override;
    void endOfFrame() override;

  private:
    struct Entry {
        std::string name;
        int buildIndex;
        Builder builder;
        std::vector<std::string> aliases;
    };
    struct Pending {
        const Entry* entry = nullptr;
        std::unique_ptr<SceneBuild> build;
        std::size_t nextStep = 0;
        std::shared_ptr<SceneLoad> load;  // null for a load-now
    };
    const Entry* findEntry(std::string_view nameOrIndex) const;
    void switchTo(Pending& p);

    FrameHost& host_;
    std::vector<Entry> entries_;
    std::optional<Pending> pending_;
    double stepBudget_ = 0.008;
    SceneDirector* previous_ = nullptr;
};

}  // namespace eng
