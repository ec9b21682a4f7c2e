#include "ui/UiHost.h"

#include <ctime>

#include "foundation/SimpleMessageQueue.h"
#include "foundation/StringUtils.h"
#include "kit/ofUtils.h"
#include "platform/Device.h"
#include "platform/FileAccess.h"
#include "ui/dialogs/JMessageBox.h"
#include "ui/dialogs/WaitScreen.h"

std::string UiHost::getAspectPath(const std::string& name) const {
    return ofToDataPath(name);
}

std::string UiHost::getResourcePath(const std::string& name) const {
    return ofToDataPath(name);
}

std::string UiHost::getUserFilePath(const std::string& name) const {
    return name;
}

SaveFileStore* UiHost::getSaveFiles() const {
    return nullptr;
}

// The level is ignored: each one gives the same data folder path.
std::string UiHost::getResolutionPath(const std::string& name, int) const {
    return ofToDataPath(name);
}

bool UiHost::readDataFile(const std::string& path, std::string& text) const {
    // Cleared first so that old contents do not survive a failed read. The path is used as given,
    // so it must already be resolved, for example by getAspectPath.
    text.clear();
    if (gDevice != nullptr) return gDevice->readFile(path, text);
    return fileaccess::readWhole(path, text);
}

ofPoint UiHost::getPointerPosition() const {
    return {};
}

int64_t UiHost::getCurrentTime() const {
    // Read afresh on each call, so two calls within one frame may differ.
    return static_cast<int64_t>(std::time(nullptr));
}

Layout* UiHost::getCurrentLayout() const {
    return nullptr;
}

bool UiHost::hasScreen(const std::string& /*name*/) const {
    return true;
}

SimpleMessageQueue& UiHost::getMessageBoard() const {
    // A function static, shared by every host that does not override this.
    static SimpleMessageQueue board;
    return board;
}

uint32_t UiHost::getMilliseconds() const {
    return ofGetElapsedTimeMillis();
}

ImageManager* UiHost::getImageManager() const {
    return nullptr;
}

FontManager* UiHost::getFontManager() const {
    return nullptr;
}

SoundManager* UiHost::getSoundManager() const {
    return nullptr;
}

MusicManager* UiHost::getMusicManager() const {
    return nullptr;
}

GameFlow* UiHost::getGameFlow() const {
    return nullptr;
}

std::string UiHost::getCurrentGameString(const std::string&, const std::string& fallback) const {
    return fallback;
}

void UiHost::resetCurrentGame(const std::string&) {}

ElementImagesManager2* UiHost::getElementPictures() const {
    return nullptr;
}

GroupImagesManager* UiHost::getGroupPictures() const {
    return nullptr;
}

ElementImagesManager2* UiHost::loadElementPictures() {
    return nullptr;
}

SocialService* UiHost::getSocialService() const {
    return nullptr;
}

bool UiHost::isLandscapeLayoutSet() const {
    return false;
}

QuoteTable* UiHost::getQuoteTable() const {
    return nullptr;
}

void UiHost::confirmExit() {}

bool UiHost::hasStarted() const {
    return false;
}

// The delegate is not kept or called, so a caller waiting for a button press must check for null.
JMessageBox* UiHost::showMessageBox(DialogDelegate*, std::intptr_t, const std::string&, const std::string&,
                                    const std::string&) {
    return nullptr;
}

JMessageBox* UiHost::showMessageBoxFromLayout(const std::string&, DialogDelegate*, std::intptr_t,
                                              const std::string&, const std::string&, const std::string&) {
    return nullptr;
}

JMessageBox* UiHost::fillMessageBox(JMessageBox*, DialogDelegate*, std::intptr_t, const std::string&,
                                    const std::string&, const std::string&) {
    // The box is not deleted here; it stays with the caller.
    return nullptr;
}

// The parameter owns the box, so it is deleted when the call ends, and a raw pointer taken before
// the move is then dangling.
JMessageBox* UiHost::postOwnedMessageBox(std::unique_ptr<JMessageBox>) {
    return nullptr;
}

void UiHost::postDialog(Dialog*, DialogDelegate*, std::intptr_t) {}

std::unique_ptr<WaitScreen>& UiHost::getWaitScreenSlot() {
    static std::unique_ptr<WaitScreen> slot;
    return slot;
}

void UiHost::showWaitScreen() {
    if (WaitScreen* current = getWaitScreenSlot().get()) current->show();
}

void UiHost::hideWaitScreen() {
    // One reference serves both steps: hide runs while the slot still owns the screen, then reset
    // deletes it.
    std::unique_ptr<WaitScreen>& slot = getWaitScreenSlot();
    if (slot) slot->hide();
    slot.reset();
}

std::string UiHost::queryDevice(const std::string& name) const {
    return gDevice != nullptr ? gDevice->query(name) : std::string();
}

std::string UiHost::getConfigString(const std::string&) const {
    return {};
}

std::vector<std::string> UiHost::listConfigKeys() const {
    return {};
}

uint32_t UiHost::countMainOpenedElements() const {
    return 0;
}

std::string UiHost::getCommonServerQuery() const {
    if (gDevice == nullptr) return {};
    // Text values are encoded because a raw version such as "1&2" would be read as version=1 and a
    // stray parameter. The game type is a plain number and needs none. There is no leading "&", so
    // whoever appends this to other parameters adds the separator.
    return "udid=" + urlEncode(gDevice->getUDID()) + "&version=" + urlEncode(gDevice->getVersion()) +
           "&platform=" + urlEncode(gDevice->getPlatform()) + "&store=" + urlEncode(gDevice->getStore()) +
           "&game_type=" + std::to_string(static_cast<int>(gDevice->getGameType())) +
           "&game_id=" + urlEncode(gDevice->getGameID());
}

bool UiHost::getShowCrossPromo() const {
    return false;
}

bool UiHost::doWeHaveOffers() const {
    return false;
}

bool UiHost::isStarterKitOfferAvailable() const {
    return false;
}

std::string UiHost::findInAppStoreId(const std::string&) const {
    return {};
}

bool UiHost::hasInAppBonus(const std::string&) const {
    return false;
}

std::vector<InAppBonusPack> UiHost::getInAppBonusPacks() const {
    return {};
}

FlowCommodity* UiHost::findCommodity(const std::string&) const {
    return nullptr;
}

bool UiHost::isLayoutChangeBusy() const {
    return false;
}

// The request is dropped, although isLayoutChangeBusy answers false; false means only that no
// switch is under way.
void UiHost::changeLayout(const std::string&, const std::string&) {}

Config* UiHost::getConfigStore() const {
    return nullptr;
}

int64_t UiHost::getX2OfferTimeLeft() const {
    return 0;
}

int64_t UiHost::getActionTimeLeft() const {
    return 0;
}

namespace {

UiHost g_standIn;
UiHost* g_host = nullptr;

}  // namespace

UiHost& uiHost() {
    // Chosen on each call, so a reference kept across setUiHost still names the earlier host.
    return g_host != nullptr ? *g_host : g_standIn;
}

UiHost* setUiHost(UiHost* host) {
    // Passing the returned pointer back later restores the earlier state, even when it is null.
    UiHost* previous = g_host;
    g_host = host;
    return previous;
}
