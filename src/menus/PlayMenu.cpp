/*
 * Fills the play menus with one tile per package that is unlocked or offered. playMenuPackages
 * picks the packages and their order, EpisodeTiles reads the tile geometry and builds the tiles,
 * and fillMenu splits the packages between the containers "episodes" and "modes", which each menu
 * class finds in its own way. The geometry is read in load and used in refresh, so load has to run
 * first for the layout's values to count. Locked tiles share one delegate, which learns the game
 * from a property on the button.
 */
#include "menus/PlayMenu.h"

#include <tinyxml.h>

#include <algorithm>
#include <set>

#include "foundation/JEvent.h"
#include "foundation/SharedNames.h"
#include "foundation/XmlValues.h"
#include "game/GameFlow.h"
#include "game/GameNames.h"
#include "game/LogicEpisode.h"
#include "screens/widgets/EpisodeButton.h"
#include "ui/UiHost.h"
#include "ui/widgets/JButton.h"
#include "ui/widgets/Label.h"
#include "ui/widgets/ScrollView.h"

bool isMainGamePackage(const GameFlow& flow, const std::string& package) {
    const LogicEpisode* episode = flow.getPackageList().findEpisode(package);
    return episode != nullptr && episode->gameType == "main";
}

// Whether the game of the package has a screen to be played on in this window shape: a tile that
// led to a screen that does not exist would leave the player on nothing.
bool hasGameScreen(const GameFlow& flow, const std::string& package) {
    const LogicEpisode* episode = flow.getPackageList().findEpisode(package);
    if (episode == nullptr) return false;
    // An episode without a layout of its own is played on the screen kGroups, so that screen's
    // existence is tested instead.
    return uiHost().hasScreen(episode->layout.empty() ? std::string(screen_names::kGroups) : episode->layout);
}

namespace {

constexpr char kUnlockParams[] = "unlock_params";
constexpr char kUnlockRequest[] = "quest_unlock";
constexpr char kLockedButton[] = "locked";
constexpr char kGameProperty[] = "game";

// A locked game that is offered for mana gets its tile too: its lock asks for the offer.
bool isOfferedLocked(const GameFlow& flow, const std::string& package) {
    // The presence of the property is enough; its value is not read here.
    const LogicEpisode* episode = flow.getPackageList().findEpisode(package);
    return episode != nullptr && episode->findProperty(kUnlockParams) != nullptr;
}

// The lock of a tile: posts "quest_unlock" naming the tile's game.
class UnlockRequest : public JButtonDelegate {
  public:
    // The delegate keeps no state: it reads back the property that EpisodeTiles::fill put on the
    // button. A button without it posts nothing.
    void buttonClicked(JButton* button) override {
        if (button == nullptr) return;
        if (!button->hasProperty(kGameProperty)) return;
        const std::string game = button->getProperty(kGameProperty);
        // For the package "quest1" the event carries {"game":"quest1"}, with the button as its
        // last argument.
        JEvent request(kUnlockRequest, "{\"game\":\"" + game + "\"}", button);
        EventDispatcher::instance()->dispatch(&request);
    }
};

// One instance serves all the tiles and lives until the program ends, so the pointer a button
// holds stays valid however often the tiles are rebuilt.
UnlockRequest& unlockRequest() {
    static UnlockRequest delegate;
    return delegate;
}

}  // namespace

std::vector<std::string> playMenuPackages(const GameFlow& flow) {
    // A package that comes from both loops below is held once. The set's alphabetical order shows
    // only in packages that no chain holds.
    std::set<std::string> unlocked;
    for (const std::string& name : flow.getUnlockedGames())
        if (hasGameScreen(flow, name)) unlocked.insert(name);
    for (const std::string& name : flow.getPackageList().getPackageNames())
        if (isOfferedLocked(flow, name) && hasGameScreen(flow, name)) unlocked.insert(name);
    std::vector<std::string> main;
    std::vector<std::string> others;
    for (const GamePackageList::Chain& chain : flow.getPackageList().getChains()) {
        for (const std::string& name : chain) {
            if (unlocked.count(name) == 0) continue;
            // A package may stand in several chains; its first appearance decides its place.
            if (std::find(main.begin(), main.end(), name) != main.end() ||
                std::find(others.begin(), others.end(), name) != others.end())
                continue;
            (isMainGamePackage(flow, name) ? main : others).push_back(name);
        }
    }
    // Games of packages that no chain holds.
    for (const std::string& name : unlocked) {
        if (std::find(main.begin(), main.end(), name) == main.end() &&
            std::find(others.begin(), others.end(), name) == others.end())
            (isMainGamePackage(flow, name) ? main : others).push_back(name);
    }
    // With the chains {a1, q1} and {a2}, all unlocked and only q1 not of type "main", the result
    // is a1, a2, q1.
    main.insert(main.end(), others.begin(), others.end());
    return main;
}

void EpisodeTiles::load(const TiXmlElement* element) {
    if (element == nullptr) return;
    tileFile_ = getXmlString(element, "episode_tile", tileFile_);
    // At least one column, because fill divides by this number.
    columns_ = std::max(1, getXmlInt(element, "tile_columns", columns_));
    width_ = getXmlFloat(element, "tile_width", width_);
    height_ = getXmlFloat(element, "tile_height", height_);
    gap_ = getXmlFloat(element, "tile_gap", gap_);
}

void EpisodeTiles::fill(Widget* container, const std::vector<std::string>& packages) const {
    if (container == nullptr) return;
    // A scrolling container keeps its tiles in its content.
    auto* scroll = dynamic_cast<ScrollView*>(container);
    if (scroll != nullptr) {
        scroll->removeAllChildren();
    } else {
        container->removeAllChildren();
    }
    const int count = static_cast<int>(packages.size());
    int index = 0;
    for (const std::string& package : packages) {
        auto* tile = new EpisodeButton();
        tile->setOwned(true);
        // The file is read first: the buttons and the title looked up below come from it, and the
        // name and frame set afterwards hold whatever it says.
        if (!tileFile_.empty()) Widget::loadXmlFile(tile, tileFile_);
        tile->setName(package);
        const int column = index % columns_;
        // Seven packages in 3 columns make rows of 3, 3 and 1: index 6 falls in column 0 of row 2,
        // where inRow is min(3, 7 - 6) = 1.
        const int row = index / columns_;
        // Each row is centred in the container.
        const int inRow = std::min(columns_, count - row * columns_);
        // With the default sizes a full row is 3 * 300 + 2 * 20 = 940 wide and starts at 30 in a
        // container of 1000. A row wider than the container starts at 0, not left of it.
        const float rowWidth = static_cast<float>(inRow) * width_ + static_cast<float>(inRow - 1) * gap_;
        const float left = std::max(0.0f, (container->getRect().width - rowWidth) / 2.0f);
        tile->setRect(ofRectangle(left + static_cast<float>(column) * (width_ + gap_),
                                  static_cast<float>(row) * (height_ + gap_), width_, height_));
        if (auto* play = dynamic_cast<JButton*>(tile->findChild("play", true))) {
            // Commands that came with the tile file are dropped, so the button sends just the one
            // for this package.
            play->clearCommands();
            play->addCommand("play_episode", {package}, "");
        }
        if (auto* lock = dynamic_cast<JButton*>(tile->findChild(kLockedButton, true))) {
            // The property must be set on each lock, since the shared delegate has no other way to
            // tell the tiles apart.
            lock->setProperty(kGameProperty, package);
            lock->setDelegate(&unlockRequest());
        }
        if (auto* title = dynamic_cast<Label*>(tile->findChild("title", true))) {
            title->setText(true, game_names::episodeTitleKey(package));
        }
        container->addChild(tile);
        tile->refresh();
        ++index;
    }
    // The rows that do not fit scroll into view.
    if (scroll != nullptr) scroll->fitToContent(false);
}

namespace {

// Tiles for the packages in "episodes" and "modes" as found by find.
template <typename Find>
void fillMenu(const EpisodeTiles& tiles, Find find) {
    GameFlow* flow = uiHost().getGameFlow();
    // Without a game flow the containers keep the tiles they have.
    if (flow == nullptr) return;
    Widget* episodes = find("episodes");
    Widget* modes = find("modes");
    std::vector<std::string> main;
    std::vector<std::string> others;
    // With no "modes" container every package goes to main, and the second fill below returns at
    // its null check.
    for (const std::string& name : playMenuPackages(*flow))
        (modes == nullptr || isMainGamePackage(*flow, name) ? main : others).push_back(name);
    tiles.fill(episodes, main);
    tiles.fill(modes, others);
}

}  // namespace

void PlayMenu::load(const std::string& file, const TiXmlElement* element) {
    Layout::load(file, element);
    tiles_.load(element);
}

void PlayMenu::refresh() {
    // The screen's file is read by the refresh: the containers exist only afterwards.
    Layout::refresh();
    fillMenu(tiles_, [this](const std::string& name) { return findChild(name, true); });
}

void PlayMenuLandscape::load(const std::string& file, const TiXmlElement* element) {
    LayoutCustomChangeWidget::load(file, element);
    tiles_.load(element);
}

void PlayMenuLandscape::refresh() {
    LayoutCustomChangeWidget::refresh();
    // While no current page is set, the first page's tab gets the mark.
    markTab(getCurrentPage().empty() ? getFirstPage() : getCurrentPage());
    fillMenu(tiles_, [this](const std::string& name) -> Widget* {
        // The pages are asked in turn, the one not shown included, so a refresh fills both
        // containers. The menu's own tree is searched only when no page holds the name.
        for (const std::string& page : getPageNames()) {
            Widget* found = getPage(page)->findChild(name, true);
            if (found != nullptr) return found;
        }
        return findChild(name, true);
    });
}

void PlayMenuLandscape::pageChanged(const std::string& name) {
    // Only the marks change with the page; the tiles stay as the last refresh built them.
    markTab(name);
}

void PlayMenuLandscape::markTab(const std::string& page) {
    for (const std::string& name : getPageNames()) {
        // A page without a tab, or a tab without a mark, is passed over.
        Widget* tab = findChild("tab_" + name, true);
        Widget* mark = tab != nullptr ? tab->findChild("mark", false) : nullptr;
        if (mark != nullptr) mark->setVisible(name == page);
    }
}
