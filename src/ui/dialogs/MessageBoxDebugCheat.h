#pragma once

#include <string>

#include "kit/ofPoint.h"
#include "ui/dialogs/JMessageBox.h"

class TextLayoutFont;

// The developer's box over the whole screen: every configuration key with its value, one line per
// 20 units on black, in the font "small"; the list is dragged and keeps gliding after a flick,
// slowing with friction. Values of keys that name a token, a secret, a password or a salt are
// shown masked. Its "close" button sits in the screen's top right corner.
class MessageBoxDebugCheat : public JMessageBox {
  public:
    static constexpr char kLayout[] = "message_box/message_box_debug_cheat.xml";
    static constexpr char kFont[] = "small";
    static constexpr char kMask[] = "********";
    static constexpr float kLineHeight = 20.0f;

    // The box covers the design area.
    explicit MessageBoxDebugCheat(const std::string& layoutFile);

    void refresh() override;
    void drawSelf() override;
    // Any press starts a drag; the box's buttons still get it.
    bool touchDown(const ofPoint& p) override;
    void touchMoved(const ofPoint& p) override;
    void touchUp(const ofPoint& p) override;
    // While not dragged the list glides on and slows down.
    void update(double& dt) override;

    // "key = value" as listed, with the value masked where the key asks for it.
    static std::string listLine(const std::string& key, const std::string& value);
    // Whether the key's value is kept out of sight: its name holds "token", "secret", "password" or
    // "salt", in any case.
    static bool isSecretKey(const std::string& key);

    const ofPoint& getOffset() const { return offset_; }
    const ofPoint& getVelocity() const { return velocity_; }
    const ofPoint& getDragDelta() const { return dragDelta_; }
    bool isDragging() const { return dragging_; }

  protected:
    // The font of the list; null while it is not loaded.
    virtual TextLayoutFont* listFont() const;

  private:
    ofPoint touchStart_;
    ofPoint lastTouch_;
    ofPoint velocity_;
    ofPoint offset_;
    ofPoint dragDelta_;
    float friction_ = 1.0f;
    bool dragging_ = false;
};
