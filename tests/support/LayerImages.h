// Pictures for layer tests.
#pragma once

#include "platform/LayerContents.h"

#include <cstdint>

// A w x h picture of one colour, given as 0xAARRGGBB.
platform::LayerContents SolidContents(int width, int height, std::uint32_t argb);
