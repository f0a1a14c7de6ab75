// The text of a result log (or climb record) as the program writes it, for tests that lay logs
// out on the disk.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>

namespace testsupport {

// A result log of games won with those scores, deals 1001, 1002, ... on fixed dates; with
// climb a climb record of levels 1, 2, ...
std::string ResultLogText(std::initializer_list<std::int32_t> scores, bool climb = false);

} // namespace testsupport
