/*
 * Posts one text to a server over IPv4 and keeps the reply in the object. Post drives the
 * exchange: ParseURL splits the URL, LookupHost finds the address, SendRequest sends the text
 * scrambled by EncodeBody, and ReadResponse stores the header, status and body. The socket is
 * non-blocking and its waits go through WaitFor with a deadline, so a silent peer ends in false
 * instead of a hang. The phases take their deadlines separately, so a whole exchange may last
 * several times mTimeOut.
 */
#include "library/clHTTP.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include <arpa/inet.h>
#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include "library/clString.h"

namespace {

using Clock = std::chrono::steady_clock;

// The body scrambling table. Its values are part of the wire format: the score server
// unscrambles with the same table, so they must never change. Only the low byte is used.
constexpr uint32_t kScrambleTable[clHTTP::kTableSize] = {
    0x5386D820, 0x9ED39CF7, 0x41443950, 0x8F2E7D0B, 0x849B4242, 0xE8822A99, 0x7E290551, 0xD17D2EF2,
    0x5089BBA0, 0x479383BD, 0x294EEC86, 0x1A97C1F8, 0x6C07A5EC, 0x0BC935C7, 0x7A605B2E, 0xE66F938C,
    0xFF2E41FD, 0xA08BC529, 0xB0496CAA, 0x2AA2635D, 0x0CEE7F42, 0x2D3BABFC, 0xE1324E7E, 0x9F0C9850,
    0x63104F17, 0x0B817485, 0xC13863BC, 0x4C76A3FA, 0xC6586036, 0x1EF1720A, 0x871E433F, 0x439C9620,
    0xA1170CEC, 0x51C56F85, 0x54543CF8, 0xABB66310, 0x55F96CD0, 0x98C32748, 0x9C026FED, 0x39CF0479,
    0xF81E4D9A, 0x38DA3AC4, 0x596084E5, 0x4E9A0DB5, 0x0AA0AD11, 0x8BC16FF9, 0x037444B9, 0xD9752EF2,
    0x40E43A70, 0xBEE7DE67, 0x55F620FD, 0x34A06E96, 0x9C26103F, 0x92934374, 0x0A85EDB2, 0x34B5476E,
    0xE5D73EDE, 0x52F8FCE9, 0x3B678EE7, 0xB5C647BC, 0x3ECD91DD, 0xD4EA51A6, 0x8E53042A, 0x8E12565A,
};

const char kDefaultUserAgent[] = "Vindrel Mac 2.92";

// Closes a socket on every way out of a function.
class SocketGuard {
public:
    // Takes over the descriptor; -1 from a failed socket call is accepted and never closed.
    explicit SocketGuard(int fd) : mFd(fd) {}
    ~SocketGuard()
    {
        if (mFd >= 0)
            close(mFd);
    }
    // A copy would close the same descriptor a second time.
    SocketGuard(const SocketGuard&) = delete;
    SocketGuard& operator=(const SocketGuard&) = delete;
    int Get() const { return mFd; }

private:
    int mFd;
};

// Waits until the socket is ready for the events or the deadline passes. Hang-ups and errors
// count as ready so that the following read or write reports them.
bool WaitFor(int fd, short events, Clock::time_point deadline)
{
    for (;;) {
        // The time left is worked out again on each pass, so interrupted polls do not extend the
        // wait. Once the deadline has passed, poll still runs with 0 ms, and a socket that is
        // already ready counts as ready.
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
        const int ms = left <= 0 ? 0 : static_cast<int>(std::min<long long>(left, INT_MAX));
        pollfd p{fd, events, 0};
        const int r = poll(&p, 1, ms);
        if (r > 0)
            return true;
        if (r == 0) {
            // The conversion to milliseconds rounds down: with 0.4 ms left poll gets 0 and returns
            // early, so the clock decides whether time is really up.
            if (Clock::now() >= deadline)
                return false;
            continue;
        }
        if (errno != EINTR)
            return false;
    }
}

// A fixed point in time, so that several waits can share one allowance.
Clock::time_point After(int seconds) { return Clock::now() + std::chrono::seconds(seconds); }

// Reads a socket through a small buffer with a deadline for each wait.
class SocketReader {
public:
    enum Result { kData, kEnd, kTimeOut, kError };

    explicit SocketReader(int fd) : mFd(fd) {}

    // Hands out buffered bytes without a system call or a look at the deadline; only an empty
    // buffer leads to Fill.
    Result NextByte(uint8_t& byte, Clock::time_point deadline)
    {
        if (mPos == mLength) {
            const Result r = Fill(deadline);
            if (r != kData)
                return r;
        }
        byte = mBuffer[mPos++];
        return kData;
    }

    // Moves up to the given number of bytes into the destination; kData when any came.
    Result Take(std::vector<uint8_t>& out, size_t most, Clock::time_point deadline)
    {
        if (mPos == mLength) {
            const Result r = Fill(deadline);
            if (r != kData)
                return r;
        }
        // Gives at most what is buffered, so callers loop until they have enough. Bytes that
        // arrived together with the end of the header come out here first: if 300 bytes came in
        // and NextByte used 200, the first Take can give 100.
        const size_t n = std::min(most, mLength - mPos);
        out.insert(out.end(), mBuffer + mPos, mBuffer + mPos + n);
        mPos += n;
        return kData;
    }

private:
    // Overwrites the buffer from its start, so it may be called only when mPos has reached
    // mLength. On a time-out, end or error the positions stay as they are and the buffer still
    // counts as empty.
    Result Fill(Clock::time_point deadline)
    {
        for (;;) {
            if (!WaitFor(mFd, POLLIN, deadline))
                return kTimeOut;
            const ssize_t n = recv(mFd, mBuffer, sizeof mBuffer, 0);
            if (n > 0) {
                mPos = 0;
                mLength = static_cast<size_t>(n);
                return kData;
            }
            if (n == 0)
                return kEnd;
            // A socket reported ready may still have nothing to read; waiting again under the same
            // deadline covers that.
            if (errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR)
                return kError;
        }
    }

    int mFd;
    uint8_t mBuffer[4096];
    size_t mPos = 0;
    size_t mLength = 0;
};

// The value of a "Content-Length" header line, or -1 when there is none or it is not a number.
long long ContentLength(const std::string& header)
{
    static const char kName[] = "content-length:";
    size_t lineStart = 0;
    while (lineStart < header.size()) {
        size_t lineEnd = header.find('\n', lineStart);
        if (lineEnd == std::string::npos)
            lineEnd = header.size();
        const size_t nameLength = sizeof kName - 1;
        // The line must be longer than the name, which also keeps the comparison below inside the
        // line.
        if (lineEnd - lineStart > nameLength) {
            bool same = true;
            for (size_t i = 0; i < nameLength && same; i++) {
                unsigned char c = static_cast<unsigned char>(header[lineStart + i]);
                if (c >= 'A' && c <= 'Z')
                    c = static_cast<unsigned char>(c - 'A' + 'a');
                same = c == static_cast<unsigned char>(kName[i]);
            }
            if (same) {
                size_t i = lineStart + nameLength;
                while (i < lineEnd && (header[i] == ' ' || header[i] == '\t'))
                    i++;
                long long value = 0;
                bool digits = false;
                while (i < lineEnd && header[i] >= '0' && header[i] <= '9') {
                    digits = true;
                    // The cap of 2^40 is applied at each digit, so value * 10 cannot overflow
                    // however many digits the server sends.
                    value = std::min<long long>(value * 10 + (header[i] - '0'), 1LL << 40);
                    i++;
                }
                // The first matching line decides. Digits count up to the first other character,
                // so "12 " gives 12, while a value with no leading digit gives -1, the same as no
                // header.
                return digits ? value : -1;
            }
        }
        lineStart = lineEnd + 1;
    }
    return -1;
}

} // namespace

clHTTP::clHTTP()
{
    std::memset(mUserAgent, 0, sizeof mUserAgent);
    // sizeof includes the terminating 0, so the default is a complete C string.
    std::memcpy(mUserAgent, kDefaultUserAgent, sizeof kDefaultUserAgent);
}

clHTTP::~clHTTP()
{
    FreeBody();
    mHeader.Free();
}

// Leaves the object without a body, so a repeated call does no harm.
void clHTTP::FreeBody()
{
    delete[] mBody;
    mBody = nullptr;
    mBodyLength = 0;
}

// The colon is included so that a port stays attached to the host until ParseURL separates them.
bool clHTTP::IsHostChar(int c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' ||
           c == '.' || c == ':';
}

bool clHTTP::ParseURL(const char* url, std::string& host, std::string& path, int& port)
{
    host.clear();
    path.clear();
    port = 80;
    if (url == nullptr)
        return false;

    // Only ASCII letters change and the length stays the same, so an index found in this copy is
    // also valid in url. The host is returned in capitals, which name lookup does not distinguish.
    // "scores:8080/a" gives the host "SCORES", port 8080 and path "/a".
    std::string upper(url);
    for (char& c : upper)
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');

    size_t start = 0;
    const size_t scheme = upper.find("://");
    if (scheme != std::string::npos) {
        if (upper.compare(0, scheme, "HTTP") != 0)
            return false;
        start = scheme + 3;
    }
    size_t end = start;
    while (end < upper.size() && IsHostChar(static_cast<unsigned char>(upper[end])))
        end++;

    // An empty host is not refused here; LookupHost returns 0 for it and Post stops there.
    host = upper.substr(start, end - start);
    // The path keeps the URL's own spelling; an empty one is "/".
    const char* rest = url + end;
    path = *rest ? rest : "/";

    const size_t colon = host.find(':');
    if (colon != std::string::npos) {
        const std::string digits = host.substr(colon + 1);
        host.erase(colon);
        long value = 0;
        if (digits.empty())
            return false;
        for (char c : digits) {
            if (c < '0' || c > '9')
                return false;
            value = value * 10 + (c - '0');
            // Testing after each digit keeps value small enough never to overflow. A second colon,
            // an empty port and port 0 are refused as well.
            if (value > 65535)
                return false;
        }
        if (value == 0)
            return false;
        port = static_cast<int>(value);
    }
    return true;
}

uint32_t clHTTP::CheckValue(const char* text)
{
    if (text == nullptr)
        return 0;
    uint32_t h = 0;
    const size_t length = std::strlen(text);
    // The terminating 0 is hashed too, which multiplies the result by 31 once more: "A" gives 65 *
    // 31 = 2015. EncodeBody computes the same value in its own loop, so the two must change
    // together.
    for (size_t i = 0; i <= length; i++)
        h = h * 31u + static_cast<unsigned char>(text[i]);
    return h;
}

bool clHTTP::EncodeBody(const char* text, uint8_t* buffer, size_t size)
{
    if (text == nullptr || buffer == nullptr)
        return false;
    const size_t length = std::strlen(text);
    // The output is the text, its terminating 0 and four check bytes.
    if (size < length + 5)
        return false;
    uint32_t h = 0;
    for (size_t i = 0; i <= length; i++) {
        const uint8_t b = static_cast<uint8_t>(text[i]);
        // The check value covers the plain bytes, before scrambling.
        h = h * 31u + b;
        buffer[i] = static_cast<uint8_t>(b ^ (kScrambleTable[i % kTableSize] & 0xFFu));
    }
    // The check value follows unscrambled, highest byte first: for "A" it is 2015, sent as 00 00
    // 07 DF.
    buffer[length + 1] = static_cast<uint8_t>(h >> 24);
    buffer[length + 2] = static_cast<uint8_t>(h >> 16);
    buffer[length + 3] = static_cast<uint8_t>(h >> 8);
    buffer[length + 4] = static_cast<uint8_t>(h);
    return true;
}

// Returns the first IPv4 address in network byte order, ready for sin_addr, or 0 for failure. The
// resolver takes its own time here; mTimeOut does not apply.
uint32_t clHTTP::LookupHost(const char* host)
{
    if (host == nullptr || *host == 0)
        return 0;
    addrinfo hints{};
    hints.ai_family = AF_INET;
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* list = nullptr;
    if (getaddrinfo(host, nullptr, &hints, &list) != 0 || list == nullptr)
        return 0;
    uint32_t address = 0;
    for (const addrinfo* a = list; a != nullptr; a = a->ai_next) {
        if (a->ai_family == AF_INET && a->ai_addr != nullptr) {
            address = reinterpret_cast<const sockaddr_in*>(a->ai_addr)->sin_addr.s_addr;
            break;
        }
    }
    freeaddrinfo(list);
    return address;
}

// Every send goes with MSG_NOSIGNAL: a peer that resets the connection must give a failed
// send, not a SIGPIPE that ends the program.
bool clHTTP::SendBytes(int socket, const void* data, size_t length)
{
    // One deadline covers the whole transfer, but it is consulted only when the socket cannot take
    // more bytes.
    const auto deadline = After(mTimeOut);
    const char* p = static_cast<const char*>(data);
    while (length > 0) {
        const ssize_t n = send(socket, p, length, MSG_NOSIGNAL);
        // send may accept only part of the data; the loop goes on with the rest.
        if (n > 0) {
            p += n;
            length -= static_cast<size_t>(n);
            continue;
        }
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
            if (!WaitFor(socket, POLLOUT, deadline))
                return false;
            continue;
        }
        return false;
    }
    return true;
}

bool clHTTP::SendText(int socket, const char* text)
{
    if (socket < 0 || text == nullptr)
        return false;
    return SendBytes(socket, text, std::strlen(text));
}

bool clHTTP::SendRequest(int socket, const char* host, const char* path, const char* text)
{
    if (socket < 0 || text == nullptr || host == nullptr || path == nullptr || *host == 0 ||
        *path == 0)
        return false;
    if (!WaitFor(socket, POLLOUT, After(1)))
        return false;

    // Room for the terminating 0 and the check value. The size matches what EncodeBody asks for
    // and text is not null, so the call below cannot fail.
    const size_t n = std::strlen(text) + 5;
    std::vector<uint8_t> body(n);
    EncodeBody(text, body.data(), body.size());

    char line[256];
    std::string request;
    // Under HTTP/1.0 a reply ends at its declared length or when the connection closes, the two
    // endings ReadResponse handles.
    request.append("POST ").append(path).append(" HTTP/1.0\r\n");
    request.append("Host: ").append(host).append("\r\n");
    clString::Format(line, sizeof line, "User-Agent: %s\r\n", mUserAgent);
    request.append(line);
    clString::Format(line, sizeof line, "Content-Length: %u\r\n", static_cast<unsigned>(n));
    request.append(line);
    request.append("Content-Type: binary\r\n");
    request.append("\r\n");
    // The body may contain zero bytes, so it goes through SendBytes with its length; SendText
    // would stop at the first one.
    return SendText(socket, request.c_str()) && SendBytes(socket, body.data(), body.size());
}

bool clHTTP::ReadResponse(int socket)
{
    // The earlier reply is dropped before anything can fail, so a failed read does not leave old
    // data behind.
    mHeader.Free();
    FreeBody();
    mStatusCode = 0;
    if (socket < 0)
        return false;

    // The reply must begin within the time-out.
    if (!WaitFor(socket, POLLIN, After(mTimeOut)))
        return false;

    // The header block: everything up to the first line that holds nothing but carriage
    // returns. Pauses are fine as long as the whole block arrives within the time-out.
    SocketReader reader(socket);
    // The same reader serves header and body, because its buffer may already hold the start of the
    // body when the header ends.
    std::string header;
    {
        const auto deadline = After(mTimeOut);
        // True while the current line holds nothing but carriage returns, so both "\r\n\r\n" and
        // "\n\n" end the block.
        bool onlyReturns = true;
        for (;;) {
            uint8_t b = 0;
            if (reader.NextByte(b, deadline) != SocketReader::kData)
                return false;
            if (b == 0)
                continue; // a NUL cannot be part of the header text
            header.push_back(static_cast<char>(b));
            if (header.size() > kMaxHeader)
                return false;
            if (b == '\n') {
                if (onlyReturns)
                    break;
                onlyReturns = true;
            } else if (b != '\r') {
                onlyReturns = false;
            }
        }
    }
    // Stored before the status line is checked, so the header text stays available when the reply
    // is rejected below.
    mHeader.Set(header.c_str());

    if (header.compare(0, 5, "HTTP/") != 0)
        return false;
    const size_t blank = header.find(' ');
    if (blank == std::string::npos)
        return false;
    size_t i = blank + 1;
    while (i < header.size() && header[i] == ' ')
        i++;
    if (i >= header.size() || header[i] < '0' || header[i] > '9')
        return false;
    uint32_t status = 0;
    while (i < header.size() && header[i] >= '0' && header[i] <= '9') {
        // The cap keeps a long run of digits from wrapping round to a valid status such as 200.
        status = std::min<uint32_t>(status * 10 + static_cast<uint32_t>(header[i] - '0'), 100000);
        i++;
    }
    mStatusCode = status;

    // The body: until the declared length, the end of the connection or kMaxBody bytes,
    // whichever comes first. A 204 reply has none.
    std::vector<uint8_t> body;
    const long long declared = ContentLength(header);
    // A declared 500 gives a limit of 500, no declaration gives kMaxBody, and a larger declaration
    // is cut to kMaxBody.
    const size_t limit = status == 204 ? 0
                         : declared >= 0
                             ? static_cast<size_t>(std::min<long long>(declared, kMaxBody))
                             : kMaxBody;
    // The body gets a fresh time-out of its own, shared by all its reads.
    const auto deadline = After(mTimeOut);
    while (body.size() < limit) {
        const SocketReader::Result r = reader.Take(body, limit - body.size(), deadline);
        if (r == SocketReader::kEnd)
            break;
        if (r != SocketReader::kData)
            return false;
    }
    // Compared with limit rather than declared, so a body cut at kMaxBody is accepted. Without a
    // declared length, the end of the connection is a normal end.
    if (declared >= 0 && body.size() < limit)
        return false; // the connection ended before the declared body did

    // The extra 0 lets the body be read as a C string; mBodyLength does not count it.
    mBody = new char[body.size() + 1];
    if (!body.empty())
        std::memcpy(mBody, body.data(), body.size());
    mBody[body.size()] = 0;
    mBodyLength = static_cast<uint32_t>(body.size());
    // Other statuses give false, but their status code, header and body remain stored.
    return status == 200 || status == 204;
}

bool clHTTP::Post(const char* url, const char* text, const char* userAgent)
{
    if (url == nullptr || text == nullptr)
        return false;
    std::string host, path;
    int port = 80;
    if (!ParseURL(url, host, path, port))
        return false;
    // The new name stays in the object, so later posts that pass null keep using it.
    if (userAgent != nullptr) {
        // Cut to the buffer without splitting a UTF-8 character.
        clString::Copy(mUserAgent, sizeof mUserAgent, userAgent);
    }

    // A name that does not resolve connects nowhere.
    const uint32_t address = LookupHost(host.c_str());
    if (address == 0)
        return false;

    SocketGuard guard(socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0));
    const int fd = guard.Get();
    if (fd < 0)
        return false;

    sockaddr_in peer{};
    peer.sin_family = AF_INET;
    peer.sin_port = htons(static_cast<uint16_t>(port));
    peer.sin_addr.s_addr = address;
    // A non-blocking connect normally reports EINPROGRESS and finishes in the background.
    if (connect(fd, reinterpret_cast<const sockaddr*>(&peer), sizeof peer) != 0) {
        if (errno != EINPROGRESS)
            return false;
        if (!WaitFor(fd, POLLOUT, After(mTimeOut)))
            return false;
        // Becoming writable means only that the attempt has ended; SO_ERROR tells whether it
        // succeeded.
        int error = 0;
        socklen_t size = sizeof error;
        if (getsockopt(fd, SOL_SOCKET, SO_ERROR, &error, &size) != 0 || error != 0)
            return false;
    }
    return SendRequest(fd, host.c_str(), path.c_str(), text) && ReadResponse(fd);
}
