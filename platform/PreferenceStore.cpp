#include "platform/PreferenceStore.h"

#include "platform/AtomicFile.h"
#include "platform/Folders.h"
#include "platform/Log.h"

#include <cerrno>
#include <cstdio>
#include <cstdint>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

namespace {

// Data values are kept in the file as {"$data": "<base64>"}.
constexpr const char* kDataKey = "$data";
constexpr std::uintmax_t kMaxFileSize = 64u << 20;

constexpr char kBase64[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

std::string EncodeBase64(const std::vector<std::uint8_t>& bytes)
{
    std::string text;
    text.reserve((bytes.size() + 2) / 3 * 4);
    for (size_t i = 0; i < bytes.size(); i += 3) {
        std::uint32_t group = static_cast<std::uint32_t>(bytes[i]) << 16;
        if (i + 1 < bytes.size())
            group |= static_cast<std::uint32_t>(bytes[i + 1]) << 8;
        if (i + 2 < bytes.size())
            group |= bytes[i + 2];
        text.push_back(kBase64[(group >> 18) & 63]);
        text.push_back(kBase64[(group >> 12) & 63]);
        text.push_back(i + 1 < bytes.size() ? kBase64[(group >> 6) & 63] : '=');
        text.push_back(i + 2 < bytes.size() ? kBase64[group & 63] : '=');
    }
    return text;
}

bool DecodeBase64(const std::string& text, std::vector<std::uint8_t>& bytes)
{
    if (text.size() % 4)
        return false;
    bytes.clear();
    bytes.reserve(text.size() / 4 * 3);
    for (size_t i = 0; i < text.size(); i += 4) {
        std::uint32_t group = 0;
        int padding = 0;
        for (size_t j = 0; j < 4; ++j) {
            char c = text[i + j];
            const char* found = c ? std::strchr(kBase64, c) : nullptr;
            std::uint32_t digit;
            if (found) {
                if (padding)
                    return false;
                digit = static_cast<std::uint32_t>(found - kBase64);
            } else if (c == '=' && j >= 2 && i + 4 == text.size()) {
                ++padding;
                digit = 0;
            } else {
                return false;
            }
            group = group << 6 | digit;
        }
        bytes.push_back(static_cast<std::uint8_t>(group >> 16));
        if (padding < 2)
            bytes.push_back(static_cast<std::uint8_t>(group >> 8));
        if (padding < 1)
            bytes.push_back(static_cast<std::uint8_t>(group));
    }
    return true;
}

// The deepest nesting of objects and arrays in a JSON text, checked before the parser runs.
int NestingDepth(const std::string& text)
{
    int depth = 0, deepest = 0;
    bool inString = false, escaped = false;
    for (char c : text) {
        if (inString) {
            if (escaped)
                escaped = false;
            else if (c == '\\')
                escaped = true;
            else if (c == '"')
                inString = false;
        } else if (c == '"') {
            inString = true;
        } else if (c == '{' || c == '[') {
            deepest = std::max(deepest, ++depth);
        } else if (c == '}' || c == ']') {
            --depth;
        }
    }
    return deepest;
}

// File form -> memory form: data envelopes become binary values, and integers are signed
// 64-bit values (the JSON reader makes non-negative ones unsigned).
void FromFile(PreferenceValue& value)
{
    if (value.is_number_unsigned()) {
        std::uint64_t number = value.get<std::uint64_t>();
        if (number <= static_cast<std::uint64_t>(INT64_MAX))
            value = static_cast<std::int64_t>(number);
        return;
    }
    if (value.is_array()) {
        for (PreferenceValue& element : value)
            FromFile(element);
        return;
    }
    if (!value.is_object())
        return;
    if (value.size() == 1 && value.contains(kDataKey) && value[kDataKey].is_string()) {
        std::vector<std::uint8_t> bytes;
        if (DecodeBase64(value[kDataKey].get_ref<const std::string&>(), bytes))
            value = PreferenceValue::binary(std::move(bytes));
        return;
    }
    for (auto& entry : value.items())
        FromFile(entry.value());
}

PreferenceValue ToFile(const PreferenceValue& value)
{
    if (value.is_binary())
        return PreferenceValue{{kDataKey, EncodeBase64(value.get_binary())}};
    if (value.is_array()) {
        PreferenceValue array = PreferenceValue::array();
        for (const PreferenceValue& element : value)
            array.push_back(ToFile(element));
        return array;
    }
    if (!value.is_object())
        return value;
    PreferenceValue object = PreferenceValue::object();
    for (const auto& entry : value.items())
        object[entry.key()] = ToFile(entry.value());
    return object;
}

// The whole file, at most kMaxFileSize bytes; false with errno set.
bool ReadWhole(const std::string& path, std::string* text)
{
    int descriptor = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (descriptor < 0)
        return false;
    text->clear();
    char buffer[65536];
    for (;;) {
        ssize_t count = read(descriptor, buffer, sizeof buffer);
        if (count < 0 && errno == EINTR)
            continue;
        if (count < 0 || text->size() + static_cast<size_t>(count) > kMaxFileSize) {
            if (count >= 0)
                errno = EFBIG;
            const int saved = errno;
            close(descriptor);
            errno = saved;
            return false;
        }
        if (count == 0)
            break;
        text->append(buffer, static_cast<size_t>(count));
    }
    close(descriptor);
    return true;
}

} // namespace

PreferenceStore& PreferenceStore::Application()
{
    static PreferenceStore store(std::string(), true);
    return store;
}

PreferenceStore::PreferenceStore(std::string filePath) : PreferenceStore(std::move(filePath), false)
{}

PreferenceStore::PreferenceStore(std::string filePath, bool followsEnvironment)
    : path(std::move(filePath)), followEnvironment(followsEnvironment),
      values(PreferenceValue::object())
{}

void PreferenceStore::Reload()
{
    loaded = false;
    unread = false;
    changed = false;
    values = PreferenceValue::object();
}

void PreferenceStore::SetAside(const char* reason)
{
    std::string aside = SetFileAside(path);
    if (!aside.empty()) {
        Log("The preferences file %s is damaged (%s); it was kept as %s and the preferences start "
            "again from their defaults.",
            path.c_str(), reason, aside.c_str());
        return;
    }
    // Left where it is, the file would be written over at the next save.
    unread = true;
    Log("The preferences file %s is damaged (%s) and could not be set aside (%s); the "
        "preferences start from their defaults and are not saved.",
        path.c_str(), reason, std::strerror(errno));
}

void PreferenceStore::EnsureLoaded()
{
    if (loaded)
        return;
    loaded = true;
    changed = false;
    unread = false;
    values = PreferenceValue::object();
    if (followEnvironment) {
        std::string folder = ConfigFolder();
        path = folder.empty() ? std::string() : folder + "/Larkspire/preferences.json";
    }
    if (path.empty())
        return;

    struct stat info {};
    if (stat(path.c_str(), &info) != 0) {
        if (errno != ENOENT && errno != ENOTDIR) {
            unread = true;
            Log("The preferences file %s cannot be reached (%s); the preferences start from "
                "their defaults and are not saved.",
                path.c_str(), std::strerror(errno));
        }
        return; // no file yet
    }
    if (!S_ISREG(info.st_mode) || static_cast<std::uintmax_t>(info.st_size) > kMaxFileSize) {
        SetAside("not a file of a sensible size");
        return;
    }
    std::string text;
    if (!ReadWhole(path, &text)) {
        if (errno == ENOENT)
            return; // gone since
        // A passing shortage is no reason to give up the file: it is read again next time,
        // and nothing is saved over it until then.
        if (errno == EMFILE || errno == ENFILE || errno == ENOMEM || errno == EAGAIN) {
            unread = true;
            Log("The preferences file %s cannot be read now (%s); the preferences start from "
                "their defaults and are not saved.",
                path.c_str(), std::strerror(errno));
            return;
        }
        SetAside((std::string("unreadable: ") + std::strerror(errno)).c_str());
        return;
    }
    if (NestingDepth(text) > kMaxDepth) {
        SetAside("nested too deeply");
        return;
    }
    PreferenceValue parsed = PreferenceValue::parse(text, nullptr, false);
    if (parsed.is_discarded() || !parsed.is_object()) {
        SetAside("not a JSON object");
        return;
    }
    FromFile(parsed);
    // A file that is one encoded blob, {"$data": "..."}, decodes to data rather than to the
    // dictionary every key lives in.
    if (!parsed.is_object()) {
        SetAside("not a JSON object");
        return;
    }
    values = std::move(parsed);
}

std::optional<PreferenceValue> PreferenceStore::CopyValue(const std::string& name)
{
    EnsureLoaded();
    auto found = values.find(name);
    if (found == values.end())
        return std::nullopt;
    return *found;
}

PreferenceStore::Lookup PreferenceStore::CopyDictionaryAt(const std::vector<std::string>& names,
                                                          PreferenceValue& out)
{
    EnsureLoaded();
    if (names.empty())
        return Lookup::Missing;
    auto top = values.find(names[0]);
    if (top == values.end())
        return Lookup::Missing;
    const PreferenceValue* node = &*top;
    for (size_t i = 0;; ++i) {
        if (!node->is_object())
            return Lookup::NotDictionary;
        if (i + 1 == names.size())
            break;
        auto found = node->find(names[i + 1]);
        if (found == node->end())
            return Lookup::Missing;
        node = &*found;
    }
    out = *node;
    return Lookup::Found;
}

void PreferenceStore::SetValue(const std::string& name, const PreferenceValue* value)
{
    EnsureLoaded();
    if (value)
        values[name] = *value;
    else if (!values.erase(name))
        return;
    changed = true;
}

bool PreferenceStore::Synchronize()
{
    EnsureLoaded();
    if (!changed || path.empty())
        return true;
    if (unread)
        return false; // the file on the disk holds what could not be read: keep it
    std::string::size_type slash = path.rfind('/');
    if (slash != std::string::npos && slash > 0 && !MakeFolders(path.substr(0, slash)))
        return false;
    std::string text;
    try {
        text = ToFile(values).dump(1, '\t', false, PreferenceValue::error_handler_t::replace);
    } catch (const std::exception&) {
        return false;
    }
    text.push_back('\n');
    if (!ReplaceFile(path.c_str(), text.data(), text.size()))
        return false;
    changed = false;
    return true;
}

} // namespace platform
