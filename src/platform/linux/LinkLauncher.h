#pragma once

#include <string>

// Opens web and mail links with the desktop's opener ("xdg-open"), started directly with the link as
// its one argument (no shell). Only http, https and mailto links are opened.
//
// The opener is started by a short-lived go-between process that is waited for at once; the opener
// itself is then no child of ours, so the system reaps it and nothing ever waits for a browser,
// neither a later link nor the end of the program. The go-between gives the opener a moment: one
// that fails within it (no browser to hand the link to) counts as not started; one still running
// after it counts as started.
class LinkLauncher {
  public:
    LinkLauncher() = default;
    LinkLauncher(const LinkLauncher&) = delete;
    LinkLauncher& operator=(const LinkLauncher&) = delete;

    // True when the opener was started and did not fail at once.
    bool open(const std::string& link);

    // Whether the link's scheme is one that may be opened.
    static bool isOpenable(const std::string& link);

    // The opener's program name, looked up on PATH.
    static constexpr const char* kOpener = "xdg-open";
    // How long the go-between waits for the opener to fail.
    static constexpr int kFailWithinMillis = 1000;
};
