// clString: an owned, NUL-terminated UTF-8 text, and the bounded formatters every fixed-size
// text of the system goes through.
#pragma once

#include <concepts>
#include <cstdarg>
#include <cstddef>
#include <cstdint>
#include <type_traits>

class clString {
public:
    clString() = default;
    // Throws "clString::Initialize" for a null text.
    explicit clString(const char* text);
    clString(const clString& other);
    clString(clString&& other) noexcept;
    clString& operator=(const clString& other);
    clString& operator=(clString&& other) noexcept;
    ~clString();

    // Same as the text constructor, on an existing object (any held buffer is freed first).
    void Initialize(const char* text);

    // Null: false and nothing changes. Copies in place when the text fits the buffer,
    // otherwise replaces the buffer by one of exactly length + 1 bytes.
    bool Assign(const char* text);
    // As Assign, but null frees the buffer and zeroes every field.
    clString& Set(const char* text);
    // Appends the text; it may point into this string's own buffer.
    clString& Append(const char* text);
    void Free();

    const char* GetString() const { return text; }
    std::uint64_t GetLength() const { return length; }
    std::uint64_t GetCapacity() const { return capacity; }
    // True when the string holds no characters, including a string that was never set.
    bool IsEmpty() const { return length == 0; }

    // The bounded formatter: nothing for a null buffer or a size of 0 (or less); otherwise the
    // buffer is emptied, then filled with vsnprintf semantics and always terminated. Output
    // that does not fit is cut before the last whole UTF-8 character that fits.
    template <std::integral Size>
    static void Format(char* buffer, Size size, const char* format, ...)
        __attribute__((format(printf, 3, 4)));
    static void FormatV(char* buffer, std::uint64_t size, const char* format, va_list arguments)
        __attribute__((format(printf, 3, 0)));
    // Formats into one process-wide buffer of 1024 bytes, overwritten by every call. Arguments
    // may point into that buffer (the previous result).
    static const char* FormatStatic(const char* format, ...) __attribute__((format(printf, 1, 2)));

    // The bounded copy: copies text into buffer, cut to size - 1 bytes at a UTF-8 character
    // boundary, always terminated. Nothing for a null buffer or size 0; a null text empties it.
    static void Copy(char* buffer, std::uint64_t size, const char* text);
    // The longest prefix of text[0..length) that does not end inside a UTF-8 sequence.
    static std::uint64_t CutLength(const char* text, std::uint64_t length);

    // ASCII-only casing in place; other bytes (UTF-8 sequences included) are kept.
    static void ToUpper(char* text);
    static void ToLower(char* text);

private:
    template <std::integral Size>
    static std::uint64_t SizeOf(Size size)
    {
        if constexpr (std::is_signed_v<Size>) {
            if (size < 0)
                return 0;
        }
        return static_cast<std::uint64_t>(size);
    }

    char* text = nullptr;
    std::uint64_t capacity = 0;
    std::uint64_t length = 0;
};

template <std::integral Size>
void clString::Format(char* buffer, Size size, const char* format, ...)
{
    va_list arguments;
    va_start(arguments, format);
    FormatV(buffer, SizeOf(size), format, arguments);
    va_end(arguments);
}
