#pragma once

#include <string>

#include "ui/widgets/JButton.h"

// The button of one artifact hint good ("hint1", "hint2" or "hint3", from the attribute "hint"): a
// click posts "event_artifact_use_hint" with the good's name while the player holds one, else
// "event_artifact_need_buy_hint" with the name. Its child label "count", when present, shows how
// many the player holds.
class ArtHintItem : public JButton {
  public:
    static constexpr char kUseHint[] = "event_artifact_use_hint";
    static constexpr char kNeedBuyHint[] = "event_artifact_need_buy_hint";

    void load(const std::string& file, const TiXmlElement* element) override;
    void refresh() override;
    void notifyDelegate() override;

    const std::string& getHint() const { return hint_; }
    void setHint(const std::string& hint) { hint_ = hint; }

  private:
    // The player's count of the good; 0 when no good has the name.
    uint32_t heldCount() const;

    std::string hint_ = "hint1";
};
