/*
 * Checks clHTTP from its parts up to whole requests. URL splitting and body encoding are tested as
 * plain functions; the posts go to a LoopbackServer on this machine that plays a scripted reply. A
 * test then compares what the client kept (status, header, body) with the script, or what the
 * server saw (requests, connections) with what should have been sent. The failure cases cover bad
 * replies, a reset, silence and a closed port, and in each of them Post must return false and not
 * hang.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstring>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include "library/clHTTP.h"
#include "support/LoopbackServer.h"

namespace {

using testsupport::Encoded;
using testsupport::LoopbackServer;

using namespace std::chrono_literals;

TEST(clHTTPParse, UrlsSplitIntoHostPortAndPath)
{
    struct Case {
        const char* url;
        bool ok;
        const char* host;
        int port;
        const char* path;
    };
    // The host comes back in upper case while the path keeps its case. The scheme may be missing
    // or in mixed case, a missing port means 80 and a missing path "/". Port 99999 is above the
    // highest one, 65535, and "host:" with nothing after the colon is refused, not given the
    // default.
    const std::vector<Case> cases = {
        {"http://score.example.com:8080/a/b?x=1", true, "SCORE.EXAMPLE.COM", 8080, "/a/b?x=1"},
        {"HtTp://host/Path", true, "HOST", 80, "/Path"},
        {"host", true, "HOST", 80, "/"},
        {"127.0.0.1:9/", true, "127.0.0.1", 9, "/"},
        {"ftp://host/", false, "", 80, ""},
        {"http://host:99999/", false, "", 80, ""},
        {"http://host:/", false, "", 80, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.url);
        std::string host, path;
        int port = 0;
        ASSERT_EQ(clHTTP::ParseURL(c.url, host, path, port), c.ok);
        // After a refusal only the return value counts; the outputs are not compared.
        if (!c.ok)
            continue;
        EXPECT_EQ(host, c.host);
        EXPECT_EQ(port, c.port);
        EXPECT_EQ(path, c.path);
    }
    std::string host, path;
    int port = 0;
    EXPECT_FALSE(clHTTP::ParseURL(nullptr, host, path, port));
    EXPECT_TRUE(clHTTP::IsHostChar(':'));
    EXPECT_FALSE(clHTTP::IsHostChar('/'));
}

TEST(clHTTPParse, TheBodyEndsWithTheCheckValueMostSignificantByteFirst)
{
    struct Case {
        const char* text;
        std::uint32_t check;
    };
    // These values follow from starting at 0 and, for each byte, adding it and multiplying by 31:
    // "a" gives 97 * 31 = 3007. The bytes count as unsigned, so C3 A9 gives (195 * 31 + 169) * 31
    // = 192634. The value for "Hello" is above 2147483647 and needs the unsigned type.
    for (const Case& c : std::vector<Case>{{"", 0},
                                           {"a", 3007},
                                           {"abc", 2986974},
                                           {"Hello", 2157899150u},
                                           {"\xC3\xA9", 192634}}) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(clHTTP::CheckValue(c.text), c.check);
        const std::string body = Encoded(c.text);
        // The five extra bytes are the scrambled terminator and the four bytes of the check value.
        ASSERT_EQ(body.size(), std::strlen(c.text) + 5);
        // The bytes must be unsigned before they are shifted, or one above 7F would be
        // sign-extended and spoil the sum.
        const auto* tail = reinterpret_cast<const unsigned char*>(body.data()) + body.size() - 4;
        EXPECT_EQ(std::uint32_t(tail[0]) << 24 | std::uint32_t(tail[1]) << 16 |
                      std::uint32_t(tail[2]) << 8 | tail[3],
                  c.check);
    }
    const std::string abc = Encoded("abc");
    // The check value starts at offset 4, after three text bytes and the terminator: 2986974 is
    // 002D93DE in hexadecimal. The literal needs its explicit length because it begins with a zero
    // byte.
    EXPECT_EQ(abc.substr(4), std::string("\x00\x2D\x93\xDE", 4));
    // The text is scrambled: no clear byte survives at its place for this text.
    EXPECT_NE(abc.substr(0, 3), "abc");
    // An empty text gives the scrambled NUL and a zero check value.
    EXPECT_EQ(Encoded("").substr(1), std::string(4, '\0'));

    // "abc" needs 3 + 5 = 8 bytes, so this buffer is one too short.
    std::uint8_t small[7];
    EXPECT_FALSE(clHTTP::EncodeBody("abc", small, sizeof small));
    EXPECT_FALSE(clHTTP::EncodeBody(nullptr, small, sizeof small));
}

TEST(clHTTPPost, SendsTheRequestAndKeepsTheReply)
{
    // The reply declares no length, so its body runs until the server closes the connection.
    LoopbackServer server({{{"HTTP/1.0 200 OK\r\nContent-Type: text/plain\r\n\r\nthanks"}}});
    clHTTP http;
    ASSERT_TRUE(http.Post(server.Url("/submit?g=1").c_str(), "abc", "Tester 1.0"));
    EXPECT_EQ(http.GetStatusCode(), 200u);
    EXPECT_STREQ(http.GetBody(), "thanks");
    EXPECT_EQ(http.GetBodyLength(), 6u);
    // The kept header includes the blank line that ends it; the body starts right after.
    EXPECT_STREQ(http.GetHeader(), "HTTP/1.0 200 OK\r\nContent-Type: text/plain\r\n\r\n");
    EXPECT_STREQ(http.GetUserAgent(), "Tester 1.0");

    const std::vector<std::string> requests = server.Requests();
    ASSERT_EQ(requests.size(), 1u);
    // The request is compared as a whole, so the order of the header lines is fixed as well. The
    // Host line carries no port, and the length of 8 counts the encoded body, not the three
    // characters of text.
    EXPECT_EQ(requests[0], "POST /submit?g=1 HTTP/1.0\r\n"
                           "Host: 127.0.0.1\r\n"
                           "User-Agent: Tester 1.0\r\n"
                           "Content-Length: 8\r\n"
                           "Content-Type: binary\r\n"
                           "\r\n" +
                               Encoded("abc"));
}

TEST(clHTTPPost, RepliesAreJudgedByTheirStatus)
{
    struct Case {
        const char* name;
        std::string reply;
        bool ok;
        std::uint32_t status;
        std::string body;
    };
    // An error status fails the post but keeps status and body for the caller. A declared length
    // cuts "abcdef" to "abc"; a body shorter than declared fails and is dropped although the
    // status 200 is known. If the headers never end, the status stays 0 even though its line has
    // arrived.
    const std::vector<Case> cases = {
        {"server error", "HTTP/1.0 500 Internal Server Error\r\n\r\noops", false, 500, "oops"},
        {"no content", "HTTP/1.0 204 No Content\r\n\r\n", true, 204, ""},
        {"declared length", "HTTP/1.1 200 OK\r\nContent-Length: 3\r\n\r\nabcdef", true, 200, "abc"},
        {"bare line feeds", "HTTP/1.0 200 OK\nX: y\n\nbody", true, 200, "body"},
        {"not HTTP", "SMTP ready\r\n\r\n", false, 0, ""},
        {"no status", "HTTP/1.0\r\n\r\n", false, 0, ""},
        {"body shorter than declared", "HTTP/1.0 200 OK\r\nContent-Length: 10\r\n\r\nabc", false,
         200, ""},
        {"headers never end", "HTTP/1.0 200 OK\r\nX: y\r\n", false, 0, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LoopbackServer server({{{c.reply}}});
        clHTTP http;
        EXPECT_EQ(http.Post(server.Url().c_str(), "x"), c.ok);
        EXPECT_EQ(http.GetStatusCode(), c.status);
        // GetBody may return null, from which a std::string must not be built.
        EXPECT_EQ(std::string(http.GetBody() ? http.GetBody() : ""), c.body);
    }
}

TEST(clHTTPPost, PausesInTheReplyAndBodiesInManyPiecesAreRead)
{
    // The cuts fall inside the number 200 and between a carriage return and its line feed, so the
    // client must not take the end of one receive for the end of a line.
    std::vector<std::string> pieces = {"HTTP/1.0 2", "00 OK\r", "\nServer: slow\r\n", "\r\n"};
    std::string body;
    for (int i = 0; i < 6; i++) {
        // Each piece has a letter of its own, so a lost, repeated or swapped piece would show in
        // the comparison.
        std::string piece(5000, static_cast<char>('a' + i));
        body += piece;
        pieces.push_back(piece);
    }
    LoopbackServer server({{pieces, 60ms}});
    clHTTP http;
    ASSERT_TRUE(http.Post(server.Url().c_str(), "scores"));
    EXPECT_EQ(http.GetBodyLength(), body.size());
    EXPECT_EQ(std::string(http.GetBody()), body);
}

TEST(clHTTPPost, TheBodyIsCutAtItsLimit)
{
    const std::string big(clHTTP::kMaxBody + 5000, 'z');
    LoopbackServer server({{{"HTTP/1.0 200 OK\r\n\r\n", big}}});
    clHTTP http;
    // Reaching the limit is no failure: the post succeeds and the surplus 5000 bytes are left out.
    ASSERT_TRUE(http.Post(server.Url().c_str(), "x"));
    EXPECT_EQ(http.GetBodyLength(), clHTTP::kMaxBody);
    // An equal strlen shows that the terminator stands directly after the last byte kept.
    EXPECT_EQ(std::strlen(http.GetBody()), clHTTP::kMaxBody);
}

TEST(clHTTPPost, ANameThatDoesNotResolveConnectsNowhere)
{
    // This server is there to count connections; its reply should not be needed.
    LoopbackServer server({{{"HTTP/1.0 200 OK\r\n\r\n"}}});
    clHTTP http;
    EXPECT_EQ(clHTTP::LookupHost(""), 0u);
    EXPECT_EQ(clHTTP::LookupHost(nullptr), 0u);
    // The address is returned in network byte order, and 0 is kept for failure.
    EXPECT_EQ(clHTTP::LookupHost("127.0.0.1"), htonl(INADDR_LOOPBACK));
    // An empty host would have been address 0, which reaches this machine.
    const std::string url = "http://:" + server.Url().substr(server.Url().rfind(':') + 1);
    EXPECT_FALSE(http.Post(url.c_str(), "x"));
    EXPECT_FALSE(http.Post(nullptr, "x"));
    EXPECT_FALSE(http.Post(server.Url().c_str(), nullptr));
    // A connection made by mistake might be counted a little late, so the server gets some time
    // before the count is read.
    std::this_thread::sleep_for(100ms);
    EXPECT_EQ(server.Connections(), 0);
}

TEST(clHTTPPost, APeerThatResetsTheConnectionFailsThePost)
{
    // A text far larger than the socket buffers, so that the sends meet the reset.
    const std::string text(8 << 20, 'q');
    // The third field makes the server reset the connection. The text is 8388608 bytes long, so
    // the client is still sending when that happens.
    LoopbackServer server({{{}, 0ms, true}});
    clHTTP http;
    EXPECT_FALSE(http.Post(server.Url().c_str(), text.c_str()));
    // The client did connect, and it does not try again after the reset.
    EXPECT_EQ(server.Connections(), 1);
}

TEST(clHTTPPost, ASilentServerTimesOut)
{
    // The fourth field makes the server accept the request and say nothing.
    LoopbackServer server({{{}, 0ms, false, true}});
    clHTTP http;
    http.SetTimeOut(1);
    const auto start = std::chrono::steady_clock::now();
    EXPECT_FALSE(http.Post(server.Url().c_str(), "x"));
    // The limit is well above the time-out set, so a busy machine does not fail the test, while a
    // wait without end still would.
    EXPECT_LT(std::chrono::steady_clock::now() - start, 5s);
}

TEST(clHTTPPost, NothingListeningFails)
{
    std::string url;
    {
        // The server is started only to learn a port that was free. It is destroyed at the end of
        // the block, so the address kept in url then has no listener.
        LoopbackServer server({});
        url = server.Url();
    }
    clHTTP http;
    EXPECT_FALSE(http.Post(url.c_str(), "x"));
}

} // namespace
