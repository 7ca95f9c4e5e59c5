/*
 * Walks the consent through a fixed order of calls: requestInfoUpdate moves an unknown status to
 * required, loadForm then finds a form, showForm makes the question pending, and answer() stores
 * the choice and completes the callback that showForm kept. Requests reply through the clock,
 * except that a shown question waits for answer() with no time limit.
 */
#include "engine/services/DialogConsentService.h"

#include "engine/core/Log.h"

namespace eng {

DialogConsentService::DialogConsentService(ServiceClock& clock, SettingsStore& store)
    : clock_(clock), store_(store) {
    const int stored = store_.getInt(kStatusKey, 0);
    // Only a settled answer counts; anything else asks again.
    status_ = stored == static_cast<int>(ConsentStatus::Obtained) ? ConsentStatus::Obtained
                                                                  : ConsentStatus::Unknown;
}

void DialogConsentService::requestInfoUpdate(Done done) {
    clock_.after(kAnswerDelay, [this, done = std::move(done)] {
        // An Obtained status read from the store stays as it is, so a returning player is not
        // asked again.
        if (status_ == ConsentStatus::Unknown) setStatus(ConsentStatus::Required);
        if (done) done(std::nullopt);
    });
}

bool DialogConsentService::formAvailable() const {
    return status_ == ConsentStatus::Required || status_ == ConsentStatus::Obtained;
}

void DialogConsentService::loadForm(Done done) {
    clock_.after(kAnswerDelay, [this, done = std::move(done)] {
        // Decided when the delay ends, by the status at that moment; while it is still Unknown the
        // reply is "no form".
        formLoaded_ = formAvailable();
        if (done) done(formLoaded_ ? std::nullopt : std::optional<std::string>("no form"));
    });
}

void DialogConsentService::showForm(Done done) {
    if (!formLoaded_ || asking_) {
        const char* why = asking_ ? "the form is already shown" : "the form is not loaded";
        // A refusal goes through the clock too, like the other replies.
        clock_.after(0, [done = std::move(done), why] {
            if (done) done(std::string(why));
        });
        return;
    }
    formLoaded_ = false;  // a form shows once; load it again for another look
    if (status_ != ConsentStatus::Required) {
        // Nothing to ask: the form closes at once.
        clock_.after(0, [done = std::move(done)] {
            if (done) done(std::nullopt);
        });
        return;
    }
    asking_ = true;
    pendingDone_ = std::move(done);
    logger("services")->info("consent: asking the player");
}

std::optional<std::string> DialogConsentService::pendingQuestion() const {
    if (!asking_) return std::nullopt;
    return std::string(kQuestion);
}

bool DialogConsentService::answer(bool personalised) {
    if (!asking_) return false;
    asking_ = false;
    store_.setInt(kPersonalisedKey, personalised ? 1 : 0);
    setStatus(ConsentStatus::Obtained);
    logger("services")->info("consent: answered ({})", personalised ? "personalised" : "limited");
    // Moved out and cleared before the call, because done may call showForm again and store a new
    // callback, which clearing afterwards would lose.
    auto done = std::move(pendingDone_);
    pendingDone_ = nullptr;
    if (done) done(std::nullopt);
    return true;
}

void DialogConsentService::setStatus(ConsentStatus status) {
    status_ = status;
    store_.setInt(kStatusKey, static_cast<int>(status));
}

}  // namespace eng
