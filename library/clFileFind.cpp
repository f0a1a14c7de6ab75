#include "library/clFileFind.h"

#include <algorithm>
#include <cstring>
#include <dirent.h>
#include <string_view>

#include "library/clString.h"

namespace {

// Plain glob matching of "?" and "*" over name[0..length).
bool Glob(const char* pattern, const char* name, std::uint64_t length)
{
    std::uint64_t i = 0;
    const char* star = nullptr;
    std::uint64_t starName = 0;
    while (i < length) {
        if (*pattern == '?' || (*pattern && *pattern != '*' && *pattern == name[i])) {
            ++pattern;
            ++i;
        } else if (*pattern == '*') {
            star = pattern++;
            starName = i;
        } else if (star) {
            pattern = star + 1;
            i = ++starName;
        } else {
            return false;
        }
    }
    while (*pattern == '*')
        ++pattern;
    return *pattern == 0;
}

struct SplitPath {
    std::string folder;
    std::string pattern;
};

SplitPath Split(const char* path)
{
    // Built through string_view constructors: g++ 12 warns falsely (-Wrestrict) on assigning
    // a C string to a std::string here.
    const std::string_view whole(path);
    const std::size_t slash = whole.rfind('/');
    SplitPath split;
    if (slash != std::string_view::npos) {
        split.folder = std::string(whole.substr(0, slash));
        split.pattern = std::string(whole.substr(slash + 1));
    } else {
        split.folder = std::string(".");
        split.pattern = std::string(whole);
    }
    if (split.pattern.empty())
        split.pattern = std::string("*");
    return split;
}

// The names in the folder that match, in byte order; false when the folder does not open.
bool ListMatches(const SplitPath& split, std::vector<std::string>* names, bool stopAtFirst)
{
    DIR* directory = opendir(split.folder.c_str());
    if (!directory)
        return false;
    while (dirent* entry = readdir(directory)) {
        if (MatchWildcard(split.pattern.c_str(), entry->d_name, std::strlen(entry->d_name))) {
            names->emplace_back(entry->d_name);
            if (stopAtFirst)
                break;
        }
    }
    closedir(directory);
    std::sort(names->begin(), names->end());
    return true;
}

} // namespace

bool MatchWildcard(const char* pattern, const char* name, std::uint64_t length)
{
    if (!pattern || !name || length == 0)
        return false;
    // A run of "*" that ends the pattern after other characters stands for at least one
    // character: match the stem followed by "?*".
    std::size_t patternLength = std::strlen(pattern);
    std::size_t stem = patternLength;
    while (stem > 0 && pattern[stem - 1] == '*')
        --stem;
    if (stem == patternLength || stem == 0)
        return Glob(pattern, name, length);
    std::string adjusted(pattern, stem);
    adjusted += "?*";
    return Glob(adjusted.c_str(), name, length);
}

clFileFind::~clFileFind() { Close(); }

void clFileFind::Close()
{
    folder.clear();
    entries.clear();
    next = 0;
    open = false;
}

bool clFileFind::FindFirst(const char* path)
{
    if (!path)
        return false;
    Close();
    SplitPath split = Split(path);
    if (!ListMatches(split, &entries, false))
        return false;
    folder = split.folder;
    open = true;
    return FindNext();
}

bool clFileFind::FindNext()
{
    if (!open)
        return false;
    if (next >= entries.size()) {
        next = entries.size() + 1; // no current entry
        return false;
    }
    ++next;
    return true;
}

bool clFileFind::GetName(char* buffer, std::uint64_t size) const
{
    if (!open || next == 0 || next > entries.size() || !buffer || size == 0)
        return false;
    // A name longer than the buffer is cut there, never inside a character.
    clString::Copy(buffer, size, entries[next - 1].c_str());
    return true;
}

bool clFileFind::GetPath(char* buffer, std::uint64_t size) const
{
    if (!open || next == 0 || next > entries.size() || !buffer || size == 0)
        return false;
    const std::string& name = entries[next - 1];
    std::string path = folder.empty() || folder == "." ? name : folder + "/" + name;
    // A path that had to be cut would name some other file.
    if (path.size() >= size)
        return false;
    clString::Copy(buffer, size, path.c_str());
    return true;
}

bool FileExists(const char* path)
{
    if (!path)
        return false;
    std::vector<std::string> names;
    return ListMatches(Split(path), &names, true) && !names.empty();
}

int CountFiles(const char* path)
{
    if (!path)
        return 0;
    std::vector<std::string> names;
    ListMatches(Split(path), &names, false);
    return static_cast<int>(names.size());
}
