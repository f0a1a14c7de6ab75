// A registry-style view of the application's preferences. A key is a path of names joined by
// backslashes: the first names one top-level preference holding a dictionary, each further
// name a dictionary nested in the one before. Use one object per access: open or create a key,
// read or write values, close.
#pragma once

#include <nlohmann/json_fwd.hpp>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class clCoreString;

class clPreferences {
public:
    clPreferences();
    // Discards everything not written back by Close.
    ~clPreferences();
    clPreferences(const clPreferences&) = delete;
    clPreferences& operator=(const clPreferences&) = delete;

    // Read-only access; true when every level exists as a dictionary. A null path leaves the
    // store at the top level of the preferences and is true.
    bool OpenKey(const char* path);
    bool OpenKey(const clCoreString& path);
    // True when every level exists or was created; the changes are written back by Close.
    bool CreateKey(const char* path);
    bool CreateKey(const clCoreString& path);
    // Writes back (after CreateKey), writes the preferences file, and resets the store. False
    // when the file could not be written: the values are kept for this run, and the player is
    // told once.
    bool Close();

    // The index-th name of the current dictionary's entries that are dictionaries.
    bool EnumKeys(uint32_t index, char* buffer, uint32_t size);

    void DeleteValue(const char* name);
    void DeleteValue(const clCoreString& name);
    void DeleteKey(const char* name);
    void DeleteKey(const clCoreString& name);

    // Each read changes its destination only when the value exists with the expected type, so
    // callers set their defaults first. Null names, null buffers and sizes of 0 do nothing.
    void GetBool(const char* name, bool* value);
    void GetBool(const clCoreString& name, bool* value);
    void SetBool(const char* name, bool value);
    void SetBool(const clCoreString& name, bool value);
    // Numbers are 32-bit: a 64-bit destination gives its low 32 bits as the default and gets
    // the result sign-extended; a 64-bit value is stored as its low 32 bits.
    void GetInt(const char* name, int32_t* value);
    void GetInt(const char* name, uint32_t* value);
    void GetInt(const char* name, int64_t* value);
    void GetInt(const clCoreString& name, int32_t* value);
    void GetInt(const clCoreString& name, uint32_t* value);
    void GetInt(const clCoreString& name, int64_t* value);
    void SetInt(const char* name, int32_t value);
    void SetInt(const char* name, uint32_t value);
    void SetInt(const char* name, int64_t value);
    void SetInt(const clCoreString& name, int32_t value);
    void SetInt(const clCoreString& name, uint32_t value);
    void SetInt(const clCoreString& name, int64_t value);
    // Copies the text cut to size - 1 bytes at a character boundary, always terminated, the
    // rest of the buffer filled with zero bytes.
    void GetString(const char* name, char* buffer, uint32_t size);
    void GetString(const clCoreString& name, char* buffer, uint32_t size);
    // Text that is not valid UTF-8 is not stored.
    void SetString(const char* name, const char* text);
    void SetString(const clCoreString& name, const char* text);
    // Copies the first size bytes of the stored data; a stored block shorter than size leaves
    // the buffer as it was.
    void GetBinary(const char* name, void* buffer, uint32_t size);
    void GetBinary(const clCoreString& name, void* buffer, uint32_t size);
    void SetBinary(const char* name, const void* bytes, uint32_t size);
    void SetBinary(const clCoreString& name, const void* bytes, uint32_t size);

    // Names the settings of a key path in the player's words (the names of its levels as
    // stored), for the message that tells of a value of the wrong kind in their place. The
    // application installs one and gets back the one it replaces; null: the path as it is.
    using PathWords = std::string (*)(const std::vector<std::string>& names);
    static PathWords SetPathWords(PathWords words);

private:
    enum class State { TopLevel, Opened, Created, Failed };

    bool Open(const char* path, bool create);
    void Reset();
    // The value a read sees, or null. holder keeps a top-level copy alive.
    const nlohmann::json* Find(const char* name, std::unique_ptr<nlohmann::json>& holder);
    // Sets (or removes, for null) an entry where writes go.
    void Store(const char* name, const nlohmann::json* value);

    std::string keyName;                  // the top-level name after CreateKey
    std::unique_ptr<nlohmann::json> root; // this store's copy of the key's own dictionary
    nlohmann::json* current;              // the dictionary addressed; null: the top level
    uint64_t subKeyCount;
    std::vector<std::string> subKeys;
    State state;
    std::vector<std::string> levels;         // the names below keyName that lead to current
    std::unique_ptr<nlohmann::json> changes; // this store's writes, replayed by Close
};
