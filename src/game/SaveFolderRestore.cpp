/*
 * Replaces files of a save folder with those of a zip archive so that a crash leaves either the
 * old set or a swap that can be finished. stageSaveFolder checks the archive and writes it to a
 * staging folder, swapStagedSaveFolder writes a marker file and moves the files over, and
 * recoverSaveFolder cleans up or completes an interrupted run. The marker decides which: with it
 * the swap is carried forward, without it staging and backup are discarded. restoreSaveFolder runs
 * recovery, staging and swap in that order.
 */
#include "game/SaveFolderRestore.h"

#include <tinyxml.h>

#include <filesystem>
#include <set>
#include <system_error>
#include <utility>
#include <vector>

#include "foundation/JsonDocument.h"
#include "foundation/LogText.h"
#include "foundation/ZipArchive.h"
#include "game/GameServices.h"
#include "kit/ofUtils.h"
#include "platform/FileAccess.h"

namespace fs = std::filesystem;

namespace {

constexpr size_t kMaxEntries = 256;

// The three paths are the folder's own path plus a suffix, so "saves" gets "saves.restore-new"
// beside it and files can be moved by rename instead of being copied.
std::string stagingOf(const std::string& folder) { return folder + ".restore-new"; }
std::string backupOf(const std::string& folder) { return folder + ".restore-old"; }
std::string markerOf(const std::string& folder) { return folder + ".restore-swap"; }

bool endsWith(const std::string& text, const std::string& tail) {
    return text.size() >= tail.size() && text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
}

// A file must have a root to pass, so empty text is refused. Names not ending in ".json" are read
// as XML.
bool parses(const std::string& name, const std::string& text) {
    if (endsWith(name, ".json")) {
        if (text.find('\0') != std::string::npos) return false;
        JsonDocument document(text);
        return document.root() != nullptr;
    }
    TiXmlDocument document;
    // No row and column kept for each node: the answer is the same, the parse quicker.
    document.SetTabSize(0);
    document.Parse(text.c_str());
    return !document.Error() && document.RootElement() != nullptr;
}

// A path that does not exist counts as removed, so callers need no test of their own.
bool removeAll(const std::string& path) {
    std::error_code error;
    fs::remove_all(path, error);
    return !error;
}

// Moves each staged file over its local one, keeping the local one in the backup until the end.
// Each step is safe to run again after a crash: a file already moved is no longer staged.
bool swapIn(const std::string& folder, const RestoreStepHook& atStep, int step) {
    std::error_code error;
    // The names are gathered before anything moves, because the renames below change the directory
    // being listed. Local files without a staged counterpart are never touched and stay in the
    // folder.
    std::vector<std::string> names;
    for (fs::directory_iterator it(stagingOf(folder), error), end; !error && it != end; it.increment(error))
        names.push_back(it->path().filename().string());
    if (error) return false;
    fs::create_directories(backupOf(folder), error);
    if (error) return false;
    for (const std::string& name : names) {
        if (atStep) atStep(step++);
        const fs::path local = fs::path(folder) / name;
        const fs::path kept = fs::path(backupOf(folder)) / name;
        // After a crash between the two renames, the backup holds the old file and the local one
        // is missing, so only the second rename runs. A backup that exists is never overwritten,
        // which keeps the original from before the swap.
        if (fs::exists(local, error) && !fs::exists(kept, error)) {
            fs::rename(local, kept, error);
            if (error) return false;
            if (atStep) atStep(step++);
        }
        fs::rename(fs::path(stagingOf(folder)) / name, local, error);
        if (error) return false;
    }
    if (atStep) atStep(step++);
    // The marker goes before the two folders. If staging were deleted first and a crash followed,
    // the next recovery would find the marker, fail to list the missing staging folder and never
    // finish.
    fs::remove(markerOf(folder), error);
    if (error) return false;
    return removeAll(stagingOf(folder)) && removeAll(backupOf(folder));
}

}  // namespace

// Path separators are not among the accepted characters, so a name cannot lead out of the folder.
// Extensions are case-sensitive and need something before them: "a.xml" passes, ".xml" and "a.XML"
// do not.
bool isRestorableSaveName(const std::string& name) {
    if (name.size() > 255 || name.empty() || name.front() == '.') return false;
    for (char c : name) {
        const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                           c == '_' || c == '-' || c == '.';
        if (!plain) return false;
    }
    if (name.find("..") != std::string::npos) return false;
    return (name.size() > 4 && endsWith(name, ".xml")) || (name.size() > 5 && endsWith(name, ".json"));
}

// These files keep their local version: an archive may contain them, but staging skips its copies.
bool isKeptLocalSave(const std::string& name) {
    return name == "purchases.xml" || name == "xsollo.xml" || name == "statistics.xml";
}

// Nothing in the save folder itself changes here. Restored means only that the staged set is
// complete and waits for the swap; running recoverSaveFolder before that swap would delete it.
RestoreResult stageSaveFolder(const uint8_t* bytes, size_t length, SaveFileStore& files,
                              const std::string& folder) {
    if (bytes == nullptr || length == 0 || folder.empty()) return RestoreResult::Refused;
    ZipArchive archive;
    archive.openForRead(bytes, length);
    if (archive.isClosed()) return RestoreResult::Refused;
    std::vector<std::pair<std::string, std::string>> entries;
    std::set<std::string> seen;
    std::string name;
    size_t count = 0;
    while (std::optional<std::string> data = archive.readNextEntry(name)) {
        // Each entry counts, even one skipped below, so the 257th refuses the archive.
        if (++count > kMaxEntries) return RestoreResult::Refused;
        // Names are compared in normalised form, and a repeat refuses the whole archive rather
        // than letting one copy win.
        if (!seen.insert(fs::path(name).lexically_normal().string()).second) return RestoreResult::Refused;
        // A copy that cannot be restored whole is not restored at all.
        if (!isRestorableSaveName(name)) {
            ofLog(OF_LOG_WARNING, "the save archive is refused: its entry \"%s\" is not a save file of the folder",
                  escapeForLog(name).c_str());
            return RestoreResult::Refused;
        }
        // Skipped before parsing, so a broken copy of a kept file does not refuse the archive.
        if (isKeptLocalSave(name)) continue;
        if (!parses(name, *data)) return RestoreResult::Refused;
        entries.emplace_back(name, std::move(*data));
    }
    // The loop ends the same way at the last entry and at a read failure; this tells them apart
    // before anything is written.
    if (archive.damaged()) return RestoreResult::Refused;
    // If the marker's existence cannot be determined, that counts as an unfinished swap too.
    std::error_code error;
    // An unfinished swap is the recovery's to finish; its staging and backup are not touched here.
    if (fs::exists(markerOf(folder), error) || error) return RestoreResult::Failed;

    const std::string staging = stagingOf(folder);
    // Leftovers must go: an old staged file would be swapped in with the new set, and an old
    // backup would stop swapIn from keeping the current local file.
    if (!removeAll(staging) || !removeAll(backupOf(folder))) return RestoreResult::Failed;
    fs::create_directories(staging, error);
    if (error) return RestoreResult::Failed;
    std::vector<std::pair<std::string, std::string>> staged;
    staged.reserve(entries.size());
    for (auto& [entryName, content] : entries) staged.emplace_back(staging + "/" + entryName, std::move(content));
    if (!files.saveFiles(staged)) {
        removeAll(staging);
        return RestoreResult::Failed;
    }
    // Read back through the store (which waits for its writes) before anything local changes.
    for (const auto& [path, content] : staged) {
        std::string back;
        if (!files.fileExists(path) || !files.loadFile(path, back) || back != content) {
            removeAll(staging);
            return RestoreResult::Failed;
        }
    }
    return RestoreResult::Restored;
}

bool swapStagedSaveFolder(const std::string& folder, const RestoreStepHook& atStep) {
    std::error_code error;
    if (folder.empty() || fs::exists(markerOf(folder), error) || !fs::is_directory(stagingOf(folder), error))
        return false;
    // For one staged file that replaces a local one, the hook gets 0 before the marker is written,
    // 1 before the backup, 2 before the new file moves in and 3 before the marker is removed.
    if (atStep) atStep(0);
    // The marker must exist before the first rename, since without it recovery would delete the
    // backup and the files not yet moved. If it cannot be written, no local file has changed and
    // the staged set is dropped.
    if (!fileaccess::replaceWhole(markerOf(folder), "swap\n")) {
        removeAll(stagingOf(folder));
        return false;
    }
    // From here on the new set wins: a failure is finished by the next recovery.
    return swapIn(folder, atStep, 1);
}

RestoreResult restoreSaveFolder(const uint8_t* bytes, size_t length, SaveFileStore& files,
                                const std::string& folder, const RestoreStepHook& atStep) {
    if (bytes == nullptr || length == 0 || folder.empty()) return RestoreResult::Refused;
    // An earlier swap is finished first, because staging fails while its marker exists. The
    // argument test above comes earlier still, so unusable input is refused without touching the
    // disk.
    if (!recoverSaveFolder(folder)) return RestoreResult::Failed;
    const RestoreResult staged = stageSaveFolder(bytes, length, files, folder);
    if (staged != RestoreResult::Restored) return staged;
    // Failed at this point may still leave the marker in place, and the next recovery then
    // completes the restore.
    return swapStagedSaveFolder(folder, atStep) ? RestoreResult::Restored : RestoreResult::Failed;
}

// Without a marker either no local file was moved or the swap was already complete, so both side
// folders can be deleted. With one, the swap resumes with no hook. An empty folder name has
// nothing to recover and counts as success.
bool recoverSaveFolder(const std::string& folder) {
    if (folder.empty()) return true;
    std::error_code error;
    if (fs::exists(markerOf(folder), error)) return swapIn(folder, {}, 0);
    const bool staged = fs::exists(stagingOf(folder), error) || fs::exists(backupOf(folder), error);
    return !staged || (removeAll(stagingOf(folder)) && removeAll(backupOf(folder)));
}
