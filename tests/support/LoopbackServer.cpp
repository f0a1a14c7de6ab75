/*
 * Plays a script of HTTP replies to a client over a real loopback socket. The constructor opens
 * the listener and starts a thread that takes one connection per reply, records the request and
 * sends the reply's pieces. The test's thread can meanwhile read the connection count, which is
 * atomic, and the requests, which are guarded by a lock.
 */
#include "support/LoopbackServer.h"

#include <gtest/gtest.h>

#include <cstdint>

#include "library/clHTTP.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace testsupport {

using namespace std::chrono_literals;

LoopbackServer::LoopbackServer(std::vector<Reply> replies) : mReplies(std::move(replies))
{
    mListener = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // Port 0 lets the system pick a free port, so test programs running side by side do not
    // collide; getsockname then reads back the number for Url.
    address.sin_port = 0;
    bind(mListener, reinterpret_cast<sockaddr*>(&address), sizeof address);
    listen(mListener, 4);
    socklen_t size = sizeof address;
    getsockname(mListener, reinterpret_cast<sockaddr*>(&address), &size);
    mPort = ntohs(address.sin_port);
    // Started in the body because the thread uses members declared after mThread, which must be
    // constructed first.
    mThread = std::thread([this] { Serve(); });
}

LoopbackServer::~LoopbackServer()
{
    mStop = true;
    // The thread still polls the listener, so it has to end before the descriptor is closed.
    mThread.join();
    close(mListener);
}

void LoopbackServer::Serve()
{
    // One limit of eight seconds for the whole script, not for each connection.
    const auto deadline = Clock::now() + 8s;
    for (const Reply& reply : mReplies) {
        int fd = -1;
        while (fd < 0 && !mStop && Clock::now() < deadline) {
            pollfd p{mListener, POLLIN, 0};
            // A short poll instead of a blocking accept lets the loop notice mStop and the
            // deadline.
            if (poll(&p, 1, 50) > 0)
                fd = accept4(mListener, nullptr, nullptr, SOCK_CLOEXEC);
        }
        if (fd < 0)
            return;
        mConnections++;
        if (reply.reset) {
            // Lingering for zero seconds makes close send a reset instead of an orderly end. Such
            // a connection is counted, but its request is neither read nor recorded.
            linger hard{1, 0};
            setsockopt(fd, SOL_SOCKET, SO_LINGER, &hard, sizeof hard);
            close(fd);
            continue;
        }
        ReadRequest(fd, deadline);
        if (reply.silent) {
            // Wait for the client to give up.
            char buffer[256];
            while (!mStop && Clock::now() < deadline) {
                pollfd p{fd, POLLIN, 0};
                if (poll(&p, 1, 50) > 0 && recv(fd, buffer, sizeof buffer, 0) <= 0)
                    break;
            }
        }
        for (const std::string& piece : reply.pieces) {
            std::this_thread::sleep_for(reply.pause);
            // If the client has already gone, MSG_NOSIGNAL makes send return an error instead of
            // raising SIGPIPE, which would end the test process.
            send(fd, piece.data(), piece.size(), MSG_NOSIGNAL);
        }
        close(fd);
    }
}

void LoopbackServer::ReadRequest(int fd, Clock::time_point deadline)
{
    std::string request;
    size_t want = std::string::npos;
    char buffer[4096];
    while (Clock::now() < deadline && request.size() < (size_t(8) << 20)) {
        const size_t end = request.find("\r\n\r\n");
        if (end != std::string::npos && want == std::string::npos) {
            const size_t at = request.find("Content-Length: ");
            // Worked out once, when the blank line arrives: found at 96 with a declared length of
            // 20, it gives 96 + 4 + 20 = 120 bytes. Without the header no body is expected.
            want = end + 4 + (at != std::string::npos ? std::stoul(request.substr(at + 16)) : 0);
        }
        if (want != std::string::npos && request.size() >= want)
            break;
        pollfd p{fd, POLLIN, 0};
        if (poll(&p, 1, 50) <= 0)
            continue;
        const ssize_t n = recv(fd, buffer, sizeof buffer, 0);
        if (n <= 0)
            break;
        request.append(buffer, static_cast<size_t>(n));
    }
    std::lock_guard<std::mutex> hold(mLock);
    // An incomplete request is recorded too, when the client closes early or time runs out.
    mRequests.push_back(request);
}

std::string Encoded(const std::string& text)
{
    std::vector<std::uint8_t> body(text.size() + 5);
    EXPECT_TRUE(clHTTP::EncodeBody(text.c_str(), body.data(), body.size()));
    // Built from the range, so a zero byte in the encoded body does not cut the string short.
    return std::string(body.begin(), body.end());
}

} // namespace testsupport
