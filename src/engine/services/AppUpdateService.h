#pragma once
// Updates of the app itself: whether a newer version is out, and starting an immediate update.
// Answers arrive on the game thread.

#include <functional>
#include <optional>
#include <string>

namespace eng {

// The answer to an update check.
struct UpdateCheck {
    enum class Result { None, Available, Error };
    Result result = Result::None;
    std::string error;  // set for Error
};

class AppUpdateService {
  public:
    // The answer to an update start: nullopt when it went through, else the error.
    using StartDone = std::function<void(std::optional<std::string> error)>;

    virtual ~AppUpdateService() = default;
    // Asks whether an update is available; `done` is called once.
    virtual void checkForUpdate(std::function<void(const UpdateCheck&)> done) = 0;
    // Starts an immediate (blocking) update; `done` is called once.
    virtual void startImmediateUpdate(StartDone done) = 0;
};

}  // namespace eng
