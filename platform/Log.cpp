/*
 * Formats a printf-style message and writes it to standard error with local time and process id.
 */
#include "platform/Log.h"

#include <cstdarg>
#include <cstdio>
#include <ctime>
#include <string>
#include <unistd.h>

namespace platform {

void Log(const char* format, ...)
{
    if (!format)
        return;
    // Longer messages are cut to 2047 characters.
    char message[2048];
    va_list arguments;
    va_start(arguments, format);
    std::vsnprintf(message, sizeof message, format, arguments);
    va_end(arguments);

    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    std::tm local{};
    localtime_r(&now.tv_sec, &local);
    char stamp[32];
    // Stops at whole seconds; the milliseconds follow as the value plus 1000 without its first
    // digit, so 7 becomes 1007, then 007.
    std::strftime(stamp, sizeof stamp, "%Y-%m-%d %H:%M:%S", &local);
    // One write, so that lines from several sources do not interleave.
    std::string line = std::string(stamp) + "." +
                       std::to_string(now.tv_nsec / 1000000 + 1000).substr(1) + " larkspire[" +
                       std::to_string(getpid()) + "] " + message + "\n";
    std::fwrite(line.data(), 1, line.size(), stderr);
    std::fflush(stderr);
}

} // namespace platform
