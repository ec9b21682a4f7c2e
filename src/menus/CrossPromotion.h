#pragma once

#include <string>

#include "menus/PromoService.h"
#include "ui/dialogs/JMessageBox.h"
#include "ui/widgets/Widget.h"

class ChangeLangWaitScreen;

// Whether the maker's other titles may be promoted to the player: always with
// "cross_promo_show_anyway", else unless "cross_promo_hide_for_regions" lists the device's region
// with a non-zero value.
bool getShowCrossPromo();
// The store page of one of the maker's titles (TitleIndex); empty for another number or without a
// device.
std::string storeLinkOfTitle(int titleIndex);
// Posts "event_common_send_stat_cstring" with the statistic's name and the text made of the title's
// two-letter id, ", " and the registry name of the current screen.
void reportCrossPromoStat(const std::string& statistic, int titleIndex);

// Stands for one of the maker's titles on a screen: "title" names it by its two-letter id.
class PromoWidget : public Widget, public PromoLinkSource {
  public:
    void load(const std::string& file, const TiXmlElement* element) override;

    int getSiblingTitleIndex() const override { return titleIndex_; }
    void setSiblingTitleIndex(int index) { titleIndex_ = index; }
    std::string getStoreLink() const override { return storeLinkOfTitle(titleIndex_); }

  private:
    int titleIndex_ = 0;
};

// The box that promotes one of the maker's titles after a reaction: the text keys
// "PROMO_TITLE_<ID>" in "promo_title" and "PROMO_TEXT_<ID>" as the message; its middle button opens
// the title's store page and counts the click. While its pictures load a language wait screen
// covers the screen: made current when the box is made, hidden once the box shows.
class PromoMessageBox : public JMessageBox {
  public:
    static constexpr char kLayout[] = "message_box/message_box_promo_after_reactions.xml";

    PromoMessageBox(const std::string& layoutFile, int titleIndex);
    ~PromoMessageBox() override;

    void refresh() override;
    void buttonClicked(JButton* button) override;

    int getTitleIndex() const { return titleIndex_; }
    // The wait screen the box made, while it is still the current one; else null.
    ChangeLangWaitScreen* getWaitScreen() const;

  private:
    void hideWaitScreen();

    int titleIndex_;
    ChangeLangWaitScreen* waitScreen_ = nullptr;
};

// The cross promotion of the running game. The box after reactions is due when promotion may be
// shown, "count_element_to_show_promo_after_reaction" is above 0 and at least that many main-game
// elements were opened since the last showing ("count_el_last_show_promo_after_reaction"). The
// titles take turns after the one shown last ("name_last_show_promo_after_reaction"); only titles
// other than this game's own that have a store page and may be promoted in the player's region take
// part: the region's table in "cross_promo_game_probabilities_by_regions", else the table
// "cross_promo_game_probabilities", leaves out the titles it gives no weight above 0 (an empty table
// leaves out none). The catalogue of titles and its
// pictures are not part of this game: loading them does nothing.
class CrossPromotion : public PromoService {
  public:
    void loadUniverse() override {}
    void downloadUniverseImages() override {}
    bool isPromoAfterReactionDue() override;
    void showPromoAfterReaction() override;
    void reportCrossPromoStat(const std::string& statistic, int titleIndex) override {
        ::reportCrossPromoStat(statistic, titleIndex);
    }
    // The title promoted next; 0 when there is none.
    int nextTitle() const;
};

// The running game's cross promotion, which the Application uses unless it is given another.
CrossPromotion& gameCrossPromotion();
