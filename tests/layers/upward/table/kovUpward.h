// An include that goes up the layers: the check must refuse it.
#pragma once

#include "app/kovInterface.h"
