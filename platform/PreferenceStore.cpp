#include "platform/PreferenceStore.h"

#include "platform/Alert.h"
#include "platform/AtomicFile.h"
#include "platform/FileRead.h"
#include "platform/Folders.h"
#include "platform/Log.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>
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

// Where a JSON scan stands with respect to strings: Step takes the next character and says
// whether it belongs to a string (its quotes included), so that a scanner looks only at the
// characters outside them.
struct JsonStrings {
    bool inString = false;
    bool escaped = false;
    bool Step(char c)
    {
        if (inString) {
            if (escaped)
                escaped = false;
            else if (c == '\\')
                escaped = true;
            else if (c == '"')
                inString = false;
            return true;
        }
        if (c == '"') {
            inString = true;
            return true;
        }
        return false;
    }
};

// The deepest nesting of objects and arrays in a JSON text, checked before the parser runs.
int NestingDepth(const std::string& text)
{
    int depth = 0, deepest = 0;
    JsonStrings strings;
    for (char c : text) {
        if (strings.Step(c))
            continue;
        if (c == '{' || c == '[') {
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

// The length of the well-formed UTF-8 character at text[i] (as JSON accepts it: no overlong
// forms, no surrogates, nothing above U+10FFFF), or 0 when the bytes there are not one.
size_t Utf8Length(const std::string& text, size_t i)
{
    const auto byte = [&](size_t k) -> unsigned {
        return k < text.size() ? static_cast<unsigned char>(text[k]) : 0u;
    };
    const unsigned lead = byte(i);
    if (lead < 0x80)
        return 1;
    size_t length;
    unsigned low = 0x80, high = 0xBF; // range of the second byte
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        if (lead == 0xE0)
            low = 0xA0;
        else if (lead == 0xED)
            high = 0x9F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        if (lead == 0xF0)
            low = 0x90;
        else if (lead == 0xF4)
            high = 0x8F;
    } else {
        return 0;
    }
    if (byte(i + 1) < low || byte(i + 1) > high)
        return 0;
    for (size_t k = 2; k < length; ++k)
        if (byte(i + k) < 0x80 || byte(i + k) > 0xBF)
            return 0;
    return length;
}

// Mends what would make the whole file unreadable for the sake of one value: bytes that are
// not UTF-8 become U+FFFD, and numbers beyond the range of a double become the largest one
// of their sign (the keys that read them clamp them further). False when nothing was mended;
// otherwise what was mended, in words.
bool MendText(std::string& text, std::string& mended)
{
    std::string out;
    out.reserve(text.size());
    size_t badBytes = 0, hugeNumbers = 0;
    JsonStrings strings;
    for (size_t i = 0; i < text.size();) {
        const char c = text[i];
        // A number outside a string; everything else is copied as UTF-8 below.
        if (!strings.Step(c) && (c == '-' || (c >= '0' && c <= '9'))) {
            size_t end = i + 1;
            while (end < text.size() && text[end] != 0 &&
                   std::strchr("0123456789.eE+-", text[end]) != nullptr)
                ++end;
            const std::string token = text.substr(i, end - i);
            const double value = std::strtod(token.c_str(), nullptr);
            if (std::isinf(value)) {
                out += value < 0 ? "-1.7976931348623157e308" : "1.7976931348623157e308";
                ++hugeNumbers;
            } else {
                out += token;
            }
            i = end;
            continue;
        }
        const size_t length = Utf8Length(text, i);
        if (length == 0) {
            out += "\xEF\xBF\xBD";
            ++badBytes;
            ++i;
            continue;
        }
        out.append(text, i, length);
        i += length;
    }
    if (badBytes == 0 && hugeNumbers == 0)
        return false;
    mended.clear();
    if (badBytes > 0)
        mended = std::to_string(badBytes) + " byte(s) that are not UTF-8 text";
    if (hugeNumbers > 0) {
        if (!mended.empty())
            mended += " and ";
        mended += std::to_string(hugeNumbers) + " number(s) out of range";
    }
    text = std::move(out);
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

bool PreferenceStore::TakeDamagedReset()
{
    EnsureLoaded();
    const bool taken = damagedReset;
    damagedReset = false;
    return taken;
}

void PreferenceStore::SetAside(const char* reason)
{
    damagedReset = true;
    std::string aside = SetFileAside(path);
    std::string message;
    if (!aside.empty()) {
        keptAside = true;
        message = "The preferences file \"" + path + "\" is damaged (" + reason +
                  "). It was kept as \"" + aside +
                  "\", and the options start again from their defaults. The results in the "
                  "players' logs are kept, and the totals are counted again from them.";
    } else {
        // Left where it is, the file would be written over at the next save.
        unread = true;
        message = "The preferences file \"" + path + "\" is damaged (" + reason +
                  ") and could not be set aside (" + std::strerror(errno) +
                  "). The options start from their defaults and are not saved, so that the "
                  "file stays as it is.";
        failureReported = true; // told here that nothing is saved
    }
    Log("%s", message.c_str());
    RunAlert(AlertStyle::Warning, "The preferences could not be read", message);
}

void PreferenceStore::KeepOriginalAside(const std::string& mended)
{
    if (path.empty())
        return;
    std::string message;
    if (keptAside) {
        message = "The preferences file \"" + path + "\" held " + mended +
                  ". It was mended, and every other option was kept.";
    } else {
        const std::string aside = SetFileAside(path);
        if (aside.empty() && errno != ENOENT) {
            // Nothing is written over a file that could not be kept.
            unread = true;
            failureReported = true; // told below that nothing is saved
            message = "The preferences file \"" + path + "\" held " + mended +
                      ". It was mended for this run, but the file could not be set aside (" +
                      std::strerror(errno) + "), so the options are not saved.";
        } else {
            keptAside = true;
            message = "The preferences file \"" + path + "\" held " + mended +
                      ". It was mended, and every other option was kept." +
                      (aside.empty() ? std::string()
                                     : " The file as it was is kept as \"" + aside + "\".");
        }
    }
    changed = true;
    PreferenceMendReport::Add(message);
}

void PreferenceStore::ReplaceWrongValue(const std::string& what)
{
    EnsureLoaded();
    KeepOriginalAside(what);
}

std::uint64_t PreferenceStore::fileLimit = clFileLimit::kPreferences;

void PreferenceStore::EnsureLoaded()
{
    if (loaded)
        return;
    loaded = true;
    changed = false;
    unread = false;
    keptAside = false;
    failureReported = false; // a new reading: its failures are told anew
    values = PreferenceValue::object();
    if (followEnvironment) {
        std::string folder = ConfigFolder();
        path = folder.empty() ? std::string() : folder + "/Larkspire/preferences.json";
    }
    if (path.empty())
        return;

    std::string text;
    if (!ReadWholeFile(path.c_str(), fileLimit, &text)) {
        const int error = errno;
        if (error == ENOENT || error == ENOTDIR)
            return; // no file yet
        // Nothing of it was read: it is left where and as it is, and nothing is saved over it
        // in this run. A passing shortage is read again next time.
        unread = true;
        failureReported = true; // told here that nothing is saved
        if (error == EMFILE || error == ENFILE || error == ENOMEM || error == EAGAIN) {
            // Only logged: with no descriptor or memory to spare an alert could not be shown.
            Log("The preferences file %s cannot be read now (%s); the preferences start from "
                "their defaults and are not saved.",
                path.c_str(), std::strerror(error));
            return;
        }
        const std::string message =
            "The preferences file \"" + path +
            "\" cannot be used: " + FileReadFailure(error, fileLimit) +
            ". The options start from their defaults and are not saved, so that the file stays "
            "as it is.";
        Log("%s", message.c_str());
        RunAlert(AlertStyle::Warning, "The preferences could not be read", message);
        return;
    }
    if (NestingDepth(text) > kMaxDepth) {
        SetAside("nested too deeply");
        return;
    }
    std::string mended;
    PreferenceValue parsed = PreferenceValue::parse(text, nullptr, false);
    if (parsed.is_discarded() && MendText(text, mended))
        parsed = PreferenceValue::parse(text, nullptr, false);
    else
        mended.clear();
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
    if (!mended.empty()) {
        KeepOriginalAside(mended);
        Synchronize();
    }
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
    // Options that cannot be saved stay in memory for this run; the player is told once, not
    // at every change.
    auto report = [this](const std::string& why) {
        if (!failureReported) {
            failureReported = true;
            const std::string message = "The options could not be saved to \"" + path + "\" (" +
                                        why + "). They are kept while the program runs; the " +
                                        "options saved there before stay as they were.";
            Log("%s", message.c_str());
            RunAlert(AlertStyle::Warning, "The options could not be saved", message);
        }
        return false;
    };
    auto fail = [&report](int error) { return report(std::strerror(error)); };
    // The file on the disk holds what could not be read: it is kept.
    if (unread)
        return report("the file there could not be read");
    std::string::size_type slash = path.rfind('/');
    if (slash != std::string::npos && slash > 0 && !MakeFolders(path.substr(0, slash)))
        return fail(errno == EEXIST ? ENOTDIR : errno); // a file where the folder should be
    std::string text;
    try {
        text = ToFile(values).dump(1, '\t', false, PreferenceValue::error_handler_t::replace);
    } catch (const std::exception&) {
        return fail(EINVAL);
    }
    text.push_back('\n');
    if (!ReplaceFile(path.c_str(), text.data(), text.size()))
        return fail(errno != 0 ? errno : EIO);
    changed = false;
    failureReported = false;
    return true;
}

namespace {
int gMendReportDepth = 0;
std::vector<std::string> gMendNotes;
} // namespace

PreferenceMendReport::PreferenceMendReport() { ++gMendReportDepth; }

PreferenceMendReport::~PreferenceMendReport()
{
    if (--gMendReportDepth > 0 || gMendNotes.empty())
        return;
    std::string text;
    for (const std::string& note : gMendNotes)
        text += (text.empty() ? "" : "\n\n") + note;
    gMendNotes.clear();
    Show(text);
}

void PreferenceMendReport::Add(const std::string& message)
{
    Log("%s", message.c_str());
    if (gMendReportDepth > 0)
        gMendNotes.push_back(message);
    else
        Show(message);
}

void PreferenceMendReport::Show(const std::string& message)
{
    RunAlert(AlertStyle::Warning, "The preferences were mended", message);
}

} // namespace platform
