// Fuzzes the reader of HTTP replies: the input arrives on a socket that then ends.
#include <cstdint>
#include <cstring>

#include <sys/socket.h>
#include <unistd.h>

#include "library/clHTTP.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size)
{
    if (size > 60000)
        return 0;
    int pair[2];
    if (socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, pair) != 0)
        return 0;
    int buffer = 256 * 1024;
    setsockopt(pair[1], SOL_SOCKET, SO_SNDBUF, &buffer, sizeof buffer);
    size_t sent = 0;
    while (sent < size) {
        const ssize_t n = send(pair[1], data + sent, size - sent, MSG_NOSIGNAL | MSG_DONTWAIT);
        if (n <= 0)
            break;
        sent += static_cast<size_t>(n);
    }
    shutdown(pair[1], SHUT_WR);

    clHTTP http;
    http.SetTimeOut(1);
    if (http.ReadResponse(pair[0])) {
        if (http.GetBody() == nullptr || std::strlen(http.GetBody()) > http.GetBodyLength() ||
            http.GetBodyLength() > clHTTP::kMaxBody)
            __builtin_trap();
    }
    close(pair[0]);
    close(pair[1]);
    return 0;
}
