/*
 * Shows a box with a message, an optional price and up to four buttons, over a backdrop that fades
 * in and out behind it. Setters only store texts, price and button mode and ask for a layout;
 * updateLayout later writes them into the child widgets that refresh looked up. A click or a
 * cancel records a result and dismisses the box through Dialog, and the result stays until the
 * next refresh resets it. The backdrop is a separate widget hung on the current layout, so
 * unloadResources has to take it off again.
 */
#include "ui/dialogs/JMessageBox.h"

#include <algorithm>

#include "foundation/XmlValues.h"
#include "graphics/ImageManager.h"
#include "graphics/ScalingFont.h"
#include "graphics/ScreenScaler.h"
#include "ui/UiHost.h"
#include "ui/dialogs/MessageBoxRegistry.h"
#include "ui/effects/EffectorWidget.h"
#include "ui/layouts/Layout.h"
#include "ui/widgets/Label.h"
#include "ui/widgets/PriceDisplay.h"

namespace {

// In seconds, unlike the dialog's own animation times, which are in milliseconds.
constexpr float kBackdropFadeInSeconds = 0.2f;
constexpr float kBackdropFadeOutSeconds = 0.1f;

// Null when the child is absent or of another type, so a layout may leave parts out; the callers
// check for it.
template <class T>
T* findTyped(Widget& parent, const char* name) {
    return dynamic_cast<T*>(parent.findChild(name, true));
}

void showIf(Widget* widget, bool visible) {
    if (widget != nullptr) widget->setVisible(visible);
}

}  // namespace

// An empty name selects the default layout, while layoutFile_ keeps the name as it was passed.
JMessageBox::JMessageBox(const std::string& layoutFile) : layoutFile_(layoutFile) {
    setXml(layoutFile.empty() ? kDefaultLayout : layoutFile);
}

JMessageBox::~JMessageBox() {
    releaseBackdropImage();
}

void JMessageBox::findChildren() {
    messageField_ = findChild("message_field", true);
    if (messageField_ != nullptr) {
        message_ = findTyped<Label>(*messageField_, "message");
        price_ = findTyped<PriceDisplay>(*messageField_, "price");
    }
    leftText_ = findTyped<Label>(*this, "left_text");
    rightText_ = findTyped<Label>(*this, "right_text");
    middleText_ = findTyped<Label>(*this, "middle_text");
    leftButton_ = findTyped<JButton>(*this, "left");
    rightButton_ = findTyped<JButton>(*this, "right");
    middleButton_ = findTyped<JButton>(*this, "middle");
    closeButton_ = findTyped<JButton>(*this, "close");
}

void JMessageBox::load(const std::string& file, const TiXmlElement* element) {
    Dialog::load(file, element);
    // Unlike the play list, an absent icon is reset to empty and not kept from an earlier load.
    if (element != nullptr) layoutPriceIcon_ = getXmlString(element, "price_icon", "");
}

void JMessageBox::refresh() {
    Dialog::refresh();
    findChildren();
    for (JButton* button : {leftButton_, rightButton_, middleButton_, closeButton_}) {
        if (button != nullptr) button->setDelegate(this);
    }
    setNeedsLayout();

    // The flag pairs each getImage with one releaseImage: a box refreshed twice without an unload
    // takes the image once.
    if (!holdsBackdropImage_) {
        if (ImageManager* images = uiHost().getImageManager()) {
            background_.setImage(images->getImage(kBackdropImage));
            holdsBackdropImage_ = true;
        }
    }
    const ScreenScaler& scaler = ScreenScaler::instance();
    background_.setRect(scaler.screenToDesignRect(ofRectangle(
        0.0f, 0.0f, static_cast<float>(scaler.screenWidth), static_cast<float>(scaler.screenHeight))));
    backgroundEffects_.add(new EffectorWidgetAlpha(&background_, 0.0f, kBackdropFadeInSeconds, 0.0f, 1.0f), true);
    if (Layout* layout = uiHost().getCurrentLayout()) layout->addChild(&background_, kBackdropZOrder, true);

    result_ = kNone;
}

void JMessageBox::releaseBackdropImage() {
    if (!holdsBackdropImage_) return;
    holdsBackdropImage_ = false;
    if (ImageManager* images = uiHost().getImageManager()) images->releaseImage(kBackdropImage);
    background_.clearImage();
}

void JMessageBox::unloadResources() {
    releaseBackdropImage();
    background_.removeFromParent();
    Dialog::unloadResources();
    // Comes last, when the box is already unloaded, but still before the queue tells the listener
    // the result.
    if (uiHost().hasStarted() && registry_ != nullptr) registry_->release(this);
}

void JMessageBox::updateLayout() {
    Widget::updateLayout();

    switch (buttonsMode_) {
        case kButtonsMiddle:
            showIf(middleButton_, true);
            showIf(leftButton_, false);
            showIf(rightButton_, false);
            break;
        case kButtonsLeftRight:
            showIf(middleButton_, false);
            showIf(leftButton_, true);
            showIf(rightButton_, true);
            break;
        case kButtonsAll:
            showIf(middleButton_, true);
            showIf(leftButton_, true);
            showIf(rightButton_, true);
            break;
        // An unknown mode leaves the buttons as visible as they were.
        default:
            break;
    }

    for (const auto& [key, text] : fieldTexts_) {
        Label* label = nullptr;
        switch (key) {
            case kMessage: label = message_; break;
            case kLeftText: label = leftText_; break;
            case kMiddleText: label = middleText_; break;
            case kRightText: label = rightText_; break;
            default: break;
        }
        if (label != nullptr) label->setText(true, text);
    }

    showPrice();
    // Needs the texts and the price set above, since it measures both to place them.
    placeMessage();

    if (Widget* black = findChild("black", true)) {
        const ScreenScaler& scaler = ScreenScaler::instance();
        const ofRectangle& box = getRect();
        // The offset runs against the box's own position and the size is twice the design size: a
        // box at (100, 50) in a 1000 by 600 design hands (-200, -100, 2000, 1200) to the
        // conversion.
        black->setRect(scaler.screenToDesignRect(ofRectangle(-2.0f * box.x, -2.0f * box.y,
                                                             2.0f * static_cast<float>(scaler.designWidth),
                                                             2.0f * static_cast<float>(scaler.designHeight))));
    }
}

// The price display (the shop's price tag) takes the price text as written and the icon, and fits
// itself to them from its loaded place with no width; it shows only while there is a price.
void JMessageBox::showPrice() {
    if (price_ == nullptr) return;
    if (!priceText_.empty()) {
        // Starts from the loaded place because placeMessage moves the display at each layout;
        // otherwise one layout would build on the last.
        ofRectangle bounds = price_->getLoadedRect();
        bounds.width = 0.0f;
        price_->setBounds(bounds);
        price_->setText(false, priceText_);
        price_->setIcon(getPriceIcon());
        price_->fitToContent(false);
    }
    price_->setVisible(!priceText_.empty());
}

// The message and the price below it form one block centred vertically in the field, a line apart;
// when the block does not fit, half a line apart. Without a shown price the block is the message.
void JMessageBox::placeMessage() {
    if (messageField_ == nullptr || message_ == nullptr) return;
    ofRectangle r = message_->getRect();
    // Height zero lets the fit below set it from the current text, not from a longer one shown
    // before.
    r.height = 0.0f;
    message_->setRect(r);
    message_->fitToContent(false);
    const float messageHeight = message_->getRect().height;
    const ScalingFont* font = message_->findFont();
    const float fontLine = font != nullptr ? font->getLineHeight() : 0.0f;
    float gap = std::max(static_cast<float>(message_->getLineHeight()), fontLine);
    float priceHeight = 0.0f;
    const ofRectangle& field = messageField_->getBounds();
    if (price_ != nullptr && price_->isVisible() && price_->hasPrice()) {
        priceHeight = price_->getRect().height;
        if (field.height < messageHeight + priceHeight + gap) gap = fontLine * 0.5f;
    } else {
        gap = 0.0f;
    }
    // Turns negative when the block is taller than the field, which then overflows equally above
    // and below.
    const float y = (field.height - (messageHeight + priceHeight + gap)) * 0.5f;
    message_->setPositionXY(message_->getRect().x, y);
    if (price_ != nullptr)
        price_->setPositionXY((field.width - price_->getRect().width) * 0.5f, y + messageHeight + gap);
}

void JMessageBox::update(double& dt) {
    Dialog::update(dt);
    double step = dt;
    // The backdrop has its own chain, which isAnimating does not look at, so its fade neither
    // blocks touches nor holds up the queue.
    backgroundEffects_.update(step);
}

void JMessageBox::dismiss() {
    // Checked here as well, since Dialog::dismiss returns silently on a second call and another
    // fade-out would still be added.
    if (isClosing()) return;
    Dialog::dismiss();
    backgroundEffects_.add(new EffectorWidgetAlpha(&background_, 0.0f, kBackdropFadeOutSeconds, 1.0f, 0.0f), true);
}

void JMessageBox::closeNow() {
    result_ = kClose;
    Dialog::closeNow();
}

void JMessageBox::onCancel() {
    result_ = kClose;
}

void JMessageBox::buttonClicked(JButton* button) {
    // A null button must be turned away first: buttons missing from the layout are null too, and
    // the comparison would take it for the left one. Clicks while closing are dropped, so the
    // first answer stands.
    if (isClosing() || button == nullptr) return;
    if (button == leftButton_) {
        result_ = kLeft;
    } else if (button == rightButton_) {
        result_ = kRight;
    } else if (button == middleButton_) {
        result_ = kMiddle;
    } else if (button == closeButton_) {
        result_ = kClose;
    } else {
        return;
    }
    dismiss();
}

void JMessageBox::setFieldText(int key, const std::string& text) {
    fieldTexts_[key] = text;
    setNeedsLayout();
}

// Fields of the last use turn empty, so their labels are blanked at the next layout; labels no
// field ever set keep the layout's own texts.
void JMessageBox::clearFields() {
    for (auto& [key, text] : fieldTexts_) text.clear();
    priceText_.clear();
    priceIcon_.clear();
    setNeedsLayout();
}

void JMessageBox::setPrice(const std::string& text) {
    priceText_ = text;
    // The icon belongs to the former price, so one meant for this price has to be set after this
    // call.
    priceIcon_.clear();
    setNeedsLayout();
}

void JMessageBox::setButtonsMode(int mode) {
    buttonsMode_ = mode;
    setNeedsLayout();
}
