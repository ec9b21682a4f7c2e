#pragma once

#include <map>
#include <string>
#include <vector>

#include "ui/layouts/ChangeWidgetController.h"
#include "ui/layouts/Layout.h"

// A menu screen made of pages: the children of its child "pages" are shown one at a time and
// switched by name through the screen's own navigation controller, so that a change of pages has
// the history, "back" and switch animations of a change of screens. The first page is the
// default. Only the current page (and the outgoing one while a switch runs) is in the tree; the
// controller updates and draws it. Main thread only.
class LayoutCustomChangeWidget : public Layout, public ChangeWidgetControllerDelegate {
  public:
    static constexpr char kPagesName[] = "pages";

    LayoutCustomChangeWidget();
    ~LayoutCustomChangeWidget() override;

    // The screen's XML, then the pages handed to the controller's keeping.
    void load(const std::string& file, const TiXmlElement* element) override;
    // Every page is held again; the first becomes current when none is.
    void refresh() override;
    void unloadResources() override;
    bool touchDown(const ofPoint& p) override;

    // Switches to the page with the switch animation of that factory name; "back" returns to the
    // previous page. A request for the current page, an unknown one, or one made while a change
    // runs does nothing.
    void changePage(const std::string& name, const std::string& animation);
    // "change" with a page name and an optional animation; others go to the plain screen.
    bool handleCommand(const std::string& cmd, const std::vector<std::string>& params) override;

    ChangeWidgetController& getPageController() { return controller_; }
    const std::string& getCurrentPage() const { return currentPage_; }
    const std::string& getFirstPage() const { return firstPage_; }
    // The page of that name, shown or not; null when there is none.
    Widget* getPage(const std::string& name) const;
    std::vector<std::string> getPageNames() const;

    void onWidgetWillChange(ChangeWidgetController* controller, const std::string& name) override;
    void onWidgetDidChange(ChangeWidgetController* controller, const std::string& name) override;
    Widget* getWidget(ChangeWidgetController* controller, const std::string& name) override;
    Widget* acquireWidget(ChangeWidgetController* controller, const std::string& name) override;
    // Pages are never given up.
    void releaseWidget(ChangeWidgetController* controller, const std::string& name) override;

  protected:
    // Told when a page has become current.
    virtual void pageChanged(const std::string& name);

  private:
    class PageHolder;

    void attachAll();

    ChangeWidgetController controller_;
    WidgetRef holder_;
    std::map<std::string, WidgetRef> pages_;
    std::string firstPage_;
    std::string currentPage_;
    WidgetRef leavingPage_;
};
