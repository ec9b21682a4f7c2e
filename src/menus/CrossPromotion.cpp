/*
 * Decides whether a sibling title is promoted and which one, shows the box for it and reports
 * clicks. isPromoAfterReactionDue checks the conditions; showPromoAfterReaction picks the title
 * through nextTitle, stores its name and the count of opened elements in the Config, then posts
 * the box. Those two stored values drive the rotation and the spacing of later showings. The box
 * puts up a wait screen when constructed and takes it down in refresh or, failing that, in its
 * destructor.
 */
#include "menus/CrossPromotion.h"

#include <tinyxml.h>

#include <cctype>
#include <memory>

#include "foundation/CommandDispatcher.h"
#include "foundation/Config.h"
#include "foundation/EventDispatcher.h"
#include "foundation/EventNames.h"
#include "foundation/JsonDocument.h"
#include "foundation/XmlValues.h"
#include "platform/Device.h"
#include "ui/UiHost.h"
#include "ui/dialogs/WaitScreen.h"
#include "ui/layouts/Layout.h"
#include "ui/widgets/Label.h"

namespace {

constexpr char kShowAnyway[] = "cross_promo_show_anyway";
constexpr char kHideForRegions[] = "cross_promo_hide_for_regions";
constexpr char kStep[] = "count_element_to_show_promo_after_reaction";
constexpr char kLastCount[] = "count_el_last_show_promo_after_reaction";
constexpr char kLastName[] = "name_last_show_promo_after_reaction";
constexpr char kTitleWeights[] = "cross_promo_game_probabilities";
constexpr char kTitleWeightsByRegion[] = "cross_promo_game_probabilities_by_regions";

std::string upper(std::string text) {
    for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return text;
}

std::string lower(std::string text) {
    for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

// Whether the title may be promoted in the player's region: the region's table of title weights (else
// the general one) leaves it out with a weight of 0 or by not naming it; an empty table leaves none
// out.
bool mayPromote(const Config& config, int titleIndex) {
    const std::string region = gDevice != nullptr ? gDevice->getRegion() : std::string();
    const std::string id = shortGameIdOf(titleIndex);
    auto allowedBy = [&id](const JsonNode& table) {
        if (table.isNull() || table.size() == 0) return true;
        const JsonNode weight = table.find(id);
        return !weight.isNull() && weight.getFloat(0.0f) > 0.0f;
    };
    JsonDocument byRegion(config.getString(kTitleWeightsByRegion));
    if (!region.empty() && !byRegion.isEmpty()) {
        // The region is tried as given, then in upper and lower case, so a table keyed "DE" is
        // found when the device reports "de". The first table found decides alone; the general
        // table is not consulted after it.
        for (const std::string& name : {region, upper(region), lower(region)}) {
            const JsonNode table = byRegion.find(name);
            if (!table.isNull()) return allowedBy(table);
        }
    }
    JsonDocument general(config.getString(kTitleWeights));
    return general.isEmpty() || allowedBy(general.rootNode());
}

}  // namespace

bool getShowCrossPromo() {
    Config* config = uiHost().getConfigStore();
    if (config == nullptr) return false;
    if (config->getBool(kShowAnyway)) return true;
    const std::string region = gDevice != nullptr ? gDevice->getRegion() : std::string();
    // Without a region no exclusion can match, so promotion stays allowed.
    if (region.empty()) return true;
    JsonDocument hidden(config->getString(kHideForRegions));
    if (hidden.isEmpty()) return true;
    for (const std::string& name : {region, upper(region), lower(region)}) {
        const JsonNode entry = hidden.find(name);
        // An entry of 0 does not end the search; another spelling of the region may still hide the
        // promotion.
        if (!entry.isNull() && entry.asInt() != 0) return false;
    }
    return true;
}

std::string storeLinkOfTitle(int titleIndex) {
    if (gDevice == nullptr) return {};
    // nextTitle relies on the empty result to pass over titles that have no store page.
    switch (titleIndex) {
        case TITLE_ZA:
            return gDevice->getZALink();
        case TITLE_ZB:
            return gDevice->getZBLink();
        case TITLE_ZL:
            return gDevice->getZLLink();
        case TITLE_ZC:
            return gDevice->getZCLink();
        case TITLE_ZM:
            return gDevice->getZMLink();
        case TITLE_ZV:
            return gDevice->getZVLink();
        default:
            return {};
    }
}

void reportCrossPromoStat(const std::string& statistic, int titleIndex) {
    Layout* current = uiHost().getCurrentLayout();
    std::string text =
        shortGameIdOf(titleIndex) + ", " + (current != nullptr ? current->getRegistryName() : "");
    // text is a local, so the pointer given to the event is valid only until this function
    // returns.
    EventDispatcher::instance()->post(event_names::kEventCommonSendStatCstring, statistic.c_str(),
                                           text.data());
}

// --- the title widget ---------------------------------------------------------------------------

void PromoWidget::load(const std::string& file, const TiXmlElement* element) {
    Widget::load(file, element);
    if (element == nullptr) return;
    const std::string title = getXmlString(element, "title", "");
    // The id "zv" is matched exactly as written and bypasses titleIndexOf; other ids go through it
    // in lower case. Without a title the index stays as it was.
    if (!title.empty()) titleIndex_ = title == "zv" ? TITLE_ZV : titleIndexOf(lower(title));
}

// --- the box --------------------------------------------------------------------------------------

PromoMessageBox::PromoMessageBox(const std::string& layoutFile, int titleIndex)
    : JMessageBox(layoutFile), titleIndex_(titleIndex) {
    auto screen = std::make_unique<ChangeLangWaitScreen>();
    // The raw pointer must be taken before the move, which gives the screen away.
    waitScreen_ = screen.get();
    WaitScreen::makeCurrent(std::move(screen));
}

PromoMessageBox::~PromoMessageBox() {
    hideWaitScreen();
}

ChangeLangWaitScreen* PromoMessageBox::getWaitScreen() const {
    // Comparing addresses does not touch the remembered screen, which may no longer exist once
    // another has taken its place.
    return waitScreen_ != nullptr && WaitScreen::current() == waitScreen_ ? waitScreen_ : nullptr;
}

void PromoMessageBox::hideWaitScreen() {
    // Only the box's own screen is hidden; one put up by other code stays. Clearing the pointer
    // makes a later call, such as the destructor's after refresh, do nothing.
    if (getWaitScreen() != nullptr) uiHost().hideWaitScreen();
    waitScreen_ = nullptr;
}

void PromoMessageBox::refresh() {
    const std::string id = upper(shortGameIdOf(titleIndex_));
    setFieldText(kMessage, "PROMO_TEXT_" + id);
    setFieldText(kMiddleText, "PROMO_GET_IT");
    JMessageBox::refresh();
    if (auto* title = dynamic_cast<Label*>(findChild("promo_title", true)))
        title->setText(true, "PROMO_TITLE_" + id);
    if (auto* widget = dynamic_cast<PromoWidget*>(findChild("promo_widget", true)))
        widget->setSiblingTitleIndex(titleIndex_);
    // Comes last, so the cover goes only after the texts and the widget's title have been set.
    hideWaitScreen();
}

void PromoMessageBox::buttonClicked(JButton* button) {
    if (isClosing()) return;
    JMessageBox::buttonClicked(button);
    if (getResult() != kMiddle) return;
    // The click is counted even when there is no link to open.
    reportCrossPromoStat("STAT_CROSS_PROMO_CLICK", titleIndex_);
    const std::string link = storeLinkOfTitle(titleIndex_);
    if (gDevice != nullptr && !link.empty()) gDevice->openURL(link);
}

// --- the service ----------------------------------------------------------------------------------

bool CrossPromotion::isPromoAfterReactionDue() {
    Config* config = uiHost().getConfigStore();
    if (config == nullptr || !getShowCrossPromo()) return false;
    const uint32_t step = config->getUInt(kStep);
    // A step of 0 turns the promotion off; without this test the comparison below would hold for
    // any count.
    if (step == 0) return false;
    const uint32_t opened = uiHost().countMainOpenedElements();
    const uint32_t last = config->getUInt(kLastCount);
    // A count below the last showing (another profile, a reset game) counts from nothing.
    const uint32_t since = opened < last ? opened : opened - last;
    // With a step of 5 and a last count of 12, 16 opened elements give 4 and are too few, while 17
    // give 5 and suffice. After a reset to 3 the difference is taken as 3, where an unsigned 3 -
    // 12 would wrap to a huge number.
    return since >= step && nextTitle() != 0;
}

int CrossPromotion::nextTitle() const {
    Config* config = uiHost().getConfigStore();
    const std::string own = gDevice != nullptr ? lower(gDevice->getShortGameID()) : std::string();
    const int last = config != nullptr ? titleIndexOf(lower(config->getString(kLastName))) : 0;
    for (int step = 1; step <= TITLE_ZV; ++step) {
        // Indexes run from 1 to TITLE_ZV and wrap round. Were TITLE_ZV 6, a last index of 4 would
        // try 5, 6, 1, 2, 3 and then 4, so the title shown last can return when no other
        // qualifies. A last index of 0 starts at 1.
        const int index = (last + step - 1) % TITLE_ZV + 1;
        if (shortGameIdOf(index) == own || storeLinkOfTitle(index).empty()) continue;
        if (config != nullptr && !mayPromote(*config, index)) continue;
        return index;
    }
    return 0;
}

void CrossPromotion::showPromoAfterReaction() {
    // The step and the hidden regions are not tested here, so a caller asks
    // isPromoAfterReactionDue first.
    const int title = nextTitle();
    Config* config = uiHost().getConfigStore();
    if (title == 0 || config == nullptr) return;
    // Recorded before the box is posted, so the showing counts whatever the player then does with
    // it.
    config->setString(kLastName, shortGameIdOf(title));
    config->setUInt(kLastCount, uiHost().countMainOpenedElements());
    uiHost().postOwnedMessageBox(std::make_unique<PromoMessageBox>(PromoMessageBox::kLayout, title));
}

CrossPromotion& gameCrossPromotion() {
    static CrossPromotion promotion;
    return promotion;
}
