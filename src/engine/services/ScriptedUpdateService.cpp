/*
 * Counts each request, prepares its answer from the script at that moment and hands it to one
 * helper, which runs it at once or after the delay.
 */
#include "engine/services/ScriptedUpdateService.h"

namespace eng {

void ScriptedUpdateService::later(std::function<void()> f) {
    if (delay <= 0) {
        f();
    } else {
        clock_.after(delay, std::move(f));
    }
}

void ScriptedUpdateService::checkForUpdate(std::function<void(const UpdateCheck&)> done) {
    ++checks;
    if (answer == Answer::Never) return;
    // For None nothing is filled in, and the default-built check is sent.
    UpdateCheck check;
    if (answer == Answer::Available) check.result = UpdateCheck::Result::Available;
    if (answer == Answer::Error) {
        check.result = UpdateCheck::Result::Error;
        check.error = "update check failed";
    }
    later([check, done = std::move(done)] {
        if (done) done(check);
    });
}

void ScriptedUpdateService::startImmediateUpdate(StartDone done) {
    // Never applies to checks only; a start is still answered, with no error when startError is
    // unset.
    ++updatesStarted;
    later([error = startError, done = std::move(done)] {
        if (done) done(error);
    });
}

}  // namespace eng
