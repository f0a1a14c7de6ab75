// clFolder: enters a folder and returns to the previous working directory when it ends.
#pragma once

class clFolder {
public:
    // Remembers the working directory.
    clFolder();
    // Remembers the working directory, then enters the path, creating it (one level) when it
    // cannot be entered; an empty path stays where it is. Throws "clFolder::Initialize" for a
    // null path or when the folder can be neither created nor entered.
    explicit clFolder(const char* path);
    clFolder(const clFolder&) = delete;
    clFolder& operator=(const clFolder&) = delete;
    ~clFolder();

    void Initialize(const char* path);
    // Enters the path, creating it first when needed. Empty path: true without a change.
    static bool Create(const char* path);
    static bool Enter(const char* path);
    static bool MakeFolder(const char* path);
    // Enters the data folder, or the named subfolder of it, creating them when missing.
    static bool EnterDataFolder(const char* subfolder);
    // Enters the maker folder, creating it when missing.
    static bool EnterAppFolder();
    // Returns to the remembered directory.
    bool Restore() const;

private:
    char saved[1024];
};
