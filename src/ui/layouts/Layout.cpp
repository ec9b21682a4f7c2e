#include "ui/layouts/Layout.h"

#include "graphics/ScreenScaler.h"

Layout::Layout() {
    coverDesignArea();
}

Layout::~Layout() = default;

void Layout::coverDesignArea() {
    const ScreenScaler& scaler = ScreenScaler::instance();
    setRect(ofRectangle(0.0f, 0.0f, static_cast<float>(scaler.designWidth), static_cast<float>(scaler.designHeight)));
}

void Layout::load(const std::string& file, const TiXmlElement* element) {
    coverDesignArea();
    Widget::load(file, element);
}

void Layout::update(double& dt) {
    Widget::update(dt);
}

void Layout::releaseTouch(const ofPoint& p) {
    Widget::touchUp(p);
}

void Layout::onFocusLost() {}

void Layout::onFocusGained() {}

void Layout::takeResumeTarget(std::string& out) {
    out = resumeTarget_;
    resumeTarget_.clear();
}

void Layout::onBackKey() {}

bool Layout::handleCommand(const std::string&, const std::vector<std::string>&) {
    return false;
}
