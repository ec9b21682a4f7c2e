/*
 * Shows the contents of a bought pack or a bonus as rows of a message box and hands them out on
 * request. setBonus builds a private copy of the pack and the message, refresh fills the rows,
 * grant applies the copy and dismiss drops it, so grant has to come before dismiss. Icon pictures
 * are held by name in heldIcons_ and given back after the next layout, on unloading or on
 * destruction.
 */
#include "shop/ShopBonusMessageBox.h"

#include <cstdio>

#include "foundation/EventDispatcher.h"
#include "foundation/EventNames.h"
#include "foundation/Localization.h"
#include "graphics/ImageManager.h"
#include "shop/BonusPack.h"
#include "shop/Commodity.h"
#include "ui/UiHost.h"
#include "ui/widgets/JImage.h"
#include "ui/widgets/Label.h"

namespace {

constexpr char kUnlimitedPack[] = "mana_unlimited";
constexpr char kTimerKey[] = "TIMER_HOURS_MINUTES";
// The built-in text when no translation exists; its three placeholders take the values of
// formatRefusalTime in order.
constexpr char kTimerFormat[] = "%d{{color=%08x}}:{{/color}}%02d";

std::string localized(const std::string& key) {
    return gLocalization != nullptr ? gLocalization->getText(key) : key;
}

void showWidget(Widget* widget, bool visible) {
    if (widget != nullptr) widget->setVisible(visible);
}

void setLabel(Widget* parent, const char* name, bool isKey, const std::string& text) {
    if (parent == nullptr) return;
    if (auto* label = dynamic_cast<Label*>(parent->findChild(name, false))) label->setText(isKey, text);
}

void postManaBonus(const void* box, int32_t amount) {
    EventDispatcher::instance()->post(event_names::kEventManaBonusReceived, box, &amount);
}

}  // namespace

// The format may be a translation, so it is scanned by hand: up to three d or x placeholders, with
// an optional width, take the hours, 0xFFFFFFFF and 0 in turn. A doubled percent sign gives one,
// and other uses of it are copied as written. For 5 hours the built-in format yields 5, ffffffff
// and 00 in its three places.
std::string formatRefusalTime(const std::string& format, int32_t hours) {
    const unsigned values[] = {static_cast<unsigned>(hours), 0xFFFFFFFFu, 0u};
    size_t next = 0;
    std::string out;
    for (size_t i = 0; i < format.size(); ++i) {
        if (format[i] != '%') {
            out += format[i];
            continue;
        }
        if (i + 1 < format.size() && format[i + 1] == '%') {
            out += '%';
            ++i;
            continue;
        }
        size_t j = i + 1;
        const bool zero = j < format.size() && format[j] == '0';
        int width = 0;
        // Digits are no longer read once the width reaches 100, so it stays at 999 or less, and
        // snprintf cuts longer results to the buffer.
        while (j < format.size() && format[j] >= '0' && format[j] <= '9' && width < 100)
            width = width * 10 + (format[j++] - '0');
        // A placeholder that cannot be used takes no value, so the next good one gets it.
        if (j >= format.size() || (format[j] != 'd' && format[j] != 'x') || next >= 3) {
            out += format[i];
            continue;
        }
        char buffer[128];
        const unsigned value = values[next++];
        if (format[j] == 'd') {
            std::snprintf(buffer, sizeof buffer, zero ? "%0*d" : "%*d", width, static_cast<int>(value));
        } else {
            std::snprintf(buffer, sizeof buffer, zero ? "%0*x" : "%*x", width, value);
        }
        out += buffer;
        i = j;
    }
    return out;
}

ShopBonusMessageBox::ShopBonusMessageBox(const std::string& layoutFile)
    : JMessageBox(layoutFile.empty() ? std::string(kLayout) : layoutFile) {}

ShopBonusMessageBox::~ShopBonusMessageBox() {
    releaseIcons();
}

void ShopBonusMessageBox::setBonus(const BonusPack* purchased, const BonusPack* bonus, const std::string& textKey) {
    unlimited_ = purchased != nullptr && purchased->name == kUnlimitedPack;
    std::string prefix;
    pack_.reset();
    if (purchased != nullptr) {
        // A copy, as merging the bonus changes amounts and the caller's pack must keep its own.
        pack_ = std::make_unique<BonusPack>(*purchased);
        bought_ = true;
        if (bonus != nullptr) {
            for (const BonusPackItem& item : bonus->items) {
                bool merged = false;
                // Goods with the same name are added up: 100 mana bought and 20 as a bonus become
                // one row of 120. Items without a commodity never match and get a row of their
                // own.
                for (BonusPackItem& own : pack_->items) {
                    if (own.commodity == nullptr || item.commodity == nullptr ||
                        own.commodity->getName() != item.commodity->getName())
                        continue;
                    own.amount += item.amount;
                    merged = true;
                }
                // Added after the loop, since push_back may move the items being walked.
                if (!merged) pack_->items.push_back(item);
                // The event carries the bonus share alone, 20 in that example.
                if (item.commodity != nullptr && item.commodity->getName() == "mana") postManaBonus(this, item.amount);
            }
        }
    } else if (bonus != nullptr) {
        pack_ = std::make_unique<BonusPack>(*bonus);
        bought_ = false;
        if (!bonus->header.empty()) prefix = bonus->header + "\n";
        const int32_t mana = pack_->getAmount("mana");
        if (mana > 0) postManaBonus(this, mana);
    } else {
        bought_ = false;
    }
    message_ = prefix + localized(textKey);
}

bool ShopBonusMessageBox::grant() const {
    if (pack_ == nullptr || !pack_->needApply) return false;
    pack_->grant(bought_);
    return true;
}

void ShopBonusMessageBox::refresh() {
    JMessageBox::refresh();
    // The generic box answers the close button with 4 and dismisses.
    Widget* content = findChild("bonus_content", true);
    // The unlimited pack has a fixed row, and layoutItems is not run, as it would hide that row
    // again.
    if (unlimited_) {
        if (content == nullptr) return;
        showWidget(content->findChild("pos_unlim", true), true);
        for (int i = 1; i <= kRows; ++i) showWidget(content->findChild("pos_" + std::to_string(i), true), false);
        return;
    }
    if (content == nullptr) return;
    layoutItems(*content);
}

void ShopBonusMessageBox::layoutItems(Widget& content) {
    EventDispatcher::instance()->sendEvent("play_pos_1_anim", this, nullptr);
    // The pictures shown before are given back once the new ones are held.
    std::vector<std::string> previous;
    previous.swap(heldIcons_);
    const int n = pack_ != nullptr ? static_cast<int>(pack_->items.size()) : 0;
    const float height = content.getRect().height;
    ImageManager* images = uiHost().getImageManager();
    for (int i = 1; i <= n && i <= kRows; ++i) {
        const BonusPackItem& item = pack_->items[static_cast<size_t>(i - 1)];
        auto* row = dynamic_cast<JImage*>(content.findChild("pos_" + std::to_string(i), true));
        if (row == nullptr) continue;
        const ofRectangle& rect = row->getRect();
        // Spreads the row centres evenly: with a height of 300, two items and rows 40 high, the
        // tops are 100 - 20 = 80 and 200 - 20 = 180.
        row->setPositionXY(rect.x, static_cast<float>(i) * height / static_cast<float>(n + 1) - rect.height * 0.5f);
        const std::string icon = item.commodity != nullptr ? item.commodity->getIcon() : std::string();
        ScalingImage* picture = images != nullptr && !icon.empty() ? images->getImage(icon) : nullptr;
        // Noted when the fetch gave a picture, so each entry stands for one reference to give
        // back.
        if (picture != nullptr) heldIcons_.push_back(icon);
        row->setImage(picture);
        row->setVisible(true);
        EventDispatcher::instance()->sendEvent("play_pos_" + std::to_string(i) + "_anim", this, nullptr);
        const Commodity* good = item.commodity;
        if (dynamic_cast<const CommodityDisableRepetitions*>(good) != nullptr) {
            std::string format = localized(kTimerKey);
            // localized gives the key back when there is no localization, so the key itself also
            // counts as a missing text.
            if (format.empty() || format == kTimerKey) format = kTimerFormat;
            // For these goods the amount is a number of hours, shown inside the description, and
            // the amount label is emptied.
            setLabel(row, "pos_desc", false,
                     localized(good->getShortDesc()) + " (" + formatRefusalTime(format, item.amount) + ")");
            setLabel(row, "pos_amount", false, "");
        } else if (dynamic_cast<const CommodityFrameDotted*>(good) != nullptr) {
            setLabel(row, "pos_desc", true, "SHOP_DOTTED_DESC_2");
            setLabel(row, "pos_amount", false, "");
        } else {
            setLabel(row, "pos_desc", true, good != nullptr ? good->getShortDesc() : std::string());
            setLabel(row, "pos_amount", false,
                     item.amount != -1 && item.showAmount ? std::to_string(item.amount) : std::string());
        }
    }
    // Rows beyond the items are hidden, as an earlier layout may have shown them.
    for (int i = n + 1; i <= kRows; ++i) showWidget(content.findChild("pos_" + std::to_string(i), true), false);
    showWidget(content.findChild("pos_unlim", true), false);
    if (auto* label = dynamic_cast<Label*>(findChild("message", true))) label->setText(false, message_);
    for (const std::string& icon : previous) {
        if (images != nullptr) images->releaseImage(icon);
    }
}

void ShopBonusMessageBox::dismiss() {
    pack_.reset();
    bought_ = false;
    JMessageBox::dismiss();
}

void ShopBonusMessageBox::unloadResources() {
    if (Widget* content = findChild("bonus_content", true)) {
        for (int i = 1; i <= kRows; ++i) {
            // Rows let go of the pictures before releaseIcons gives them back.
            if (auto* row = dynamic_cast<JImage*>(content->findChild("pos_" + std::to_string(i), true)))
                row->setImage(nullptr);
        }
    }
    releaseIcons();
    JMessageBox::unloadResources();
}

void ShopBonusMessageBox::releaseIcons() {
    ImageManager* images = uiHost().getImageManager();
    for (const std::string& icon : heldIcons_) {
        if (images != nullptr) images->releaseImage(icon);
    }
    // Cleared so that the destructor, running after unloadResources, gives nothing back twice.
    heldIcons_.clear();
}
