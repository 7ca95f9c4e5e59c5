#pragma once
// Consent asked in the game's own dialog. The first launch needs an answer; the status is kept
// in the settings store, so later launches do not ask again. While the form is shown, the
// question is pending until the UI (or a script) answers it.

#include "engine/services/ConsentService.h"
#include "engine/services/ServiceClock.h"
#include "engine/storage/SettingsStore.h"

#include <optional>
#include <string>

namespace eng {

class DialogConsentService : public ConsentService {
  public:
    // Store keys of the status and of the player's choice.
    static constexpr const char* kStatusKey = "services.consentStatus";
    static constexpr const char* kPersonalisedKey = "services.consentPersonalised";
    // How long each request takes, in real seconds.
    static constexpr double kAnswerDelay = 0.1;
    // The question the dialog asks.
    static constexpr const char* kQuestion =
        "Tarmac Comet shows ads. May our ads use your data to be more relevant to you?";

    // Keeps its status in `store`; answers through `clock`.
    DialogConsentService(ServiceClock& clock, SettingsStore& store);

    void requestInfoUpdate(Done done) override;
    bool formAvailable() const override;
    void loadForm(Done done) override;
    void showForm(Done done) override;
    ConsentStatus status() const override { return status_; }

    // The question on screen, or nullopt when the dialog is not shown.
    std::optional<std::string> pendingQuestion() const;
    // The player's answer to the pending question; false when none is pending.
    bool answer(bool personalised);

  private:
    void setStatus(ConsentStatus status);

    ServiceClock& clock_;
    SettingsStore& store_;
    ConsentStatus status_ = ConsentStatus::Unknown;
    bool formLoaded_ = false;
    Done pendingDone_;
    bool asking_ = false;
};

}  // namespace eng
