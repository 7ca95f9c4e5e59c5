#pragma once
// The update service double of tests and scripts: the check's answer (none, available, error,
// never) and the update start's outcome are set beforehand.

#include "engine/services/AppUpdateService.h"
#include "engine/services/ServiceClock.h"

#include <optional>
#include <string>

namespace eng {

class ScriptedUpdateService : public AppUpdateService {
  public:
    // How a check is answered.
    enum class Answer { None, Available, Error, Never };

    // Answers through `clock`.
    explicit ScriptedUpdateService(ServiceClock& clock) : clock_(clock) {}

    Answer answer = Answer::None;           // how checks are answered
    double delay = 0;                       // real seconds before an answer (0: at once)
    std::optional<std::string> startError;  // set: starting an update fails with it
    int checks = 0;                         // checks asked for
    int updatesStarted = 0;                 // immediate updates asked for

    void checkForUpdate(std::function<void(const UpdateCheck&)> done) override;
    void startImmediateUpdate(StartDone done) override;

  private:
    void later(std::function<void()> f);
    ServiceClock& clock_;
};

}  // namespace eng
