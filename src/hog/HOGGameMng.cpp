/*
 * Takes the games from the list file to a running scene. Games that become ready are queued by id
 * in pending_, and the layout event shows a box for the front one. The box's answer returns
 * through onDialogResult to switchLayout, which starts that game or shows the next box. Ids are
 * kept instead of pointers because rereading the list deletes the game objects.
 */
#include "hog/HOGGameMng.h"

#include <algorithm>

#include <tinyxml.h>

#include "foundation/JEvent.h"
#include "foundation/JsonDocument.h"
#include "foundation/XmlValues.h"
#include "hog/HOGGame.h"
#include "hog/HOGHost.h"
#include "ui/dialogs/JMessageBox.h"

namespace {

constexpr char kGroupsWillAppear[] = "e_layout_groups_will_appear";
constexpr char kBuyGame[] = "e_buy_hog_game";
constexpr char kPlayButton[] = "MESSAGEBOX_PLAY";
// The box result that counts as pressing play; another result moves on to the next box.
constexpr int kCentredButton = 2;

}  // namespace

HOGGameMng* HOGGameMng::instance() {
    static HOGGameMng* const manager = new HOGGameMng();
    return manager;
}

// Reads the list only. Saves are loaded, ready games unlocked and the event joined in init.
HOGGameMng::HOGGameMng() {
    IReload::registerInstance(this);
    readGameList();
}

HOGGameMng::~HOGGameMng() {
    IReload::unregisterInstance(this);
    // The bus may already be gone when the program ends, so it is asked for only while alive.
    if (eventBusAlive.load()) EventDispatcher::instance()->removeListenerFromAll(this);
    clearGames();
}

void HOGGameMng::init() {
    // The games are read for this run: the manager outlives an Application, and the list it read
    // first may have been read before this run's data and image set were known.
    clearGames();
    readGameList();
    pending_.clear();
    playBoxGameId_.clear();
    // Must come before unlockReadyGames: a game unlocked in an earlier run would otherwise look
    // locked, be unlocked again and get a second box.
    loadGames();
    unlockReadyGames();
    // init may run more than once; the flag keeps the listener from being added twice.
    if (!listening_) {
        EventDispatcher::instance()->addListener(kGroupsWillAppear, this);
        listening_ = true;
    }
}

void HOGGameMng::stopListening() {
    if (listening_ && eventBusAlive.load()) EventDispatcher::instance()->removeListener(kGroupsWillAppear, this);
    listening_ = false;
}

// Adds to games_ without emptying it, so init and reload call clearGames first.
void HOGGameMng::readGameList() {
    HOGHost& host = hogHost();
    std::string text;
    if (!host.readTextFile(host.resourcePath(kListFile), text) || text.empty()) return;
    TiXmlDocument document;
    if (!parseXmlDocument(&document, text) || document.RootElement() == nullptr) return;
    // Every reading numbers the games without an id from 1 again.
    HOGGame::resetDefaultIds();
    for (TiXmlElement* entry = document.RootElement()->FirstChildElement("Game"); entry != nullptr;
         entry = entry->NextSiblingElement("Game")) {
        HOGGame* game = HOGGame::createFromFile(host.resourcePath(getXmlText(entry)));
        if (game == nullptr) continue;
        // The first game with an id stays; a later one is deleted.
        if (!games_.emplace(game->getId(), game).second) delete game;
    }
    // The map is sorted, so this is the smallest id, not the first listed: "cellar" then "attic"
    // gives "attic".
    if (!games_.empty()) currentGameId_ = games_.begin()->first;
}

// Invalidates pointers obtained from getGame. Queued ids are left for the caller to clear.
void HOGGameMng::clearGames() {
    for (auto& [id, game] : games_) delete game;
    games_.clear();
    currentGameId_.clear();
}

HOGGame* HOGGameMng::getGame(const std::string& id) const {
    if (id.empty()) return nullptr;
    const auto found = games_.find(id);
    return found != games_.end() ? found->second : nullptr;
}

void HOGGameMng::loadGames() {
    for (auto& [id, game] : games_) game->load();
}

void HOGGameMng::saveGames() {
    for (auto& [id, game] : games_) game->save();
}

void HOGGameMng::unlockReadyGames() {
    bool unlocked = false;
    for (auto& [id, game] : games_) {
        if (game->tryUnlock()) {
            pending_.push_back(id);
            unlocked = true;
        }
    }
    // Saved at once, so the next run loads these games as unlocked and does not announce them
    // again.
    if (unlocked) saveGames();
}

bool HOGGameMng::isPlayPending(const std::string& id) const {
    return std::find(pending_.begin(), pending_.end(), id) != pending_.end();
}

void HOGGameMng::playPending(const std::string& id) {
    const auto found = std::find(pending_.begin(), pending_.end(), id);
    if (found == pending_.end()) return;
    // Taken out of the queue so showNextPlayBox does not offer it a second time.
    pending_.erase(found);
    showPlayBox(getGame(id));
}

void HOGGameMng::showPlayBox(HOGGame* game) {
    if (game == nullptr) return;
    const HOGMessageBoxInfo& box = game->getNoticeBox();
    hogHost().showPlayBox(this, box.file, box.msg, kPlayButton);
    playBoxGameId_ = game->getId();
}

void HOGGameMng::showNextPlayBox() {
    if (pending_.empty()) return;
    // A copy, because erasing the front element would leave a reference dangling.
    const std::string id = pending_.front();
    pending_.erase(pending_.begin());
    showPlayBox(getGame(id));
}

void HOGGameMng::startGame(const std::string& id) {
    HOGGame* game = getGame(id);
    if (game == nullptr) return;
    // A locked game is not started: an event carrying its id is sent and the current game stays as
    // it was.
    if (!game->isUnlocked()) {
        JsonDocument payload("{}");
        payload.getOrAdd("game", JsonKind::String).setString(id);
        JEvent event(kBuyGame, payload.toString(), nullptr);
        EventDispatcher::instance()->dispatch(&event);
        return;
    }
    // Set before the screen switch, so getCurrentGame already gives the new game.
    currentGameId_ = id;
    hogHost().changeScreen("HOG", "crossfade");
}

bool HOGGameMng::onEvent(Event* event) {
    if (event != nullptr && event->name == kGroupsWillAppear) {
        // Unlocking first puts games that have just become ready in the queue. One box is shown
        // per event; with a and b queued, b follows when a's box is dismissed.
        unlockReadyGames();
        showNextPlayBox();
    }
    return false;
}

void HOGGameMng::switchLayout(Dialog* dialog, DialogTag /*tag*/) {
    auto* box = dynamic_cast<JMessageBox*>(dialog);
    if (box != nullptr && box->getResult() == kCentredButton) {
        // Choosing to play drops the remaining announcements, though those games stay unlocked.
        pending_.clear();
        hogHost().replaceHistory({"MainMenu", "PlayMenu", "HOGMenu"});
        const std::string id = playBoxGameId_;
        startGame(id);
        playBoxGameId_.clear();
        return;
    }
    showNextPlayBox();
}

// Progress comes back from the save files, so changes not saved beforehand are not carried over.
void HOGGameMng::reload() {
    clearGames();
    readGameList();
    pending_.clear();
    playBoxGameId_.clear();
    loadGames();
    unlockReadyGames();
}
