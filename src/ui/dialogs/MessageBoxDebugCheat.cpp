/*
 * Paints each configuration key with its value as a white list on black, which a touch drags and
 * which glides on after release. The touch methods and update share the list's offset, the current
 * drag's delta and the velocity; drawSelf adds offset and delta, so a drag shows before it is
 * folded into the offset. Values reach the screen through listLine, which masks those that
 * isSecretKey picks out.
 */
#include "ui/dialogs/MessageBoxDebugCheat.h"

#include <algorithm>
#include <cctype>
#include <vector>

#include "foundation/TextLayoutFont.h"
#include "graphics/FontManager.h"
#include "graphics/ScalingFont.h"
#include "graphics/ScreenScaler.h"
#include "kit/ofGraphics.h"
#include "ui/UiHost.h"

MessageBoxDebugCheat::MessageBoxDebugCheat(const std::string& layoutFile) : JMessageBox(layoutFile) {
    const ScreenScaler& scaler = ScreenScaler::instance();
    setRect(ofRectangle(0.0f, 0.0f, static_cast<float>(scaler.designWidth),
                        static_cast<float>(scaler.designHeight)));
}

void MessageBoxDebugCheat::refresh() {
    JMessageBox::refresh();
    if (Widget* close = findChild("close", true)) {
        // A design width of 1000 and a button 60 wide give x 940, so the right edges meet.
        close->setPositionXY(
            static_cast<float>(ScreenScaler::instance().designWidth) - close->getRect().width, 0.0f);
    }
}

bool MessageBoxDebugCheat::isSecretKey(const std::string& key) {
    std::string lower(key.size(), '\0');
    // The cast to unsigned char is needed because tolower is undefined for negative char values.
    std::transform(key.begin(), key.end(), lower.begin(),
                   [](char c) { return static_cast<char>(std::tolower(static_cast<unsigned char>(c))); });
    // The cloud's access texts ("social_net_cloud_sas_*") and the save files' key are secrets too.
    for (const char* word : {"token", "secret", "password", "salt", "_sas_", "save_file_key"}) {
        // A match anywhere in the name is enough, so "API_Token" and "tokens_per_day" are both
        // masked.
        if (lower.find(word) != std::string::npos) return true;
    }
    return false;
}

std::string MessageBoxDebugCheat::listLine(const std::string& key, const std::string& value) {
    return key + " = " + (isSecretKey(key) ? std::string(kMask) : value);
}

TextLayoutFont* MessageBoxDebugCheat::listFont() const {
    FontManager* fonts = uiHost().getFontManager();
    ScalingFont* font = fonts != nullptr ? fonts->findFont(kFont) : nullptr;
    return font != nullptr ? &font->textLayout() : nullptr;
}

void MessageBoxDebugCheat::drawSelf() {
    const ScreenScaler& scaler = ScreenScaler::instance();
    const float windowHeight = static_cast<float>(scaler.screenHeight);
    ofPushStyle();
    ofFill();
    ofSetColor(0, 0, 0, 255);
    ofRect(0.0f, 0.0f, static_cast<float>(scaler.screenWidth), windowHeight);
    ofPopStyle();

    TextLayoutFont* font = listFont();
    if (font == nullptr) return;
    font->setDrawingColor(255, 255, 255, 255);
    UiHost& host = uiHost();
    const float x = offset_.x + dragDelta_.x;
    float y = offset_.y + dragDelta_.y;
    for (const std::string& key : host.listConfigKeys()) {
        // Advancing before the skip keeps hidden lines' places: with no offset the first key is
        // drawn at 20, the second at 40.
        y += kLineHeight;
        if (y <= -kLineHeight || y >= windowHeight) continue;
        font->drawString(listLine(key, host.getConfigString(key)), x * scaler.contentScale,
                         y * scaler.contentScale);
    }
}

bool MessageBoxDebugCheat::touchDown(const ofPoint& p) {
    JMessageBox::touchDown(p);
    touchStart_ = p;
    lastTouch_ = p;
    dragging_ = true;
    return true;
}

void MessageBoxDebugCheat::touchMoved(const ofPoint& p) {
    Widget::touchMoved(p);
    if (!dragging_) return;
    // Measured from the start of the drag, not summed: from 100 through 110 to 130 the delta ends
    // at 30, the velocity at 20.
    dragDelta_ = p - touchStart_;
    velocity_ = p - lastTouch_;
    lastTouch_ = p;
}

void MessageBoxDebugCheat::touchUp(const ofPoint& p) {
    Widget::touchUp(p);
    dragging_ = false;
    // Folding the delta in and clearing it together keeps their sum, so the list does not jump on
    // release.
    offset_ += dragDelta_;
    dragDelta_ = ofPoint();
}

void MessageBoxDebugCheat::update(double& dt) {
    JMessageBox::update(dt);
    if (dragging_) return;
    const float step = static_cast<float>(dt);
    // Dividing by a factor above 1 slows the glide without ever reversing it: a step of 16 turns
    // velocity 20 into about 17.2, and the offset then moves by 0.8 of that, about 13.8.
    velocity_ *= 1.0f / (1.0f + friction_ * step * 0.01f);
    offset_ += velocity_ * (step * 0.05f);
}
