#pragma once
// The update service of the desktop game: there is no store to update from, so every check
// answers "no update" a moment later, and a start of an update fails.

#include "engine/services/AppUpdateService.h"
#include "engine/services/ServiceClock.h"

namespace eng {

class NoUpdateService : public AppUpdateService {
  public:
    // How long a check takes, in real seconds.
    static constexpr double kAnswerDelay = 0.1;

    // Answers through `clock`.
    explicit NoUpdateService(ServiceClock& clock) : clock_(clock) {}

    void checkForUpdate(std::function<void(const UpdateCheck&)> done) override;
    void startImmediateUpdate(StartDone done) override;

  private:
    ServiceClock& clock_;
};

}  // namespace eng
