// Where the program's folders are on this system.
#pragma once

#include <string>

namespace platform {

// The user's Library folder: $XDG_DATA_HOME when it is an absolute path, else
// $HOME/.local/share. Empty when neither can be found.
std::string LibraryFolder();
// The folder for the maker's shared files; the same root as the Library folder.
std::string AppSupportFolder();
// The user's settings folder: $XDG_CONFIG_HOME when it is an absolute path, else
// $HOME/.config. Empty when neither can be found.
std::string ConfigFolder();
// Creates the folder and any missing folders above it (permissions 0777 before the umask);
// true when it exists afterwards.
bool MakeFolders(const std::string& path);
// The running program's own path (/proc/self/exe); empty when it cannot be read.
std::string ProgramPath();
// The resource folder of a program path: its last two components cut, "/Resources" appended.
// Empty when the result would not fit a path buffer of 1024 bytes.
std::string ResourceFolderOf(const std::string& programPath);
// The running program's resource folder; empty when unknown.
std::string ResourceFolder();
// A file named on the command line as the path to open: a "file://" address (no host, or
// "localhost") becomes the file it names, percent-decoded; a relative path is taken against
// the working folder at the call. Anything else, an address of another host or one whose
// escapes are not hexadecimal included, is given back as it came, so that opening it fails
// with the file's own name.
std::string CommandLinePath(const std::string& argument);

} // namespace platform
