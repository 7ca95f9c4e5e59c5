#pragma once
// A multicast event: handlers are called in order of subscription. Raising copies the handler
// list first, so handlers may subscribe or unsubscribe while it runs; a handler removed during a
// raise is not called by it.

#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace eng {

template <class... Args>
class Event {
  public:
    using Handler = std::function<void(Args...)>;

    // Adds a handler owned by `owner` (any address that identifies the subscriber).
    void subscribe(const void* owner, Handler handler) {
        entries_.push_back(std::make_shared<Entry>(Entry{owner, std::move(handler), false}));
    }

    // Removes every handler of `owner`; safe during a raise.
    void unsubscribe(const void* owner) {
        std::erase_if(entries_, [owner](const std::shared_ptr<Entry>& e) {
            if (e->owner != owner) return false;
            e->removed = true;
            return true;
        });
    }

    // Calls the handlers present when the raise began, skipping any removed meanwhile.
    void raise(Args... args) const {
        if (entries_.empty()) return;
        auto snapshot = entries_;
        for (const auto& e : snapshot) {
            if (!e->removed) e->handler(args...);
        }
    }

    // True when nobody is subscribed.
    bool empty() const { return entries_.empty(); }
    // Number of handlers.
    std::size_t size() const { return entries_.size(); }
    // Drops every handler.
    void clear() {
        for (auto& e : entries_)
            e->removed = true;
        entries_.clear();
    }

  private:
    struct Entry {
        const void* owner;
        Handler handler;
        bool removed;
    };
    std::vector<std::shared_ptr<Entry>> entries_;
};

}  // namespace eng
