/*
 * Registers text commands that set how the scripted services answer and that finish the ad on
 * screen. Every handler checks its argument count first and reports bad input by throwing a
 * runtime_error. All but "ad" reach their service through need, which throws when that service is
 * absent; "ad" can fall back to the house ads. The handlers keep a pointer to the Services object,
 * so it has to outlive them.
 */
#include "game/ads/AdScriptCommands.h"

#include "engine/core/Log.h"
#include "engine/services/HouseAdNetwork.h"
#include "engine/services/ScriptedAdNetwork.h"
#include "engine/services/ScriptedConsentService.h"
#include "engine/services/ScriptedReachability.h"
#include "engine/services/ScriptedRemoteConfig.h"
#include "engine/services/ScriptedUpdateService.h"
#include "game/ads/AdsManagerAdmob.h"

#include <charconv>
#include <cmath>
#include <stdexcept>

namespace game {

namespace {

// Both bounds are inclusive, and args holds only what follows the command's name.
void expectArgs(const std::vector<std::string>& args, std::size_t least, std::size_t most,
                const char* usage) {
    if (args.size() < least || args.size() > most)
        throw std::runtime_error(std::string("usage: ") + usage);
}

// Reads a finite number, or true and false as 1 and 0, so that switches can be written as words.
// The parameter what only prefixes the error message.
double parseNumber(const std::string& text, const char* what) {
    if (text == "true") return 1;
    if (text == "false") return 0;
    double value = 0;
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, value);
    // The whole text has to be used up: "5s" parses as 5 but stops before the end and is refused.
    // The last test refuses "inf" and "nan", which from_chars accepts.
    if (ec != std::errc() || ptr != end || !std::isfinite(value))
        throw std::runtime_error(std::string(what) + ": not a number: '" + text + "'");
    return value;
}

// Turns a null service pointer into an error that names the command, so a handler can go on with a
// plain reference.
template <class T>
T& need(T* part, const char* command) {
    if (!part) throw std::runtime_error(std::string(command) + ": needs the scripted services");
    return *part;
}

}  // namespace

void addAdScriptCommands(const AdCommandRegistrar& add, eng::Services& services) {
    // Handlers copy this pointer and look their service up on each call, not once at registration.
    eng::Services* s = &services;

    add("ads", [s](const std::vector<std::string>& args) {
        constexpr const char* kUsage = "ads fill|nofill|fail|never|offline [SECONDS]";
        expectArgs(args, 1, 2, kUsage);
        auto& ads = need(s->scripted().ads, "ads");
        using A = eng::ScriptedAdNetwork::Answer;
        const std::string& mode = args[0];
        A answer;
        if (mode == "fill") {
            answer = A::Fill;
        } else if (mode == "nofill") {
            answer = A::NoFill;
        } else if (mode == "fail") {
            answer = A::Fail;
        } else if (mode == "never") {
            answer = A::Never;
        } else if (mode == "offline") {
            answer = A::Offline;
        } else {
            throw std::runtime_error(std::string("usage: ") + kUsage);
        }
        // Leaving the seconds out sets the delay back to 0 and does not keep an earlier one.
        double delay = 0;
        if (args.size() == 2) {
            delay = parseNumber(args[1], "ads");
            if (delay < 0) throw std::runtime_error("ads: the delay must not be negative");
        }
        // Written only after both arguments have been checked, so a bad mode or delay leaves the
        // network as it was.
        ads.answer = answer;
        ads.delay = delay;
        // Only "never" keeps initialisation from answering. With "nofill", "fail" and "offline" it
        // still answers, after the same delay as the ads.
        ads.initAnswers = answer != A::Never;
        ads.initDelay = delay;
    });

    add("remote", [s](const std::vector<std::string>& args) {
        expectArgs(args, 2, 2, "remote KEY VALUE");
        auto& remote = need(s->scripted().remoteConfig, "remote");
        // Stored before the fetch below, so that the fetch can find it. The key is taken as given,
        // and repeating one replaces its value: "remote KEY true" stores 1.
        remote.remote[args[0]] = parseNumber(args[1], "remote");
        // A running manager fetches again so that the value takes effect in this run.
        if (auto* manager = AdsManagerAdmob::Instance.get()) manager->FetchDataAsync();
    });

    add("update", [s](const std::vector<std::string>& args) {
        expectArgs(args, 1, 1, "update none|available|error");
        // Only the answer is stored; the command itself starts no update check.
        auto& update = need(s->scripted().update, "update");
        using A = eng::ScriptedUpdateService::Answer;
        if (args[0] == "none") {
            update.answer = A::None;
        } else if (args[0] == "available") {
            update.answer = A::Available;
        } else if (args[0] == "error") {
            update.answer = A::Error;
        } else {
            throw std::runtime_error("usage: update none|available|error");
        }
    });

    add("consent", [s](const std::vector<std::string>& args) {
        expectArgs(args, 1, 1, "consent required|notrequired|obtained|error");
        auto& consent = need(s->scripted().consent, "consent");
        // Clears what an earlier "consent error" left, or the error would outlast a switch to
        // another status. The "error" branch sets it again and leaves statusNow alone.
        consent.infoError.reset();
        if (args[0] == "required") {
            consent.statusNow = eng::ConsentStatus::Required;
        } else if (args[0] == "notrequired") {
            consent.statusNow = eng::ConsentStatus::NotRequired;
        } else if (args[0] == "obtained") {
            consent.statusNow = eng::ConsentStatus::Obtained;
        } else if (args[0] == "error") {
            consent.infoError = "consent information update failed";
        } else {
            throw std::runtime_error("usage: consent required|notrequired|obtained|error");
        }
    });

    add("net", [s](const std::vector<std::string>& args) {
        expectArgs(args, 1, 1, "net online|offline");
        auto& reach = need(s->scripted().reachability, "net");
        if (args[0] == "online") {
            reach.isOnline = true;
        } else if (args[0] == "offline") {
            reach.isOnline = false;
        } else {
            throw std::runtime_error("usage: net online|offline");
        }
    });

    add("ad", [s](const std::vector<std::string>& args) {
        expectArgs(args, 1, 1, "ad close|reward");
        const bool reward = args[0] == "reward";
        // Any other word is refused before an ad is touched.
        if (!reward && args[0] != "close") throw std::runtime_error("usage: ad close|reward");
        bool finished = false;
        // The scripted network goes first, and house ads are asked only when there is none. If it
        // exists but shows no ad, the command fails without trying the house ads.
        if (auto* ads = s->scripted().ads) {
            finished = reward ? ads->rewardShownAd() : ads->closeShownAd();
        } else if (auto* house = s->houseAds()) {
            finished = house->finishShownAd(reward);
        }
        // Also reached when neither network exists, as finished then keeps its initial false.
        if (!finished) throw std::runtime_error("ad: no ad is on screen");
    });
}

}  // namespace game
