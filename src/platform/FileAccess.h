#pragma once

#include <string>
#include <vector>

// Whole-file reading and safe replacement of files.
namespace fileaccess {

// Reads the whole file. False, with `bytes` empty, when the file cannot be opened, a read fails or
// fewer bytes arrive than the file held when it was opened.
bool readWhole(const std::string& path, std::string& bytes);

// Replaces the file with `bytes`: writes a temporary file in the same folder, flushes it to disk and
// renames it over the old file. Every write and the close are checked; on any failure the temporary
// file is removed, the old file stays as it was and the answer is false.
bool replaceWhole(const std::string& path, const std::string& bytes);

// Moves a damaged file out of the way, to its path followed by ".damaged" (then ".damaged.2" and
// up, so that an earlier one is kept). The path it went to; empty when it could not be moved.
// Every call is also noted for takeSetAsideFiles.
std::string setAside(const std::string& path);

// A file setAside was asked to move: where it lay, and where it went (empty when it stayed).
struct SetAsideFile {
    std::string path;
    std::string aside;
};

// The files setAside was asked to move since the last call, oldest first; the note is emptied.
// Any thread.
std::vector<SetAsideFile> takeSetAsideFiles();

}  // namespace fileaccess
