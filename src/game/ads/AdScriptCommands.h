#pragma once
// Script commands that set the answers of the scripted services and finish the ad on screen:
//   ads fill|nofill|fail|never|offline [SECONDS]   how ad loads answer (and after how long)
//   remote KEY VALUE                              a remote configuration value (number, or
//                                                 true/false); fetched again if the ad manager runs
//   update none|available|error                   the update check's answer
//   consent required|notrequired|obtained|error   the consent status (error: the info update fails)
//   net online|offline                            reachability
//   ad close | ad reward                          close the ad on screen / watch it to the end
// Bad arguments throw std::runtime_error.

#include "engine/services/Services.h"

#include <functional>
#include <string>
#include <vector>

namespace game {

// A command's body: the words after the command.
using AdScriptCommand = std::function<void(const std::vector<std::string>& args)>;
// Registers one command under a name.
using AdCommandRegistrar = std::function<void(std::string name, AdScriptCommand command)>;

// Registers the commands above; they act on `services` (which must outlive them). Only "ad"
// works with the local services too; the others need the scripted doubles.
void addAdScriptCommands(const AdCommandRegistrar& add, eng::Services& services);

}  // namespace game
