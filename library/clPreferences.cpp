/*
 * Keeps typed settings in a tree of JSON dictionaries. Opening a key copies its dictionary out of
 * the shared application store; reads and enumeration then use that copy, while writes pass
 * through Store, which alters the copy and, for a key opened for creation, also records the
 * change. Close replays the record onto the application store, so a created key must be closed for
 * its writes to last. At the top level, reads and writes go straight to the application store.
 * Getters report no failure: a missing name or a value of another kind yields nothing, so callers
 * preset their default.
 */
#include "library/clPreferences.h"

#include "library/clCoreString.h"
#include "library/clString.h"
#include "platform/PreferenceStore.h"

#include <cmath>
#include <cstring>

using nlohmann::json;

namespace {

constexpr size_t kMaxPathLength = 1023;

platform::PreferenceStore& Domain() { return platform::PreferenceStore::Application(); }

clPreferences::PathWords gPathWords = nullptr;

// "A\B\C" -> A, B, C. Two backslashes in a row give an empty name; a trailing one ends the path.
std::vector<std::string> SplitPath(const char* path)
{
    // The result holds at least one name, even for an empty path, so Open may use names[0]
    // unchecked.
    std::vector<std::string> names;
    for (;;) {
        const char* slash = std::strchr(path, '\\');
        if (!slash) {
            names.emplace_back(path);
            break;
        }
        names.emplace_back(path, slash);
        if (!slash[1])
            break;
        path = slash + 1;
    }
    return names;
}

// Bounded, always terminated, cut at a character boundary, the rest of the buffer zeroed.
void CopyOut(char* buffer, uint32_t size, const std::string& text)
{
    clString::Copy(buffer, size, text.c_str());
    // The terminator counts as used: "abc" in a buffer of 8 uses 4 bytes, and the last 4 are
    // cleared.
    size_t used = std::strlen(buffer) + 1;
    if (used < size)
        std::memset(buffer + used, 0, size - used);
}

bool ReadInt32(const json& value, int32_t& out)
{
    // Tested first because is_number_integer is also true for unsigned numbers. Both integer
    // branches keep the low 32 bits, so 4294967295 is read as -1.
    if (value.is_number_unsigned()) {
        out = static_cast<int32_t>(static_cast<uint32_t>(value.get<uint64_t>()));
        return true;
    }
    if (value.is_number_integer()) {
        out = static_cast<int32_t>(
            static_cast<uint32_t>(static_cast<uint64_t>(value.get<int64_t>())));
        return true;
    }
    if (value.is_number_float()) {
        double number = value.get<double>();
        // Has to come before the clamp: fmin ignores a NaN operand, so NaN would turn into
        // 2147483647.
        if (std::isnan(number))
            return false;
        // Converting a double outside the int32_t range is undefined, hence the clamp first: 3e9
        // gives 2147483647, while -2.7 is merely truncated to -2.
        number = std::fmax(std::fmin(number, 2147483647.0), -2147483648.0);
        out = static_cast<int32_t>(number);
        return true;
    }
    return false;
}

} // namespace

clPreferences::clPreferences() : current(nullptr), subKeyCount(0), state(State::TopLevel) {}

// Destruction writes nothing: changes recorded for a created key are dropped unless Close ran
// before.
clPreferences::~clPreferences() = default;

void clPreferences::Reset()
{
    keyName.clear();
    root.reset();
    // Points into root, so the two are cleared together.
    current = nullptr;
    subKeyCount = 0;
    subKeys.clear();
    state = State::TopLevel;
    levels.clear();
    changes.reset();
}

bool clPreferences::Open(const char* path, bool create)
{
    // Opening again discards the previous key and its recorded changes without writing them. A
    // null path then leaves the object at the top level.
    Reset();
    if (!path)
        return true;
    // Refused rather than cut: a cut path would name a different key. A path that is not
    // UTF-8 has no platform form.
    if (std::strlen(path) > kMaxPathLength || !clCoreString::IsValidUTF8(path)) {
        state = State::Failed;
        return false;
    }
    std::vector<std::string> names = SplitPath(path);
    // The state is set after Reset, which would otherwise put it back to TopLevel and let Store
    // write there.
    auto fail = [this] {
        Reset();
        state = State::Failed;
        return false;
    };

    // Only the key's own dictionary is copied: a key deep in a large tree (one game of one
    // player) must not cost a copy of the whole tree.
    json stored;
    platform::PreferenceStore::Lookup lookup = Domain().CopyDictionaryAt(names, stored);
    if (lookup == platform::PreferenceStore::Lookup::NotDictionary) {
        if (!create)
            return fail();
        // A key that can never be created would lose every value stored under it, at every
        // run: the value of the wrong kind in its place gives way to a dictionary (the file
        // as it was is kept aside, and the player told).
        std::string shown;
        if (gPathWords != nullptr) {
            shown = gPathWords(names);
        } else {
            shown = "the settings \"" + names[0];
            for (size_t i = 1; i < names.size(); ++i)
                shown += "\\" + names[i];
            shown += "\"";
        }
        Domain().ReplaceWrongValue("a value of the wrong kind in the place of " + shown);
        // From here the replaced value counts as missing, so the key starts as an empty dictionary
        // below.
        lookup = platform::PreferenceStore::Lookup::Missing;
    }
    if (lookup == platform::PreferenceStore::Lookup::Missing) {
        if (!create)
            return fail();
        stored = json::object();
    }
    root = std::make_unique<json>(std::move(stored));
    current = root.get();
    // The path is kept in two parts for Close: "A\B\C" puts B and C in levels, and A becomes
    // keyName when the key is created.
    for (size_t i = 1; i < names.size(); ++i)
        levels.push_back(names[i]);
    if (create) {
        keyName = names[0];
        changes = std::make_unique<json>(json::array());
        state = State::Created;
    } else {
        // No change record exists in this state, so whatever Store alters stays in the copy and
        // Close does not write it.
        state = State::Opened;
    }
    return true;
}

clPreferences::PathWords clPreferences::SetPathWords(PathWords words)
{
    // The hook is shared by all stores; returning the old one lets a caller put it back later.
    const PathWords previous = gPathWords;
    gPathWords = words;
    return previous;
}

bool clPreferences::OpenKey(const char* path) { return Open(path, false); }
bool clPreferences::CreateKey(const char* path) { return Open(path, true); }

bool clPreferences::OpenKey(const clCoreString& path)
{
    Reset();
    return path.IsHeld() && Open(path.Get(), false);
}

bool clPreferences::CreateKey(const clCoreString& path)
{
    Reset();
    return path.IsHeld() && Open(path.Get(), true);
}

bool clPreferences::Close()
{
    if (state == State::Created) {
        // Only this store's own changes are applied, to the value as stored now: two stores
        // open on keys of one section both keep their changes, whichever closes last.
        std::optional<json> stored = Domain().CopyValue(keyName);
        json top = stored && stored->is_object() ? std::move(*stored) : json::object();
        json* level = &top;
        // Walks down to the key, making a dictionary wherever one is missing or another kind of
        // value stands. For "A\B\C", top is A and the loop steps into B, then C. Since level
        // points into top, top must stay in place until SetValue.
        for (const std::string& name : levels) {
            auto found = level->find(name);
            if (found == level->end() || !found->is_object())
                (*level)[name] = json::object();
            level = &(*level)[name];
        }
        // Replayed in the order made, so the last change to a name wins. Two elements mean set,
        // one means erase: ["n", 5] followed by ["n"] leaves no n.
        for (const json& change : *changes) {
            const std::string& name = change[0].get_ref<const std::string&>();
            if (change.size() == 2)
                (*level)[name] = change[1];
            else
                level->erase(name);
        }
        // Runs even with no changes recorded, so creating and closing a key is enough to store its
        // dictionary.
        Domain().SetValue(keyName, &top);
    }
    const bool written = Domain().Synchronize();
    Reset();
    return written;
}

// The result points either into the open key's copy or into holder, which is filled only at the
// top level. Callers must keep holder alive, and store nothing, while they use the pointer.
const json* clPreferences::Find(const char* name, std::unique_ptr<json>& holder)
{
    if (!name)
        return nullptr;
    if (current) {
        auto found = current->find(name);
        return found == current->end() ? nullptr : &*found;
    }
    std::optional<json> stored = Domain().CopyValue(name);
    if (!stored)
        return nullptr;
    holder = std::make_unique<json>(std::move(*stored));
    return holder.get();
}

// A null value means delete. With a key open the copy is changed at once, so later reads see it
// before Close.
void clPreferences::Store(const char* name, const json* value)
{
    // After a failed open nothing is written: the top level is no place for a key's values.
    if (!name || state == State::Failed || !clCoreString::IsValidUTF8(name))
        return;
    if (!current) {
        Domain().SetValue(name, value);
        return;
    }
    if (value)
        (*current)[name] = *value;
    else
        current->erase(name);
    if (state == State::Created)
        changes->push_back(value ? json::array({name, *value}) : json::array({name}));
}

bool clPreferences::EnumKeys(uint32_t index, char* buffer, uint32_t size)
{
    if (!buffer || size == 0 || !current)
        return false;
    // A count of 0 also means "not listed yet". Once dictionaries are found, the list stays until
    // Reset, so indexes hold steady while a caller deletes keys between calls.
    if (subKeyCount == 0) {
        subKeys.clear();
        for (const auto& entry : current->items())
            if (entry.value().is_object())
                subKeys.push_back(entry.key());
        subKeyCount = subKeys.size();
        if (subKeyCount == 0)
            return false;
    }
    if (index >= subKeyCount)
        return false;
    CopyOut(buffer, size, subKeys[index]);
    return true;
}

// Both deletions remove whatever stands under the name, be it a plain value or a whole dictionary.
void clPreferences::DeleteValue(const char* name) { Store(name, nullptr); }
void clPreferences::DeleteKey(const char* name) { Store(name, nullptr); }

void clPreferences::GetBool(const char* name, bool* value)
{
    std::unique_ptr<json> holder;
    const json* found = value ? Find(name, holder) : nullptr;
    if (found && found->is_boolean())
        *value = found->get<bool>();
}

void clPreferences::SetBool(const char* name, bool value)
{
    json stored(value);
    Store(name, &stored);
}

void clPreferences::GetInt(const char* name, int32_t* value)
{
    std::unique_ptr<json> holder;
    const json* found = value ? Find(name, holder) : nullptr;
    if (found)
        ReadInt32(*found, *value);
}

void clPreferences::GetInt(const char* name, uint32_t* value)
{
    if (!value)
        return;
    // Seeded with the caller's value so that a miss hands it back: 4000000000 becomes -294967296
    // here and 4000000000 again on return.
    int32_t number = static_cast<int32_t>(*value);
    GetInt(name, &number);
    *value = static_cast<uint32_t>(number);
}

void clPreferences::GetInt(const char* name, int64_t* value)
{
    if (!value)
        return;
    // The preset passes through 32 bits too, so a default comes back unchanged only if it lies in
    // the int32_t range.
    int32_t number = static_cast<int32_t>(static_cast<uint32_t>(static_cast<uint64_t>(*value)));
    GetInt(name, &number);
    *value = number;
}

void clPreferences::SetInt(const char* name, int32_t value)
{
    json stored(static_cast<int64_t>(value));
    Store(name, &stored);
}

void clPreferences::SetInt(const char* name, uint32_t value)
{
    SetInt(name, static_cast<int32_t>(value));
}

void clPreferences::SetInt(const char* name, int64_t value)
{
    // Only the low 32 bits are stored: 4294967301 is kept as 5.
    SetInt(name, static_cast<int32_t>(static_cast<uint32_t>(static_cast<uint64_t>(value))));
}

void clPreferences::GetString(const char* name, char* buffer, uint32_t size)
{
    if (!buffer || size == 0)
        return;
    std::unique_ptr<json> holder;
    const json* found = Find(name, holder);
    if (found && found->is_string())
        CopyOut(buffer, size, found->get_ref<const std::string&>());
}

void clPreferences::SetString(const char* name, const char* text)
{
    // Refused text leaves the value already stored as it was.
    if (!text || !clCoreString::IsValidUTF8(text))
        return;
    json stored(text);
    Store(name, &stored);
}

void clPreferences::GetBinary(const char* name, void* buffer, uint32_t size)
{
    if (!buffer || size == 0)
        return;
    std::unique_ptr<json> holder;
    const json* found = Find(name, holder);
    if (!found || !found->is_binary())
        return;
    const auto& bytes = found->get_binary();
    // All or nothing for the caller: with size 8, a stored 12 bytes yields the first 8, while a
    // stored 6 leaves the buffer untouched.
    if (bytes.size() < size)
        return;
    std::memcpy(buffer, bytes.data(), size);
}

void clPreferences::SetBinary(const char* name, const void* bytes, uint32_t size)
{
    if (!bytes || size == 0)
        return;
    const auto* first = static_cast<const uint8_t*>(bytes);
    // The bytes are copied, so the caller's buffer may go afterwards. The binary kind is what
    // GetBinary checks for.
    json stored = json::binary(std::vector<uint8_t>(first, first + size));
    Store(name, &stored);
}

// --- platform-string forms ---------------------------------------------------------------------

void clPreferences::DeleteValue(const clCoreString& name) { DeleteValue(name.Get()); }
// These forms only pass on the pointer from Get; should it be null, Find and Store return without
// acting.
void clPreferences::DeleteKey(const clCoreString& name) { DeleteKey(name.Get()); }
void clPreferences::GetBool(const clCoreString& name, bool* value) { GetBool(name.Get(), value); }
void clPreferences::SetBool(const clCoreString& name, bool value) { SetBool(name.Get(), value); }
void clPreferences::GetInt(const clCoreString& name, int32_t* value) { GetInt(name.Get(), value); }
void clPreferences::GetInt(const clCoreString& name, uint32_t* value) { GetInt(name.Get(), value); }
void clPreferences::GetInt(const clCoreString& name, int64_t* value) { GetInt(name.Get(), value); }
void clPreferences::SetInt(const clCoreString& name, int32_t value) { SetInt(name.Get(), value); }
void clPreferences::SetInt(const clCoreString& name, uint32_t value) { SetInt(name.Get(), value); }
void clPreferences::SetInt(const clCoreString& name, int64_t value) { SetInt(name.Get(), value); }
void clPreferences::GetString(const clCoreString& name, char* buffer, uint32_t size)
{
    GetString(name.Get(), buffer, size);
}
void clPreferences::SetString(const clCoreString& name, const char* text)
{
    SetString(name.Get(), text);
}
void clPreferences::GetBinary(const clCoreString& name, void* buffer, uint32_t size)
{
    GetBinary(name.Get(), buffer, size);
}
void clPreferences::SetBinary(const clCoreString& name, const void* bytes, uint32_t size)
{
    SetBinary(name.Get(), bytes, size);
}
