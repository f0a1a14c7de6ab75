// clHTTP: one HTTP/1.0 POST of a scrambled text to a web server, with the reply kept.
//
// The call blocks the calling thread, but every wait is bounded: the connect, the send, the
// start of the reply, the header block and the body each get at most the time-out. The body
// is the text and its terminating NUL, each byte XORed with the low byte of a fixed table
// entry, followed by a 32-bit check value of the clear bytes (most significant byte first).
#pragma once

#include "library/clString.h"

#include <cstddef>
#include <cstdint>
#include <string>

class clHTTP {
public:
    static constexpr uint32_t kMaxBody = 65536;   // bytes of reply body kept at most
    static constexpr uint32_t kMaxHeader = 16384; // a longer header block fails the reply
    static constexpr size_t kUserAgentSize = 128;
    static constexpr int kTableSize = 64;

    clHTTP();
    ~clHTTP();
    clHTTP(const clHTTP&) = delete;
    clHTTP& operator=(const clHTTP&) = delete;

    // Hooks called once at application start and end.
    static bool Startup() { return true; }
    static void Shutdown() {}

    // Sends the text to the url; true when the exchange completed with status 200 or 204.
    // A non-null user agent replaces the stored one for this and later posts.
    bool Post(const char* url, const char* text, const char* userAgent = nullptr);

    // Splits "http://host:port/path" (scheme optional, any letter case). The host comes back in
    // upper case, the path as written ("/" when empty), the port 80 unless given.
    static bool ParseURL(const char* url, std::string& host, std::string& path, int& port);

    // Writes the request line, the headers and the scrambled body to a connected socket.
    bool SendRequest(int socket, const char* host, const char* path, const char* text);

    // Reads the status line, the headers and the body (up to kMaxBody bytes) from the socket.
    bool ReadResponse(int socket);

    // The body encoding into the caller's buffer, which must hold strlen(text) + 5 bytes;
    // false (nothing written) when it does not or for a null argument.
    static bool EncodeBody(const char* text, uint8_t* buffer, size_t size);
    // The check value over the text's bytes and its terminating NUL.
    static uint32_t CheckValue(const char* text);

    // Sends all of the text's bytes; false for a bad socket, null text or a failed send.
    bool SendText(int socket, const char* text);

    // The first IPv4 address of the name in network byte order; 0 for an empty name or a
    // failed look-up.
    static uint32_t LookupHost(const char* host);
    static bool IsHostChar(int c);

    void SetTimeOut(int seconds) { mTimeOut = seconds > 0 ? seconds : 1; }
    int GetTimeOut() const { return mTimeOut; }
    uint32_t GetStatusCode() const { return mStatusCode; }
    const char* GetBody() const { return mBody; }
    uint32_t GetBodyLength() const { return mBodyLength; }
    const char* GetHeader() const { return mHeader.GetString(); }
    const char* GetUserAgent() const { return mUserAgent; }

private:
    void FreeBody();
    bool SendBytes(int socket, const void* data, size_t length);

    int mTimeOut = 15;
    char* mBody = nullptr;
    uint32_t mBodyLength = 0;
    uint32_t mStatusCode = 0;
    clString mHeader;
    char mUserAgent[kUserAgentSize];
};
