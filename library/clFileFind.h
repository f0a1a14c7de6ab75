// clFileFind: a wildcard search of one folder, and the helpers built on the same matching.
// A path is split at its last "/" into a folder ("." when there is none) and a pattern ("*"
// when empty). "?" stands for one character and "*" for any run of them; a "*" that ends a
// pattern after other characters needs at least one character. Matching is case-sensitive.
// Entries come in byte order of their names, so a search gives the same order everywhere.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

bool MatchWildcard(const char* pattern, const char* name, std::uint64_t length);

class clFileFind {
public:
    clFileFind() = default;
    clFileFind(const clFileFind&) = delete;
    clFileFind& operator=(const clFileFind&) = delete;
    ~clFileFind();

    bool FindFirst(const char* path);
    bool FindNext();
    // The current entry's name, cut to the buffer at a character boundary; false when there is
    // no current entry.
    bool GetName(char* buffer, std::uint64_t size) const;
    // "folder/name", or the bare name when the folder is "." or empty; false when there is no
    // current entry or the path does not fit (a cut path would name some other file).
    bool GetPath(char* buffer, std::uint64_t size) const;

private:
    void Close();

    std::string folder;
    std::vector<std::string> entries; // the matching names, in order
    std::size_t next = 0;             // index of the entry after the current one
    bool open = false;
};

// True when the path's folder opens and one of its entries matches the pattern; "." and ".."
// count like any entry.
bool FileExists(const char* path);
// The number of entries of the path's folder that match its pattern; 0 when it cannot be opened.
int CountFiles(const char* path);
