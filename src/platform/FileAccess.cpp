/*
 * Reads files whole under a size limit, replaces them whole, and moves unusable saves aside. A
 * replacement is written to a temporary beside its target, synced, then renamed over it, so a
 * reader finds either the old content or the complete new one. Temporaries left by an interrupted
 * run are recognised by name and removed. Files set aside are noted in one list under a lock until
 * takeSetAsideFiles collects them.
 */
#include "platform/FileAccess.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <mutex>
#include <system_error>
#include <utility>

#include "kit/ofUtils.h"

namespace fileaccess {

namespace {

// One write may take only part of the data, so the loop advances by what was taken. An interrupted
// call is repeated; a result of zero counts as failure, which keeps the loop from spinning.
bool writeAll(int fd, const char* data, size_t size) {
    while (size > 0) {
        const ssize_t written = ::write(fd, data, size);
        if (written < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        if (written == 0) return false;
        data += written;
        size -= static_cast<size_t>(written);
    }
    return true;
}

// Gives the folder to sync after a rename: "a/b.txt" gives "a", "b.txt" gives "." and "/b.txt"
// gives "/".
std::string folderOf(const std::string& path) {
    const size_t slash = path.find_last_of('/');
    if (slash == std::string::npos) return ".";
    if (slash == 0) return "/";
    return path.substr(0, slash);
}

std::mutex& setAsideLock() {
    static std::mutex lock;
    return lock;
}

// Hold setAsideLock while using the returned list.
std::vector<SetAsideFile>& setAsideNote() {
    static std::vector<SetAsideFile> files;
    return files;
}

// Tries "x.damaged", then "x.damaged.2" up to "x.damaged.1000". The existence check matters
// because a rename would silently replace an earlier damaged copy. Empty text means the file was
// not moved.
std::string moveAside(const std::string& path) {
    std::error_code error;
    for (int attempt = 1; attempt <= 1000; ++attempt) {
        std::string target = path + ".damaged";
        if (attempt > 1) {
            target += '.';
            target += std::to_string(attempt);
        }
        if (std::filesystem::exists(target, error)) continue;
        std::filesystem::rename(path, target, error);
        return error ? std::string() : target;
    }
    return {};
}

// The difference decides what readSave does: a refused file is moved aside, while one that failed
// to open or read stays where it is.
enum class Read { kDone, kFailed, kRefused };

// The file whole, when it is a regular file of at most limit bytes. Opened without waiting: a pipe
// or a device in the file's place is refused, not read.
Read readUpTo(const std::string& path, std::string& bytes, size_t limit) {
    bytes.clear();
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (fd < 0) return Read::kFailed;
    struct stat info {};
    if (::fstat(fd, &info) != 0) {
        ::close(fd);
        return Read::kFailed;
    }
    const size_t expected = info.st_size > 0 ? static_cast<size_t>(info.st_size) : 0;
    if (!S_ISREG(info.st_mode) || expected > limit) {
        ::close(fd);
        return Read::kRefused;
    }
    std::string data;
    data.reserve(expected);
    char buffer[16384];
    Read result = Read::kDone;
    for (;;) {
        const ssize_t got = ::read(fd, buffer, sizeof buffer);
        if (got < 0) {
            if (errno == EINTR) continue;
            result = Read::kFailed;
            break;
        }
        if (got == 0) break;
        // Checked again for each block, because the file may have grown since fstat gave its size.
        if (data.size() + static_cast<size_t>(got) > limit) {
            result = Read::kRefused;
            break;
        }
        data.append(buffer, static_cast<size_t>(got));
    }
    ::close(fd);
    if (result != Read::kDone) return result;
    // Fewer bytes than fstat announced means the file shrank during the read, so the partial
    // content is not handed out.
    if (data.size() < expected) return Read::kFailed;
    bytes.swap(data);
    return Read::kDone;
}

}  // namespace

bool readWhole(const std::string& path, std::string& bytes) {
    return readUpTo(path, bytes, kReadLimit) == Read::kDone;
}

// Only the last part of the path counts: "a/config.txt" may hold 1048576 bytes, other names
// 16777216.
size_t saveSizeLimit(const std::string& path) {
    const std::string name = std::filesystem::path(path).filename().string();
    if (name == "config.txt" || name == "profile.json") return size_t{1} << 20;
    return size_t{16} << 20;
}

// A false result can come with a side effect: a refused file has been moved away and noted, so the
// path may now be free.
bool readSave(const std::string& path, std::string& bytes) {
    const Read read = readUpTo(path, bytes, saveSizeLimit(path));
    if (read == Read::kRefused) {
        const std::string aside = setAside(path);
        ofLog(OF_LOG_ERROR, "%s is not a plain file within %zu bytes; %s", path.c_str(), saveSizeLimit(path),
              aside.empty() ? "it could not be moved aside" : ("kept as " + aside).c_str());
    }
    return read == Read::kDone;
}

bool replaceWhole(const std::string& path, const std::string& bytes) {
    if (path.empty()) return false;
    // The temporary shares the target's folder, since a rename cannot cross file systems. mkostemp
    // writes the chosen letters over the X's, so temp then holds the real name.
    std::string temp = path + ".XXXXXX";
    const int fd = ::mkostemp(temp.data(), O_CLOEXEC);
    if (fd < 0) return false;
    bool ok = writeAll(fd, bytes.data(), bytes.size());
    // The data must reach the disk before the rename; otherwise a crash could leave the final name
    // on an incomplete file.
    ok = ok && ::fsync(fd) == 0;
    // close stands on the left so that it runs even after an earlier failure.
    ok = (::close(fd) == 0) && ok;
    ok = ok && ::rename(temp.c_str(), path.c_str()) == 0;
    if (!ok) {
        ::unlink(temp.c_str());
        return false;
    }
    // Make the rename itself durable.
    const int dir = ::open(folderOf(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
    return true;
}

// Writes every temporary before touching a target, so a full disk usually shows while all old
// files are still in place. The renames then go in list order and are not undone: if the second of
// three fails, the first is already new and the other two keep their old content.
bool replaceWholeSet(const std::vector<WholeFile>& files) {
    struct Temp {
        std::string path;
        int fd = -1;
    };
    std::vector<Temp> temps;
    temps.reserve(files.size());
    const auto dropTemps = [&temps](size_t from) {
        for (size_t i = from; i < temps.size(); ++i) {
            if (temps[i].fd >= 0) ::close(temps[i].fd);
            ::unlink(temps[i].path.c_str());
        }
    };
    for (const auto& [path, bytes] : files) {
        Temp temp{path + ".XXXXXX"};
        temp.fd = path.empty() ? -1 : ::mkostemp(temp.path.data(), O_CLOEXEC);
        if (temp.fd < 0) {
            dropTemps(0);
            return false;
        }
        // Recorded before the write, so that dropTemps also removes this file if the write fails.
        temps.push_back(temp);
        if (!writeAll(temp.fd, bytes.data(), bytes.size())) {
            dropTemps(0);
            return false;
        }
        // The disk starts on this file while the next ones are written.
        ::sync_file_range(temp.fd, 0, 0, SYNC_FILE_RANGE_WRITE);
    }
    std::vector<std::string> folders;
    for (size_t i = 0; i < temps.size(); ++i) {
        bool ok = ::fsync(temps[i].fd) == 0;
        ok = (::close(temps[i].fd) == 0) && ok;
        temps[i].fd = -1;
        ok = ok && ::rename(temps[i].path.c_str(), files[i].first.c_str()) == 0;
        if (!ok) {
            ::unlink(temps[i].path.c_str());
            dropTemps(i + 1);
            return false;
        }
        std::string folder = folderOf(files[i].first);
        // Each folder is listed once, so files sharing one cost a single folder sync.
        if (std::find(folders.begin(), folders.end(), folder) == folders.end()) folders.push_back(std::move(folder));
    }
    // Make the renames themselves durable.
    for (const std::string& folder : folders) {
        const int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (dir >= 0) {
            ::fsync(dir);
            ::close(dir);
        }
    }
    return true;
}

// Accepts a name made of base, dot and six letters or digits, where the base ends in a known
// extension: "save.json.a1B2c3" passes. "notes.backup" also ends in six letters, but its base
// "notes" has no extension, so it is kept.
bool isLeftoverTemporary(const std::string& fileName) {
    constexpr size_t kRandomPart = 6;
    if (fileName.size() < kRandomPart + 2 || fileName[fileName.size() - kRandomPart - 1] != '.') return false;
    const std::string base = fileName.substr(0, fileName.size() - kRandomPart - 1);
    for (size_t i = fileName.size() - kRandomPart; i < fileName.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(fileName[i]);
        if (!std::isalnum(c)) return false;
    }
    const size_t dot = base.find_last_of('.');
    if (dot == std::string::npos || dot == 0) return false;
    // Temporaries of a file type not listed here are never cleaned up, so a new kind of save needs
    // its extension added.
    static const char* const kWritten[] = {"xml", "txt", "json", "tmp", "png", "jpg"};
    const std::string extension = base.substr(dot + 1);
    return std::any_of(std::begin(kWritten), std::end(kWritten), [&](const char* e) { return extension == e; });
}

// A temporary still being written matches too, so this must not run alongside a replacement. A
// folder that cannot be opened gives 0.
size_t removeLeftoverTemporaries(const std::string& folder) {
    namespace fs = std::filesystem;
    std::error_code error;
    size_t removed = 0;
    fs::recursive_directory_iterator walk(folder, fs::directory_options::skip_permission_denied, error);
    for (const fs::recursive_directory_iterator end; !error && walk != end; walk.increment(error)) {
        // Entries directly in the folder have depth 0. Those at depth 2 are still examined but not
        // entered, so folder/a/b/file is the deepest file reached.
        if (walk.depth() >= 2) walk.disable_recursion_pending();
        std::error_code kind;
        // is_regular_file follows links, hence the separate test that leaves symbolic links alone.
        if (!walk->is_regular_file(kind) || walk->is_symlink(kind)) continue;
        if (!isLeftoverTemporary(walk->path().filename().string())) continue;
        std::error_code gone;
        if (fs::remove(walk->path(), gone)) ++removed;
    }
    return removed;
}

// The file is noted even when the move failed, with an empty second path. The lock covers only the
// list, not the move.
std::string setAside(const std::string& path) {
    std::string aside = moveAside(path);
    std::lock_guard<std::mutex> guard(setAsideLock());
    setAsideNote().push_back(SetAsideFile{path, aside});
    return aside;
}

std::vector<SetAsideFile> takeSetAsideFiles() {
    std::vector<SetAsideFile> files;
    std::lock_guard<std::mutex> guard(setAsideLock());
    // The swap empties the shared list, so each note is handed out once.
    files.swap(setAsideNote());
    return files;
}

}  // namespace fileaccess
