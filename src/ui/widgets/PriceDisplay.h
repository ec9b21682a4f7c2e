#pragma once

#include <string>

#include "ui/widgets/Widget.h"

// A widget that shows a price: a text with an icon. The message box shows its price through it;
// the shop's price tag is one.
class PriceDisplay : public Widget {
  public:
    using Widget::Widget;

    // The price text; isKey false shows it as written, true looks it up as a text key.
    virtual void setText(bool isKey, const std::string& text) = 0;
    // The icon's picture name; empty gives the display's default icon.
    virtual void setIcon(const std::string& path) = 0;
    // Whether a price has been set.
    virtual bool hasPrice() const = 0;
};
