// Giving freed memory back to the system. The allocator keeps freed blocks from the system unless
// told to: a card set's sheets decoded and let go, a window-sized picture replaced, or the sound
// server's stream buffer of several MiB freed when the sound output closes stay resident
// otherwise. Those that free such blocks ask for their return; it is done a moment later, once
// for all the asks of that moment, when the work that freed them is over: pages given back at
// once would only be taken again by the rest of the work.
#pragma once

namespace platform {

// How long after the first ask the freed memory is returned, in seconds.
constexpr double kFreeMemoryDelay = 0.1;

// Returns the freed memory kFreeMemoryDelay later on the main loop (platform::TimerService).
void ReturnFreeMemorySoon();
// How many times freed memory has been returned (tests).
int FreeMemoryReturns();

} // namespace platform
