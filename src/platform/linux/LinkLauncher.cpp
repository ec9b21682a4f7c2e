#include "platform/linux/LinkLauncher.h"

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>

#include "kit/ofUtils.h"

extern char** environ;

namespace {

bool startsWithNoCase(const std::string& text, const char* prefix) {
    size_t i = 0;
    for (; prefix[i]; ++i) {
        if (i >= text.size()) return false;
        if (std::tolower(static_cast<unsigned char>(text[i])) != prefix[i]) return false;
    }
    return true;
}

}  // namespace

bool LinkLauncher::isOpenable(const std::string& link) {
    if (link.find('\0') != std::string::npos) return false;
    return startsWithNoCase(link, "http://") || startsWithNoCase(link, "https://") ||
           startsWithNoCase(link, "mailto:");
}

bool LinkLauncher::open(const std::string& link) {
    if (!isOpenable(link)) {
        ofLog(OF_LOG_WARNING, "link not opened: %s", link.c_str());
        return false;
    }
    // Everything the go-between needs is made before it exists: after the fork it only starts the
    // opener and leaves.
    std::string program = kOpener;
    std::string argument = link;
    char* argv[] = {program.data(), argument.data(), nullptr};
    const pid_t between = ::fork();
    if (between < 0) {
        ofLog(OF_LOG_ERROR, "cannot start %s", program.c_str());
        return false;
    }
    if (between == 0) {
        pid_t opener = 0;
        const int failed = ::posix_spawnp(&opener, argv[0], nullptr, nullptr, argv, environ);
        ::_exit(failed == 0 ? 0 : 1);
    }
    int status = 0;
    pid_t waited = 0;
    do {
        waited = ::waitpid(between, &status, 0);
    } while (waited < 0 && errno == EINTR);
    if (waited != between || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        ofLog(OF_LOG_ERROR, "cannot start %s", program.c_str());
        return false;
    }
    return true;
}
