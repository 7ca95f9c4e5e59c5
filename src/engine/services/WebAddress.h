#pragma once
// Opening a web address (the developer page of the main menu) with the player's browser. Only
// http:// and https:// addresses leave the game; anything else is refused with a logged line,
// so a configuration value can never make the game start some other program.

#include <string>
#include <string_view>

namespace eng {

struct PlatformInfo;

// True for an http:// or https:// address (scheme in any case) with a host part and no blanks or
// control characters.
bool isWebAddress(std::string_view address);

// Hands a web address to the platform's opener; false (and a logged line) when the address is
// refused or the platform cannot open addresses.
bool openWebAddress(const PlatformInfo& platform, const std::string& address);

}  // namespace eng
