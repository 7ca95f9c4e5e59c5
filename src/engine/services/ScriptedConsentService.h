#pragma once
// The consent service double of tests and scripts: the status, errors of each step and whether
// a form is available are set beforehand. Showing the form on "required" obtains consent.

#include "engine/services/ConsentService.h"
#include "engine/services/ServiceClock.h"

#include <optional>
#include <string>

namespace eng {

class ScriptedConsentService : public ConsentService {
  public:
    // Answers through `clock`.
    explicit ScriptedConsentService(ServiceClock& clock) : clock_(clock) {}

    ConsentStatus statusNow = ConsentStatus::Required;  // the status reported
    bool available = true;                              // a form can be loaded
    std::optional<std::string> infoError;               // set: the info update fails
    std::optional<std::string> loadError;               // set: loading the form fails
    std::optional<std::string> showError;               // set: showing the form fails
    double delay = 0;                                   // real seconds before answers
    int formsShown = 0;                                 // forms shown

    void requestInfoUpdate(Done done) override;
    bool formAvailable() const override { return available; }
    void loadForm(Done done) override;
    void showForm(Done done) override;
    ConsentStatus status() const override { return statusNow; }

  private:
    void later(Done done, std::optional<std::string> error);
    ServiceClock& clock_;
};

}  // namespace eng
