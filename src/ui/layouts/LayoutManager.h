#pragma once

#include <cstdint>
#include <map>
#include <string>

#include "foundation/EventDispatcher.h"

class Layout;

// The registry of the game's screens: declared by name with a class and a layout file (read from
// "layouts.xml" in the aspect folder), created on the first acquire, counted per holder, found by
// name while held, and deleted when nobody holds them and the owner asks. Main thread only.
class LayoutManager : public EventListener {
  public:
    struct LayoutEntry {
        std::string className;
        std::string file;
    };

    LayoutManager();
    ~LayoutManager() override;
    LayoutManager(const LayoutManager&) = delete;
    LayoutManager& operator=(const LayoutManager&) = delete;

    // Declares the screens of the layouts file; a missing or broken file declares nothing.
    void loadLayoutsXml(const std::string& file);
    // Declares a screen; an empty name does nothing and the first declaration of a name stays.
    void addLayoutEntry(const std::string& className, const std::string& name, const std::string& file);

    // The screen of name, created (with its file pending) when needed; one more holder. Null for a
    // name that is not declared.
    Layout* acquire(const std::string& name);
    // The screen of name while it is held; null when it does not exist or nobody holds it.
    Layout* getLayout(const std::string& name) const;
    // One holder less; never below 0 and never deletes.
    void release(const std::string& name);
    // Deletes every screen nobody holds.
    void unloadUnused();
    // Deletes every screen but keep, held or not.
    void unloadAllExcept(const Layout* keep);

    bool isLandscape() const { return landscape_; }
    // The holders of name; 0 when it does not exist.
    uint32_t refCount(const std::string& name) const;
    // Whether a screen of name exists (held or not).
    bool isCreated(const std::string& name) const;
    const std::map<std::string, LayoutEntry>& getEntries() const { return entries_; }

    // "system_aspect_changing_event": every screen is taken down and deleted, and the declarations
    // are forgotten until the layouts file is read again. Never consumed.
    bool onEvent(Event* event) override;

  private:
    struct Loaded {
        Layout* layout = nullptr;
        uint32_t refCount = 0;
    };

    std::map<std::string, LayoutEntry> entries_;
    std::map<std::string, Loaded> loaded_;
    bool landscape_ = true;
};
