/*
 * Both requests are answered through the service clock, never inside the call itself, so the
 * caller's callback runs in a later frame; an empty callback is skipped.
 */
#include "engine/services/NoUpdateService.h"

namespace eng {

void NoUpdateService::checkForUpdate(std::function<void(const UpdateCheck&)> done) {
    clock_.after(kAnswerDelay, [done = std::move(done)] {
        if (done) done(UpdateCheck{UpdateCheck::Result::None, {}});
    });
}

void NoUpdateService::startImmediateUpdate(StartDone done) {
    clock_.after(kAnswerDelay, [done = std::move(done)] {
        if (done) done(std::string("no update is available"));
    });
}

}  // namespace eng
