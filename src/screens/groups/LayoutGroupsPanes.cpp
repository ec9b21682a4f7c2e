/*
 * Lays out a groups screen as a set of group icons plus a left and a right pane, and animates from
 * one arrangement to the next. A transition calls beginTransition, which copies the live state,
 * then builds a full start and a full end arrangement, and normally calls showStartState to make
 * the start live. From then on animate blends the live widgets between the two sets by elapsed
 * time, and finishTransition makes the end set live and switches paneMode. The layout helpers work
 * on whichever set they are handed, and several clear panes, so their order within a transition
 * matters. Drawing goes through a GroupsDrawer child that calls back into drawGroups.
 */
#include "screens/groups/LayoutGroups.h"

#include <algorithm>
#include <cmath>

#include "foundation/EventDispatcher.h"
#include "foundation/EventNames.h"
#include "foundation/JEvent.h"
#include "foundation/Localization.h"
#include "foundation/StringUtils.h"
#include "game/Game.h"
#include "game/GameFlow.h"
#include "graphics/ScreenScaler.h"
#include "kit/ofUtils.h"
#include "screens/ScreenNames.h"
#include "screens/widgets/ScreenPictures.h"
namespace {

struct ScaleColumns {
    float scale;
    int columns;
};

// Picks icon scale and column count for the full-width grid: more groups mean smaller icons in
// more columns, so 8 groups give two columns at 0.6 and 9 give three. The column count is at least
// 1 even for no groups, which keeps the row division in placeIconColumns valid.
ScaleColumns gridTable(size_t n) {
    if (n <= 4) return {0.7f, 1};
    if (n <= 8) return {0.6f, 2};
    if (n <= 15) return {0.6f, 3};
    if (n <= 19) return {0.6f, 4};
    return {0.5f, 4};
}

// The same choice for icons squeezed beside an open pane, with at most three columns. 12 groups
// take two columns at 0.5 here, where the grid uses three at 0.6.
ScaleColumns sideTable(size_t n) {
    if (n <= 4) return {0.7f, 1};
    if (n <= 10) return {0.6f, 2};
    if (n <= 12) return {0.5f, 2};
    if (n <= 18) return {0.5f, 3};
    return {0.42f, 3};
}

// Cuts toward zero, so positions and sizes land on whole units; a negative coordinate moves right
// or down, not left or up.
float trunc(float v) {
    return std::trunc(v);
}

float lerp(float a, float b, float t) {
    return a + (b - a) * t;
}

// New icons for the groups, in columns of cells from x on; each column, the shorter last one too,
// centred on the field's height.
void placeIconColumns(LayoutGroups::IconMap& icons, const std::vector<std::string>& groups,
                      const ofPoint& cell, int columns, float x, const ofRectangle& field) {
    // Destroys the icons held before, so pointers or references into the map do not survive a new
    // layout.
    icons.clear();
    const size_t n = groups.size();
    // Rows per column, rounded up: 7 groups in 2 columns give (7 + 1) / 2 = 4, so the columns hold
    // 4 and 3. With no groups this is 0 and the loop below never runs.
    const size_t m = (n + columns - 1) / columns;
    float top = trunc(field.y + (field.height - cell.y * m) * 0.5f);
    size_t r = 0;
    for (size_t i = 0; i < n; ++i) {
        if (r == m) {
            x += cell.x;
            r = 0;
            const size_t remaining = n - i;
            // Only a column that cannot be filled gets a new top. In the 7-group example the
            // second column starts with 3 left, so it begins half a cell lower than the first.
            if (remaining < m) top = trunc(field.y + (field.height - remaining * cell.y) * 0.5f);
        }
        auto icon = std::make_unique<GroupImage>(groups[i]);
        icon->setRect({x, top + r * cell.y, cell.x, cell.y});
        icon->setShowHalo(true);
        icon->refresh();
        icons[groups[i]] = std::move(icon);
        ++r;
    }
}

ofRectangle lerpRect(const ofRectangle& a, const ofRectangle& b, float t) {
    return {lerp(a.x, b.x, t), lerp(a.y, b.y, t), lerp(a.width, b.width, t), lerp(a.height, b.height, t)};
}

// Reads the x scale alone, so it suits widgets scaled equally on both axes, as setScale with one
// value is used here.
float scaleOf(const Widget& w) {
    return w.getTransform().getScale().x;
}

// Blends rectangle, scale and alpha only; rotation and the group or element shown stay as the live
// widget has them. At t = 0.5 a width going from 100 to 200 becomes 150.
void interpolate(Widget& live, const Widget& from, const Widget& to, float t) {
    live.setRect(lerpRect(from.getRect(), to.getRect(), t));
    live.setScale(lerp(scaleOf(from), scaleOf(to), t));
    live.setAlpha(lerp(from.getAlpha(), to.getAlpha(), t));
}

}  // namespace

void GroupsDrawer::drawSelf() {
    if (screen_ != nullptr) screen_->drawGroups();
}

std::string LayoutGroups::shownName(const std::string& name) {
    return gLocalization != nullptr ? gLocalization->getText(name) : name;
}

// The whole device screen in design units, which can reach beyond the field. While the scaler has
// no screen size yet, the field stands in for it.
ofRectangle LayoutGroups::screenRect() const {
    const ScreenScaler& scaler = ScreenScaler::instance();
    if (scaler.screenWidth == 0 || scaler.screenHeight == 0) return fieldRect;
    return scaler.screenToDesignRect(
        {0, 0, static_cast<float>(scaler.screenWidth), static_cast<float>(scaler.screenHeight)});
}

// The picture size is cut to whole units before scaling and the product is cut again: a width of
// 101.6 at scale 0.6 gives 101 * 0.6 = 60.6, so 60. Both the grid and the offscreen layout use
// this, so their columns match.
ofPoint LayoutGroups::groupCell(float scale) const {
    const ofPoint size = screenPictures().getGroupSize();
    return {trunc(trunc(size.x) * scale), trunc(trunc(size.y) * scale)};
}

// --- arrangements ------------------------------------------------------------------------------

void LayoutGroups::copyIcons(const IconMap& from, IconMap& to) {
    // Makes separate GroupImage objects, so changing one set never moves another. The two maps
    // must be different ones, because the target is emptied before the source is read.
    to.clear();
    for (const auto& [name, icon] : from) {
        auto copy = std::make_unique<GroupImage>(name);
        copy->copyFrom(icon.get());
        copy->setScale(scaleOf(*icon));
        // update takes its time by reference and so needs a variable; zero lets the copy bring
        // itself up to date without advancing any animation.
        double zero = 0;
        copy->update(zero);
        to[name] = std::move(copy);
    }
}

// Sets only the header. Call it before layoutPaneElements or layoutPaneHidden, which look up the
// members of pane.group(), and after any layout that clears the pane.
void LayoutGroups::showInPane(GroupPane& pane, const std::string& group) {
    pane.header.setGroup(group);
    pane.header.setShowHalo(true);
}

// Clears both panes, so a caller that wants a group in one of them must call showInPane
// afterwards. Without a current game it returns early and leaves icons and panes as they were.
void LayoutGroups::layoutGroupsGrid(IconMap& icons, GroupPane& paneA, GroupPane& paneB) {
    const std::vector<std::string> groups = collectGroups();
    if (currentGame() == nullptr) return;
    const ScaleColumns sc = gridTable(groups.size());
    const ofPoint cell = groupCell(sc.scale);
    placeIconColumns(icons, groups, cell, sc.columns,
                     trunc(fieldRect.x + (fieldRect.width - cell.x * sc.columns) * 0.5f), fieldRect);
    paneA.clear();
    paneB.clear();
    updateToolbarButtons();
}

// Starts from the grid and replaces only x, so icons fly straight sideways to or from their grid
// rows. The first half waits left of the screen and the rest right of it: with 15 groups in 3
// columns of 5, groups 0 to 7 go left and 8 to 14 go right.
void LayoutGroups::layoutGroupsOffscreen(IconMap& icons, GroupPane& paneA, GroupPane& paneB) {
    layoutGroupsGrid(icons, paneA, paneB);
    const std::vector<std::string> groups = collectGroups();
    const size_t n = groups.size();
    if (n == 0) return;
    const ScaleColumns sc = gridTable(n);
    const ofPoint cell = groupCell(sc.scale);
    const size_t m = (n + sc.columns - 1) / sc.columns;
    const ofRectangle screen = screenRect();
    const size_t jump = (n + 1) / 2;
    float x = trunc(screen.x - cell.x * std::ceil(sc.columns / 2.0f));
    size_t r = 0;
    for (size_t i = 0; i < n; ++i) {
        // Tested before the full-column case because both can hold at once. With 8 groups in 2
        // columns, i = 4 is both the halfway point and the end of a column, and it must go to the
        // right side rather than one column on.
        if (i == jump) {
            x = trunc(screen.x + screen.width);
            r = 0;
        } else if (r == m) {
            x += cell.x;
            r = 0;
        }
        // Relies on the grid layout above having made an icon for each collected name; the map
        // would otherwise yield a null pointer here.
        GroupImage& icon = *icons[groups[i]];
        ofRectangle rect = icon.getRect();
        rect.x = x;
        // A rectangle recorded for a group replaces the whole offscreen one, size included, and is
        // used once: erasing it sends the next offscreen layout back to the screen's sides.
        const auto initial = initialGroupRects.find(groups[i]);
        if (initial != initialGroupRects.end()) {
            rect = initial->second;
            initialGroupRects.erase(initial);
        }
        icon.setRect(rect);
        ++r;
    }
}

// Puts the columns flush against the left or right edge of the field and leaves the panes alone,
// so it can serve arrangements with one pane or with two.
void LayoutGroups::layoutGroupsAside(IconMap& icons, bool groupsLeft) {
    const std::vector<std::string> groups = collectGroups();
    if (currentGame() == nullptr) return;
    const ScaleColumns sc = sideTable(groups.size());
    const ofPoint cell = groupCell(sc.scale);
    placeIconColumns(icons, groups, cell, sc.columns,
                     groupsLeft ? fieldRect.x : trunc(fieldRect.x + fieldRect.width - cell.x * sc.columns),
                     fieldRect);
}

// Stacks the icons on the pane's header, except the named group's own icon, which keeps its place
// beside the other pane and turns invisible. The pane must be laid out first, since its header
// rectangle is read here.
void LayoutGroups::layoutGroupsFolded(bool groupsLeft, IconMap& icons, const std::string& name,
                                      const GroupPane& pane) {
    layoutGroupsAside(icons, groupsLeft);
    for (auto& [group, icon] : icons) {
        if (group == name)
            icon->setAlpha(0);
        else
            icon->setRect(pane.header.getRect());
    }
}

// Rebuilds the pane's pictures for the group its header shows, keeping only opened elements. When
// there is no game or no opened member it returns with no pictures and the header untouched.
void LayoutGroups::layoutPaneElements(GroupPane& pane, bool left, float alpha, float scale) {
    pane.clearElements();
    const ofPoint size = screenPictures().getElementSize();
    const float eW = trunc(size.x);
    const float eH = trunc(size.y);
    Game* game = currentGame();
    if (game == nullptr) return;
    std::vector<Game::ElementInfo*> members;
    game->getGroupElements(pane.group(), false, members);
    members.erase(std::remove_if(members.begin(), members.end(),
                                 [](const Game::ElementInfo* e) { return e == nullptr || !e->isOpened(); }),
                  members.end());
    if (members.empty()) return;
    // Sorted by the localized name, so the order follows the current language; members whose shown
    // names compare equal keep the order the game gave them.
    std::stable_sort(members.begin(), members.end(),
                     [](const Game::ElementInfo* a, const Game::ElementInfo* b) {
                         return Alphabet::less(shownName(a->name), shownName(b->name));
                     });
    const float clamped = std::clamp(alpha, 0.0f, 1.0f);
    for (Game::ElementInfo* element : members) {
        auto image = std::make_unique<ElementImage>(element);
        image->setRect({0, 0, eW, eH});
        image->setAlpha(clamped);
        image->setScale(scale);
        image->refresh();
        pane.elements.push_back({element->name, std::move(image)});
    }
    const size_t c = pane.elements.size();
    // The height of the inner column, which holds at most six cells; further elements go beside it
    // and do not make the pane taller.
    const float colH = trunc(eH * static_cast<float>(std::min<size_t>(c, 6)));
    const float top = trunc(fieldRect.y + (fieldRect.height - colH) * 0.5f);
    const float edge = left ? fieldRect.x : fieldRect.x + fieldRect.width;
    // Centres the two-cell-high header on the column. With eH = 80, six elements give (480 - 160)
    // / 2 = 160 below the top, while a single one gives (80 - 160) / 2 = -40, so the header starts
    // above it.
    const float headerY = top + static_cast<float>(static_cast<int>(colH - 2 * eH) / 2);
    pane.header.setRect({trunc(edge - eW), headerY, 2 * eW, 2 * eH});
    fitPaneHeader(pane, left);
    pane.header.setScale(1.0f);
    pane.header.setAlpha(clamped);
    pane.header.setRotation(0);
    const float innerX = left ? trunc(fieldRect.x) + eW : trunc(fieldRect.x + fieldRect.width - eW) - eW;
    const float edgeX = left ? trunc(fieldRect.x) : trunc(fieldRect.x + fieldRect.width - eW);
    // Rows of the edge column for elements 7 to 10. Rows 2 and 3 are left out because the header,
    // centred on six rows, covers them.
    static const int kEdgeRows[] = {0, 1, 4, 5};
    for (size_t i = 0; i < c; ++i) {
        ElementImage& image = *pane.elements[i].image;
        if (i < 6)
            image.setPositionXY(innerX, top + static_cast<float>(i) * eH);
        else if (i < 10)
            image.setPositionXY(edgeX, top + static_cast<float>(kEdgeRows[i - 6]) * eH);
        else
            image.setPositionXY(edgeX, 0);
    }
}

// Shrinks the header about its own centre until half its drawn width, halo included, fits between
// that centre and the near edge of the design area. With a width of 160, a drawn half of 100 and
// room for 80, the new width is 160 * 80 / 100 = 128. An overhang of up to one unit is accepted,
// and a header that fits is never enlarged.
void LayoutGroups::fitPaneHeader(GroupPane& pane, bool left) {
    GroupImage& header = pane.header;
    const ofRectangle r = header.getRect();
    // Its halo's size is known once the halo is loaded: till then the header keeps its size.
    const float half = header.drawnRect().width / 2;
    if (r.width <= 0 || half <= r.width / 2) return;
    // The design area: the field is drawn cut at its edges.
    const ofRectangle screen = getBounds();
    const float cx = r.x + r.width / 2;
    const float cy = r.y + r.height / 2;
    const float room = left ? cx - screen.x : screen.x + screen.width - cx;
    if (room <= 0 || half <= room + 1.0f) return;
    const float w = std::floor(r.width * room / half);
    const float h = std::floor(r.height * room / half);
    header.setRect({trunc(cx - w / 2), trunc(cy - h / 2), w, h});
}

// The resting state of a closed pane: elements sit in their final places at scale and alpha 0, and
// the header is moved out by its own width. Blended with an open pane, the elements grow in place
// while the header slides in and fades. The shift must follow layoutPaneElements, which sets the
// header's rectangle.
void LayoutGroups::layoutPaneHidden(GroupPane& pane, bool left) {
    layoutPaneElements(pane, left, 0, 0);
    ofRectangle r = pane.header.getRect();
    r.x += left ? -r.width : r.width;
    pane.header.setRect(r);
}

// Expects the pane to hold its group already. The icons go to the side opposite the pane, and the
// other pane is emptied, so showInPane on that one has to come later.
void LayoutGroups::layoutOnePaneState(IconMap& icons, bool left, GroupPane& otherPane, GroupPane& pane) {
    layoutGroupsAside(icons, !left);
    layoutPaneElements(pane, left, 1, 1.0f);
    otherPane.clear();
    updateToolbarButtons();
}

// Copies the live panes into both sets, so a pane that stays open keeps its group without another
// showInPane. endIcons is not filled here; each caller lays it out. paneMode keeps its old value
// until finishTransition.
void LayoutGroups::beginTransition(int from, int to) {
    clearHintMarks();
    transitionStart = elapsed;
    transitionEnd = elapsed + kTransitionMs;
    lastOpenedPane = 0;
    copyIcons(groupIcons, startIcons);
    startLeft = leftPane;
    startRight = rightPane;
    endLeft = leftPane;
    endRight = rightPane;
    fromMode = from;
    toMode = to;
}

// Makes the live widgets match the start set, so the first frame shows no jump and a pane about to
// appear already has its group and elements for animate to move.
void LayoutGroups::showStartState() {
    copyIcons(startIcons, groupIcons);
    leftPane = startLeft;
    rightPane = startRight;
}

void LayoutGroups::enterGroups() {
    beginTransition(kOffscreen, kGrid);
    layoutGroupsOffscreen(startIcons, startLeft, startRight);
    layoutGroupsGrid(endIcons, endLeft, endRight);
    showStartState();
}

// The grid layout clears both start panes, so the group is put into the opening pane only after
// it; that hidden pane is what slides in.
void LayoutGroups::openFirstGroup(const std::string& group, bool left) {
    beginTransition(kGrid, left ? kLeftPane : kRightPane);
    layoutGroupsGrid(startIcons, startLeft, startRight);
    showInPane(startPane(left), group);
    layoutPaneHidden(startPane(left), left);
    showInPane(endPane(left), group);
    layoutOnePaneState(endIcons, left, endPane(!left), endPane(left));
    showStartState();
}

void LayoutGroups::openSecondGroup(const std::string& group, bool left) {
    beginTransition(left ? kRightPane : kLeftPane, kTwoPanes);
    // Must follow beginTransition, which resets it to 0.
    lastOpenedPane = left ? 1 : 2;
    layoutOnePaneState(startIcons, !left, startPane(left), startPane(!left));
    showInPane(startPane(left), group);
    layoutPaneHidden(startPane(left), left);
    layoutPaneElements(endPane(!left), !left, 1, 1.0f);
    showInPane(endPane(left), group);
    layoutPaneElements(endPane(left), left, 1, 1.0f);
    // The header stays at alpha 0 through the whole move, because the icons gather on its spot
    // instead. finishTransition drops those icons and shows the header.
    endPane(left).header.setAlpha(0);
    layoutGroupsFolded(left, endIcons, group, endPane(left));
    showStartState();
}

// Runs openSecondGroup's movement backwards: the icons spread out from the closing pane's header
// to its side of the field, while the closing group's own icon fades in where it belongs.
void LayoutGroups::closeOneOfTwo(bool left) {
    clearSelectionIn(left ? 1 : 2);
    beginTransition(kTwoPanes, left ? kRightPane : kLeftPane);
    const std::string closing = (left ? leftPane : rightPane).group();
    layoutPaneElements(startLeft, true, 1, 1.0f);
    layoutPaneElements(startRight, false, 1, 1.0f);
    layoutGroupsFolded(left, startIcons, closing, startPane(left));
    startPane(left).header.setAlpha(0);
    layoutOnePaneState(endIcons, !left, endPane(left), endPane(!left));
    // layoutOnePaneState has just emptied this pane, so the closing group is named again to give
    // the live pane something to slide out and shrink.
    showInPane(endPane(left), closing);
    layoutPaneHidden(endPane(left), left);
    showStartState();
}

void LayoutGroups::closeOnlyGroup(bool left) {
    clearSelectionIn(left ? 1 : 2);
    beginTransition(left ? kLeftPane : kRightPane, kGrid);
    const std::string closing = (left ? leftPane : rightPane).group();
    layoutOnePaneState(startIcons, left, startPane(!left), startPane(left));
    layoutGroupsGrid(endIcons, endLeft, endRight);
    showInPane(endPane(left), closing);
    layoutPaneHidden(endPane(left), left);
    showStartState();
}

// Both panes slide out while the icons come from the left pane's header. Both group names are
// taken before the grid layout clears the end panes, which then get them back as hidden panes.
void LayoutGroups::closeBothGroups() {
    clearSelectionIn(1);
    clearSelectionIn(2);
    beginTransition(kTwoPanes, kGrid);
    const std::string left = leftPane.group();
    const std::string right = rightPane.group();
    layoutPaneElements(startLeft, true, 1, 1.0f);
    layoutPaneElements(startRight, false, 1, 1.0f);
    layoutGroupsFolded(true, startIcons, left, startLeft);
    layoutGroupsGrid(endIcons, endLeft, endRight);
    showInPane(endLeft, left);
    layoutPaneHidden(endLeft, true);
    showInPane(endRight, right);
    layoutPaneHidden(endRight, false);
    showStartState();
}

// Needs no showStartState: animate sets the live icons from the start set anyway, and there are no
// panes to prepare.
void LayoutGroups::leaveGroups() {
    beginTransition(kGrid, kOffscreen);
    layoutGroupsGrid(startIcons, startLeft, startRight);
    layoutGroupsOffscreen(endIcons, endLeft, endRight);
}

void LayoutGroups::finishTransition() {
    copyIcons(endIcons, groupIcons);
    leftPane = endLeft;
    rightPane = endRight;
    paneMode = toMode;
    transitionEnd = 0;
    // A pane that was closing kept its group until now so that it could be drawn on its way out;
    // here the panes the new mode does not show are emptied.
    if (paneMode != kLeftPane && paneMode != kTwoPanes) leftPane.clear();
    if (paneMode != kRightPane && paneMode != kTwoPanes) rightPane.clear();
    if (paneMode == kTwoPanes) {
        groupIcons.clear();
        leftPane.header.setAlpha(1.0f);
        rightPane.header.setAlpha(1.0f);
    }
}

void LayoutGroups::animate(double dt) {
    const bool running = isTransitionRunning();
    // Progress from 0 to 1, linear in time and clamped so a late frame stops at the end
    // arrangement: start 1000, end 1500 and elapsed 1250 give 0.5.
    const float t = running ? static_cast<float>(std::clamp(
                                  (elapsed - transitionStart) / (transitionEnd - transitionStart), 0.0, 1.0))
                            : 0.0f;
    for (auto& [name, icon] : groupIcons) {
        // Each widget gets its own copy of dt, since update takes it by reference and could change
        // it for the next one. The blend comes after update, so its rectangle, scale and alpha are
        // the ones that stay.
        double step = dt;
        icon->update(step);
        if (running) {
            const auto from = startIcons.find(name);
            const auto to = endIcons.find(name);
            if (from != startIcons.end() && to != endIcons.end())
                interpolate(*icon, *from->second, *to->second, t);
        } else {
            // The hovered icon grows and the others shrink by 0.05 per call, whatever dt is, so
            // going from 1.0 to 1.2 takes four calls.
            const float s = scaleOf(*icon) + (name == hoveredGroup ? 0.05f : -0.05f);
            icon->setScale(std::clamp(s, 1.0f, 1.2f));
        }
    }
    const GroupPane* starts[] = {&startLeft, &startRight};
    const GroupPane* ends[] = {&endLeft, &endRight};
    GroupPane* lives[] = {&leftPane, &rightPane};
    for (int side = 0; side < 2; ++side) {
        GroupPane& live = *lives[side];
        double step = dt;
        live.header.update(step);
        for (auto& entry : live.elements) {
            double s = dt;
            entry.image->update(s);
        }
        if (!running || !live.hasGroup()) continue;
        interpolate(live.header, starts[side]->header, ends[side]->header, t);
        // Elements are paired by index, which works because the sets list the same group in the
        // same order; the smallest count guards against reading past a shorter list.
        const size_t count =
            std::min({live.elements.size(), starts[side]->elements.size(), ends[side]->elements.size()});
        for (size_t i = 0; i < count; ++i)
            interpolate(*live.elements[i].image, *starts[side]->elements[i].image,
                        *ends[side]->elements[i].image, t);
    }
}

// The left argument matters only in the grid. With one pane open, the group goes to the free side:
// left when the right pane is open, and right otherwise.
void LayoutGroups::openGroup(const std::string& name, bool left) {
    JEvent interaction(event_names::kEUserInteraction, "{}", this);
    EventDispatcher::instance()->dispatch(&interaction);
    if (Game* game = currentGame()) game->eraseNew(name);
    switch (paneMode) {
        case kGrid:
            openFirstGroup(name, left);
            break;
        case kLeftPane:
        case kRightPane:
            openSecondGroup(name, paneMode == kRightPane);
            break;
        default:
            break;
    }
    playSound(screen_sounds::kGroupOpen);
}

// Pane 1 is the left one. With the right pane alone, or in the grid, nothing closes, though the
// interaction event and the sound still go out.
void LayoutGroups::closeGroupPane1() {
    JEvent interaction(event_names::kEUserInteraction, "{}", this);
    EventDispatcher::instance()->dispatch(&interaction);
    if (paneMode == kLeftPane)
        closeOnlyGroup(true);
    else if (paneMode == kTwoPanes)
        closeOneOfTwo(true);
    playSound(screen_sounds::kGroupClose);
}

void LayoutGroups::closeGroupPane2() {
    JEvent interaction(event_names::kEUserInteraction, "{}", this);
    EventDispatcher::instance()->dispatch(&interaction);
    if (paneMode == kRightPane)
        closeOnlyGroup(false);
    else if (paneMode == kTwoPanes)
        closeOneOfTwo(false);
    playSound(screen_sounds::kGroupClose);
}

// --- hit tests -----------------------------------------------------------------------------------

LayoutGroups::ElementHit LayoutGroups::hitElement(const ofPoint& p) const {
    int index = leftPane.elementIndexAt(p);
    if (index >= 0) return {1, index, true};
    index = rightPane.elementIndexAt(p);
    if (index >= 0) return {2, index, true};
    return {};
}

// Comparisons are strict, so a point exactly on the border between two touching icons hits
// neither. leftHalf is written only on a hit and tells which half of the field the point is in:
// for a field at 100 with width 800, 499 is left and 500 is not.
std::string LayoutGroups::groupNameAt(const ofPoint& p, bool* leftHalf) const {
    for (const auto& [name, icon] : groupIcons) {
        const ofRectangle& r = icon->getRect();
        if (p.x > r.x && p.y > r.y && p.x < r.x + r.width && p.y < r.y + r.height) {
            if (leftHalf != nullptr) *leftHalf = p.x - fieldRect.x < fieldRect.width * 0.5f;
            return name;
        }
    }
    return {};
}

// --- drawing -------------------------------------------------------------------------------------

void LayoutGroups::ensureGroupsDrawer() {
    if (findChild("groupsdrawer", true) != nullptr) return;
    auto* drawer = new GroupsDrawer(this);
    drawer->setOwned(true);
    Widget* game = findChild("game", true);
    (game != nullptr ? game : this)->addChild(drawer, 100, true);
    Widget* field = findChild("field", false);
    if (field == nullptr) return;
    const ofRectangle source =
        field->getClipMode() == ClipMode::Rect ? field->getClipRect() : field->getBounds();
    // Only the corner is converted to the drawer's coordinates. Width and height are carried over
    // unchanged, which assumes both widgets are drawn at the same scale.
    const ofPoint origin = drawer->pointFromWidget(field, {source.x, source.y});
    const ofRectangle clip{origin.x, origin.y, source.width, source.height};
    drawer->setClip(field->getClipMode(), clip);
    if (field->getClipMode() == ClipMode::Bounds) drawer->setRect(clip);
}

// Applies drag, drop and shake effects to a picture just for this draw and then restores alpha,
// scale and position, so they never build up or leak into animate. A held element takes precedence
// over a drop target, and that over a shake.
void LayoutGroups::drawPane(GroupPane& pane, int side) {
    if (!pane.hasGroup()) return;
    pane.header.draw();
    for (size_t i = 0; i < pane.elements.size(); ++i) {
        ElementImage& image = *pane.elements[i].image;
        const float alpha = image.getAlpha();
        const float scale = scaleOf(image);
        const ofPoint position = image.getPosition();
        const int index = static_cast<int>(i);
        if (heldPane == side && heldIndex == index && dragCopy) {
            const ofRectangle& a = image.getRect();
            const ofRectangle& b = dragCopy->getRect();
            const float dx = (a.x + a.width / 2) - (b.x + b.width / 2);
            const float dy = (a.y + a.height / 2) - (b.y + b.height / 2);
            const float area = a.width * a.height;
            // The original fades in with the squared distance of the dragged copy: for an 80 by 80
            // picture, 40 units away gives 1600 / 6400 = 0.25, and from 80 units on it is opaque.
            if (area > 0) image.setAlpha(std::min(dx * dx + dy * dy, area) / area);
        } else if (dropPane == side && dropIndex == index) {
            image.setScale(1.2f);
        } else {
            const auto shake = shakes.find({side, index});
            if (shake != shakes.end()) image.setPositionXY(position.x + shake->second.offset, position.y);
        }
        image.draw();
        image.setAlpha(alpha);
        image.setScale(scale);
        image.setPosition(position);
    }
}

// The order sets the overlap: folded icons cover the pane headers beneath them, and the dragged
// copy lies over everything else.
void LayoutGroups::drawGroups() {
    drawPane(leftPane, 1);
    drawPane(rightPane, 2);
    for (auto& [name, icon] : groupIcons) icon->draw();
    if (dragCopy && heldPane != 0) dragCopy->draw();
}

void LayoutGroups::updateToolbarButtons() {
    // Icons beyond the edges (flying in or out) leave no group to close: the menu button stays.
    const bool noPane = paneMode == kGrid || paneMode == kOffscreen;
    if (Widget* pause = findChild("pause", true)) pause->setVisible(noPane);
    if (Widget* back = findChild("back", true)) back->setVisible(!noPane);
}
