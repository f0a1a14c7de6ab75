// A scripted HTTP server on 127.0.0.1 for the tests of the HTTP client and of the score
// exchange.
#pragma once

#include <atomic>
#include <chrono>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace testsupport {

// Serves one scripted reply per connection, at most as many connections as there are replies,
// and gives up after a few seconds whatever happens.
class LoopbackServer {
public:
    struct Reply {
        std::vector<std::string> pieces;    // sent one after another
        std::chrono::milliseconds pause{0}; // before each piece
        bool reset = false;                 // reset the connection instead of replying
        bool silent = false;                // read the request, never answer
    };

    explicit LoopbackServer(std::vector<Reply> replies);
    ~LoopbackServer();

    std::string Url(const std::string& path = "/score") const
    {
        return "http://127.0.0.1:" + std::to_string(mPort) + path;
    }
    int Connections() const { return mConnections; }
    std::vector<std::string> Requests()
    {
        std::lock_guard<std::mutex> hold(mLock);
        return mRequests;
    }

private:
    using Clock = std::chrono::steady_clock;

    void Serve();
    // Reads the header block and as many body bytes as it declares.
    void ReadRequest(int fd, Clock::time_point deadline);

    std::vector<Reply> mReplies;
    int mListener = -1;
    int mPort = 0;
    std::thread mThread;
    std::atomic<bool> mStop{false};
    std::atomic<int> mConnections{0};
    std::mutex mLock;
    std::vector<std::string> mRequests;
};

// The body the HTTP client sends for a text (scrambled, with its check value).
std::string Encoded(const std::string& text);

} // namespace testsupport
