// Files reaching the running program from outside, as a player's desktop sends them: this
// process holds the program's claim, and a later start hands its files over to it.
#pragma once

#include <string>
#include <vector>

#include "platform/SingleInstance.h"

namespace testsupport {

// Claims the program as its start does and says it is ready to take files; false when it
// could not. kovSingleInstance::Release gives the claim up.
bool ClaimProgram();

// A later start that hands the files over, as another process does, while this one turns its
// event loop until that start has its answer.
platform::SingleInstance::Role HandOver(const std::vector<std::string>& files);

// The files a later start named on its command line hands over, the command line typed in
// folder (names relative to it are the player's).
std::vector<std::string> CommandLineIn(const std::string& folder, const std::string& argument);

} // namespace testsupport
