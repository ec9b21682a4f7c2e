#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "foundation/QuoteTable.h"
#include "kit/ofPoint.h"

class Config;
class Dialog;
class DialogDelegate;
class ElementImagesManager2;
class FlowCommodity;
class FontManager;
class GameFlow;
class GroupImagesManager;
class ImageManager;
class JMessageBox;
class Layout;
class MusicManager;
class SaveFileStore;
class SimpleMessageQueue;
class SocialService;
class SoundManager;
class WaitScreen;

// An in-app product that carries a bonus pack: the product's id ("inapp3"), the pack's name and how
// much of each good ("mana", "gray", "dotted") the pack gives.
struct InAppBonusPack {
    std::string productId;
    std::string name;
    std::map<std::string, int> amounts;

    // 0 for a good the pack does not give.
    int getAmount(const std::string& good) const {
        const auto found = amounts.find(good);
        return found != amounts.end() ? found->second : 0;
    }
};

// What the interface asks of the Application: where layout files live and how they are read, the
// pointer position, the per-frame clock, the current screen and the values that layout conditions
// name. The Application installs its own; until then (and in tests that do not install one) a
// stand-in answers from the data folder and the device.
class UiHost {
  public:
    virtual ~UiHost() = default;

    // The path of a layout file (or "layouts.xml") in the folder of the aspect chosen at start-up.
    virtual std::string getAspectPath(const std::string& name) const;
    // The path of a read-only data file.
    virtual std::string getResourcePath(const std::string& name) const;
    // The path of a file in the per-user folder; the stand-in has no such folder: the name itself.
    virtual std::string getUserFilePath(const std::string& name) const;
    // Where the games and the screens keep their saves; null for the default files (the stand-in).
    virtual SaveFileStore* getSaveFiles() const;
    // The path of a data file in the image set of that level (0: the chosen set, then its fallbacks).
    virtual std::string getResolutionPath(const std::string& name, int level = 0) const;
    // The whole data file; false, with text empty, when it is missing or unreadable.
    virtual bool readDataFile(const std::string& path, std::string& text) const;
    // The pointer position in design units at the last press, drag, release or hover.
    virtual ofPoint getPointerPosition() const;
    // Whole seconds since 1970, taken once at the start of each frame.
    virtual int64_t getCurrentTime() const;
    // The layout of the current screen; null while no screen is shown.
    virtual Layout* getCurrentLayout() const;
    // Whether the screens of this window shape declare a screen of that name; the stand-in
    // knows of every name.
    virtual bool hasScreen(const std::string& name) const;
    // The Application's message board; the stand-in keeps one of its own.
    virtual SimpleMessageQueue& getMessageBoard() const;
    // The millisecond clock that budgets loading work.
    virtual uint32_t getMilliseconds() const;
    // The Application's managers; null while they do not exist (the stand-in has none).
    virtual ImageManager* getImageManager() const;
    virtual FontManager* getFontManager() const;
    virtual SoundManager* getSoundManager() const;
    virtual MusicManager* getMusicManager() const;
    // The keeper of the games, which the game's screens read; null while there is none.
    virtual GameFlow* getGameFlow() const;
    // The game as the framework's own widgets use it: a host with a game flow answers from it
    // (GameUiHost); the stand-in has no game.
    // The text of the current game's property named key; fallback when there is no current game
    // or the game lacks the property.
    virtual std::string getCurrentGameString(const std::string& key, const std::string& fallback) const;
    // Has the game flow reset the game of that name (and the packages its episode resets after it)
    // and make it the current game; nothing without a game flow.
    virtual void resetCurrentGame(const std::string& name);
    // The element and group picture keepers as they stand (asking does not load them); null while
    // there are none (the stand-in has none).
    virtual ElementImagesManager2* getElementPictures() const;
    virtual GroupImagesManager* getGroupPictures() const;
    // The element pictures, loaded first when they are not yet; null while there are none (the
    // stand-in has none).
    virtual ElementImagesManager2* loadElementPictures();
    // The social networks; null while they do not run (the stand-in has none).
    virtual SocialService* getSocialService() const;
    // Whether the screens in use are the landscape set; the stand-in's are not.
    virtual bool isLandscapeLayoutSet() const;
    // The quotes and messages of the current language; null while there are none (the stand-in).
    virtual QuoteTable* getQuoteTable() const;
    // Asks the player whether to leave the game; the stand-in asks nothing.
    virtual void confirmExit();
    // True once the Application has finished starting; the stand-in never has.
    virtual bool hasStarted() const;
    // Posts the default message box with a message key and one or two button keys; the box, or
    // null when none was posted. The stand-in posts none.
    virtual JMessageBox* showMessageBox(DialogDelegate* delegate, std::intptr_t tag,
                                        const std::string& message, const std::string& first,
                                        const std::string& second = "");
    // The same with the box of that message-box layout file; the stand-in posts none.
    virtual JMessageBox* showMessageBoxFromLayout(const std::string& layout, DialogDelegate* delegate,
                                                  std::intptr_t tag, const std::string& message,
                                                  const std::string& first, const std::string& second = "");
    // Fills a box made by the caller (message key, one or two button keys) and posts it to the
    // Application's dialog queue with the Application as host; the box, or null when it was not
    // posted. The stand-in posts none.
    virtual JMessageBox* fillMessageBox(JMessageBox* box, DialogDelegate* delegate, std::intptr_t tag,
                                        const std::string& message, const std::string& first,
                                        const std::string& second);
    // Takes a box made with new that nobody else keeps, fills it with no message, no button texts,
    // no listener and tag 0, and posts it as fillMessageBox does; the box is deleted once the queue
    // is done with it. The box, or null when it was not posted (the stand-in deletes it at once).
    virtual JMessageBox* postOwnedMessageBox(std::unique_ptr<JMessageBox> box);
    // Posts a dialog that the caller keeps to the Application's dialog queue with the Application
    // as host; the stand-in posts nothing.
    virtual void postDialog(Dialog* dialog, DialogDelegate* delegate, std::intptr_t tag);

    // The slot of the current wait screen, which owns it; the stand-in keeps one of its own.
    virtual std::unique_ptr<WaitScreen>& getWaitScreenSlot();
    // Shows the current wait screen; nothing when there is none.
    void showWaitScreen();
    // Hides the current wait screen (which deletes it) and empties the slot; nothing when empty.
    void hideWaitScreen();

    // Values of layout conditions.
    // The device's answer to a query name; empty for an unknown name or without a device.
    virtual std::string queryDevice(const std::string& name) const;
    // The configuration's text value (stored, else the default); empty while there is none.
    virtual std::string getConfigString(const std::string& key) const;
    // Every key of the configuration (stored values and defaults), sorted, each once; none while
    // there is no configuration.
    virtual std::vector<std::string> listConfigKeys() const;
    // The opened elements of the main games; 0 without a game flow (see GameUiHost).
    virtual uint32_t countMainOpenedElements() const;
    // The query parameters every server command carries: "udid=", "&version=", "&platform=",
    // "&store=", "&game_type=", "&game_id=", each followed by the device's value (encoded for a
    // link); empty without a device.
    virtual std::string getCommonServerQuery() const;
    // Whether cross promotion of the sibling titles may be shown to the player.
    virtual bool getShowCrossPromo() const;
    // True while an automatic offer or action is running.
    virtual bool doWeHaveOffers() const;

    // In-app products, answered by the shop; without one (the stand-in) no product exists and no
    // offer runs.
    // Whether the starter-kit offer may be shown now.
    virtual bool isStarterKitOfferAvailable() const;
    // The store id of the product registered under a configuration key ("mana200"), when the
    // product found again by that store id exists too; empty otherwise.
    virtual std::string findInAppStoreId(const std::string& key) const;
    // True when the product with that store id has a bonus attached (a bonus pack or a running
    // automatic action).
    virtual bool hasInAppBonus(const std::string& storeId) const;
    // The products of the in-app purchase manager that carry a bonus pack, in the manager's order;
    // none without a manager.
    virtual std::vector<InAppBonusPack> getInAppBonusPacks() const;
    // The shop's good of that name; null for an unknown name or without a shop.
    virtual FlowCommodity* findCommodity(const std::string& name) const;

    // Navigation between screens, answered by the Application; the stand-in never switches.
    // True while a switch animation runs or a switch request waits, so that a new request would be lost.
    virtual bool isLayoutChangeBusy() const;
    // Requests the switch to the screen of that name.
    virtual void changeLayout(const std::string& name, const std::string& animation);
    // The configuration store that screens write to; null while there is none (the stand-in).
    virtual Config* getConfigStore() const;
    // Seconds left of the earliest-ending running doubling offer; 0 when none runs.
    virtual int64_t getX2OfferTimeLeft() const;
    // Seconds until the earliest end of a running in-app bonus or action; 0 when none runs.
    virtual int64_t getActionTimeLeft() const;
    // Whether a dialog is on screen, about to be shown or waiting in the queue; the stand-in: never.
    virtual bool isDialogBusy() const { return false; }
    // Whether the planet holds news for the player (an element waiting to be shown, a mission to
    // claim), as the title controller says; the stand-in: never.
    virtual bool hasPlanetNews() const { return false; }
};

// The host in use: the one installed last, else the stand-in.
UiHost& uiHost();
// Installs a host (null puts back the stand-in); returns the one installed before. Not owned.
UiHost* setUiHost(UiHost* host);
