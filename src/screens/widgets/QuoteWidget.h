#pragma once

#include <set>
#include <string>
#include <vector>

#include "foundation/QuoteTable.h"
#include "ui/effects/EffectorGroup.h"
#include "ui/widgets/Widget.h"

class JsonNode;
class Label;

// The quote after a reaction: a text and its author centred in "quote_container", fading in one
// after the other and swaying slowly sideways. The quote comes from the list of the reaction's
// joined sources, else from the lists of its element names.
//
// Children (whole subtree): Label "quote_text", Label "quote_author", any "quote_container".
class QuoteWidget : public Widget {
  public:
    QuoteWidget() = default;

    // Keys from the node's "sources" (joined without separator) and the element names, then picks,
    // shows and animates the quote.
    void setQuote(const JsonNode& reaction, const std::set<std::string>& elements);

    // Stays active when its screen deactivates it.
    void deactivate() override {}
    void update(double& dt) override;

    const Quote& getQuote() const { return quote_; }
    const std::vector<std::string>& getSourceKeys() const { return sourceKeys_; }
    const std::vector<std::string>& getElementKeys() const { return elementKeys_; }
    const EffectorGroup& getEffects() const { return effects_; }

  private:
    void chooseAndShow();
    void measure();
    void chooseFont();
    void layOut();
    void animate(Label* label, double delayMs);

    float textWidth_ = 0.0f;
    float blockHeight_ = 0.0f;
    float authorWidth_ = 0.0f;
    std::vector<std::string> elementKeys_;
    std::vector<std::string> sourceKeys_;
    Label* textLabel_ = nullptr;
    Label* authorLabel_ = nullptr;
    Quote quote_;
    EffectorGroup effects_;
};
