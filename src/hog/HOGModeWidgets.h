#pragma once

#include <string>

#include "foundation/EventDispatcher.h"
#include "screens/widgets/Badge.h"
#include "ui/dialogs/Dialog.h"
#include "ui/widgets/JButton.h"
#include "ui/widgets/Widget.h"

class FlowCommodity;
class Label;

// One game of the mode's menu, named by the game's id: its button "game" starts the game (a locked
// one is offered for sale) and its "icon_buy" shows while the game is locked. Showing it counts as
// having seen the game.
class HOGEpisodeControl : public Widget, public JButtonDelegate, public EventListener, public DialogDelegate {
  public:
    ~HOGEpisodeControl() override;

    void refresh() override;
    void unloadResources() override;
    void buttonClicked(JButton* button) override;
    bool onEvent(Event* event) override;
    void onDialogResult(Dialog* /*dialog*/, DialogTag /*tag*/) override {}

    void updateState();
};

// The number of newly unlocked games on the menu button.
class HOGGameBadge : public Badge {
  public:
    void refresh() override;
    bool onEvent(Event* event) override;
    void updateCount();
};

// Found / total of the current hunt in the label "value", by the format "alias" ("%d/%d").
class HOGGameProgress : public Widget, public EventListener {
  public:
    ~HOGGameProgress() override;

    void load(const std::string& file, const TiXmlElement* element) override;
    void refresh() override;
    void deactivate() override;
    bool onEvent(Event* event) override;
    void updateText();

    const std::string& getAlias() const { return alias_; }
    Label* getValueLabel() const { return value_; }

  private:
    Label* value_ = nullptr;
    std::string alias_ = "%d/%d";
};

// The scene's hint button "btn" with the stock of hints in the label "count". Without hints it
// offers the shop.
class HOGHintController : public Widget, public JButtonDelegate, public DialogDelegate, public EventListener {
  public:
    static constexpr DialogTag kNoHintsTag = 1;

    ~HOGHintController() override;

    // "commodity" ("hog_hint").
    void load(const std::string& file, const TiXmlElement* element) override;
    void refresh() override;
    void deactivate() override;
    void buttonClicked(JButton* button) override;
    void onDialogResult(Dialog* dialog, DialogTag tag) override;
    bool onEvent(Event* event) override;
    void updateCount();

    const std::string& getCommodityName() const { return commodityName_; }
    Label* getCountLabel() const { return count_; }

  private:
    FlowCommodity* commodity();

    std::string commodityName_ = "hog_hint";
    Label* count_ = nullptr;
    JButton* button_ = nullptr;
};
