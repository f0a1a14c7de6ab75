// Test helpers: a temporary folder removed with everything in it, and a guard that puts the
// working directory back.
#pragma once

#include <string>

namespace testsupport {

class TempFolder {
public:
    TempFolder();
    ~TempFolder();
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::string& Path() const { return path; }
    std::string operator/(const std::string& name) const { return path + "/" + name; }
    // Writes a file (relative to the folder) with the given bytes.
    void Write(const std::string& name, const std::string& bytes) const;
    std::string Read(const std::string& name) const;

private:
    std::string path;
};

std::string CurrentFolder();
// The real path of a folder, so that it compares with CurrentFolder().
std::string RealPath(const std::string& path);
// Whether a path names an existing file or folder.
bool PathExists(const std::string& path);

// Writes the program's default sound files into sounds/ of the folder, each the smallest
// playable wave file (16-bit mono PCM, one sample), so a sound set can be loaded from it.
void WriteSoundFiles(const TempFolder& resources);

class WorkingDirectoryGuard {
public:
    WorkingDirectoryGuard();
    ~WorkingDirectoryGuard();

private:
    std::string saved;
};

} // namespace testsupport
