/*
 * Picks a random quote for a reaction, fits its two labels to the texts, centres them as one block
 * and starts their fade and sway. setQuote stores the keys and runs the whole chain: pick, choose
 * a font by measuring, lay out, animate. The measured widths and the block height are shared
 * members that measure fills and layOut reads, so layOut has to come last. update then moves the
 * effects on.
 */
#include "screens/widgets/QuoteWidget.h"

#include <algorithm>

#include "foundation/JsonDocument.h"
#include "ui/UiHost.h"
#include "ui/effects/Easing.h"
#include "ui/effects/EffectorWidget.h"
#include "ui/effects/EffectorWidgetMove.h"
#include "ui/widgets/Label.h"

namespace {

constexpr double kTextDelayMs = 500.0;
constexpr double kAuthorDelayMs = 600.0;
constexpr float kFadeSeconds = 0.5f;

template <class T>
T* findAs(Widget* root, const char* name) {
    return dynamic_cast<T*>(root->findChild(name, true));
}

}  // namespace

void QuoteWidget::setQuote(const JsonNode& reaction, const std::set<std::string>& elements) {
    sourceKeys_.clear();
    std::string joined;
    const JsonNode sources = reaction.find("sources");
    for (int32_t i = 0; i < sources.size(); ++i) joined += sources.at(i).asString();
    // Pushed even when there are no sources, so the list holds exactly one key. Sources "a" and
    // "b" give the single key "ab".
    sourceKeys_.push_back(joined);
    elementKeys_.assign(elements.begin(), elements.end());
    chooseAndShow();
}

void QuoteWidget::update(double& dt) {
    Widget::update(dt);
    effects_.update(dt);
}

void QuoteWidget::chooseAndShow() {
    textLabel_ = findAs<Label>(this, "quote_text");
    authorLabel_ = findAs<Label>(this, "quote_author");
    // With either label missing, the previous quote and effects stay as they were.
    if (textLabel_ == nullptr || authorLabel_ == nullptr) return;
    static const QuoteTable kNoQuotes;
    const QuoteTable* table = uiHost().getQuoteTable();
    if (table == nullptr) table = &kNoQuotes;
    quote_ = pickRandomQuote(sourceKeys_, *table);
    if (quote_.key.empty()) quote_ = pickRandomQuote(elementKeys_, *table);
    // Without a quote the labels show empty texts, and fade in all the same.
    chooseFont();
    layOut();
}

void QuoteWidget::measure() {
    if (textLabel_ != nullptr) {
        textLabel_->setText(false, quote_.text);
        // Starts again from the rectangle of the layout file, so that a second pass or a new quote
        // does not build on one already fitted and centred.
        textLabel_->setRect(textLabel_->getLoadedRect());
        textLabel_->fitToContent(false);
        textWidth_ = textLabel_->getRect().width;
        blockHeight_ = textLabel_->getRect().height;
    }
    if (authorLabel_ != nullptr) {
        authorLabel_->setText(false, quote_.author);
        const ofRectangle& loaded = authorLabel_->getLoadedRect();
        authorLabel_->setRect(loaded);
        authorLabel_->fitToContent(false);
        const float lowered = textLabel_ != nullptr ? textLabel_->getRect().height : 0.0f;
        authorLabel_->setPositionXY(loaded.x, loaded.y + lowered);
        authorWidth_ = authorLabel_->getRect().width;
        // The extra half of the author's height is the gap above it: a text 80 high and an author
        // 20 high make a block of 80 + 30 = 110.
        blockHeight_ += 1.5f * authorLabel_->getRect().height;
    }
}

void QuoteWidget::chooseFont() {
    textWidth_ = blockHeight_ = authorWidth_ = 0.0f;
    if (textLabel_ != nullptr) textLabel_->setFontName("medium");
    measure();
    Widget* container = findChild("quote_container", true);
    // The second font is not checked against the container again; if the block is still too tall,
    // layOut gets a negative top and it sticks out equally above and below.
    if (container != nullptr && container->getRect().height < blockHeight_) {
        if (textLabel_ != nullptr) textLabel_->setFontName("font");
        textWidth_ = blockHeight_ = authorWidth_ = 0.0f;
        measure();
    }
}

void QuoteWidget::layOut() {
    effects_.removeAll();
    const float width = std::max(textWidth_, authorWidth_);
    Widget* container = findChild("quote_container", true);
    const float top = container != nullptr ? (container->getRect().height - blockHeight_) * 0.5f : 0.0f;
    if (textLabel_ != nullptr) {
        ofRectangle rect = textLabel_->getRect();
        // Widens the label about its own centre: x 50 and width 100 with a common width of 160
        // become x 20, and the centre stays at 100.
        rect.x += (rect.width - width) * 0.5f;
        rect.width = width;
        if (container != nullptr) rect.y = top;
        textLabel_->setRect(rect);
        animate(textLabel_, kTextDelayMs);
    }
    if (authorLabel_ != nullptr) {
        ofRectangle rect = authorLabel_->getRect();
        rect.x += (rect.width - width) * 0.5f;
        rect.width = width;
        if (container != nullptr && textLabel_ != nullptr)
            rect.y = top + textLabel_->getRect().height + 0.5f * authorLabel_->getRect().height;
        authorLabel_->setRect(rect);
        animate(authorLabel_, kAuthorDelayMs);
    }
}

void QuoteWidget::animate(Label* label, double delayMs) {
    auto* fade =
        new EffectorWidgetAlpha(label, static_cast<float>(delayMs / 1000.0), kFadeSeconds, 0.0f, 1.0f);
    fade->setEasing(lookupEasing("sindiminish"));
    // Hidden at once, because the fade first waits for its delay.
    label->setAlpha(0.0f);
    effects_.add(fade, true);
    effects_.add(
        new EffectorWidgetMoveSin(ofPoint(0.15f, 0.0f), ofPoint(-15.0f, 0.0f), ofPoint(0.0f, 0.0f), label),
        true);
}
