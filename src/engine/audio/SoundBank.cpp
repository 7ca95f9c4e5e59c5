#include "engine/audio/SoundBank.h"

#include "engine/core/Log.h"

#include <spdlog/spdlog.h>

#include <algorithm>

namespace eng {

namespace {

struct Entry {
    std::string name;
    SoundBank::Maker make;
    bool loop = false;
};

std::vector<Entry>& entries() {
    static std::vector<Entry> all;
    return all;
}

const Entry* find(std::string_view name) {
    const auto& all = entries();
    auto it = std::find_if(all.begin(), all.end(), [&](const Entry& e) { return e.name == name; });
    return it == all.end() ? nullptr : &*it;
}

}  // namespace

void SoundBank::add(std::string name, Maker make, bool loop) {
    auto& all = entries();
    auto it = std::find_if(all.begin(), all.end(), [&](const Entry& e) { return e.name == name; });
    if (it != all.end()) {
        it->make = std::move(make);
        it->loop = loop;
        return;
    }
    all.push_back({std::move(name), std::move(make), loop});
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

bool SoundBank::isLoop(std::string_view name) {
    const Entry* e = find(name);
    return e && e->loop;
}

}  // namespace eng
