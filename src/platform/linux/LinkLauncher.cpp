#include "platform/linux/LinkLauncher.h"

#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <cctype>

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

LinkLauncher::~LinkLauncher() {
    for (pid_t child : children) ::waitpid(child, nullptr, 0);
}

bool LinkLauncher::isOpenable(const std::string& link) {
    if (link.find('\0') != std::string::npos) return false;
    return startsWithNoCase(link, "http://") || startsWithNoCase(link, "https://") ||
           startsWithNoCase(link, "mailto:");
}

bool LinkLauncher::open(const std::string& link) {
    reapFinished();
    if (!isOpenable(link)) {
        ofLog(OF_LOG_WARNING, "link not opened: %s", link.c_str());
        return false;
    }
    std::string program = "xdg-open";
    std::string argument = link;
    char* argv[] = {program.data(), argument.data(), nullptr};
    pid_t child = 0;
    if (::posix_spawnp(&child, program.c_str(), nullptr, nullptr, argv, environ) != 0) {
        ofLog(OF_LOG_ERROR, "cannot start %s", program.c_str());
        return false;
    }
    children.push_back(child);
    return true;
}

void LinkLauncher::reapFinished() {
    children.erase(std::remove_if(children.begin(), children.end(),
                                  [](pid_t child) { return ::waitpid(child, nullptr, WNOHANG) != 0; }),
                   children.end());
}
