// clLibraryInfo: the program's name and path. Setting the path moves the working directory to
// the resource folder, from which resources are opened by relative name.
#pragma once

#include <cstdint>

class clLibraryInfo {
public:
    clLibraryInfo();

    // Copies the name, cut to fit; null is ignored.
    void SetName(const char* name);
    const char* GetName() const { return name; }
    // Stores the path and changes the working directory to the resource folder: first the one
    // derived from this path, then the running program's own. Failures are ignored; a path
    // too long for its buffer is not used for the first change.
    void SetPath(const char* path);
    bool GetPath(char* buffer, std::uint64_t size) const;
    static int GetVersion() { return 604; }

private:
    char name[256];
    char path[1024];
};

extern clLibraryInfo gLibraryInfo;
