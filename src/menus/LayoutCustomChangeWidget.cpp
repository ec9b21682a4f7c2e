/*
 * Shows one page of a menu screen at a time while keeping the others alive off the tree. Loading
 * moves the children of "pages" into a holder and records them by name; the refresh then detaches
 * those that are not current and asks the controller for the first page if it has none. Each
 * switch is driven by the controller's callbacks: the incoming page is attached before the change
 * and the outgoing one detached after it. Whatever works on the whole tree, such as unloading or
 * destruction, needs the detached pages put back first.
 */
#include "menus/LayoutCustomChangeWidget.h"

#include <memory>

// Holds the pages in the tree: its update and drawing are the controller's, so the current page is
// updated and drawn once a frame and the outgoing one only while the switch runs.
class LayoutCustomChangeWidget::PageHolder : public Widget {
  public:
    explicit PageHolder(ChangeWidgetController& controller) : Widget(kPagesName), controller_(controller) {}

    // The base update is not called, so children marked for removal have to be dropped here, once
    // the controller has done its step.
    void update(double& dt) override {
        controller_.update(dt);
        removeMarkedChildren();
    }
    void draw() override {
        if (!isVisible()) return;
        beginDraw();
        controller_.draw();
        endDraw();
    }

  private:
    ChangeWidgetController& controller_;
};

LayoutCustomChangeWidget::LayoutCustomChangeWidget() {
    controller_.setDelegate(this);
    controller_.setPostDidChangeEvent(false);
}

LayoutCustomChangeWidget::~LayoutCustomChangeWidget() {
    // Detached pages go with the holder; without it, the owned ones are deleted here.
    if (holder_) {
        attachAll();
    } else {
        for (const auto& [name, ref] : pages_) {
            Widget* page = ref.get();
            // A page that still has a parent is left to that parent, so it is not deleted twice.
            if (page != nullptr && page->getParent() == nullptr && page->isOwned()) delete page;
        }
    }
    pages_.clear();
}

void LayoutCustomChangeWidget::load(const std::string& file, const TiXmlElement* element) {
    Layout::load(file, element);
    Widget* pages = findChild(kPagesName, false);
    // A screen without "pages" stays a plain layout, and a second load keeps the holder and pages
    // of the first.
    if (pages == nullptr || holder_) return;
    auto* holder = new PageHolder(controller_);
    holder->setOwned(true);
    holder->setRect(ofRectangle(0.0f, 0.0f, pages->getRect().width, pages->getRect().height));
    // This is a copy because removeFromParent changes the list of children while the loop runs.
    const std::vector<Widget*> children = pages->getChildren();
    for (Widget* child : children) {
        child->removeFromParent();
        // The map sorts by name, so the order of the XML is lost there and the default page is
        // remembered here. With children "shop" and then "album", the default is "shop".
        if (firstPage_.empty()) firstPage_ = child->getName();
        pages_.emplace(child->getName(), WidgetRef(child));
        holder->addChild(child);
    }
    pages->addChild(holder);
    holder_ = WidgetRef(holder);
}

void LayoutCustomChangeWidget::attachAll() {
    Widget* holder = holder_.get();
    if (holder == nullptr) return;
    for (const auto& [name, ref] : pages_) {
        Widget* page = ref.get();
        if (page != nullptr && page->getParent() == nullptr) holder->addChild(page);
    }
}

void LayoutCustomChangeWidget::refresh() {
    // The screen's file is read by the refresh: the pages are known only afterwards.
    Layout::refresh();
    for (const auto& [name, ref] : pages_) {
        // On the first refresh currentPage_ is still empty, so the named pages all leave the tree
        // until the controller asks for one.
        if (name != currentPage_ && ref) ref->removeFromParent();
    }
    // A screen shown again keeps the page it was on, because the controller already has a current
    // name.
    if (controller_.currentName().empty() && !firstPage_.empty()) controller_.changeWidget(firstPage_, "");
}

void LayoutCustomChangeWidget::unloadResources() {
    attachAll();
    Layout::unloadResources();
}

bool LayoutCustomChangeWidget::touchDown(const ofPoint& p) {
    // Touches are refused while pages switch, unless a dialog is open and needs them.
    if (controller_.isBusy() && getOpenDialogs().empty()) return false;
    return Layout::touchDown(p);
}

void LayoutCustomChangeWidget::changePage(const std::string& name, const std::string& animation) {
    if (controller_.isBusy()) return;
    // This is tested before the lookup, which would reject "back" as an unknown page.
    if (name == "back") {
        controller_.changeWidget(ChangeWidgetController::kBack, animation);
        return;
    }
    if (name == controller_.currentName() || getPage(name) == nullptr) return;
    controller_.changeWidget(name, animation);
}

bool LayoutCustomChangeWidget::handleCommand(const std::string& cmd, const std::vector<std::string>& params) {
    if (cmd != "change" || params.empty()) return Layout::handleCommand(cmd, params);
    changePage(params[0], params.size() > 1 ? params[1] : std::string());
    return true;
}

Widget* LayoutCustomChangeWidget::getPage(const std::string& name) const {
    const auto found = pages_.find(name);
    return found != pages_.end() ? found->second.get() : nullptr;
}

std::vector<std::string> LayoutCustomChangeWidget::getPageNames() const {
    std::vector<std::string> names;
    // Names come in the map's sorted order, so the first one here need not be getFirstPage().
    for (const auto& [name, ref] : pages_)
        if (ref) names.push_back(name);
    return names;
}

void LayoutCustomChangeWidget::onWidgetWillChange(ChangeWidgetController*, const std::string& name) {
    if (name == currentPage_) return;
    // The outgoing page must be taken before currentPage_ is overwritten on the next line.
    leavingPage_ = WidgetRef(getPage(currentPage_));
    currentPage_ = name;
    Widget* incoming = getPage(name);
    Widget* holder = holder_.get();
    if (incoming != nullptr && holder != nullptr && incoming->getParent() == nullptr)
        holder->addChild(incoming);
}

void LayoutCustomChangeWidget::onWidgetDidChange(ChangeWidgetController*, const std::string& name) {
    Widget* leaving = leavingPage_.get();
    // A page that is current again by the end of the switch stays in the tree.
    if (leaving != nullptr && leaving != getPage(currentPage_)) leaving->removeFromParent();
    leavingPage_ = WidgetRef();
    pageChanged(name);
}

Widget* LayoutCustomChangeWidget::getWidget(ChangeWidgetController*, const std::string& name) {
    return getPage(name);
}

Widget* LayoutCustomChangeWidget::acquireWidget(ChangeWidgetController*, const std::string& name) {
    return getPage(name);
}

// Acquiring hands over a plain pointer and moves no ownership, so there is nothing to undo here.
void LayoutCustomChangeWidget::releaseWidget(ChangeWidgetController*, const std::string&) {}

void LayoutCustomChangeWidget::pageChanged(const std::string&) {}
