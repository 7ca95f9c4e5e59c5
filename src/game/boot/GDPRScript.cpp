/*
 * Runs the consent exchange as a chain of callbacks: start asks for information,
 * OnConsentInfoUpdated loads the form, OnLoadConsentForm shows it if required, and OnShowForm
 * loads again to pick up the result. Each request takes its callback from answerOf, which numbers
 * it in request_ so that outdated answers are dropped. Errors and exceptions from the service end
 * in endWithoutDecision. Meanwhile update copies the service's status into CONSENT_STATE, so a
 * later Obtained or NotRequired still replaces kNoDecision.
 */
#include "game/boot/GDPRScript.h"

#include "engine/core/Current.h"
#include "engine/core/Log.h"
#include "engine/services/Services.h"
#include "engine/storage/SettingsStore.h"
#include "game/progress/ProgressKeys.h"

#include <exception>
#include <memory>

namespace game {

// The initial 0 equals kRequired, so flowManager shows the consent object before the service has
// said anything.
int GDPRScript::CONSENT_STATE = 0;

namespace {

std::shared_ptr<spdlog::logger> bootLog() {
    return eng::logger("boot");
}

}  // namespace

void GDPRScript::bind(eng::Binder<GDPRScript>& b) {
    b.value("CONSENT_STATE", &CONSENT_STATE);
    b.value("_consentForm", &GDPRScript::_consentForm);
    b.method("LoadConsentForm", &GDPRScript::LoadConsentForm);
}

eng::ConsentService* GDPRScript::service() const {
    auto* s = eng::current<eng::Services>();
    return s ? &s->consent() : nullptr;
}

void GDPRScript::endWithoutDecision(const std::string& why) {
    bootLog()->warn("consent: {}; going on without a decision", why);
    CONSENT_STATE = kNoDecision;
    ended_ = true;
}

// Can be called with no timer pending: an id of 0 skips the cancel, and without services the id is
// simply forgotten.
void GDPRScript::disarm() {
    if (timeout_ != 0) {
        if (auto* s = eng::current<eng::Services>()) s->clock().cancel(timeout_);
    }
    timeout_ = 0;
}

// Raising request_ outdates the callbacks of earlier requests. For example, request 1 times out
// and request_ becomes 2; an answer still carrying 1 then fails the comparison and returns.
eng::ConsentService::Done GDPRScript::answerOf(void (GDPRScript::*step)(std::optional<std::string>),
                                               bool timed) {
    disarm();
    const std::uint64_t request = ++request_;
    std::weak_ptr<eng::Component> life = weak_from_this();
    if (timed) {
        if (auto* s = eng::current<eng::Services>()) {
            timeout_ = s->clock().after(kServiceTimeout, [this, life, request] {
                // The life check has to come first, because request_ is read through this, which
                // may already be destroyed.
                if (life.expired() || request != request_) return;
                timeout_ = 0;
                ++request_;  // a late answer is ignored
                endWithoutDecision("the consent service does not answer");
            });
        }
    }
    return [this, life, request, step](std::optional<std::string> error) {
        if (life.expired() || request != request_) return;
        // Disarm before the step runs: the step may call LoadConsentForm, which arms a new
        // time-out that a later disarm would cancel.
        disarm();
        (this->*step)(std::move(error));
    };
}

void GDPRScript::start() {
    auto* consent = service();
    if (!consent) {
        endWithoutDecision("no consent service");
        return;
    }
    // Default request: no debug region, no test devices, not tagged as under the age of consent.
    try {
        consent->requestInfoUpdate(answerOf(&GDPRScript::OnConsentInfoUpdated, true));
    } catch (const std::exception& e) {
        // answerOf has already numbered the request and armed its timer by the time the call
        // throws, so both are undone here; a callback the service kept can no longer act.
        ++request_;
        disarm();
        endWithoutDecision(std::string("the information request failed: ") + e.what());
    }
}

void GDPRScript::OnConsentInfoUpdated(std::optional<std::string> error) {
    if (error) {
        endWithoutDecision("the information request failed: " + *error);
        return;
    }
    auto* consent = service();
    if (consent && consent->formAvailable()) {
        LoadConsentForm();
    } else {
        endWithoutDecision("no consent form is available");
    }
}

void GDPRScript::LoadConsentForm() {
    auto* consent = service();
    if (!consent) {
        endWithoutDecision("no consent service");
        return;
    }
    try {
        consent->loadForm(answerOf(&GDPRScript::OnLoadConsentForm, true));
    } catch (const std::exception& e) {
        ++request_;
        disarm();
        endWithoutDecision(std::string("the form failed to load: ") + e.what());
    }
}

void GDPRScript::OnLoadConsentForm(std::optional<std::string> error) {
    if (error) {
        endWithoutDecision("the form failed to load: " + *error);
        return;
    }
    auto* consent = service();
    if (!consent) return;
    _consentForm = true;
    if (consent->status() == eng::ConsentStatus::Required) {
        _consentForm = false;
        // Set before the form shows: a service that answers inside the call has the last word.
        CONSENT_STATE = kRequired;
        try {
            // The player answers the form: no time-out.
            consent->showForm(answerOf(&GDPRScript::OnShowForm, false));
        } catch (const std::exception& e) {
            // The form request has no timer to disarm. The new number shuts out its callback, and
            // the exception text takes the same path as an error the service reports.
            ++request_;
            OnShowForm(std::string(e.what()));
            return;
        }
    }
    // Also reached once showForm returns, so the status is read afresh; if it is still Required or
    // Unknown, the state set before stays.
    if (consent->status() == eng::ConsentStatus::Obtained) CONSENT_STATE = kObtained;
    if (consent->status() == eng::ConsentStatus::NotRequired) CONSENT_STATE = kNotRequired;
}

void GDPRScript::OnShowForm(std::optional<std::string> error) {
    if (error) {
        endWithoutDecision("the form failed to show: " + *error);
        // flowManager accepts only a stored kObtained or kNotRequired as settled, so this value
        // makes it consult CONSENT_STATE again.
        if (auto* store = eng::current<eng::SettingsStore>())
            store->setInt(keys::kConsent, kNoDecision);
        return;
    }
    // Loading the form again reads the new status (obtained, once the player has answered).
    LoadConsentForm();
}

void GDPRScript::update() {
    auto* consent = service();
    if (!consent) return;
    switch (consent->status()) {
        case eng::ConsentStatus::Required:
            // A step that failed stays failed: a service still saying "required" after its
            // error would otherwise hold the boot on a form that will never come.
            if (!ended_) CONSENT_STATE = kRequired;
            break;
        case eng::ConsentStatus::Obtained:
            CONSENT_STATE = kObtained;
            break;
        case eng::ConsentStatus::NotRequired:
            CONSENT_STATE = kNotRequired;
            break;
        // Unknown changes nothing, so an earlier outcome survives.
        case eng::ConsentStatus::Unknown:
            break;
    }
}

}  // namespace game
