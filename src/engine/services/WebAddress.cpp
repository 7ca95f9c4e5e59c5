/*
 * Judges an address by its text alone and passes it on unchanged. openWebAddress asks isWebAddress
 * first, then whether the platform has an opener, and logs a warning when either answer is no.
 */
#include "engine/services/WebAddress.h"

#include "engine/core/Log.h"
#include "engine/services/Services.h"

#include <cctype>

namespace eng {

namespace {

bool startsWithNoCase(std::string_view text, std::string_view prefix) {
    if (text.size() < prefix.size()) return false;
    for (std::size_t i = 0; i < prefix.size(); ++i) {
        if (std::tolower(static_cast<unsigned char>(text[i])) != prefix[i]) return false;
    }
    return true;
}

// The address as it may appear in the log: control characters shown as '?'.
std::string printable(std::string_view text) {
    std::string out(text.substr(0, 200));
    for (char& c : out) {
        const auto u = static_cast<unsigned char>(c);
        if (u < 0x20 || u == 0x7f) c = '?';
    }
    return out;
}

}  // namespace

bool isWebAddress(std::string_view address) {
    std::string_view rest;
    if (startsWithNoCase(address, "https://")) {
        rest = address.substr(8);
    } else if (startsWithNoCase(address, "http://")) {
        rest = address.substr(7);
    } else {
        return false;
    }
    // A host must follow the scheme.
    if (rest.empty() || rest.front() == '/' || rest.front() == '?' || rest.front() == '#')
        return false;
    for (char c : address) {
        const auto u = static_cast<unsigned char>(c);
        if (u <= 0x20 || u == 0x7f) return false;
    }
    return true;
}

bool openWebAddress(const PlatformInfo& platform, const std::string& address) {
    if (!isWebAddress(address)) {
        logger("services")
            ->warn("refused to open '{}': not an http or https address", printable(address));
        return false;
    }
    // Calling an empty std::function would throw std::bad_function_call.
    if (!platform.openUrl) {
        logger("services")->warn("cannot open '{}': this platform opens no addresses", address);
        return false;
    }
    // True means only that the address was handed over; an exception from the opener reaches the
    // caller.
    platform.openUrl(address);
    return true;
}

}  // namespace eng
