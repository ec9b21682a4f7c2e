// Playing the bundled data as a player does: frames of 16 ms, taps and drags through the
// Application's pointer events, the way to a game's screen, and the pictures of the groups screens.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <utility>

#include "app/Application.h"
#include "app/BundledDataFixture.h"
#include "foundation/CommandDispatcher.h"
#include "foundation/EventDispatcher.h"
#include "graphics/ScreenScaler.h"
#include "screens/groups/LayoutGroups.h"
#include "screens/landscape/GroupLandscapeGameWidget.h"
#include "screens/landscape/GroupLandscapeWidgetElements.h"
#include "screens/landscape/LayoutGroupsLandscape.h"
#include "screens/widgets/ElementImage.h"
#include "screens/widgets/GroupImage.h"
#include "ui/dialogs/Dialog.h"
#include "ui/layouts/Layout.h"

// Counts the events of one name.
class EventCounter : public EventListener {
  public:
    explicit EventCounter(std::string name) : name_(std::move(name)) {
        EventDispatcher::instance()->addListener(name_, this);
    }
    ~EventCounter() override { EventDispatcher::instance()->removeListenerFromAll(this); }
    bool onEvent(Event*) override {
        ++count;
        return false;
    }
    int count = 0;

  private:
    std::string name_;
};

inline ofPoint centre(const ofRectangle& r) {
    return ofPoint(r.x + r.width / 2, r.y + r.height / 2);
}

// The widget's place in the window's design units: its own and its parents' offsets added up.
inline ofRectangle rootRect(const Widget* widget) {
    ofPoint corner;
    for (const Widget* w = widget; w != nullptr; w = w->getParent())
        corner += ofPoint(w->getRect().x, w->getRect().y);
    return {corner.x, corner.y, widget->getBounds().width, widget->getBounds().height};
}

class BundledPlayTest : public BundledProgramTest {
  protected:
    using BundledProgramTest::BundledProgramTest;

    // A portrait window; the others run in the fixture's 1366 x 768.
    static void usePortraitWindow() {
        ScreenScaler::instance().screenWidth = 768;
        ScreenScaler::instance().screenHeight = 1024;
    }

    void frames(int n, double ms = 16.0) {
        for (int i = 0; i < n; ++i) {
            double dt = ms;
            app->update(dt);
        }
    }
    // Frames until the screen is `name` and settled, at most `limit`.
    bool reach(const std::string& name, int limit = 400) {
        for (int i = 0; i < limit; ++i) {
            if (app->getNavigation().currentName() == name && !app->getNavigation().isBusy()) return true;
            frames(1);
        }
        return false;
    }
    void tap(const ofPoint& p) {
        app->touchDown(p);
        frames(1);
        app->touchUp(p);
        frames(1);
    }
    // A press held for two frames.
    void press(const ofPoint& p) {
        app->touchDown(p);
        frames(2);
    }
    // The pressed pointer moved from `from` to `to` in ten steps, a frame each, and released there.
    void moveAndRelease(const ofPoint& from, const ofPoint& to) {
        for (int step = 1; step <= 10; ++step) {
            app->touchMove(from + (to - from) * (static_cast<float>(step) / 10.0f));
            frames(1);
        }
        app->touchUp(to);
        frames(1);
    }
    void drag(const ofPoint& from, const ofPoint& to) {
        press(from);
        moveAndRelease(from, to);
    }
    // A tap on the current screen's own child of that name (its "back" button, say); false when it
    // has none.
    bool tapChild(const std::string& name) {
        Widget* child = app->getCurrentLayout()->findChild(name, false);
        if (child == nullptr) return false;
        tap(centre(child->getRect()));
        return true;
    }

    // After back on a result with news for the planet: the planet comes, and its way back leads
    // to the groups screen. The planet's first way back ever starts the first hidden-object game
    // with the menus' history: its box is closed, and the way goes back through the menus to the
    // play menu, whose play returns to the game. Whether the groups screen came, free of boxes.
    bool fromThePlanetToTheGroups() {
        if (!reach("Planet")) return false;
        for (int step = 0; step < 10; ++step) {
            frames(30);
            const std::string now = app->getNavigation().currentName();
            if (now == "Groups") {
                // A box the way brought along (the first hidden-object game's) is closed too.
                for (int box = 0; box < 3 && reach("Groups"); ++box) {
                    frames(30);
                    Widget* dialog = !app->getOpenDialogs().empty() ? app->getOpenDialogs().back().get() : nullptr;
                    if (dialog == nullptr) return true;
                    bool pressed = false;
                    for (const char* name : {"close", "right", "middle", "left"}) pressed = pressed || tapOn(dialog, name);
                    if (!pressed) return false;
                }
                return false;
            }
            Layout* shown = app->getCurrentLayout();
            Widget* dialog = !app->getOpenDialogs().empty() ? app->getOpenDialogs().back().get() : nullptr;
            bool pressed = false;
            if (dialog != nullptr) {
                for (const char* name : {"close", "right", "middle", "left"}) pressed = pressed || tapOn(dialog, name);
            } else if (now == "PlayMenu") {
                Widget* tile = shown != nullptr ? shown->findChild("main_game_1", true) : nullptr;
                pressed = tapOn(tile != nullptr ? tile : shown, "play");
            } else {
                for (const char* name : {"continue", "back", "back_main", "leave"}) pressed = pressed || tapOn(shown, name);
            }
            if (!pressed) return false;
            // The press is answered: another screen or another dialog.
            for (int i = 0; i < 600 && app->getNavigation().currentName() == now &&
                            (app->getOpenDialogs().empty() ? nullptr : app->getOpenDialogs().back().get()) == dialog;
                 ++i)
                frames(1);
        }
        return false;
    }
    // Taps the middle of the visible widget of that name below root; false without one.
    bool tapOn(Widget* root, const std::string& name) {
        Widget* target = root != nullptr ? root->findChild(name, true) : nullptr;
        if (target == nullptr || !target->isVisible()) return false;
        tap(centre(rootRect(target)));
        return true;
    }

    // The episode opened as the menus open it, given 30 frames.
    void playEpisode(const std::string& episode = "main_game") {
        CommandDispatcher::instance()->send(Command("play_episode", {episode}, ""));
        frames(30);
    }
    // The game's own screen asked for, reached as `name` and given 30 frames to settle.
    bool showGameScreen(const std::string& name = "Groups", int limit = 400) {
        CommandDispatcher::instance()->send(Command("game_layout", {}, ""));
        if (!reach(name, limit)) return false;
        frames(30);
        return true;
    }

    // The portrait groups screen.
    LayoutGroups* groups() const { return dynamic_cast<LayoutGroups*>(app->getCurrentLayout()); }
    ofPoint iconCentre(const std::string& group) const {
        GroupImage* icon = groups()->findGroupIcon(group);
        return icon != nullptr ? centre(icon->getRect()) : ofPoint(-1, -1);
    }
    // The pane that shows a group: the left one when it does, else the right.
    const GroupPane& shownPane() const {
        const GroupPane& left = groups()->getLeftPane();
        return left.hasGroup() ? left : groups()->getRightPane();
    }

    // The landscape groups screen and its game field.
    LayoutGroupsLandscape* screen() const {
        return dynamic_cast<LayoutGroupsLandscape*>(app->getCurrentLayout());
    }
    BaseGroupLandscapeGameWidget* field() const {
        return screen() != nullptr ? screen()->getGameWidget() : nullptr;
    }
    // The picture of the element in that side's pane, or null.
    BaseElementImage* picture(int side, const std::string& element) const {
        BaseGroupLandscapeWidgetElements* pane = field() != nullptr ? field()->elementsPane(side) : nullptr;
        return pane != nullptr ? pane->findElementButton(element) : nullptr;
    }
    // The centre of the element's picture in the window's design units.
    ofPoint centreOf(int side, const std::string& element) const {
        const BaseElementImage* image = picture(side, element);
        return image != nullptr ? centre(rootRect(image)) : ofPoint(-1, -1);
    }
};
