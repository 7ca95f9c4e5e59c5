/*
 * Each step picks its error when it is asked for, with no error meaning success, and a shared
 * helper delivers it at once or after the delay.
 */
#include "engine/services/ScriptedConsentService.h"

namespace eng {

void ScriptedConsentService::later(Done done, std::optional<std::string> error) {
    auto answer = [done = std::move(done), error] {
        if (done) done(error);
    };
    if (delay <= 0) {
        answer();
    } else {
        clock_.after(delay, std::move(answer));
    }
}

void ScriptedConsentService::requestInfoUpdate(Done done) {
    later(std::move(done), infoError);
}

void ScriptedConsentService::loadForm(Done done) {
    later(std::move(done), available ? loadError : std::optional<std::string>("no form"));
}

void ScriptedConsentService::showForm(Done done) {
    ++formsShown;
    // The status changes before the answer is sent, so with a delay status() reads Obtained while
    // the callback is still waiting.
    if (!showError && statusNow == ConsentStatus::Required) statusNow = ConsentStatus::Obtained;
    later(std::move(done), showError);
}

}  // namespace eng
