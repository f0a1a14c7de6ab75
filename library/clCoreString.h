// clCoreString: the platform string. It holds text that is known to be valid UTF-8, or nothing;
// a text that is not valid UTF-8 does not convert and is refused.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

class clCoreString {
public:
    clCoreString() = default;
    // Throws "clCoreString::Initialize" for a null text or one that is not valid UTF-8.
    explicit clCoreString(const char* utf8);
    explicit clCoreString(std::string_view utf8);
    clCoreString(const clCoreString& other) = default;
    clCoreString(clCoreString&& other) noexcept = default;
    clCoreString& operator=(const clCoreString& other) = default;
    clCoreString& operator=(clCoreString&& other) noexcept = default;
    ~clCoreString() = default;

    void Initialize(const char* utf8);
    void Initialize(std::string_view utf8);

    // Null: false and nothing changes. Otherwise the held string is released; true when the
    // text converted and is now held (an invalid text leaves the object holding nothing).
    bool Set(const char* utf8);
    bool Set(std::string_view utf8);
    bool Set(const clCoreString& other);

    // The held text, or null when nothing is held.
    const char* Get() const { return held ? value.c_str() : nullptr; }
    bool IsHeld() const { return held; }

    // Empties the buffer, then copies the held text cut to fit at a character boundary.
    // Nothing for a null buffer or size 0.
    void GetString(char* buffer, std::uint64_t size) const;
    // The same copy for any string, without emptying the buffer first; nothing for a null
    // string, null buffer or size 0.
    static void CopyUTF8(const char* string, char* buffer, std::uint64_t size);
    static void CopyUTF8(const clCoreString& string, char* buffer, std::uint64_t size);

    void Release();

    // Strict UTF-8: no overlong forms, no surrogates, nothing above U+10FFFF.
    static bool IsValidUTF8(std::string_view text);

private:
    std::string value;
    bool held = false;
};
