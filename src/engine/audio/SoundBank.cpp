/*
 * Holds named sound makers in one process-wide list and turns them into clips on request. add()
 * registers a maker, clip() builds its clip on the first ask and shares it from then on, and
 * make() renders a fresh one that is not kept. renderInBackground() collects deferred clips from
 * the same list and renders them on a worker. The list has no lock, so adding and looking up
 * belong on one thread.
 */
#include "engine/audio/SoundBank.h"

#include "engine/core/Log.h"
#include "engine/platform/Platform.h"

#include <spdlog/spdlog.h>

#include <algorithm>

namespace eng {

namespace {

struct Entry {
    std::string name;
    SoundBank::Maker make;
    bool loop = false;
    std::optional<SoundBank::Shape> shape;
    AudioClipPtr clip;  // made by the first clip() call
};

std::vector<Entry>& entries() {
    static std::vector<Entry> all;
    return all;
}

// The pointer leads into the vector, so it holds only until the next sound is added.
Entry* find(std::string_view name) {
    auto& all = entries();
    auto it = std::find_if(all.begin(), all.end(), [&](const Entry& e) { return e.name == name; });
    return it == all.end() ? nullptr : &*it;
}

void put(std::string name, SoundBank::Maker make, bool loop,
         std::optional<SoundBank::Shape> shape) {
    if (Entry* e = find(name)) {
        // Players holding the former clip keep it; the next ask gets the new sound.
        *e = Entry{std::move(name), std::move(make), loop, shape, nullptr};
        return;
    }
    entries().push_back({std::move(name), std::move(make), loop, shape, nullptr});
}

}  // namespace

void SoundBank::add(std::string name, Maker make, bool loop) {
    put(std::move(name), std::move(make), loop, std::nullopt);
}

void SoundBank::add(std::string name, Maker make, bool loop, Shape shape) {
    put(std::move(name), std::move(make), loop, shape);
}

std::vector<std::string> SoundBank::names() {
    std::vector<std::string> out;
    for (const auto& e : entries())
        out.push_back(e.name);
    return out;
}

bool SoundBank::has(std::string_view name) {
    return find(name) != nullptr;
}

std::optional<AudioClip> SoundBank::make(std::string_view name) {
    const Entry* e = find(name);
    if (!e || !e->make) {
        logger("audio")->warn("no sound preset named '{}'", name);
        return std::nullopt;
    }
    return e->make();
}

AudioClipPtr SoundBank::clip(std::string_view name) {
    Entry* e = find(name);
    if (!e || !e->make) {
        logger("audio")->warn("no sound preset named '{}'", name);
        return nullptr;
    }
    if (!e->clip) {
        // With a shape, the clip knows its rate, channels and length before any sample exists;
        // without one, the maker has to run now, on the caller's thread.
        if (e->shape) {
            e->clip = std::make_shared<const AudioClip>(AudioClip::deferred(
                e->name, e->shape->sampleRate, e->shape->channels, e->shape->frames, e->make));
        } else {
            e->clip = std::make_shared<const AudioClip>(e->make());
        }
    }
    return e->clip;
}

bool SoundBank::isLoop(std::string_view name) {
    const Entry* e = find(name);
    return e && e->loop;
}

BackgroundWork SoundBank::renderInBackground() {
    if (!platform::workerThreads()) return {};
    // The clips are picked here, on the caller's thread: the worker touches nothing but them.
    std::vector<AudioClipPtr> todo;
    for (const auto& e : entries()) {
        // A sound without a shape is left out, because clip() would render it right here.
        if (!e.make || !e.shape) continue;
        if (auto c = clip(e.name); c && !c->ready()) todo.push_back(std::move(c));
    }
    if (todo.empty()) return {};
    // Shortest first: the many short cues are ready soonest, the long loops last.
    std::stable_sort(todo.begin(), todo.end(), [](const AudioClipPtr& a, const AudioClipPtr& b) {
        // Compares samples, not frames: 1000 stereo frames count as 2000 and come after 1500 mono
        // ones.
        return a->frameCount() * static_cast<std::size_t>(a->channels()) <
               b->frameCount() * static_cast<std::size_t>(b->channels());
    });
    // The job owns its list of shared pointers, so a clip stays alive even if add() replaces its
    // entry meanwhile.
    return BackgroundWork([todo = std::move(todo)](const std::atomic<bool>& stop) {
        for (const auto& c : todo) {
            if (stop.load()) return;
            c->render();
        }
    });
}

}  // namespace eng
