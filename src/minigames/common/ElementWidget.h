#pragma once

#include <string>

#include "screens/widgets/ElementImage.h"
#include "screens/widgets/ElementState.h"

// The element picture of the mini-games and the element slots: bound by name, with a switch for
// the name under the picture and an optional message-board list that feeds it a new name at each
// refresh. XML attributes "element", "show_name", "queue_key", "frame".
class ElementWidget : public ElementImage {
  public:
    ElementWidget() = default;
    explicit ElementWidget(const Game::ElementInfo* element) : ElementImage(element) {}

    void load(const std::string& file, const TiXmlElement* element) override;
    // Rebuilds, then takes the oldest text of the queue list when there is one.
    void refresh() override;
    // Stores the name only; the caller refreshes afterwards.
    void setElementName(const std::string& name) override;
    // Skipped while the name is switched off.
    void drawName() override;

    // The picture's display state (the frame kind of ElementImage).
    void setState(ElementState state) { setKind(state); }
    ElementState getState() const { return static_cast<ElementState>(getKind()); }

    bool getShowName() const { return showName_; }
    void setShowName(bool show) { showName_ = show; }
    const std::string& getQueueKey() const { return queueKey_; }
    void setQueueKey(const std::string& key) { queueKey_ = key; }

  private:
    bool showName_ = true;
    std::string queueKey_;
};
