// Qt in a plain layer: the check must refuse it.
#pragma once

#include <QString>
