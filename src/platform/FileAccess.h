#pragma once

#include <cstddef>
#include <string>
#include <utility>
#include <vector>

// Whole-file reading and safe replacement of files.
namespace fileaccess {

// The most readWhole reads of any file.
inline constexpr std::size_t kReadLimit = std::size_t{256} << 20;

// Reads the whole file. False, with `bytes` empty, when the file cannot be opened, a read fails,
// fewer bytes arrive than the file held when it was opened, or it is not a regular file or holds
// more than kReadLimit bytes (never waited on: a pipe in its place answers at once).
bool readWhole(const std::string& path, std::string& bytes);

// The most a save of that file's kind may hold: the settings ("config.txt") and the player list
// ("profile.json") 1 MiB, every other save 16 MiB.
std::size_t saveSizeLimit(const std::string& path);

// Reads a save file whole, as readWhole does, within saveSizeLimit. A save that is there but is
// not a regular file, or is larger, is damaged: it is set aside (setAside) and the answer is false,
// as for a missing file.
bool readSave(const std::string& path, std::string& bytes);

// Replaces the file with `bytes`: writes a temporary file in the same folder, flushes it to disk and
// renames it over the old file. Every write and the close are checked; on any failure the temporary
// file is removed, the old file stays as it was and the answer is false.
bool replaceWhole(const std::string& path, const std::string& bytes);

// A file's path and its new bytes.
using WholeFile = std::pair<std::string, std::string>;

// Replaces each file as replaceWhole does, with the waits for the disk shared: every temporary file
// is written first, then each is flushed and renamed over its file, and each folder is flushed once
// at the end. When a temporary file cannot be made or written, all of them are removed and no file
// changes; a failed flush or rename stops there (the files renamed before it stay replaced, the
// others as they were). True when every file was replaced.
bool replaceWholeSet(const std::vector<WholeFile>& files);

// Moves a damaged file out of the way, to its path followed by ".damaged" (then ".damaged.2" and
// up, so that an earlier one is kept). The path it went to; empty when it could not be moved.
// Every call is also noted for takeSetAsideFiles.
std::string setAside(const std::string& path);

// Whether the file name is one of a temporary file of replaceWhole or replaceWholeSet: a file
// name the game writes (ending ".xml", ".txt", ".json", ".tmp", ".png" or ".jpg") followed by a
// point and six letters or digits.
bool isLeftoverTemporary(const std::string& fileName);

// Removes the temporary files that interrupted replacements left in the folder and the folders
// below it (two levels down, links not followed). Only for a folder that no running writer uses.
// How many were removed.
size_t removeLeftoverTemporaries(const std::string& folder);

// A file setAside was asked to move: where it lay, and where it went (empty when it stayed).
struct SetAsideFile {
    std::string path;
    std::string aside;
};

// The files setAside was asked to move since the last call, oldest first; the note is emptied.
// Any thread.
std::vector<SetAsideFile> takeSetAsideFiles();

}  // namespace fileaccess
