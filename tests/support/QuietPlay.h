// The options a test or benchmark plays built-in games with: nothing saved when a game closes,
// no question asked, no card animated, so that a move is done when its call returns.
#pragma once

#include "catalogue/kovOptions.h"

namespace testsupport {

inline void PlayQuietly()
{
    gOptions.autosave = false;
    gOptions.confirm = false;
    gOptions.prompt = false;
    gOptions.animation = false;
    gOptions.dealanimation = false;
    gOptions.undoanimation = false;
}

} // namespace testsupport
