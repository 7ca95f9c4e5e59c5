#pragma once
// The consent step of the boot: asks the consent service what it knows, loads its form and, when
// consent is required, shows it; the outcome is published in the class-wide `CONSENT_STATE` for
// the boot decision (`flowManager`). The form itself is drawn by the consent service (the app's
// own dialog for the player's build).

#include "engine/core/Component.h"
#include "engine/services/ConsentService.h"

#include <cstdint>
#include <optional>
#include <string>

namespace game {

class GDPRScript : public eng::Component {
  public:
    // The values of CONSENT_STATE.
    static constexpr int kRequired = 0;     // the form is being or has to be shown
    static constexpr int kObtained = 1;     // consent obtained
    static constexpr int kNoDecision = 3;   // the step ended without a decision
    static constexpr int kNotRequired = 4;  // consent not required
    // How long a request that the service does not answer is waited for, in real seconds (the
    // form on screen is the player's: it is waited for as long as it takes).
    static constexpr double kServiceTimeout = 10.0;

    // The names scripts use.
    static void bind(eng::Binder<GDPRScript>& b);

    // Where the consent step stands; 0 at process start, kept for the process.
    static int CONSENT_STATE;

    // A form has been loaded and not shown yet (the service keeps the form itself).
    bool _consentForm = false;

    // Requests the consent information.
    void start() override;
    // Follows the service's status every frame (a step that ended without a decision is not
    // sent back to "required").
    void update() override;

    // The steps of the flow, called with the service's answers (public for tests).
    void OnConsentInfoUpdated(std::optional<std::string> error);
    void LoadConsentForm();
    void OnLoadConsentForm(std::optional<std::string> error);
    void OnShowForm(std::optional<std::string> error);

  private:
    eng::ConsentService* service() const;
    // Ends the step without a decision, logging why.
    void endWithoutDecision(const std::string& why);
    // Wraps an answer so that it does nothing once this component is gone or the request was
    // given up.
    eng::ConsentService::Done answerOf(void (GDPRScript::*step)(std::optional<std::string>),
                                       bool timed);
    void disarm();

    bool ended_ = false;         // the step ended without a decision
    std::uint64_t request_ = 0;  // the request being waited for
    std::uint64_t timeout_ = 0;  // its time-out on the services' clock, 0 when none
};

}  // namespace game
