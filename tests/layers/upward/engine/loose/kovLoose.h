// A source in a folder the layer map does not name: the check must refuse it.
#pragma once

#include <cstdint>
