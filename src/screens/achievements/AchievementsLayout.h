#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "foundation/EventDispatcher.h"
#include "ui/dialogs/Dialog.h"
#include "ui/layouts/Layout.h"
#include "ui/widgets/JButton.h"

class Achievement;
class AchievementsMng;
class JMessageBox;
class Label;
class ScalingImage;
class SocialService;

// A button standing for one social network (attribute "social_id"), in the state "ON" or "OFF";
// a touch toggles it.
class SocialCheck : public JButton {
  public:
    void load(const std::string& file, const TiXmlElement* element) override;
    // ON while the player is logged in to the network, else OFF.
    void refresh() override;
    bool touchDown(const ofPoint& p) override;

    const std::string& getSocialId() const { return socialId_; }

  private:
    std::string socialId_;
};

// Lines up its visible social checks side by side, centred as a group.
class SocialSelector : public Widget {
  public:
    void refresh() override;

    const std::vector<SocialCheck*>& getChecks() const { return checks_; }
    // The social ids of the listed checks that are ON, in list order.
    std::vector<std::string> selectedNetworks() const;

  private:
    std::vector<SocialCheck*> checks_;
};

// The achievements screen: a row "a<id>" per achievement with its title ("atext_name"), its
// description ("atext") and, once done, its icon ("icon"); the number done in "achi_percent";
// "reset" asks before forgetting every achievement; a row's click opens the achievement's box.
class AchievementsLayout : public Layout,
                           public DialogDelegate,
                           public EventListener,
                           public JButtonDelegate {
  public:
    static constexpr char kBoxLayout[] = "/message_box/message_box_achievement.xml";
    static constexpr char kProgressKey[] = "ACHIEVEMENTS_PROGRESS";

    AchievementsLayout();
    ~AchievementsLayout() override;

    void refresh() override;
    void unloadResources() override;
    bool handleCommand(const std::string& cmd, const std::vector<std::string>& params) override;
    void onDialogShow(Dialog* dialog, DialogTag tag) override;
    void onDialogResult(Dialog* dialog, DialogTag tag) override;
    bool onEvent(Event* event) override;
    void buttonClicked(JButton* button) override;

    // Fills the rows and the progress text.
    void buildList();

    // The keeper the screen lists; the process-wide one when none is set.
    void setKeeper(AchievementsMng* keeper) { keeper_ = keeper; }
    // The networks a closed box shares on; the running game's when none is set.
    void setSocial(SocialService* social) { social_ = social; }
    JMessageBox* getBox() const { return box_.get(); }
    uint32_t getDoneCount() const { return doneCount_; }

  private:
    struct IconEntry {
        std::string name;
        ScalingImage* image = nullptr;
    };

    AchievementsMng* keeper() const;
    // The achievement a dialog tag stands for, when it is one of the keeper's.
    Achievement* achievementOf(DialogTag tag) const;
    void releaseIcon(IconEntry& entry);
    void releaseIcons();

    Label* progressLabel_ = nullptr;
    uint32_t progressColor_ = 0xFFFFFFFF;
    std::string boxImagePath_;
    std::map<std::string, IconEntry> icons_;
    std::unique_ptr<JMessageBox> box_;
    AchievementsMng* keeper_ = nullptr;
    SocialService* social_ = nullptr;
    uint32_t doneCount_ = 0;
};

// The achievement keeper of the running game; null while there is none.
AchievementsMng* achievementsKeeper();
void setAchievementsKeeper(AchievementsMng* keeper);
