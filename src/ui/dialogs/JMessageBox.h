#pragma once

#include <map>
#include <string>

#include "ui/dialogs/Dialog.h"
#include "ui/effects/EffectorGroup.h"
#include "ui/widgets/BkgImage.h"
#include "ui/widgets/JButton.h"

class Label;
class MessageBoxRegistry;
class PriceDisplay;

// The generic message box: a dialog read from a layout file with a message (in "message_field"),
// an optional price, up to three text buttons and a close button, shown over a dimmed backdrop
// that sits in the current layout at z 2000. Texts are set by field number and shown as text keys
// at the next layout; the listener reads result in onDialogResult.
//
// Children are looked up by name (recursively) at every refresh; a missing child, or one of another
// class, leaves that part out.
class JMessageBox : public Dialog, public JButtonDelegate {
  public:
    static constexpr char kDefaultLayout[] = "message_box/message_box.xml";
    static constexpr char kBackdropImage[] = "message_box/semiblack.png";
    static constexpr int kBackdropZOrder = 2000;

    // Field numbers of setFieldText.
    enum Field { kMessage = 0, kLeftText = 1, kMiddleText = 2, kRightText = 3 };
    // What pressed: 0 nothing yet (or gone without a button), then left, middle, right, close (also
    // the back key and clearing the queue).
    enum Result { kNone = 0, kLeft = 1, kMiddle = 2, kRight = 3, kClose = 4 };
    // Which text buttons show: as the layout has them, the middle one alone, left and right, all three.
    enum ButtonsMode { kButtonsAsLoaded = 0, kButtonsMiddle = 1, kButtonsLeftRight = 2, kButtonsAll = 3 };

    // An empty name reads the default layout; getLayoutFile keeps the name as given.
    explicit JMessageBox(const std::string& layoutFile);
    ~JMessageBox() override;

    // The dialog's appear, then the children looked up again, the backdrop put in the current
    // layout with its fade-in, and result back to 0.
    void refresh() override;
    // The dialog's load, then "price_icon": the price's icon for this layout (empty: the default).
    void load(const std::string& file, const TiXmlElement* element) override;
    // Gives back the backdrop picture, takes the backdrop out of its parent, unloads as a dialog
    // does and, once the game has started, returns a pooled box to its registry.
    void unloadResources() override;
    // Buttons by mode, field texts as keys, the price shown by its text, the message and price
    // centred as one block in the message field, and "black" stretched over the whole window.
    void updateLayout() override;
    // The dialog's animation and children, then the backdrop's fades.
    void update(double& dt) override;

    // The dialog's dismissal and the backdrop's fade-out; nothing while already closing.
    void dismiss() override;
    // Result 4, then deactivated and unloaded at once.
    void closeNow() override;
    // Result 4.
    void onCancel() override;

    // Records which of the box's buttons was pressed and dismisses; ignored while closing and for
    // any other button.
    void buttonClicked(JButton* button) override;

    // Sets a field's text key (kMessage .. kRightText; other numbers are kept but shown nowhere).
    void setFieldText(int key, const std::string& text);
    // Empties every field text set so far and the price, so a pooled box shows nothing of its last
    // use; the Application calls it before filling a box.
    void clearFields();
    // The price shown under the message, with the layout's icon; empty hides the price.
    void setPrice(const std::string& text);
    void setButtonsMode(int mode);

    int getResult() const { return result_; }
    int getButtonsMode() const { return buttonsMode_; }
    const std::map<int, std::string>& getFieldTexts() const { return fieldTexts_; }
    const std::string& getPriceText() const { return priceText_; }
    // The price's icon: the one set, else the layout's "price_icon"; empty gives the default.
    const std::string& getPriceIcon() const { return priceIcon_.empty() ? layoutPriceIcon_ : priceIcon_; }
    const std::string& getLayoutFile() const { return layoutFile_; }
    MessageBoxRegistry* getRegistry() const { return registry_; }
    void setRegistry(MessageBoxRegistry* registry) { registry_ = registry; }

    // The parts found at the last refresh; null when missing.
    Widget* getMessageField() const { return messageField_; }
    Label* getMessage() const { return message_; }
    PriceDisplay* getPrice() const { return price_; }
    JButton* getLeftButton() const { return leftButton_; }
    JButton* getMiddleButton() const { return middleButton_; }
    JButton* getRightButton() const { return rightButton_; }
    JButton* getCloseButton() const { return closeButton_; }
    BkgImage& getBackdrop() { return background_; }

  private:
    void findChildren();
    void showPrice();
    void placeMessage();
    void releaseBackdropImage();

    int result_ = kNone;
    Widget* messageField_ = nullptr;
    Label* message_ = nullptr;
    PriceDisplay* price_ = nullptr;
    Label* leftText_ = nullptr;
    Label* rightText_ = nullptr;
    Label* middleText_ = nullptr;
    JButton* leftButton_ = nullptr;
    JButton* middleButton_ = nullptr;
    JButton* rightButton_ = nullptr;
    JButton* closeButton_ = nullptr;
    int buttonsMode_ = kButtonsAsLoaded;
    std::string priceText_;
    // The price's icon; empty gives the price display's default.
    std::string priceIcon_;
    // The layout's "price_icon".
    std::string layoutPriceIcon_;
    std::map<int, std::string> fieldTexts_;
    BkgImage background_;
    EffectorGroup backgroundEffects_;
    bool holdsBackdropImage_ = false;
    MessageBoxRegistry* registry_ = nullptr;
    std::string layoutFile_;
};
