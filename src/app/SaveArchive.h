#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

class SaveFileStore;

// The per-user save files packed into one zip archive and back, for the cloud saves. Entries are
// named as the files relative to the user folder and hold their plain contents.

// True for a name longer than four characters ending in ".xml" or ".json" (or ".txt" when asked).
bool isArchivedSaveName(const std::string& name, bool includeTxt);

// True when an entry of that name may be written into the folder: relative, without "..", a
// backslash or ":", and still inside the folder once the path is normalised.
bool isSafeEntryName(const std::string& folder, const std::string& name);

// The archive of the listed files that pass the name rule, in list order. Files that cannot be
// read are left out; nothing when a readable file could not be added or the archive failed.
// fastest deflates at the fastest level (the cloud copy, packed while the player waits).
std::optional<std::string> packSaveFiles(const std::vector<std::string>& names, bool includeTxt,
                                         SaveFileStore& files, const std::string& folder, int64_t entryTime,
                                         bool fastest = false);

// Reads the whole archive into memory first; writes its entries into the folder only when it read
// cleanly, had no name twice, fits the caps and every entry is a save file with a safe name; else
// nothing is written. False when the archive was refused, or a write failed.
bool unpackSaveFiles(const uint8_t* bytes, size_t length, SaveFileStore& files, const std::string& folder);
