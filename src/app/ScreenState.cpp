/*
 * Builds a plain-text picture of what the application shows and writes it to a file.
 * describeScreen appends everything to one string: the widget tree with one indented line per
 * visible widget, extra lines for the groups screen and the mini-game boards, the dialogs, and
 * finally state lines for the dialog queue, frames, navigation and input. The helpers share that
 * string and only add to it, so the order of calls is the order of lines. Tree and board
 * rectangles go through the widget's global transform. writeScreenState puts the finished text in
 * place by renaming a temporary file.
 */
#include "app/ScreenState.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>

#include "app/Application.h"
#include "graphics/ScalingFont.h"
#include "hog/HOGLayer.h"
#include "hog/HOGObject.h"
#include "hog/HOGTaskItem.h"
#include "minigames/bejoined/LayoutMatchDirect.h"
#include "minigames/matchtrix/MatchTrixGame.h"
#include "planet/PlanetWidget.h"
#include "screens/groups/LayoutGroups.h"
#include "screens/widgets/ElementImage.h"
#include "screens/widgets/GroupImage.h"
#include "shop/PriceTag.h"
#include "ui/dialogs/DialogManager.h"
#include "ui/effects/Effector.h"
#include "ui/layouts/Layout.h"
#include "ui/widgets/JButton.h"
#include "ui/widgets/Label.h"
#include "ui/widgets/ScrollView.h"

namespace {

// ",animation=<elapsed>/<duration>" of the dialog's running animation; empty without one.
std::string animationState(const Dialog* dialog) {
    // The casts cut off fractions, so 120.7 elapsed of 300.0 becomes ",animation=120/300".
    const Effector* running = dialog->runningAnimation();
    if (running == nullptr) return "";
    return ",animation=" + std::to_string(static_cast<long>(running->getElapsed())) + "/" +
           std::to_string(static_cast<long>(running->getDuration()));
}

// The widget's rectangle in design coordinates.
ofRectangle designRect(Widget* widget) {
    // Only the width and height of the widget's own rectangle are used; its position comes from
    // the global transform, so adding x and y here would count it twice.
    const ofRectangle local(0.0f, 0.0f, widget->getRect().width, widget->getRect().height);
    return WidgetTransform::transformRect(widget->getGlobalTransform(), local);
}

// The line of one widget; shown, when given, is the part of it that is drawn.
void describeOne(Widget* widget, std::string& out, const char* kind, int depth, const ofRectangle* shown = nullptr) {
    // Points either at a string the widget owns or at element below. element is therefore declared
    // for the whole function rather than inside a branch, as the text is read only near the end.
    const std::string* what = nullptr;
    std::string element;
    const Label* text = nullptr;
    bool marked = false;
    // A kind given by the caller, such as "dialog", skips this whole classification, and the line
    // then carries no extra text. Otherwise the first matching cast wins, so a more specific class
    // has to be tested before any class it derives from.
    if (kind == nullptr) {
        if (auto* picture = dynamic_cast<BaseElementImage*>(widget)) {
            kind = "element";
            element = picture->getElementName();
            what = &element;
            marked = picture->isMarked();
        } else if (auto* group = dynamic_cast<GroupImage*>(widget)) {
            kind = "group";
            what = &group->getGroup();
        } else if (auto* item = dynamic_cast<HOGTaskItem*>(widget)) {
            kind = "hog_item";
            if (item->getObject() != nullptr) what = &item->getObject()->getName();
        } else if (auto* layer = dynamic_cast<HOGImageLayer*>(widget);
                   layer != nullptr && layer->getLinkedObject() != nullptr && layer->getLinkedObject()->hasClicker()) {
            // Reached only by a layer whose linked object has a clicker; any other layer goes on
            // to the tests below and may end as a plain "widget".
            kind = "hog_layer";
            // The object, then a point a tap on it hits, in design coordinates.
            element = layer->getLinkedObject()->getName();
            ofPoint hit;
            // When no point can be found, the line carries just the object's name, without
            // coordinates.
            if (layer->findHitPoint(hit)) {
                const ofPoint p = WidgetTransform::transformPoint(layer->getGlobalTransform(), hit);
                char at[64];
                std::snprintf(at, sizeof at, " %.1f %.1f", p.x, p.y);
                element += at;
            }
            what = &element;
        } else if (auto* planet = dynamic_cast<PlanetWidget*>(widget)) {
            // Its rotation and scale.
            kind = "planet";
            // Only the x scale is written; a rotation of 45 and a scale of 0.5 give "45.0 0.500".
            char state[64];
            std::snprintf(state, sizeof state, "%.1f %.3f", planet->getTransform().getRotation(),
                          planet->getTransform().getScale().x);
            element = state;
            what = &element;
        } else if (auto* layer = dynamic_cast<PlanetImage*>(widget); layer != nullptr && !layer->getName().empty()) {
            // A shown element of the planet: its name and how opaque it is.
            kind = "planet_element";
            char alpha[16];
            // The top byte of the colour is the opacity, from 0 to 255: 0x80FFFFFF gives " 128".
            std::snprintf(alpha, sizeof alpha, " %u", static_cast<unsigned>(layer->getColor() >> 24));
            element = layer->getName() + alpha;
            what = &element;
        } else if (dynamic_cast<JButton*>(widget) != nullptr) {
            kind = "button";
        } else if (auto* price = dynamic_cast<PriceTag*>(widget)) {
            // Reported under the general kind, but with the text of its inner label, which a plain
            // widget would not have.
            kind = "widget";
            what = &price->getLabel().getText();
        } else if (auto* label = dynamic_cast<Label*>(widget)) {
            kind = "label";
            text = label;
            // What it shows once laid out, else its source text (a key or the text itself).
            what = label->getWrappedText().empty() ? &label->getText() : &label->getWrappedText();
        } else {
            kind = "widget";
        }
    }
    const ofRectangle local(0.0f, 0.0f, widget->getRect().width, widget->getRect().height);
    // For a child cut by a scrolling view the caller passes the visible part, which then stands in
    // for the full rectangle.
    const ofRectangle r = shown != nullptr ? *shown : designRect(widget);
    const std::string& name = widget->getName();
    char line[160];
    std::snprintf(line, sizeof line, " %.1f %.1f %.1f %.1f", r.x, r.y, r.width, r.height);
    out.append(2 * static_cast<size_t>(depth), ' ');
    // Remembers where the kind begins, after the indentation, so that the "marked" copy at the end
    // can reuse the rest of the line.
    const size_t kindStart = out.size();
    out += kind;
    out += ' ';
    out += name.empty() ? "-" : name;
    out += line;
    if (text != nullptr) {
        // The wrapped text's size, scaled as the widget is.
        const ofRectangle& measured = text->getTextBounds();
        // The scale is taken from the full rectangle even when only a part is shown, so clipping
        // does not distort it. A label 100 wide locally and 50 wide on the design has scale 0.5,
        // and text measured at 80 is written as 40.0. A zero width or height falls back to 1 to
        // avoid dividing by zero.
        const ofRectangle full = designRect(widget);
        const float sx = local.width > 0.0f ? full.width / local.width : 1.0f;
        const float sy = local.height > 0.0f ? full.height / local.height : 1.0f;
        std::snprintf(line, sizeof line, " %.1f %.1f", measured.width * sx, measured.height * sy);
        out += line;
    }
    if (what != nullptr) {
        out += ' ';
        // Line feeds in the text become spaces, because each widget must stay on a single line.
        for (char c : *what) out += c == '\n' ? ' ' : c;
    }
    // Ends the line before the marked copy is cut from it, so the copy brings its own line end:
    // "element a ..." is followed by "marked a ...".
    out += '\n';
    // A picture a hint points at: the same again as "marked".
    if (marked) out += std::string(2 * static_cast<size_t>(depth), ' ') + "marked" + out.substr(kindStart + std::strlen(kind));
}

// A picture the portrait groups screen draws itself (not one of its children), at its rectangle
// (a group's with the halo it draws around it).
void describeDrawn(const char* kind, const Widget& picture, const std::string& what, std::string& out) {
    const auto* group = dynamic_cast<const GroupImage*>(&picture);
    // These rectangles are written as the pictures hold them, with no global transform applied,
    // unlike those of describeOne.
    const ofRectangle r = group != nullptr ? group->drawnRect() : picture.getRect();
    char line[160];
    std::snprintf(line, sizeof line, " %.1f %.1f %.1f %.1f ", r.x, r.y, r.width, r.height);
    out +=
        std::string(kind) + " " + (picture.getName().empty() ? "-" : picture.getName()) + line + what + "\n";
}

// The group icons and the pane pictures of the portrait groups screen.
void describeGroupsScreen(const LayoutGroups& screen, std::string& out) {
    // Icons that are not there are skipped, as are panes without a group and entries without an
    // image below.
    for (const auto& [name, icon] : screen.getGroupIcons())
        if (icon != nullptr) describeDrawn("group", *icon, name, out);
    for (const GroupPane* pane : {&screen.getLeftPane(), &screen.getRightPane()}) {
        if (!pane->hasGroup()) continue;
        describeDrawn("group", pane->header, pane->group(), out);
        for (const GroupPane::Entry& entry : pane->elements) {
            if (entry.image == nullptr) continue;
            describeDrawn("element", *entry.image, entry.name, out);
            // A marked element gets this line in addition to its "element" line, as in the widget
            // tree.
            if (entry.image->isMarked()) describeDrawn("marked", *entry.image, entry.name, out);
        }
    }
}

// One line per cell of a shown match board: "cell <column>,<row>", the cell's rectangle and its
// element ("-" for none), then "moving" while the sprite's effects run.
void describeMatchBoard(za_directmatch::LayoutMatchDirect& board, std::string& out) {
    // Taken once, since every cell and text of the board is placed in the same local coordinates.
    const auto transform = board.getGlobalTransform();
    // Columns are the outer loop, so "cell 0,1" follows "cell 0,0", and the first number is the
    // column.
    for (int32_t x = 0; x < board.board.width(); ++x) {
        for (int32_t y = 0; y < board.board.height(); ++y) {
            const ofPoint centre = board.cellCenter(x, y);
            // Turns a centre into a corner: a 40x40 cell centred on 50,50 starts at 30,30.
            const ofRectangle local(centre.x - static_cast<float>(board.cellWidth) / 2.0f,
                                    centre.y - static_cast<float>(board.cellHeight) / 2.0f,
                                    static_cast<float>(board.cellWidth), static_cast<float>(board.cellHeight));
            const ofRectangle r = WidgetTransform::transformRect(transform, local);
            const za_directmatch::RenderedMatch2Element* sprite = board.board.at(x, y).sprite;
            char line[200];
            std::snprintf(line, sizeof line, "cell %d,%d %.1f %.1f %.1f %.1f ", static_cast<int>(x),
                          static_cast<int>(y), r.x, r.y, r.width, r.height);
            out += line;
            out += sprite != nullptr && !sprite->elementName().empty() ? sprite->elementName() : "-";
            if (sprite != nullptr && !sprite->allEffectorsFinished()) out += " moving";
            out += '\n';
        }
    }
    // The message drawn over the board: "boardtext noreactions <rect> <alpha>".
    graphic::BaseRenderedText* message = board.noReactionsText.get();
    // Having the text object is not enough: the board must be in one of these two conditions, and
    // the text must not be fully transparent.
    const bool drawn = board.refused || (board.state == 3 && !board.shuffleActions.empty());
    if (message != nullptr && drawn && message->getAlpha() > 0.0f) {
        // The size is scaled before the corner is derived from the centre: a text 200 wide at
        // scale 1.5 is 300 wide and starts 150 left of its centre.
        const float w = static_cast<float>(message->getWidth()) * message->getScaleX();
        const float h = static_cast<float>(message->getHeight()) * message->getScaleY();
        const ofPoint centre = message->getCenter();
        const ofRectangle r =
            WidgetTransform::transformRect(transform, ofRectangle(centre.x - w / 2.0f, centre.y - h / 2.0f, w, h));
        char line[200];
        std::snprintf(line, sizeof line, "boardtext noreactions %.1f %.1f %.1f %.1f %d\n", r.x, r.y, r.width,
                      r.height, static_cast<int>(message->getAlpha()));
        out += line;
    }
    // The help view: "helpplate help <rect>" when its plate is drawn, then one "helpline <index>
    // <ink box>" per line the help text last drew.
    graphic::WrappedText* help = board.helpText.get();
    // Leaves the function outside state 1 or without a help text, so output that does not belong
    // to the help view has to be added above this point.
    if (board.state != 1 || help == nullptr) return;
    char line[200];
    if (board.helpPlate != nullptr) {
        const ofRectangle r = WidgetTransform::transformRect(transform, board.helpPlateRect());
        std::snprintf(line, sizeof line, "helpplate help %.1f %.1f %.1f %.1f\n", r.x, r.y, r.width, r.height);
        out += line;
    }
    // The font is needed only to measure the lines; without it the plate line above is still
    // written.
    ScalingFont* font = help->getFont();
    if (font == nullptr) return;
    const ofPoint centre = help->getCenter() + help->getOffset();
    int index = 0;
    for (const TextRun& run : help->getDrawnLines()) {
        // The ink box is measured at the run's unscaled position relative to the text's centre, so
        // it is scaled first and then moved. With the centre at 100, an ink x of -20 and a scale
        // of 2, the box starts at 60 before the board's transform.
        const ofRectangle ink = font->getStringBoundingBox(run.text, run.x, run.y);
        const ofRectangle local(centre.x + ink.x * help->getScaleX(), centre.y + ink.y * help->getScaleY(),
                                ink.width * help->getScaleX(), ink.height * help->getScaleY());
        const ofRectangle r = WidgetTransform::transformRect(transform, local);
        std::snprintf(line, sizeof line, "helpline %d %.1f %.1f %.1f %.1f\n", index++, r.x, r.y, r.width, r.height);
        out += line;
    }
}

// A shown falling-blocks board: "trixcell <row>,<column>" with the cell's rectangle and element ("-"
// for none, then "moving" while its effects run or it falls), "trixfalling" with the falling element's
// rectangle and name, and "trixstate" with the game state, the box state, whether the help frames
// show and the frame shown.
void describeFallingBoard(za_matchtrix::MatchTrixGame& board, std::string& out) {
    const auto transform = board.getGlobalTransform();
    char line[200];
    // Works from a centre so that the fixed cells and the falling element, which lies at its own
    // position between them, can share it.
    const auto rectAt = [&](const ofPoint& centre) {
        const ofRectangle local(centre.x - static_cast<float>(board.cellWidth) / 2.0f,
                                centre.y - static_cast<float>(board.cellHeight) / 2.0f,
                                static_cast<float>(board.cellWidth), static_cast<float>(board.cellHeight));
        return WidgetTransform::transformRect(transform, local);
    };
    // Rows are the outer loop and the first number here, the reverse of the match board's lines;
    // cellCenter and at take the row first as well.
    for (int32_t r = 0; r < board.board.height(); ++r) {
        for (int32_t c = 0; c < board.board.width(); ++c) {
            const ofRectangle rect = rectAt(board.cellCenter(r, c));
            const za_matchtrix::RenderedFallingElement* sprite = board.board.at(r, c).occupant;
            std::snprintf(line, sizeof line, "trixcell %d,%d %.1f %.1f %.1f %.1f ", static_cast<int>(r),
                          static_cast<int>(c), rect.x, rect.y, rect.width, rect.height);
            out += line;
            out += sprite != nullptr && !sprite->name().empty() ? sprite->name() : "-";
            // An occupant still dropping counts as moving even when its effects have finished.
            if (sprite != nullptr && (!sprite->allEffectorsFinished() || sprite->isFalling())) out += " moving";
            out += '\n';
        }
    }
    // With nothing falling there is no "trixfalling" line at all, rather than an empty one.
    if (const za_matchtrix::RenderedFallingElement* falling = board.falling) {
        const ofRectangle rect = rectAt(falling->getCenter());
        std::snprintf(line, sizeof line, "trixfalling - %.1f %.1f %.1f %.1f ", rect.x, rect.y, rect.width, rect.height);
        out += line + (falling->name().empty() ? std::string("-") : falling->name()) + "\n";
    }
    // The dash and four zeros fill the places of the name and rectangle, so the state numbers come
    // after the same fields as in a widget line. The line is written for every shown board.
    std::snprintf(line, sizeof line, "trixstate - 0 0 0 0 %d %d %d %d\n", static_cast<int>(board.gameState),
                  static_cast<int>(board.boxState), board.tutorial.showing ? 1 : 0,
                  static_cast<int>(board.tutorial.frameIndex));
    out += line;
}

// A separate walk over the tree, so board lines follow all the widget lines instead of being mixed
// in with them. An invisible widget hides everything below it, but scrolling views are not clipped
// here as they are in describeTree.
void describeMatchBoards(Widget* widget, std::string& out) {
    if (widget == nullptr || !widget->isVisible()) return;
    if (auto* board = dynamic_cast<za_directmatch::LayoutMatchDirect*>(widget)) describeMatchBoard(*board, out);
    if (auto* board = dynamic_cast<za_matchtrix::MatchTrixGame*>(widget)) describeFallingBoard(*board, out);
    for (Widget* child : widget->getChildren()) describeMatchBoards(child, out);
}

// Writes the parent before its children, and a hidden or null widget ends the walk for its whole
// branch. rootKind applies to the first widget only; the children are classified by type.
void describeTree(Widget* widget, std::string& out, const char* rootKind, int depth) {
    if (widget == nullptr || !widget->isVisible()) return;
    describeOne(widget, out, rootKind, depth);
    auto* view = dynamic_cast<ScrollView*>(widget);
    const ofRectangle viewRect = view != nullptr ? designRect(view) : ofRectangle();
    for (Widget* child : widget->getChildren()) {
        if (view != nullptr && child->isVisible()) {
            // A scrolling view draws only what lies in it: a child out of it not at all, one cut
            // by its edge squeezed into the part inside (without the child's own parts).
            const ofRectangle r = designRect(child);
            // Intersects the child with the view. In a view from 0 to 100, a child at y 80 with
            // height 40 is cut to a height of 20; one starting at 100 has nothing inside and is
            // left out, as touching edges do not count.
            const float left = std::max(r.x, viewRect.x);
            const float top = std::max(r.y, viewRect.y);
            const float right = std::min(r.x + r.width, viewRect.x + viewRect.width);
            const float bottom = std::min(r.y + r.height, viewRect.y + viewRect.height);
            if (right <= left || bottom <= top) continue;
            // Exact comparison works here because max and min return one of their arguments
            // unchanged: a child lying wholly inside gives back exactly its own edges and goes on
            // to the normal recursion.
            if (left != r.x || top != r.y || right != r.x + r.width || bottom != r.y + r.height) {
                const ofRectangle inside(left, top, right - left, bottom - top);
                describeOne(child, out, nullptr, depth + 1, &inside);
                continue;
            }
        }
        describeTree(child, out, nullptr, depth + 1);
    }
    // The arrow that says the list goes on, while it shows.
    if (view != nullptr && view->showsMoreCue()) {
        // This line follows all the children and is not indented, whatever the depth of the view.
        const ofRectangle r = WidgetTransform::transformRect(view->getGlobalTransform(), view->moreCueRect());
        char line[160];
        std::snprintf(line, sizeof line, " %.1f %.1f %.1f %.1f\n", r.x, r.y, r.width, r.height);
        out += "cue " + (view->getName().empty() ? std::string("-") : view->getName()) + line;
    }
}

}  // namespace

// Adds nothing for a null or invisible widget, so callers can pass what they have without testing
// it.
void describeWidget(Widget* widget, std::string& out, const char* rootKind) {
    describeTree(widget, out, rootKind, 0);
}

std::string describeScreen(Application& app) {
    std::string out = "screen " + app.getNavigation().currentName() + "\n";
    // May be null: the describe functions return at once on null, and a dynamic_cast of null gives
    // null. Only the direct call on the screen further down needs its own test.
    Layout* screen = app.getCurrentLayout();
    describeWidget(screen, out);
    if (const auto* groups = dynamic_cast<const LayoutGroups*>(screen)) describeGroupsScreen(*groups, out);
    describeMatchBoards(screen, out);
    // Passing the kind makes the first line of each tree read "dialog" instead of the type found
    // by the casts; the widgets inside are classified as usual.
    for (const WidgetRef& dialog : app.getOpenDialogs()) describeWidget(dialog.get(), out, "dialog");
    // Dialogs the screen itself holds.
    if (screen != nullptr)
        for (Dialog* dialog : screen->getOpenDialogs()) describeWidget(dialog, out, "dialog");
    // The dialog queue, for a stall's diagnosis; not a widget line.
    const DialogManager& queue = app.getDialogManager();
    // Gives "-" without a dialog, else for example "name(closing=0,active=1,animating=0,shown=1)".
    // Here shown means only that the dialog has a parent widget, and the animation part is added
    // just while one is running.
    auto dialogState = [](const Dialog* dialog) {
        if (dialog == nullptr) return std::string("-");
        return dialog->getName() + "(closing=" + std::to_string(dialog->isClosing()) +
               ",active=" + std::to_string(dialog->isActive()) +
               ",animating=" + std::to_string(dialog->isAnimating()) +
               ",shown=" + std::to_string(dialog->getParent() != nullptr) + animationState(dialog) + ")";
    };
    out += "queue state=" + std::to_string(static_cast<int>(queue.getState())) +
           " current=" + dialogState(queue.getCurrentDialog()) +
           " previous=" + dialogState(queue.getPreviousDialog()) +
           " waiting=" + std::to_string(queue.getWaitingCount()) + "\n";
    const Application::FrameCounts& frames = app.getFrameCounts();
    out += "frames updates=" + std::to_string(frames.updates) + " held_by_setup=" +
           std::to_string(frames.heldBySetup) + " setup_steps=" + std::to_string(app.pendingSteps().size()) +
           " last_dt=" + std::to_string(frames.lastDt) + " started=" + std::to_string(app.isGameStarted()) +
           " dialog_layer=" + std::to_string(app.getDialogLayer().getChildren().size()) + "\n";
    // The flags are written as 0 or 1, and next is the first part of the waiting request, or "-"
    // when there is none.
    ChangeWidgetController& navigation = app.getNavigation();
    out += "navigation state=" + std::to_string(navigation.state()) +
           " pending=" + std::to_string(navigation.hasPendingRequest()) +
           " next=" + (navigation.nextRequest() ? navigation.nextRequest()->first : std::string("-")) +
           " animating=" + std::to_string(navigation.isAnimating()) +
           " loading=" + std::to_string(navigation.loadQueueSize()) +
           " handled=" + std::to_string(navigation.handledCount()) + "\n";
    out += "input takes=" + std::to_string(app.takesTouches()) + "\n";
    return out;
}

bool writeScreenState(Application& app, const std::string& path, bool splash) {
    // In splash mode the application is not examined at all, and the text is a single fixed line.
    const std::string text = splash ? std::string("screen (splash)\n") : describeScreen(app);
    // The suffix keeps the temporary file in the same directory as the target, so the rename stays
    // within one directory and a reader of path does not meet a half-written text.
    const std::string temporary = path + ".part";
    {
        // The stream lives only in this inner block, so it is flushed and closed before the rename
        // below.
        std::ofstream file(temporary, std::ios::binary | std::ios::trunc);
        if (!file) return false;
        file << text;
        if (!file) return false;
    }
    // With an error code the rename reports failure through the return value instead of throwing.
    std::error_code ec;
    std::filesystem::rename(temporary, path, ec);
    return !ec;
}

// Gives false while there is no application object, and that holds for the splash text too,
// although it needs nothing from the application.
bool writeScreenState(const std::string& path, bool splash) {
    return gApplication != nullptr && writeScreenState(*gApplication, path, splash);
}
