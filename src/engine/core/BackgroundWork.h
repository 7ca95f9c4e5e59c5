#pragma once
// A piece of work on a thread of its own that the owner can ask to stop and that is always
// joined: dropping (or replacing) the handle asks the work to stop and waits for it. An empty
// handle stands for work that was not started (nothing to wait for). The work reads its stop
// request through the flag it is handed, between the steps where stopping is safe.

#include <atomic>
#include <functional>
#include <memory>
#include <thread>
#include <utility>

namespace eng {

class BackgroundWork {
  public:
    using Work = std::function<void(const std::atomic<bool>& stopRequested)>;

    BackgroundWork() = default;
    explicit BackgroundWork(Work work)
        : stop_(std::make_shared<std::atomic<bool>>(false)),
          returned_(std::make_shared<std::atomic<bool>>(false)) {
        thread_ = std::thread([stop = stop_, returned = returned_, work = std::move(work)] {
            work(*stop);
            returned->store(true);
        });
    }
    ~BackgroundWork() { finish(); }

    BackgroundWork(BackgroundWork&& other) noexcept = default;
    BackgroundWork& operator=(BackgroundWork&& other) noexcept {
        if (this != &other) {
            finish();
            stop_ = std::move(other.stop_);
            returned_ = std::move(other.returned_);
            thread_ = std::move(other.thread_);
        }
        return *this;
    }
    BackgroundWork(const BackgroundWork&) = delete;
    BackgroundWork& operator=(const BackgroundWork&) = delete;

    // True while there is started work that has not been joined.
    bool started() const { return thread_.joinable(); }

    // True while started work has not returned yet: the owner may use the time for something
    // else meanwhile, without waiting.
    bool running() const { return returned_ && !returned_->load(); }

    // Asks the work to stop and waits until it has.
    void finish() {
        if (stop_) stop_->store(true);
        if (thread_.joinable()) thread_.join();
    }

  private:
    std::shared_ptr<std::atomic<bool>> stop_;
    std::shared_ptr<std::atomic<bool>> returned_;
    std::thread thread_;
};

}  // namespace eng
