#pragma once

#include <string>

#include "foundation/EventDispatcher.h"
#include "ui/widgets/Widget.h"

// Shows one of its direct children, the current page, chosen by name, and hides the others. The
// page event selects a page: its payload is the list of texts (std::vector<std::string>) that a
// send-event action attaches, whose first text names the page.
//
// XML: "start" (the start page; without it the first named child), "event" (the page event) and
// "reset" (a number; not 0 makes every refresh go back to the start page). Listens from its first
// refresh until it is deactivated.
class PageController : public Widget, public EventListener {
  public:
    PageController() = default;
    ~PageController() override;

    void load(const std::string& file, const TiXmlElement* element) override;
    void refresh() override;
    void deactivate() override;
    // Never consumes the event.
    bool onEvent(Event* event) override;

    // Shows the direct child of that name; nothing for an empty name, the current page or a name
    // no direct child has.
    void selectPage(const std::string& name);

    const std::string& getStartPage() const { return startPage_; }
    const std::string& getCurrentPage() const { return currentPage_; }
    const std::string& getPageEventName() const { return pageEventName_; }
    bool resetsOnRefresh() const { return resetOnRefresh_; }

  private:
    void showPages();

    bool resetOnRefresh_ = false;
    std::string startPage_;
    std::string currentPage_;
    std::string pageEventName_;
};
