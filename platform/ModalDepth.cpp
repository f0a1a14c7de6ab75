/*
 * Counts open modal runs in one process-wide integer that starts at zero.
 */
#include "platform/ModalDepth.h"

namespace platform {

namespace {
int gDepth = 0;
}

int ModalDepth::Get() { return gDepth; }

void ModalDepth::Enter() { ++gDepth; }

void ModalDepth::Leave()
{
    if (gDepth > 0)
        --gDepth;
}

} // namespace platform
