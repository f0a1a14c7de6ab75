#include "library/clString.h"

#include <cstdio>
#include <cstring>
#include <memory>
#include <new>

clString::clString(const char* text) { Initialize(text); }

clString::clString(const clString& other)
{
    if (other.text)
        Initialize(other.text);
}

clString::clString(clString&& other) noexcept
    : text(other.text), capacity(other.capacity), length(other.length)
{
    other.text = nullptr;
    other.capacity = 0;
    other.length = 0;
}

clString& clString::operator=(const clString& other)
{
    if (this != &other)
        Set(other.text);
    return *this;
}

clString& clString::operator=(clString&& other) noexcept
{
    if (this != &other) {
        Free();
        text = other.text;
        capacity = other.capacity;
        length = other.length;
        other.text = nullptr;
        other.capacity = 0;
        other.length = 0;
    }
    return *this;
}

clString::~clString()
{
    delete[] text;
    text = nullptr;
}

void clString::Initialize(const char* newText)
{
    if (!newText) {
        Free();
        throw "clString::Initialize";
    }
    // The text may lie in the buffer being replaced: it is copied before that buffer goes.
    std::uint64_t newLength = std::strlen(newText);
    char* buffer = new char[newLength + 1];
    std::memcpy(buffer, newText, newLength + 1);
    Free();
    text = buffer;
    capacity = newLength + 1;
    length = newLength;
}

bool clString::Assign(const char* newText)
{
    if (!newText)
        return false;
    std::uint64_t newLength = std::strlen(newText);
    if (text && newLength < capacity) {
        std::memmove(text, newText, newLength + 1);
    } else {
        char* buffer = new char[newLength + 1];
        std::memcpy(buffer, newText, newLength + 1);
        delete[] text;
        text = buffer;
        capacity = newLength + 1;
    }
    length = newLength;
    return true;
}

clString& clString::Set(const char* newText)
{
    if (!newText) {
        if (text)
            Free();
        return *this;
    }
    Assign(newText);
    return *this;
}

clString& clString::Append(const char* more)
{
    if (!more || !*more)
        return *this;
    // The length is taken before anything is freed: the text may lie in our own buffer.
    std::uint64_t moreLength = std::strlen(more);
    std::uint64_t total = length + moreLength;
    if (total >= capacity) {
        char* buffer = new char[total + 1];
        if (text)
            std::memcpy(buffer, text, length);
        std::memcpy(buffer + length, more, moreLength);
        buffer[total] = 0;
        delete[] text;
        text = buffer;
        capacity = total + 1;
    } else {
        std::memmove(text + length, more, moreLength);
        text[total] = 0;
    }
    length = total;
    return *this;
}

void clString::Free()
{
    delete[] text;
    text = nullptr;
    capacity = 0;
    length = 0;
}

std::uint64_t clString::CutLength(const char* text, std::uint64_t length)
{
    if (!text || length == 0)
        return 0;
    // Find the start of the last character (at most three continuation bytes back).
    std::uint64_t start = length;
    int continuation = 0;
    while (start > 0 && continuation < 4) {
        unsigned char byte = static_cast<unsigned char>(text[start - 1]);
        if ((byte & 0xC0) != 0x80)
            break;
        --start;
        ++continuation;
    }
    if (start == 0)
        return length; // nothing but continuation bytes: not UTF-8, cut where asked
    unsigned char lead = static_cast<unsigned char>(text[start - 1]);
    int needed = lead < 0x80             ? 0
                 : (lead & 0xE0) == 0xC0 ? 1
                 : (lead & 0xF0) == 0xE0 ? 2
                 : (lead & 0xF8) == 0xF0 ? 3
                                         : -1;
    if (needed < 0 || continuation > needed)
        return length; // not a valid sequence: nothing to keep whole
    if (continuation < needed)
        return start - 1; // the last character is incomplete: drop its lead byte too
    return length;
}

void clString::Copy(char* buffer, std::uint64_t size, const char* source)
{
    if (!buffer || size == 0)
        return;
    if (!source) {
        buffer[0] = 0;
        return;
    }
    // The source may be the buffer itself or overlap it: it is measured before anything is
    // written, and moved rather than copied.
    std::uint64_t sourceLength = strnlen(source, size);
    if (sourceLength < size) {
        std::memmove(buffer, source, sourceLength + 1);
        return;
    }
    std::uint64_t cut = CutLength(source, size - 1);
    std::memmove(buffer, source, cut);
    buffer[cut] = 0;
}

void clString::FormatV(char* buffer, std::uint64_t size, const char* format, va_list arguments)
{
    if (!buffer || size == 0)
        return;
    if (!format) {
        buffer[0] = 0;
        return;
    }
    // An argument may be the buffer itself (a text extended by formatting it into itself):
    // the result is made in a scratch area and copied over only when complete.
    char local[1024];
    char* scratch = local;
    if (size > sizeof local) {
        // Kept between calls, so that large buffers cost one allocation, not one per call.
        thread_local std::unique_ptr<char[]> large;
        thread_local std::uint64_t largeSize = 0;
        if (largeSize < size) {
            large.reset(new (std::nothrow) char[size]);
            largeSize = large ? size : 0;
        }
        if (!large) {
            buffer[0] = 0;
            return;
        }
        scratch = large.get();
    }
    scratch[0] = 0;
    int written = std::vsnprintf(scratch, size, format, arguments);
    scratch[size - 1] = 0;
    std::uint64_t kept = written < 0 ? 0 : static_cast<std::uint64_t>(written);
    if (kept >= size)
        kept = CutLength(scratch, size - 1);
    scratch[kept] = 0;
    std::memcpy(buffer, scratch, kept + 1);
}

const char* clString::FormatStatic(const char* format, ...)
{
    static char result[1024];
    // Formatted into a scratch buffer first, so that an argument may be the previous result.
    char scratch[sizeof result];
    va_list arguments;
    va_start(arguments, format);
    FormatV(scratch, sizeof scratch, format, arguments);
    va_end(arguments);
    std::memcpy(result, scratch, sizeof result);
    return result;
}

void clString::ToUpper(char* text)
{
    if (!text)
        return;
    for (unsigned char* p = reinterpret_cast<unsigned char*>(text); *p; ++p)
        if (*p >= 'a' && *p <= 'z')
            *p = static_cast<unsigned char>(*p - 'a' + 'A');
}

void clString::ToLower(char* text)
{
    if (!text)
        return;
    for (unsigned char* p = reinterpret_cast<unsigned char*>(text); *p; ++p)
        if (*p >= 'A' && *p <= 'Z')
            *p = static_cast<unsigned char>(*p - 'A' + 'a');
}
