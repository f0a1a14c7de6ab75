// The program's log: one line on standard error, with the local time.
#pragma once

namespace platform {

void Log(const char* format, ...) __attribute__((format(printf, 1, 2)));

} // namespace platform
