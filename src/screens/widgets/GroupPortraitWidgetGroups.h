#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "ui/widgets/JButton.h"
#include "ui/widgets/Widget.h"

// The opened groups of the current game as a field of group buttons, placed by a template chosen
// from the number of groups. The page files "left", "right" and "middle" each hold one template per
// group count, named by the count ("1", "2", ...); a template's cells "0", "1", ... give the
// position of the i-th group in cell units, and the template's x scale scales the cell. A click on
// a group button posts "closed_group_pressed" with the button as payload.
class GroupPortraitWidgetGroups : public Widget, public JButtonDelegate {
  public:
    enum Page { kLeft = 0, kRight = 1, kMiddle = 2 };

    GroupPortraitWidgetGroups();
    ~GroupPortraitWidgetGroups() override;

    void load(const std::string& file, const TiXmlElement* element) override;
    // Adds the container, refreshes the pages and re-reads the opened groups.
    void refresh() override;
    void unloadResources() override;
    // Rebuilds the group buttons from the current page's template.
    void updateLayout() override;
    void buttonClicked(JButton* button) override;

    // The page file of a page index, resolved against the file being loaded; nothing when empty.
    void setPage(int index, const std::string& file, const std::string& pageFile);
    void setCurrentPage(int page) {
        currentPage_ = page;
        setNeedsLayout();
    }
    int getCurrentPage() const { return currentPage_; }
    Widget* getPage(int index) const;
    Widget& getContainer() { return container_; }
    const std::vector<std::string>& getGroupNames() const { return groupNames_; }
    const std::vector<std::string>& getShownGroupNames() const { return shownGroupNames_; }
    const std::vector<JButton*>& getGroupImages() const { return groupImages_; }

  private:
    void clearButtons();

    std::map<int, std::unique_ptr<Widget>> pages_;
    std::vector<std::string> groupNames_;
    std::vector<std::string> shownGroupNames_;
    std::vector<JButton*> groupImages_;
    Widget container_;
    int currentPage_ = kLeft;
};
