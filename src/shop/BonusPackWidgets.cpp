/*
 * Puts packs and single goods into the child widgets of a layout, which are found by name.
 * fillBonusPackWidget picks the "small" or "big" box by the number of items, then fills the box's
 * children through fillManaChild and showItem. Both end in setCommodity followed by showCommodity
 * when the child is a CommodityWidget; the first call only stores the good, the second draws it.
 * Children that a layout lacks are passed over, so one routine serves differing layouts.
 */
#include "shop/BonusPackWidgets.h"

#include "foundation/StringUtils.h"
#include "graphics/ImageManager.h"
#include "shop/BonusPack.h"
#include "shop/Commodity.h"
#include "shop/CommodityWidgets.h"
#include "ui/UiHost.h"
#include "ui/widgets/JImage.h"
#include "ui/widgets/Label.h"

namespace {

Widget* find(Widget* parent, const char* name) {
    return parent != nullptr ? parent->findChild(name, true) : nullptr;
}

void show(Widget* widget, bool visible) {
    if (widget != nullptr) widget->setVisible(visible);
}

// An item without a good leaves the widget showing what it showed before.
void showItem(Widget* parent, const char* name, const BonusPackItem& item) {
    if (CommodityWidget* widget = findCommodityWidget(parent, name)) {
        if (item.commodity == nullptr) return;
        widget->setCommodity(item.commodity, item.amount);
        widget->showCommodity();
    }
}

}  // namespace

void CommodityWidget::showCommodity() {
    if (good_ == nullptr) return;
    if (auto* img = dynamic_cast<JImage*>(findChild("img", true))) {
        ImageManager* images = uiHost().getImageManager();
        const std::string& icon = good_->getIcon();
        // The new picture is fetched before the old one is released, so showing the same icon
        // again does not give up its reference in between.
        ScalingImage* picture = images != nullptr && !icon.empty() ? images->getImage(icon) : nullptr;
        if (images != nullptr && !heldIcon_.empty()) images->releaseImage(heldIcon_);
        // The name is kept only when a picture was obtained, so that each later release matches a
        // successful fetch.
        heldIcon_ = picture != nullptr ? icon : std::string();
        img->setImage(picture);
    }
    if (auto* amount = dynamic_cast<Label*>(findChild("amount", true)))
        amount->setText(false, uintToString(static_cast<uint32_t>(amount_)));
}

// Once the good is forgotten, showCommodity does nothing until setCommodity is called again, and a
// second unload goes straight to the base class.
void CommodityWidget::unloadResources() {
    if (good_ != nullptr) {
        if (auto* img = dynamic_cast<JImage*>(findChild("img", true))) {
            ImageManager* images = uiHost().getImageManager();
            if (images != nullptr && !heldIcon_.empty()) images->releaseImage(heldIcon_);
            heldIcon_.clear();
            // The image child is emptied too, so that it does not go on pointing at a picture this
            // widget has given back.
            img->setImage(nullptr);
        }
        good_ = nullptr;
    }
    // The children give theirs back too: kept, they would hold their pictures after the screen went.
    Widget::unloadResources();
}

void BonusPackWidget::showPack(const BonusPack* pack, bool hideWhenEmpty) {
    fillBonusPackWidget(this, pack, hideWhenEmpty);
}

CommodityWidget* findCommodityWidget(Widget* container, const std::string& name) {
    return container != nullptr ? dynamic_cast<CommodityWidget*>(container->findChild(name, true)) : nullptr;
}

// The kind of the "mana" child decides the form. If it is a CommodityWidget but no mana good is
// found, it stays as it was.
void fillManaChild(Widget* target, int32_t amount) {
    Widget* mana = find(target, "mana");
    if (auto* widget = dynamic_cast<CommodityWidget*>(mana)) {
        if (Commodity* good = findGood("mana")) {
            widget->setCommodity(good, amount);
            widget->showCommodity();
        }
    } else if (auto* label = dynamic_cast<Label*>(mana)) {
        label->setText(false, "+" + std::to_string(amount));
    }
}

// The inner boxes are switched even when the container is being hidden, so they are already right
// if something shows it later.
void showDoubleMana(Widget* container, bool visible, int32_t amount) {
    if (container == nullptr) return;
    container->setVisible(visible);
    show(find(container, "small"), false);
    show(find(container, "big"), false);
    show(find(container, "x2box"), true);
    if (auto* label = dynamic_cast<Label*>(find(container, "x2mana"))) label->setText(false, "+" + std::to_string(amount));
}

void fillBonusPackWidget(Widget* container, const BonusPack* pack, bool hideWhenEmpty) {
    if (container == nullptr) return;
    Widget* small = find(container, "small");
    Widget* big = find(container, "big");
    if (pack == nullptr || pack->items.empty()) {
        if (hideWhenEmpty) {
            container->setVisible(false);
            return;
        }
        // Without hideWhenEmpty the small box stays as an empty frame, and the container's own
        // visibility is left alone.
        show(small, true);
        show(find(small, "mana"), false);
        show(find(small, "bonus"), false);
        show(big, false);
        return;
    }
    container->setVisible(true);
    show(small, false);
    show(big, false);
    const bool one = pack->items.size() == 1;
    Widget* target = one ? small : big;
    show(target, true);
    if (target == nullptr) return;
    // A pack's text replaces its goods: it goes into the "mana" label and the bonus children are
    // hidden. The label is made visible explicitly because an earlier fill with an empty pack may
    // have hidden it.
    if (!pack->text.empty()) {
        show(find(target, one ? "bonus" : "bonus1"), false);
        show(find(target, "bonus2"), false);
        if (auto* label = dynamic_cast<Label*>(find(target, "mana"))) {
            label->setText(false, pack->text);
            label->setVisible(true);
        }
        return;
    }
    const int32_t mana = pack->getAmount("mana");
    if (one) {
        if (mana >= 1) {
            show(find(target, "bonus"), false);
            fillManaChild(target, mana);
        } else if (mana == -1) {
            show(find(target, "bonus"), false);
            if (auto* label = dynamic_cast<Label*>(find(target, "mana"))) label->setText(false, "?");
        } else {
            show(find(target, "mana"), false);
            showItem(target, "bonus", pack->items[0]);
        }
        return;
    }
    // There are at least two items here, so both indexes exist. Mana takes the first place and
    // items[1] is drawn beside it, which requires mana to be the pack's first item: mana 50 and
    // another good of 10 give 50 in "mana" and 10 in "bonus2". Items after the second are not
    // drawn.
    if (mana >= 1) {
        show(find(target, "bonus1"), false);
        fillManaChild(target, mana);
        showItem(target, "bonus2", pack->items[1]);
    } else {
        show(find(target, "mana"), false);
        showItem(target, "bonus1", pack->items[0]);
        showItem(target, "bonus2", pack->items[1]);
    }
}
