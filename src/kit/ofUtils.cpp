/*
 * Gives the rest of the program its file paths, millisecond clock, log lines and printf-style
 * formatting. ofToDataPath first looks for an existing file under a few roots and only then builds
 * a path under the data root. Log calls drop low levels, format the message, then write it under
 * one mutex. The path switch and the start time are atomics, so they can be read and set from
 * several threads.
 */
#include "kit/ofUtils.h"

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <mutex>
#include <vector>

#include <sys/time.h>
#include <unistd.h>

namespace {

const std::string kDataRoot = "data/";
const std::string kDocumentsRoot = "documents/";

std::atomic<bool> g_prefixing{true};
std::atomic<uint32_t> g_startTime{ofGetSystemTimeMillis()};

constexpr int kLogThreshold = OF_LOG_WARNING;

// Keeps lines written by several threads whole.
std::mutex& logMutex() {
    // Built on first use, so logging also works while other globals are still being initialised.
    static std::mutex m;
    return m;
}

std::string stripResourceRoot(std::string path) {
    size_t n = 0;
    while (n < path.size() && path[n] == '/') ++n;
    // Drops all leading slashes, so "//img/a.png" becomes the relative "img/a.png".
    path.erase(0, n);
    return path;
}

}  // namespace

bool fileExists(const std::string& path) {
    if (path.empty()) return false;
    std::error_code ec;
    // symlink_status does not follow links, so a link whose target is gone still counts, as does a
    // directory. Errors read as absent instead of throwing.
    return std::filesystem::exists(std::filesystem::symlink_status(path, ec));
}

bool ofDataPathFallback(std::string& path) {
    if (fileExists(path)) return true;
    // The documents root comes first, so a file there hides one of the same name under the data
    // root. The path is changed only on a hit.
    for (const std::string* root : {&kDocumentsRoot, &kDataRoot}) {
        std::string candidate = *root + path;
        if (fileExists(candidate)) {
            path = std::move(candidate);
            return true;
        }
    }
    return false;
}

std::string ofToDataPath(std::string path, bool makeAbsolute) {
    size_t loc = path.find("{loc}");
    if (loc != std::string::npos) {
        // The placeholder and the separator after it; a trailing placeholder goes alone.
        path.erase(loc, std::min<size_t>(6, path.size() - loc));
    }
    if (!path.empty() && path[0] == '/') path = stripResourceRoot(std::move(path));

    // A hit returns as found; the prefix and the absolute form below concern only paths where
    // nothing exists yet.
    if (ofDataPathFallback(path)) return path;
    if (!g_prefixing.load()) return path;

    bool drive = path.size() > 1 && path[1] == ':';
    // "a.txt" becomes "data/a.txt", while "data/a.txt" and paths with a drive letter keep their
    // start.
    if (path.empty() || (!drive && path.compare(0, kDataRoot.size(), kDataRoot) != 0)) {
        path = kDataRoot + path;
    }
    if (makeAbsolute) {
        std::error_code ec;
        std::filesystem::path cwd = std::filesystem::current_path(ec);
        if (!ec) path = (cwd / path).string();
    }
    return path;
}

void ofDisableDataPath() { g_prefixing = false; }
void ofResetDataPathRoot() { g_prefixing = true; }

uint32_t ofGetSystemTimeMillis() {
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    uint64_t ms = static_cast<uint64_t>(ts.tv_sec) * 1000u + static_cast<uint64_t>(ts.tv_nsec) / 1000000u;
    // Keeps the low 32 bits, so the count wraps after about 49.7 days.
    return static_cast<uint32_t>(ms);
}

void ofResetElapsedTimeCounter() { g_startTime = ofGetSystemTimeMillis(); }

// Unsigned subtraction carries over one wrap: a start of 4294967290 and a reading of 10 give 16.
uint32_t ofGetElapsedTimeMillis() { return ofGetSystemTimeMillis() - g_startTime.load(); }

float ofGetElapsedTimef() {
    auto ms = static_cast<int32_t>(ofGetElapsedTimeMillis());
    return static_cast<float>(ms / 1000.0);
}

char* ofGetTimestampString(char* buffer, size_t capacity) {
    if (buffer == nullptr || capacity == 0) return nullptr;
    time_t now = time(nullptr);
    tm local{};
    localtime_r(&now, &local);
    long millis = static_cast<long>(ofGetSystemTimeMillis() % 1000u);
    // The full text is 23 characters, so a buffer needs 24 bytes to hold it uncut. tm_year counts
    // from 1900 and tm_mon from 0, hence the additions.
    int n = std::snprintf(buffer, capacity, "%04d-%02d-%02d %02d:%02d:%02d.%03ld", local.tm_year + 1900,
                          local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec, millis);
    return n > 0 ? buffer : nullptr;
}

int ofGetLogThreshold() { return kLogThreshold; }

const char* ofLogLevelName(int level) {
    switch (level) {
        case OF_LOG_VERBOSE: return "OF_VERBOSE";
        case OF_LOG_NOTICE: return "OF_NOTICE";
        case OF_LOG_WARNING: return "OF_WARNING";
        case OF_LOG_ERROR: return "OF_ERROR";
        case OF_LOG_FATAL_ERROR: return "OF_FATAL_ERROR";
        default: return "";
    }
}

void ofLogString(int level, const std::string& message) {
    if (level < kLogThreshold) return;
    char stamp[32];
    const char* ts = ofGetTimestampString(stamp, sizeof stamp);
    std::lock_guard<std::mutex> lock(logMutex());
    std::fprintf(stdout, "%s: %s: %s\n", ts ? ts : "", ofLogLevelName(level), message.c_str());
    // Flushed per line, so messages are not left in the buffer if the program dies.
    std::fflush(stdout);
}

void ofLog(int level, const char* format, ...) {
    // Tested before formatting, so dropped messages cost no string work.
    if (level < kLogThreshold) return;
    va_list args;
    va_start(args, format);
    std::string message = stringFormatV(format, args);
    va_end(args);
    ofLogString(level, message);
}

std::string stringFormatV(const char* format, va_list args) {
    if (format == nullptr) return {};
    va_list sizing;
    // The measuring pass uses up its argument list, so it runs on a copy and leaves args for the
    // real pass.
    va_copy(sizing, args);
    int length = std::vsnprintf(nullptr, 0, format, sizing);
    va_end(sizing);
    if (length <= 0) return {};
    // The measured length leaves out the terminator: "%d" with 42 measures 2, is written into 3
    // bytes and is cut back to 2.
    std::string out(static_cast<size_t>(length) + 1, '\0');
    std::vsnprintf(out.data(), out.size(), format, args);
    out.resize(static_cast<size_t>(length));
    return out;
}

std::string stringFormat(const char* format, ...) {
    va_list args;
    va_start(args, format);
    std::string out = stringFormatV(format, args);
    va_end(args);
    return out;
}

std::string ofVAArgsToString(const char* format, va_list args) {
    // Sized formatting: no message is cut or overflows a working buffer.
    return stringFormatV(format, args);
}

uint32_t ofHexToUInt(const std::string& text) {
    if (text.empty()) return 0;
    errno = 0;
    char* end = nullptr;
    unsigned long value = std::strtoul(text.c_str(), &end, 16);
    // The whole text must be hexadecimal: "1F" gives 31, while "1G" stops early and gives
    // 0xFFFFFFFF. Empty text gives 0.
    if (end != text.c_str() + text.size()) return 0xFFFFFFFFu;
    return static_cast<uint32_t>(value);
}

ofPoint parseFloatTriple(const std::string& text) {
    ofPoint p;
    // Scanning stops at the first field that is not a number; the remaining coordinates keep the
    // values ofPoint starts with.
    std::sscanf(text.c_str(), "%f %f %f", &p.x, &p.y, &p.z);
    return p;
}
