#pragma once
// A widget's event (a button's click, a slider's new value): listeners wired by the scene and
// listeners added by code are kept apart, so code can drop its own without touching the
// scene's. Scene listeners run first, then code listeners, each in the order added.

#include <algorithm>
#include <cstdint>
#include <functional>
#include <vector>

namespace eng {

// Names a code listener for removal.
using ListenerId = std::uint64_t;

template <class... Args>
class UiEvent {
  public:
    using Handler = std::function<void(Args...)>;

    // Adds a listener wired by the scene (kept by removeAllListeners).
    void addSceneListener(Handler h) {
        if (h) scene_.push_back(std::move(h));
    }
    // Adds a code listener; the id removes it again.
    ListenerId addListener(Handler h) {
        if (!h) return 0;
        const ListenerId id = nextId_++;
        code_.push_back({id, std::move(h)});
        return id;
    }
    // Removes one code listener; false when the id is unknown.
    bool removeListener(ListenerId id) {
        auto it =
            std::find_if(code_.begin(), code_.end(), [id](const auto& e) { return e.id == id; });
        if (it == code_.end()) return false;
        code_.erase(it);
        return true;
    }
    // Removes every code listener; the scene's stay.
    void removeAllListeners() { code_.clear(); }
    // Number of code listeners.
    std::size_t listenerCount() const { return code_.size(); }
    // Number of scene listeners.
    std::size_t sceneListenerCount() const { return scene_.size(); }
    // Calls every listener present when the call began.
    void invoke(Args... args) const {
        auto scene = scene_;
        auto code = code_;
        for (auto& h : scene)
            h(args...);
        for (auto& e : code)
            e.handler(args...);
    }

  private:
    struct Entry {
        ListenerId id;
        Handler handler;
    };
    std::vector<Handler> scene_;
    std::vector<Entry> code_;
    ListenerId nextId_ = 1;
};

}  // namespace eng
