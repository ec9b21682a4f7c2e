#include "platform/linux/LinkLauncher.h"

#include <spawn.h>
#include <sys/wait.h>
#include <time.h>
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
        if (::posix_spawnp(&opener, argv[0], nullptr, nullptr, argv, environ) != 0) ::_exit(1);
        // An opener that finds no browser ends at once with a failure; a browser it starts may
        // keep it running: still running after the wait counts as started.
        const timespec step{0, 20 * 1000 * 1000};
        for (int waited = 0; waited < kFailWithinMillis; waited += 20) {
            int openerStatus = 0;
            const pid_t ended = ::waitpid(opener, &openerStatus, WNOHANG);
            if (ended == opener) ::_exit(WIFEXITED(openerStatus) && WEXITSTATUS(openerStatus) == 0 ? 0 : 1);
            if (ended < 0 && errno != EINTR) ::_exit(0);
            ::nanosleep(&step, nullptr);
        }
        ::_exit(0);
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
