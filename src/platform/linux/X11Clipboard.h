#pragma once

#include <atomic>
#include <mutex>
#include <string>
#include <thread>

// Plain-text clipboard of the X11 desktop (the CLIPBOARD selection, as UTF-8). Without a display
// the clipboard is kept inside the process.
class X11Clipboard {
  public:
    // `displayName` null means the DISPLAY of the environment.
    explicit X11Clipboard(const char* displayName = nullptr);
    ~X11Clipboard();
    X11Clipboard(const X11Clipboard&) = delete;
    X11Clipboard& operator=(const X11Clipboard&) = delete;

    // Empty text when the clipboard holds no text or cannot be read.
    std::string getText();
    // Does nothing for an empty text.
    void setText(const std::string& text);

    // Whether the X11 clipboard is used (false: the in-process fallback).
    bool usesDisplay() const { return !display.empty(); }

  private:
    void serve();
    std::string requestText(const char* target);

    std::string display;
    std::mutex lock;
    std::string text;
    std::atomic<bool> owner{false};
    std::atomic<bool> claim{false};
    std::atomic<bool> stopping{false};
    std::thread server;
};
