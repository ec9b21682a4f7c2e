#pragma once

#include <cstdint>
#include <string>
#include <utility>

#include "foundation/EventDispatcher.h"
#include "screens/ScreenNames.h"
#include "ui/widgets/Widget.h"

class JImage;
class Label;

// "set_art_desc_header" as the artifact description screen posts it: the name text of the
// artifact it shows.
class ArtDescHeaderEvent : public Event {
  public:
    static constexpr char kName[] = "set_art_desc_header";
    explicit ArtDescHeaderEvent(std::string artifactName, const void* sender = nullptr)
        : Event(kName, sender), name(std::move(artifactName)) {}

    std::string name;
};

// The progress of the current game in per cent in its "value" label, through the alias (a text
// key or a template with one "%s" place); shown again on "event_element_opened".
class StatusBarProgress : public Widget, public EventListener {
  public:
    ~StatusBarProgress() override;

    // The widget's attributes, then "alias".
    void load(const std::string& file, const TiXmlElement* element) override;
    void refresh() override;
    void unloadResources() override;
    bool onEvent(Event* event) override;

    // Opened times 100 over total, truncated; 0 when the total is 0.
    static uint32_t percentOf(uint32_t opened, uint32_t total);

  private:
    void showValue();

    Label* valueLabel_ = nullptr;
    std::string alias_;
};

// Whether the player holds a good: "icon_on" while its count is above 0, else "icon_off"; hidden
// when no good has the name. "event_statusbar_item_flash" naming the good plays the child
// animation controller "flash" from its start.
class StatusBarItem : public Widget, public EventListener {
  public:
    ~StatusBarItem() override;

    // The widget's attributes, then "commodity".
    void load(const std::string& file, const TiXmlElement* element) override;
    void refresh() override;
    void unloadResources() override;
    bool onEvent(Event* event) override;

    const std::string& getCommodity() const { return commodity_; }

  private:
    void showIcons();
    void playFlash();

    std::string commodity_;
};

// The time left of a running offer in its "timer" label, through the property "alias" (default
// "%s"); visible only while an offer or action runs.
class StatusBarActionBox : public Widget {
  public:
    void refresh() override;
    void update(double& dt) override;

  private:
    void showTime();

    Label* timerLabel_ = nullptr;
};

// The target element of the current game: its picture in "icon" (iconHeight high, the width
// following the picture) and the localised msgAlias with the element's name in "text".
class StatusBarGoal : public Widget {
  public:
    // The widget's attributes, then "icon_height" (50) and "msg_alias" ("PUZ_TARGET_MSG").
    void load(const std::string& file, const TiXmlElement* element) override;
    void refresh() override;

    float getIconHeight() const { return iconHeight_; }
    const std::string& getMsgAlias() const { return msgAlias_; }

  private:
    void showGoal();

    Label* textLabel_ = nullptr;
    JImage* icon_ = nullptr;
    std::string msgAlias_ = screen_texts::kPuzzleTarget;
    float iconHeight_ = 50.0f;
};

// The name of the artifact the description screen shows, through the property "alias", in its
// "text" label; the label is hidden while there is no name. Listens from construction on.
class StatusBarArtDescHeader : public Widget, public EventListener {
  public:
    StatusBarArtDescHeader();
    ~StatusBarArtDescHeader() override;

    void refresh() override;
    bool onEvent(Event* event) override;

    const std::string& getHeader() const { return header_; }

  private:
    void showHeader();

    Label* textLabel_ = nullptr;
    std::string header_;
};

// The current game's status message (its property "game_status", a text key) in "text", or, while
// there is none, the "progress" widget instead; shown again on "game_status_change".
class StatusBarQuestEndMsg : public Widget, public EventListener {
  public:
    ~StatusBarQuestEndMsg() override;

    void refresh() override;
    void unloadResources() override;
    bool onEvent(Event* event) override;

  private:
    void showStatus();

    Label* textLabel_ = nullptr;
    Widget* progressWidget_ = nullptr;
};
