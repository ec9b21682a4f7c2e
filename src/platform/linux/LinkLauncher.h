#pragma once

#include <sys/types.h>
#include <string>
#include <vector>

// Opens web and mail links with the desktop's opener ("xdg-open"), started directly with the link as
// its one argument (no shell). Only http, https and mailto links are opened.
class LinkLauncher {
  public:
    LinkLauncher() = default;
    ~LinkLauncher();
    LinkLauncher(const LinkLauncher&) = delete;
    LinkLauncher& operator=(const LinkLauncher&) = delete;

    // True when the opener was started.
    bool open(const std::string& link);

    // Whether the link's scheme is one that may be opened.
    static bool isOpenable(const std::string& link);

  private:
    void reapFinished();

    std::vector<pid_t> children;
};
