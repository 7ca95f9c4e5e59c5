/*
 * Finds registered scenes by name, alias or index and switches between them through one pending
 * slot. The load calls fill the slot, update runs a background load's steps, and endOfFrame
 * empties it into switchTo once those steps are done. Add scenes before a load starts, since the
 * slot points into entries_, whose elements move when it grows.
 */
#include "engine/scenes/SceneDirector.h"

#include "engine/core/Log.h"

#include <charconv>
#include <chrono>

namespace eng {

namespace {
SceneDirector* gDirector = nullptr;
}

SceneDirector::SceneDirector(FrameHost& host) : host_(host), previous_(gDirector) {
    gDirector = this;
    host_.addSystem(this);
}

SceneDirector::~SceneDirector() {
    host_.removeSystem(this);
    // A director made later stays current; otherwise the one before this comes back.
    if (gDirector == this) gDirector = previous_;
}

SceneDirector* SceneDirector::current() {
    return gDirector;
}

void SceneDirector::add(std::string name, int buildIndex, Builder builder,
                        std::vector<std::string> aliases) {
    entries_.push_back({std::move(name), buildIndex, std::move(builder), std::move(aliases)});
}

const SceneDirector::Entry* SceneDirector::findEntry(std::string_view key) const {
    int index = 0;
    auto res = std::from_chars(key.data(), key.data() + key.size(), index);
    // Only a key that is a number to its last character is an index: "12" is, "2b" is a name. An
    // index is not tried against names.
    bool isIndex = res.ec == std::errc() && res.ptr == key.data() + key.size();
    for (const auto& e : entries_) {
        if (isIndex ? e.buildIndex == index : e.name == key) return &e;
        if (!isIndex) {
            for (const auto& a : e.aliases)
                if (a == key) return &e;
        }
    }
    return nullptr;
}

bool SceneDirector::has(std::string_view nameOrIndex) const {
    return findEntry(nameOrIndex) != nullptr;
}

std::optional<std::string> SceneDirector::resolve(std::string_view nameOrIndex) const {
    const Entry* e = findEntry(nameOrIndex);
    if (!e) return std::nullopt;
    return e->name;
}

bool SceneDirector::load(std::string_view nameOrIndex) {
    const Entry* e = findEntry(nameOrIndex);
    if (!e) {
        logger("scenes")->error("no scene named '{}'", nameOrIndex);
        return false;
    }
    Pending p;
    p.entry = e;
    // Replaces a load already waiting, whose handle then stops advancing.
    pending_ = std::move(p);
    return true;
}

bool SceneDirector::loadImmediately(std::string_view nameOrIndex) {
    if (!load(nameOrIndex)) return false;
    // The slot has no SceneLoad here, so endOfFrame switches without waiting for steps.
    endOfFrame();
    return true;
}

std::shared_ptr<SceneLoad> SceneDirector::loadInBackground(std::string_view nameOrIndex) {
    const Entry* e = findEntry(nameOrIndex);
    if (!e) {
        logger("scenes")->error("no scene named '{}' to load in the background", nameOrIndex);
        return nullptr;
    }
    Pending p;
    p.entry = e;
    p.load = std::make_shared<SceneLoad>();
    p.load->name_ = e->name;
    p.build = std::make_unique<SceneBuild>(host_);
    e->builder(*p.build);
    auto load = p.load;
    pending_ = std::move(p);
    return load;
}

void SceneDirector::update() {
    if (!pending_ || !pending_->load) return;
    Pending& p = *pending_;
    auto& steps = p.build->steps_;
    auto start = std::chrono::steady_clock::now();
    // At least one step a frame, more while the frame's budget lasts.
    while (p.nextStep < steps.size()) {
        steps[p.nextStep].run();
        ++p.nextStep;
        // The extra 1 keeps a share for the switch itself: three steps give 0.25, 0.5, 0.75, then
        // 1 in switchTo.
        p.load->progress_ = static_cast<float>(p.nextStep) / static_cast<float>(steps.size() + 1);
        double spent =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        // Checked after the step, so one long step can overrun the budget.
        if (spent >= stepBudget_) break;
    }
}

void SceneDirector::endOfFrame() {
    if (!pending_) return;
    Pending& p = *pending_;
    if (p.load && p.nextStep < p.build->steps_.size()) return;  // still preparing
    Pending taken = std::move(p);
    // Emptied before the switch, so a load asked for by the builder or onSceneLoaded waits in the
    // slot instead of being wiped.
    pending_.reset();
    switchTo(taken);
}

void SceneDirector::switchTo(Pending& p) {
    if (!p.build) {
        p.build = std::make_unique<SceneBuild>(host_);
        p.entry->builder(*p.build);
    }
    // Runs every step for a load-now and none for a finished background load, before the old scene
    // is unloaded.
    for (; p.nextStep < p.build->steps_.size(); ++p.nextStep)
        p.build->steps_[p.nextStep].run();
    host_.unloadScene();
    host_.sceneLoaded(p.entry->name, p.entry->buildIndex);
    host_.beginBuild();
    // A std::exception from the build is logged, so endBuild and the rest still run.
    try {
        if (p.build->build_) p.build->build_();
    } catch (const std::exception& e) {
        logger("scenes")->error("building scene '{}' failed: {}", p.entry->name, e.what());
    }
    host_.endBuild();
    logger("scenes")->debug("scene '{}' ({}) loaded", p.entry->name, p.entry->buildIndex);
    if (p.load) {
        p.load->progress_ = 1.0f;
        p.load->done_ = true;
    }
    if (onSceneLoaded) onSceneLoaded(p.entry->name);
}

}  // namespace eng
