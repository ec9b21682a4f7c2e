/*
 * Turns a list of save files into the bytes of one zip archive and writes such an archive back
 * into a folder. Both directions filter entries through isArchivedSaveName and reach the disk
 * through the SaveFileStore. Unpacking also tests each name against the target folder, and
 * collects all entries in memory before the first write, so a refusal leaves the folder as it was.
 */
#include "app/SaveArchive.h"

#include <filesystem>
#include <set>
#include <utility>

#include "foundation/LogText.h"
#include "foundation/StringUtils.h"
#include "foundation/ZipArchive.h"
#include "game/GameServices.h"
#include "kit/ofUtils.h"

namespace fs = std::filesystem;

namespace {

bool endsWith(const std::string& text, const std::string& tail) {
    return text.size() >= tail.size() && text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
}

}  // namespace

bool isArchivedSaveName(const std::string& name, bool includeTxt) {
    if (name.size() <= 4) return false;
    return endsWith(name, ".xml") || endsWith(name, ".json") || (includeTxt && endsWith(name, ".txt"));
}

// The text tests refuse ".." anywhere, so "a..b.xml" fails as well. The path test then compares
// the normalised paths; inside must be known to be non-empty before its first part is read.
bool isSafeEntryName(const std::string& folder, const std::string& name) {
    if (name.empty() || folder.empty() || name.front() == '/') return false;
    if (name.find("..") != std::string::npos || name.find('\\') != std::string::npos ||
        name.find(':') != std::string::npos || name.find('\0') != std::string::npos)
        return false;
    const fs::path root = fs::path(folder).lexically_normal();
    const fs::path target = fs::path(joinPath(folder, name)).lexically_normal();
    const fs::path inside = target.lexically_relative(root);
    return !inside.empty() && inside != "." && *inside.begin() != "..";
}

std::optional<std::string> packSaveFiles(const std::vector<std::string>& names, bool includeTxt,
                                         SaveFileStore& files, const std::string& folder, int64_t entryTime,
                                         bool fastest) {
    ZipArchive archive;
    archive.openForWrite();
    if (archive.isClosed()) return std::nullopt;
    // Time and level are set before the first entry is written, so they are in place for all of
    // them.
    archive.setEntryTime(entryTime);
    archive.setFastest(fastest);
    for (const std::string& name : names) {
        if (!isArchivedSaveName(name, includeTxt)) continue;
        std::string content;
        if (!files.loadFile(joinPath(folder, name), content)) continue;
        // A copy missing a file that exists would pass for a complete one.
        if (!archive.writeEntry(name, content)) return std::nullopt;
    }
    // The archive has to be finished before damaged() is asked and the bytes are taken, so that a
    // failure while closing it counts too.
    archive.finish();
    if (archive.damaged()) return std::nullopt;
    return archive.takeBytes();
}

bool unpackSaveFiles(const uint8_t* bytes, size_t length, SaveFileStore& files, const std::string& folder) {
    if (bytes == nullptr || length == 0) return false;
    ZipArchive archive;
    archive.openForRead(bytes, length);
    if (archive.isClosed()) return false;
    std::vector<std::pair<std::string, std::string>> entries;
    // Holds normalised names, so "a/./b.xml" and "a/b.xml" count as the same file.
    std::set<std::string> seen;
    std::string name;
    while (std::optional<std::string> data = archive.readNextEntry(name)) {
        // Two entries for one file leave no way to tell which one is the save.
        if (!seen.insert(fs::path(name).lexically_normal().string()).second) return false;
        // A copy that cannot be restored whole is not restored at all.
        if (!isArchivedSaveName(name, true) || !isSafeEntryName(folder, name)) {
            ofLog(OF_LOG_WARNING, "the save archive is refused: its entry \"%s\" cannot be restored",
                  escapeForLog(name).c_str());
            return false;
        }
        entries.emplace_back(name, std::move(*data));
    }
    // The loop also ends when an entry cannot be read; only this test tells that from the regular
    // end.
    if (archive.damaged()) return false;
    bool written = true;
    // saveFile stands before "&& written" so that one failed write does not keep the remaining
    // files from being written.
    for (const auto& [entryName, content] : entries)
        written = files.saveFile(joinPath(folder, entryName), content) && written;
    return written;
}
