#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "foundation/ObjectFactory.h"
#include "game/Game.h"
#include "game/GameXml.h"

class Config;
class SimpleMessageQueue;
class SymbolResolver;

// What the game flow asks of the rest of the program, each behind a small interface so that the
// shell, the shop and the opened-element records plug their own in and tests use doubles.

// Told how a message box of the game flow was closed.
class FlowDialogDelegate {
  public:
    virtual ~FlowDialogDelegate() = default;
    // 1 to 4: the button that closed the box, 1 being the first of two buttons.
    virtual void onDialogResult(int result) = 0;
};

// The Application and its screens, as the game flow uses them. Main thread only.
class FlowShell {
  public:
    virtual ~FlowShell() = default;
    // The path of a read-only resource under the data root.
    virtual std::string getResourcePath(const std::string& name) = 0;
    // The full path of a file in the per-user save folder.
    virtual std::string getUserFilePath(const std::string& name) = 0;
    // The Application's message board.
    virtual SimpleMessageQueue& messageBoard() = 0;
    // Switches to a screen; the name "back" returns to the previous one.
    virtual void gotoLayout(const std::string& layout, const std::string& param) = 0;
    // The layout file that the screen gets when the navigation next fetches it.
    virtual void setPendingLayoutFile(const std::string& layout, const std::string& file) = 0;
    // Queues a message box: one button when second is empty, else two. The delegate (not owned, may
    // be null) hears the result.
    virtual void showMessageBox(FlowDialogDelegate* delegate, const std::string& message,
                                const std::string& first, const std::string& second) = 0;
    // Marks the first show of the planet screen for that package when its game asks for it.
    virtual void updateFirstShowPlanet(const std::string& packageName) = 0;
    // Whether purchases with real money can be offered.
    virtual bool hasInAppSupport() = 0;
    // Asks the image cache to decode an image in the background.
    virtual void loadImageInBackground(const std::string& name) = 0;
    // Plays a sound effect when sound effects are on.
    virtual void playSound(const std::string& name) = 0;
    // Drops the loaded layouts that are not in use.
    virtual void unloadUnusedLayouts() = 0;
    // Appends a record to the notification log: a message with one value and an icon.
    virtual void addNotification(const std::string& message, const std::string& value,
                                 const std::string& icon) = 0;
};

// A virtual good of the shop.
class FlowCommodity {
  public:
    virtual ~FlowCommodity() = default;
    virtual uint32_t count() = 0;
    // Adds to the bought or the free counter.
    virtual void add(uint32_t amount, bool bought) = 0;
    virtual void use(uint32_t amount) = 0;
};

// The shop: its goods by name, and the unlock-for-mana object that the game flow owns.
class FlowGoods {
  public:
    virtual ~FlowGoods() = default;
    // Null when no commodity has that name.
    virtual FlowCommodity* find(const std::string& name) = 0;
    // A new unlock-for-mana object, subscribed to its own events; null when the shop has none.
    virtual std::unique_ptr<im::FactoryObject> createUnlockWidget() = 0;
};

// Every element the player ever obtained, beyond any single game's save.
class FlowOpenedElements {
  public:
    virtual ~FlowOpenedElements() = default;
    // Reads the adult setting, loads the records and subscribes to the games' events.
    virtual void start() = 0;
    // Leaves the event bus (while it exists) and empties every record.
    virtual void stop() = 0;
    // Writes the files when the records changed; false when a file could not be written.
    virtual bool save() = 0;
    // Reads the adult setting again.
    virtual void applyAdultFilter() = 0;
    // Records an element of that game as opened; true when it was new.
    virtual bool registerElement(Game* game, const Game::ElementInfo* element) = 0;
};

struct GameFlowServices {
    // Without a shell: resource and user paths are the names themselves, the board is the flow's
    // own, screens, boxes, sounds, images and notifications do nothing, no in-app support.
    FlowShell* shell = nullptr;
    // Without goods there are no commodities and no unlock-for-mana object.
    FlowGoods* goods = nullptr;
    // Without a store flags read false, numbers 0, texts empty, and writes are dropped.
    Config* config = nullptr;
    // Reads the package list and the episodes; the program's data-file reader when empty.
    FileTextReader dataReader;
    // Values of "$" symbols in the package list; not owned.
    SymbolResolver* resolver = nullptr;
    // What the games take; the process-wide set (gameServices()) for null members.
    GameServices games;
};
