/*
 * Brings the quest progress screens in line with the current game. Each refresh() lets the base
 * widget refresh first, then looks up widgets by name and sets their visibility, state, position
 * or rotation; without a current game it stops there. Widgets missing from a layout are tolerated
 * through the null-aware helpers below. Two screens also keep effects that their update()
 * advances, and these are dropped at each refresh before new ones are added.
 */
#include "screens/widgets/LayoutQuestProgress.h"

#include <cstdlib>
#include <numbers>
#include <string>

#include "foundation/PlaneGeometry.h"
#include "foundation/StringUtils.h"
#include "game/Game.h"
#include "game/GameFlow.h"
#include "ui/UiHost.h"
#include "ui/effects/EffectorImage.h"
#include "ui/effects/EffectorWidgetMove.h"
#include "ui/widgets/JButton.h"
#include "ui/widgets/JImage.h"
#include "ui/widgets/Label.h"

namespace {

constexpr float kPi = std::numbers::pi_v<float>;

Game* currentGame() {
    GameFlow* flow = uiHost().getGameFlow();
    return flow != nullptr ? flow->currentGame() : nullptr;
}

// Null for a null root, an unknown name or a widget of another type, so callers need just one
// check.
template <class T = Widget>
T* find(Widget* root, const std::string& name, bool recursive = true) {
    return root != nullptr ? dynamic_cast<T*>(root->findChild(name, recursive)) : nullptr;
}

void show(Widget* widget, bool visible) {
    if (widget != nullptr) widget->setVisible(visible);
}

// The game's progress; a total of 0 reads as no progress out of 1.
std::pair<uint32_t, uint32_t> progressOf(Game& game) {
    const auto progress = game.getProgress(false, false);
    // The substitute total of 1 keeps the divisions by total valid and also keeps done different
    // from total, so an empty game does not read as finished.
    return progress.second == 0 ? std::pair<uint32_t, uint32_t>{0, 1} : progress;
}

void showCompletion(Widget* screen, const Game& game) {
    show(find(screen, "objectives"), !game.completed);
    show(find(screen, "complete"), game.completed);
}

// The index is padded to two digits: "cross_", 3 and "_1" give "cross_03_1".
std::string indexed(const char* prefix, uint32_t index, const char* suffix = "") {
    return prefix + uintToString(index, 2) + suffix;
}

// A label's text read as a whole number from its start; 0 without a label or a number.
int32_t labelNumber(Label* label, bool dropFraction) {
    if (label == nullptr) return 0;
    std::string text = label->getText();
    if (dropFraction) {
        const size_t slash = text.find('/');
        if (slash != std::string::npos) text.erase(slash, 3);
    }
    return static_cast<int32_t>(std::strtol(text.c_str(), nullptr, 10));
}

}  // namespace

// --- Layout20thProgress --------------------------------------------------------------------------

void Layout20thProgress::refresh() {
    Widget::refresh();
    Game* game = currentGame();
    if (game == nullptr) return;
    if (Widget* progress = find(this, "progress", false)) {
        // Every decade makes its own pass over the available elements, counting those in its group
        // and those with a count above 0.
        for (uint32_t i = 0; i < 10; ++i) {
            uint32_t total = 0;
            uint32_t opened = 0;
            for (const auto& [name, element] : game->getAvailableElements()) {
                if (element->group != kDecades[i]) continue;
                ++total;
                if (element->count > 0) ++opened;
            }
            // A decade without available elements has both counts at 0 and therefore also gets
            // "complete".
            if (auto* button = find<JButton>(progress, indexed("pos_", i)))
                button->setState(opened == total ? "complete" : "");
        }
    }
    showCompletion(this, *game);
}

// --- LayoutAltoVsBrioProgress --------------------------------------------------------------------

void LayoutAltoVsBrioProgress::refresh() {
    Widget::refresh();
    // The effects point at the arrow and would pile up over repeated refreshes, so the old ones go
    // first.
    effects_.removeAll();
    Game* game = currentGame();
    if (game == nullptr) return;
    const auto [done, total] = progressOf(*game);
    if (auto* arrow = find<JImage>(this, "arrow")) {
        // The inner term runs from -pi/8 to pi/8, and the factor 360/pi turns that into -45 to 45
        // degrees. With 5 of 20 done it is -pi/16, which gives -22.5.
        float angle =
            (static_cast<float>(done) * kPi / 4.0f / static_cast<float>(total) - kPi / 8.0f) * 360.0f / kPi;
        normalizeAngle(angle);
        if (arrow->getTransform().getRotation() != angle) arrow->setRotation(angle);
        // The swing is added strictly between start and end, around the middle of the arrow's
        // rectangle; at either end the arrow rests.
        if (done != 0 && done != total) {
            const ofRectangle& rect = arrow->getRect();
            effects_.add(
                new EffectorImageRotateSin(arrow, 3.0f, 0.7f, ofPoint(rect.width * 0.5f, rect.height * 0.5f)),
                true);
        }
    }
    showCompletion(this, *game);
}

void LayoutAltoVsBrioProgress::update(double& dt) {
    Layout::update(dt);
    effects_.update(dt);
}

// --- LayoutPrincessProgress ----------------------------------------------------------------------

void LayoutPrincessProgress::refresh() {
    Widget::refresh();
    crosses_.clear();
    Game* game = currentGame();
    if (game == nullptr) return;
    // Pairs must be numbered without gaps from 00, since the first incomplete pair ends the
    // search. Each pair found is reset to plain before the crossing below.
    for (uint32_t i = 0;; ++i) {
        Widget* plain = find(this, indexed("cross_", i, "_1"));
        Widget* crossed = find(this, indexed("cross_", i, "_2"));
        if (plain == nullptr || crossed == nullptr) break;
        crosses_.emplace_back(plain, crossed);
        plain->setVisible(true);
        crossed->setVisible(false);
    }
    if (!crosses_.empty()) {
        const auto [done, total] = progressOf(*game);
        const uint32_t count = static_cast<uint32_t>(crosses_.size());
        // Multiplied before dividing, because done / total alone would be 0 until the very end.
        // With 7 pairs and 5 of 10 done, 6 * 5 / 10 + 1 crosses 4 pairs; no progress crosses 1 and
        // full progress all 7.
        const uint32_t n = (count - 1) * done / total + 1;
        // The second bound keeps the index inside the list should done exceed total.
        for (uint32_t i = 0; i < n && i < count; ++i) {
            crosses_[i].first->setVisible(false);
            crosses_[i].second->setVisible(true);
        }
    }
    showCompletion(this, *game);
}

// --- LayoutQADProgress ---------------------------------------------------------------------------

void LayoutQADProgress::refresh() {
    Widget::refresh();
    effects_.removeAll();
    Game* game = currentGame();
    if (game == nullptr) return;
    auto* angel = find<JImage>(this, "angel");
    auto* demon = find<JImage>(this, "demon");
    // Both images are needed; if one is missing, the rest of the screen is left untouched as well.
    if (angel == nullptr || demon == nullptr) return;
    Widget* start = find(this, "start_point");
    const float startLine = start != nullptr ? start->getPosition().y : 0.0f;
    // The step is read from a label, so the layout's text sets the distance per point.
    const int32_t step = labelNumber(find<Label>(this, "count_text"), false);
    const int32_t first = labelNumber(find<Label>(this, "number_1"), true);
    const int32_t second = labelNumber(find<Label>(this, "number_2"), true);
    // Subtracting moves the image up: from a start line of 600, a score text "3/5" and a step of
    // 20 give 600 - 60 = 540. The x position is kept.
    angel->setPositionXY(angel->getPosition().x, startLine - static_cast<float>(first * step));
    demon->setPositionXY(demon->getPosition().x, startLine - static_cast<float>(second * step));
    // A step of 0 would make the wobble infinitely fast: the racers then stand still.
    if (step != 0) {
        // A larger step gives a smaller value: 20 gives about 0.63.
        const float f = 4.0f * kPi / static_cast<float>(step);
        effects_.add(new EffectorWidgetMoveSin(ofPoint(f, f), ofPoint(kPi, kPi), ofPoint(0.0f, 0.0f), demon),
                     true);
        effects_.add(new EffectorWidgetMoveSin(ofPoint(f, f), ofPoint(-kPi, kPi), ofPoint(0.0f, 0.0f), angel),
                     true);
    }
    showCompletion(this, *game);
}

void LayoutQADProgress::update(double& dt) {
    Layout::update(dt);
    effects_.update(dt);
}

// --- LayoutSantaProgress -------------------------------------------------------------------------

void LayoutSantaProgress::refresh() {
    Widget::refresh();
    Game* game = currentGame();
    if (game == nullptr) return;
    for (const Character& character : kCharacters) {
        bool ready = true;
        // Just the first count entries of presents are filled and the others are null, so count
        // bounds the loop. One present that is not ready settles the result; "robot" needs all
        // five.
        for (size_t i = 0; i < character.count; ++i) {
            if (!game->isElementReady(character.presents[i])) {
                ready = false;
                break;
            }
        }
        const std::string base = character.name;
        show(find(this, base + "_01"), !ready);
        show(find(this, base + "_02"), ready);
    }
    // This is the widget named exactly "robot", separate from "robot_01" and "robot_02" set in the
    // loop.
    show(find(this, "robot"), !game->getHideAdult());
    showCompletion(this, *game);
}

// --- LayoutSurvivorProgress ----------------------------------------------------------------------

void LayoutSurvivorProgress::refresh() {
    Widget::refresh();
    markers_.clear();
    Game* game = currentGame();
    if (game == nullptr) return;
    const auto [done, total] = progressOf(*game);
    const bool finished = done == total;
    Widget* progress = find(this, "progress", false);
    // The order matters: chosen below indexes this array, with 0 for success, 1 for killed and 2
    // for torture.
    Widget* endings[] = {find(this, "complete_success", false), find(this, "complete_killed", false),
                         find(this, "complete_torture", false)};
    show(progress, !finished);
    if (!finished) {
        for (Widget* ending : endings) show(ending, false);
        // Markers are hidden as they are collected, up to the first missing number, so that a
        // single one can be shown afterwards.
        for (uint32_t i = 0; progress != nullptr; ++i) {
            Widget* marker = find(progress, indexed("pos_", i));
            if (marker == nullptr) break;
            markers_.push_back(marker);
            marker->setVisible(false);
        }
        if (!markers_.empty()) {
            // With 5 markers and 3 of 10 done, 4 * 3 / 10 = 1 shows "pos_01". The last marker
            // would need done to equal total, which takes the other branch.
            const uint32_t k = (static_cast<uint32_t>(markers_.size()) - 1) * done / total;
            markers_[k]->setVisible(true);
        }
    } else {
        // Success is the default when the remembered element names neither of the other endings.
        size_t chosen = 0;
        if (game->rememberedElement == kKilledElement) chosen = 1;
        if (game->rememberedElement == kTortureElement) chosen = 2;
        for (size_t i = 0; i < 3; ++i) show(endings[i], i == chosen);
    }
    // This follows the game's completed flag, whereas the choice between markers and endings above
    // follows done == total.
    show(find(this, "objectives"), !game->completed);
}
