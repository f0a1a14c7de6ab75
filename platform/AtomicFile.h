// Replacing a file so that a crash or a failed write never leaves it half written: the new
// contents go to a temporary file in the same folder, are flushed to the disk, and the
// temporary file is then renamed over the old one.
#pragma once

#include <cstddef>

namespace platform {

// Writes size bytes as the new contents of path (permissions 0600 for a new file). False,
// with errno set, when anything fails; the old file is then untouched and no temporary file
// stays behind.
bool ReplaceFile(const char* path, const void* data, size_t size);

} // namespace platform
