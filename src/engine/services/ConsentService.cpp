/*
 * Maps each consent status to fixed lower-case text.
 */
#include "engine/services/ConsentService.h"

namespace eng {

const char* consentStatusName(ConsentStatus status) {
    switch (status) {
        case ConsentStatus::Unknown:
            return "unknown";
        case ConsentStatus::Required:
            return "required";
        case ConsentStatus::NotRequired:
            return "notrequired";
        case ConsentStatus::Obtained:
            return "obtained";
    }
    // Reached only by a value outside the enum, such as 7 cast to it.
    return "?";
}

}  // namespace eng
