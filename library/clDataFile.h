// clDataFile: a file whose bare name lies in the user's data folder: the folder of the data
// folder name (set once by the options, "Larkspire") in the user's Library folder, or a
// subfolder of it (one per player).
//
// Names that come from players or games cannot leave that folder: a subfolder must be one
// plain folder name (no "/", not ".."), or "." or empty for the data folder itself; a bare file
// name must not be "." or "..", and a name with a "/" is taken as a path of its own only when
// it is absolute. A path that does not fit its buffer is refused rather than cut.
#pragma once

#include <cstdint>
#include <string>

#include "library/clFile.h"

class clDataFile : public clFile {
public:
    clDataFile() = default;
    ~clDataFile() override = default;

    using clFile::Create;
    using clFile::Open;
    // Opens for reading as clFile::Open does, within limit.
    bool Open(const char* name, const char* subfolder,
              std::uint64_t limit = clFileLimit::kWholeFile);
    // Creates the data folder and the subfolder when missing, then the file.
    bool Create(const char* name, const char* subfolder);
    bool Open(const clCoreString& name, const clCoreString& subfolder);
    bool Create(const clCoreString& name, const clCoreString& subfolder);

    static bool Delete(const char* name, const char* subfolder);
    // Whether that very file exists (no wildcards).
    static bool Exists(const char* name, const char* subfolder);
    static bool Delete(const clCoreString& name, const clCoreString& subfolder);
    static bool Exists(const clCoreString& name, const clCoreString& subfolder);

    // The path of a file in a data subfolder, or the name itself when it is an absolute path.
    // False, with the buffer emptied, for a null argument, an unsafe name or subfolder, or a
    // path that does not fit.
    static bool MakePath(char* buffer, std::uint64_t size, const char* name, const char* subfolder);
    // Sets the data folder name and creates that folder in the Library folder. The name must
    // be a plain folder name; the empty name makes the Library folder itself the data folder.
    static bool SetFolder(const char* name);
    static const char* GetFolderName();
    // The data folder, or its subfolder when one is given. False for a null buffer, size 0,
    // an unsafe subfolder or a path that does not fit.
    static bool GetPath(char* buffer, std::uint64_t size, const char* subfolder);
    // Creates the data folder when missing (with the Library folder above it), then the
    // subfolder when one is given. The working directory is not changed.
    static bool CreateFolder(const char* subfolder);
    // The platform's address of a folder is its path.
    static std::string GetFolderURL();
    static std::string GetLibraryURL();
    // The maker folder: "Quorvel" in the Application Support folder.
    static bool GetAppFolderPath(char* buffer, std::uint64_t size);
    static bool CreateAppFolder();
    static std::string GetAppSupportURL();

    // A name of one path component that stays in its folder: not empty, no "/", not "." or "..".
    static bool IsSafeName(const char* name);
};
