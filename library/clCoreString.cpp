/*
 * Holds checked UTF-8 text behind a flag that tells an empty text from no text at all. Text from
 * outside passes IsValidUTF8 before it reaches value; on a refusal Initialize throws, while Set
 * returns false. Readers go through Get or the copy methods, so value is not seen while held is
 * false.
 */
#include "library/clCoreString.h"

#include "library/clString.h"

clCoreString::clCoreString(const char* utf8) { Initialize(utf8); }

clCoreString::clCoreString(std::string_view utf8) { Initialize(utf8); }

void clCoreString::Initialize(const char* utf8)
{
    if (!utf8)
        throw "clCoreString::Initialize";
    Initialize(std::string_view(utf8));
}

void clCoreString::Initialize(std::string_view utf8)
{
    Release();
    if (!IsValidUTF8(utf8))
        throw "clCoreString::Initialize";
    value.assign(utf8);
    held = true;
}

bool clCoreString::Set(const char* utf8)
{
    if (!utf8)
        return false;
    return Set(std::string_view(utf8));
}

bool clCoreString::Set(std::string_view utf8)
{
    if (!IsValidUTF8(utf8)) {
        Release();
        return false;
    }
    value.assign(utf8);
    held = true;
    return true;
}

bool clCoreString::Set(const clCoreString& other)
{
    // A source that holds nothing changes nothing here, unlike an invalid text, which releases
    // what was held. The source's value needs no second check: it passed one to become held.
    if (!other.held)
        return false;
    if (this != &other) {
        value = other.value;
        held = true;
    }
    return true;
}

void clCoreString::GetString(char* buffer, std::uint64_t size) const
{
    if (!buffer || size == 0)
        return;
    buffer[0] = 0;
    if (held)
        clString::Copy(buffer, size, value.c_str());
}

void clCoreString::CopyUTF8(const char* string, char* buffer, std::uint64_t size)
{
    if (!string || !buffer || size == 0)
        return;
    clString::Copy(buffer, size, string);
}

void clCoreString::CopyUTF8(const clCoreString& string, char* buffer, std::uint64_t size)
{
    // Get gives null when nothing is held, and the buffer is then left as it was.
    CopyUTF8(string.Get(), buffer, size);
}

void clCoreString::Release()
{
    value.clear();
    held = false;
}

bool clCoreString::IsValidUTF8(std::string_view text)
{
    const auto* p = reinterpret_cast<const unsigned char*>(text.data());
    const auto* end = p + text.size();
    while (p < end) {
        unsigned char lead = *p++;
        if (lead < 0x80)
            continue;
        int count;
        std::uint32_t code;
        // C0 and C1 could only start overlong forms, and F5 upward would pass U+10FFFF, so none of
        // them is accepted as a lead byte. count is the number of continuation bytes that must
        // follow.
        if (lead >= 0xC2 && lead <= 0xDF) {
            count = 1;
            code = lead & 0x1F;
        } else if (lead >= 0xE0 && lead <= 0xEF) {
            count = 2;
            code = lead & 0x0F;
        } else if (lead >= 0xF0 && lead <= 0xF4) {
            count = 3;
            code = lead & 0x07;
        } else {
            return false;
        }
        if (end - p < count)
            return false;
        for (int i = 0; i < count; ++i, ++p) {
            if ((*p & 0xC0) != 0x80)
                return false;
            // Each continuation byte adds six bits: E2 82 AC goes 0x2, 0x82, 0x20AC.
            code = (code << 6) | (*p & 0x3F);
        }
        // Two-byte forms need no minimum check, since the lowest, C2 80, is already 0x80.
        if ((count == 2 && code < 0x800) || (count == 3 && code < 0x10000) || code > 0x10FFFF ||
            (code >= 0xD800 && code <= 0xDFFF))
            return false;
    }
    return true;
}
