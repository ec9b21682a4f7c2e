/*
 * Implements a screen that fills the design area and stacks dialogs over its own widgets.
 * showDialog and hideDialog maintain dialogStack_, and the pointer handlers ask topDialog first,
 * falling back to the Widget behaviour when no dialog is open. The back key takes the same route,
 * but without a dialog it ends in onBackKey, which searches the tree for a button to press. The
 * stack holds references that turn null when a dialog is destroyed, so its readers have to allow
 * for empty entries.
 */
#include "ui/layouts/Layout.h"

#include "ui/widgets/JButton.h"

#include <algorithm>

#include "foundation/SharedNames.h"
#include "graphics/ScreenScaler.h"
#include "ui/UiHost.h"

namespace {

constexpr char kBackMainButton[] = "back_main";
constexpr char kBackButton[] = "back";

}  // namespace

Layout::Layout() {
    coverDesignArea();
}

Layout::~Layout() = default;

void Layout::coverDesignArea() {
    const ScreenScaler& scaler = ScreenScaler::instance();
    setRect(ofRectangle(0.0f, 0.0f, static_cast<float>(scaler.designWidth), static_cast<float>(scaler.designHeight)));
}

void Layout::load(const std::string& file, const TiXmlElement* element) {
    // Done before the element is read, so that a rectangle set while reading is not overwritten.
    coverDesignArea();
    Widget::load(file, element);
}

void Layout::update(double& dt) {
    // The queue gets a copy of the time, so it cannot shorten the step the widgets receive.
    double step = dt;
    dialogQueue_.update(step);
    Widget::update(dt);
}

// --- dialogs ----------------------------------------------------------------------------------

Dialog* Layout::topDialog() {
    while (!dialogStack_.empty()) {
        // The cast relies on showDialog being the one place that adds entries, and it accepts only
        // a Dialog.
        if (Widget* top = dialogStack_.back().get()) return static_cast<Dialog*>(top);
        dialogStack_.pop_back();
    }
    return nullptr;
}

bool Layout::takesTouches() {
    const Dialog* dialog = topDialog();
    return dialog == nullptr || !dialog->isAnimating();
}

std::vector<Dialog*> Layout::getOpenDialogs() const {
    std::vector<Dialog*> open;
    for (const WidgetRef& entry : dialogStack_) {
        // A const method cannot prune the stack as topDialog does, so dead entries are skipped and
        // left in place.
        if (Widget* dialog = entry.get()) open.push_back(static_cast<Dialog*>(dialog));
    }
    return open;
}

ofPoint Layout::toDialogFrame(Dialog* dialog, const ofPoint& p) {
    Widget* parent = dialog->getParent();
    if (parent == nullptr) return p;
    // Undoes the parent's placement on screen: with a parent shifted by (100, 50), the point (130,
    // 70) becomes (30, 20).
    return WidgetTransform::transformPoint(WidgetTransform::inverse(parent->getGlobalTransform()), p);
}

void Layout::showDialog(Dialog* dialog, DialogTag) {
    if (dialog == nullptr || getParent() != nullptr || dialog->getParent() != nullptr) return;
    addChild(dialog, kDialogZOrder, true);
    dialogStack_.emplace_back(dialog);
}

void Layout::hideDialog(Dialog* dialog, DialogTag) {
    if (dialog == nullptr) return;
    // The dialog may lie anywhere in the stack; those above it stay open.
    const auto found = std::find(dialogStack_.begin(), dialogStack_.end(), dialog);
    if (found == dialogStack_.end()) return;
    dialog->removeFromParent();
    dialogStack_.erase(found);
}

bool Layout::touchDown(const ofPoint& p) {
    if (Dialog* dialog = topDialog()) return dialog->touchDown(toDialogFrame(dialog, p));
    return Widget::touchDown(p);
}

void Layout::touchMoved(const ofPoint& p) {
    if (Dialog* dialog = topDialog()) {
        dialog->touchMoved(toDialogFrame(dialog, p));
        return;
    }
    Widget::touchMoved(p);
}

void Layout::touchUp(const ofPoint& p) {
    if (Dialog* dialog = topDialog()) {
        dialog->touchUp(toDialogFrame(dialog, p));
        return;
    }
    Widget::touchUp(p);
}

bool Layout::hover(const ofPoint& p) {
    if (Dialog* dialog = topDialog()) return dialog->hover(toDialogFrame(dialog, p));
    return Widget::hover(p);
}

bool Layout::mouseWheel(const ofPoint& p) {
    if (Dialog* dialog = topDialog()) return dialog->mouseWheel(p);
    return Widget::mouseWheel(p);
}

void Layout::keyPressed(int key) {
    // Keys other than back are not held up by an open dialog.
    if (key != kBackKey) {
        Widget::keyPressed(key);
        return;
    }
    if (Dialog* dialog = topDialog()) {
        dialog->keyPressed(key);
        return;
    }
    onBackKey();
}

void Layout::releaseTouch(const ofPoint& p) {
    // A widget may have been pressed before a dialog opened. touchUp would now send the release to
    // the dialog, while this call still reaches the widget.
    Widget::touchUp(p);
}

void Layout::onFocusLost() {}

void Layout::onFocusGained() {}

void Layout::takeResumeTarget(std::string& out) {
    out = resumeTarget_;
    resumeTarget_.clear();
}

// --- back key ---------------------------------------------------------------------------------

void Layout::onBackKey() {
    Widget* button = findBackButton();
    if (button == nullptr) {
        uiHost().confirmExit();
        return;
    }
    const Layout* current = uiHost().getCurrentLayout();
    // There is no return here: on the main menu the question is asked and the button is still
    // handed on.
    if (current != nullptr && current->getRegistryName() == screen_names::kMainMenu) uiHost().confirmExit();
    pressBackButton(button);
}

namespace {

// The first button of that name, searched as findChild searches: the direct children, then each
// child's subtree in order. Widgets of that name that are not buttons are passed over.
JButton* findButton(Widget* root, const std::string& name) {
    // Each level is checked completely before going deeper, so a direct child wins over a match
    // nested in an earlier sibling.
    for (Widget* child : root->getChildren())
        if (child->getName() == name)
            if (auto* button = dynamic_cast<JButton*>(child)) return button;
    for (Widget* child : root->getChildren())
        if (JButton* button = findButton(child, name)) return button;
    return nullptr;
}

}  // namespace

Widget* Layout::findBackButton() {
    // The whole tree is searched for "back_main" first, so even a deeply nested one wins over a
    // direct child named "back".
    if (JButton* button = findButton(this, kBackMainButton)) return button;
    return findButton(this, kBackButton);
}

void Layout::pressBackButton(Widget* button) {
    // An override of findBackButton may return any widget; one that is not a JButton, or null, is
    // ignored.
    if (auto* pressable = dynamic_cast<JButton*>(button)) pressable->press();
}

bool Layout::handleCommand(const std::string&, const std::vector<std::string>&) {
    return false;
}
