/*
 * Turns an ad format into its fixed short name, with "?" for a value outside the four enumerators.
 */
#include "engine/services/AdNetwork.h"

namespace eng {

const char* adFormatName(AdFormat format) {
    switch (format) {
        case AdFormat::AppOpen:
            return "app-open";
        case AdFormat::Interstitial:
            return "interstitial";
        case AdFormat::Rewarded:
            return "rewarded";
        case AdFormat::Banner:
            return "banner";
    }
    return "?";
}

}  // namespace eng
