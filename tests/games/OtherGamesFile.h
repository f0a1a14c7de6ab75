// The built-in games file as the tests of its pairing, adding, golf, castle, fan and gaps games
// read it: one game's definition by its name.
#pragma once

#include <string>

namespace othergames {

// The contents of the GAME element with this name in the source games file, "" when absent.
std::string Body(const std::string& name);

} // namespace othergames
