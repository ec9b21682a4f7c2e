#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>

class SaveFileStore;

// A downloaded save archive put in place of the player's save files as one whole set. The entries
// are staged in a folder beside the user folder, read back and parsed, and only then swapped in by
// renames under a marker file: a start after a crash finishes a swap that had begun and drops a
// staging that had not, so the folder holds the old set or the new one, never a mix.

// Plain save file names only: letters, digits, "_", "-" and "." (not first), ending in ".xml" or
// ".json"; no folder parts.
bool isRestorableSaveName(const std::string& name);

// The files that record money and purchases stay local: a copy from elsewhere never replaces them.
bool isKeptLocalSave(const std::string& name);

enum class RestoreResult {
    Restored,  // the new set is in place
    Refused,   // the archive was damaged, over its caps, held a name twice, a name that is not a
               // restorable save name, or a file that does not parse
    Failed,    // staging failed (the old set is untouched) or a rename failed (the next recovery finishes)
};

// Called before each step of the swap with its number from 0 (tests stop the process there).
using RestoreStepHook = std::function<void(int step)>;

// Restores the archive's entries into the folder; an archive with an entry of another name is
// refused whole. The files kept local are skipped; local files that are not in the archive stay. The same as a recovery, a staging and a swap.
RestoreResult restoreSaveFolder(const uint8_t* bytes, size_t length, SaveFileStore& files,
                                const std::string& folder, const RestoreStepHook& atStep = {});

// Checks the archive and stages its restorable entries beside the folder, read back and compared;
// Restored when the swap can follow. Nothing in the folder itself changes, so this may run on another
// thread while the game goes on using the folder. Failed while a swap of the folder is unfinished.
RestoreResult stageSaveFolder(const uint8_t* bytes, size_t length, SaveFileStore& files,
                              const std::string& folder);

// Puts the staged set in place under the marker; the hook sees the steps from 0. False when nothing
// was staged, or a rename failed (the next recovery finishes the swap).
bool swapStagedSaveFolder(const std::string& folder, const RestoreStepHook& atStep = {});

// Finishes a swap that the marker shows had begun, or drops an unfinished staging. True when the
// folder needed nothing or was mended.
bool recoverSaveFolder(const std::string& folder);
