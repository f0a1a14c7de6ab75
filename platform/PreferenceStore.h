// The application's preferences domain: one tree of typed values (booleans, 64-bit integers,
// doubles, strings, data and nested dictionaries) kept as JSON in
// $XDG_CONFIG_HOME/Larkspire/preferences.json and replaced atomically on each write.
#pragma once

#include <nlohmann/json.hpp>

#include <optional>
#include <cstdint>
#include <string>
#include <vector>

namespace platform {

// A preference value: boolean, integer, double, string, binary (data) or object (dictionary).
using PreferenceValue = nlohmann::json;

class PreferenceStore {
public:
    // The application's store. Its file is found from the environment on first use.
    static PreferenceStore& Application();

    // A store over one file (an empty path keeps it in memory only).
    explicit PreferenceStore(std::string path);

    // The largest preferences file that is read: clFileLimit::kPreferences (a test may lower
    // it). A larger one, or anything but a regular file, is left as it is and not saved over.
    static std::uint64_t fileLimit;

    // A copy of the top-level value of that name.
    std::optional<PreferenceValue> CopyValue(const std::string& name);
    // What a walk down nested dictionaries found.
    enum class Lookup { Found, Missing, NotDictionary };
    // A copy of the dictionary at the path (a top-level name, then the names below it), without
    // copying what lies beside it: Missing when a name on the way is absent, NotDictionary when
    // a value on the way is not a dictionary.
    Lookup CopyDictionaryAt(const std::vector<std::string>& names, PreferenceValue& out);
    // Sets a top-level value, or removes it for null; written by the next Synchronize.
    void SetValue(const std::string& name, const PreferenceValue* value);
    // Writes the file when something changed since it was read or last written. True when the
    // file is up to date afterwards. A file that exists but could not be read, nor be set
    // aside, is never written over: the changes then stay in memory and the result is false.
    bool Synchronize();
    // Forgets the values held in memory (unwritten changes too); the next access reads the
    // file again, for the application's store from the path the environment gives then.
    void Reload();
    // A value of the file was of the wrong kind for its place (what: which, in words) and is
    // about to be replaced: the file as it was is kept aside and the player told, once per
    // reading of the file; the repaired values are written by the next Synchronize.
    void ReplaceWrongValue(const std::string& what);
    // True once after the values were dropped because the file was damaged (it was set aside):
    // what can be counted again from elsewhere (the players' totals, from their logs) should be.
    bool TakeDamagedReset();
    // The file in use ("" before the first access of the application's store).
    const std::string& GetPath() const { return path; }

    // Dictionaries nested deeper than this in a file make it damaged.
    static constexpr int kMaxDepth = 1200;

private:
    PreferenceStore(std::string path, bool followEnvironment);
    void EnsureLoaded();
    void SetAside(const char* reason);
    // Moves the file aside, keeping the values read from it, and tells the player what was
    // mended; the mended values are written at the next Synchronize.
    void KeepOriginalAside(const std::string& mended);

    std::string path;
    bool followEnvironment;
    bool loaded = false;
    bool changed = false;
    bool unread = false;          // the file on the disk could not be read and is still there
    bool keptAside = false;       // the file as read was set aside already
    bool failureReported = false; // the player was told the preferences cannot be saved
    bool damagedReset = false;    // the values were dropped with a damaged file, not yet taken
    PreferenceValue values;
};

// The notes that preferences were mended, by the store itself or by the settings read from it,
// gathered while a report is open and shown in one alert when the outermost report closes, so
// that one damaged file is told of once. Outside a report each note is shown at once. Every
// note is logged when it is made.
class PreferenceMendReport {
public:
    PreferenceMendReport();
    ~PreferenceMendReport();
    PreferenceMendReport(const PreferenceMendReport&) = delete;
    PreferenceMendReport& operator=(const PreferenceMendReport&) = delete;

    static void Add(const std::string& message);

private:
    static void Show(const std::string& message);
};

} // namespace platform
