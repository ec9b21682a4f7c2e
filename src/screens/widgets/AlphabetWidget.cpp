/*
 * Builds a scrolling list of element pictures, grouped under letter headers when the language has
 * a usable alphabet. rebuild empties the list, sorts the elements by localized name and fills rows
 * from left to right, while elementImages_ serves the random and most-visible lookups. Headers are
 * counted from 1 in list order, and that number is the name of the matching index button, which is
 * how a click finds its header. Picture touches go on to outerDelegate, and a release inside the
 * picture also sends the click command.
 */
#include "screens/widgets/AlphabetWidget.h"

#include <tinyxml.h>

#include <algorithm>
#include <cmath>
#include <memory>

#include "foundation/CommandDispatcher.h"
#include "foundation/Localization.h"
#include "foundation/ObjectFactory.h"
#include "foundation/Random.h"
#include "foundation/StringUtils.h"
#include "foundation/Utf8.h"
#include "game/GameFlow.h"
#include "sound/SoundManager.h"
#include "ui/UiHost.h"
#include "ui/widgets/Label.h"

namespace {

constexpr char kMore[] = "..";

// An element as the list sorts it: the shown name with its letters mapped, then its own name.
struct Entry {
    std::string mapped;
    std::string name;
    const Game::ElementInfo* element;
};

// The key doubles as the text of the header and the index button. Without an alphabet it is empty,
// and one group holds all elements.
struct LetterGroup {
    std::string key;
    std::vector<Entry> entries;
};

const SortOrder& sortOrder() {
    static const SortOrder none;
    return gLocalization != nullptr ? gLocalization->getSortOrder() : none;
}

// Letter groups need a language whose alphabet orders by first letter.
bool alphabetOn() {
    return gLocalization != nullptr && sortOrder().lexicalOrder && !sortOrder().positions.empty();
}

// At most nine digits keep the value below 1,000,000,000, so std::stol in buttonClicked cannot
// overflow even a 32-bit long.
bool isDecimal(const std::string& text) {
    return !text.empty() && text.size() <= 9 &&
           std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// The shared area, 0 when the two merely touch. Both sides are tested because two negative ones
// would multiply to a positive area.
float overlap(const ofRectangle& a, const ofRectangle& b) {
    const float w = std::min(a.x + a.width, b.x + b.width) - std::max(a.x, b.x);
    const float h = std::min(a.y + a.height, b.y + b.height) - std::max(a.y, b.y);
    return w > 0 && h > 0 ? w * h : 0.0f;
}

}  // namespace

// --- rows ------------------------------------------------------------------------------------------

bool AlphabetLine::fitToContent(bool) {
    const ofRectangle before = getRect();
    // Children stand side by side, and the row takes their total width and greatest height:
    // pictures of 80 by 70 and 60 by 90 go to x = 0 and 80 and make a row of 140 by 90.
    float x = 0.0f;
    float height = 0.0f;
    for (Widget* child : getChildren()) {
        child->setPositionXY(x, 0.0f);
        x += child->getRect().width;
        height = std::max(height, child->getRect().height);
    }
    const ofRectangle after(0.0f, 0.0f, x, height);
    setRect(after);
    return !(before == after);
}

// False means the row is full or there is no picture. With a list 300 wide and pictures as wide as
// their cell of 80, three fit; at 240 a fourth would need 320. The list has to be set beforehand,
// since without one the available width counts as 0.
bool AlphabetLine::addElement(const Game::ElementInfo* element, const std::string& name) {
    const float cell = screenPictures().getElementSize().x;
    const float listWidth = list_ != nullptr ? list_->getRect().width : 0.0f;
    if (getRect().width + cell > listWidth) return false;
    std::unique_ptr<Widget> picture = screenPictures().elementPicture(element, name, list_);
    if (!picture) return false;
    picture->setOwned(true);
    if (list_ != nullptr) list_->addElementImage(picture.get());
    addChild(picture.release(), kDefaultZOrder, true);
    fitToContent(false);
    return true;
}

// --- the list --------------------------------------------------------------------------------------

void AlphabetWidget::load(const std::string& file, const TiXmlElement* element) {
    ScrollView::load(file, element);
    if (element == nullptr) return;
    auto text = [element](const char* name) {
        const char* value = element->Attribute(name);
        return value != nullptr ? std::string(value) : std::string();
    };
    headerClass_ = text("header_class");
    if (const std::string xml = text("header_xml"); !xml.empty()) headerXml_ = normalizePath(file, xml);
    if (const std::string xml = text("index_label_xml"); !xml.empty())
        indexLabelXml_ = normalizePath(file, xml);
    headerLabel_ = text("header_label");
    tabSound_ = element->Attribute("sound") != nullptr ? kTabSound : "";
    if (const TiXmlElement* command = element->FirstChildElement("Command")) {
        const char* cmd = command->Attribute("cmd");
        const char* handler = command->Attribute("handler");
        clickCommand_ = cmd != nullptr ? cmd : "";
        clickHandler_ = handler != nullptr ? handler : "";
    }
}

void AlphabetWidget::refresh() {
    rebuild();
    ScrollView::refresh();
}

void AlphabetWidget::unloadResources() {
    removeAllChildren();
    ScrollView::unloadResources();
}

void AlphabetWidget::removeAllChildren() {
    ScrollView::removeAllChildren();
    // These pointers refer to pictures inside the removed rows, so keeping them would leave the
    // lookups with widgets that may be gone.
    elementImages_.clear();
}

void AlphabetWidget::sendElementCommand(const std::string& element) {
    if (clickCommand_.empty()) return;
    CommandDispatcher::instance()->send(Command(clickCommand_, {element}, clickHandler_));
}

Game::ElementMap AlphabetWidget::getElements() {
    if (elementProvider) return elementProvider();
    GameFlow* flow = uiHost().getGameFlow();
    if (Game* game = flow != nullptr ? flow->currentGame() : nullptr) return game->getOpenedElements();
    return {};
}

void AlphabetWidget::rebuild() {
    removeAllChildren();
    if (indexWidget_ != nullptr) {
        // Buttons are hidden, not removed; setIndexLetter shows those again that get a letter this
        // time.
        for (Widget* child : indexWidget_->getChildren()) child->setVisible(false);
    }

    const bool lettered = alphabetOn();
    const SortOrder& order = sortOrder();
    std::vector<LetterGroup> groups;
    // The map is a temporary that lasts until the loop ends, so an entry copies the name and keeps
    // just the element pointer.
    for (const auto& [name, element] : getElements()) {
        const std::string shown = gLocalization != nullptr ? gLocalization->getText(name) : name;
        Entry entry{Alphabet::mapLetters(shown), name, element};
        const std::string key = lettered ? Alphabet::orderKey(order, entry.mapped) : std::string();
        auto group =
            std::find_if(groups.begin(), groups.end(), [&](const LetterGroup& g) { return g.key == key; });
        if (group == groups.end()) group = groups.insert(groups.end(), LetterGroup{key, {}});
        group->entries.push_back(std::move(entry));
    }
    std::stable_sort(groups.begin(), groups.end(), [&](const LetterGroup& a, const LetterGroup& b) {
        return Alphabet::compareKeys(order, a.key, b.key);
    });
    // The alphabet ranks by first letter alone; within a letter the whole mapped name decides,
    // then the element's own name, so that every element keeps its place.
    for (LetterGroup& group : groups) {
        std::sort(group.entries.begin(), group.entries.end(), [&](const Entry& a, const Entry& b) {
            if (Alphabet::compareKeys(order, a.mapped, b.mapped)) return true;
            // compareKeys tells only whether one key comes first, so it is asked both ways before
            // the plain text breaks the tie.
            if (Alphabet::compareKeys(order, b.mapped, a.mapped)) return false;
            if (a.mapped != b.mapped) return a.mapped < b.mapped;
            return a.name < b.name;
        });
    }

    int counter = 0;
    for (const LetterGroup& group : groups) {
        if (lettered) {
            makeHeader(group.key);
            ++counter;
            setIndexLetter(counter, group.key);
        }
        AlphabetLine* row = nullptr;
        for (const Entry& entry : group.entries) {
            // No row exists at the start of a group, so its pictures begin below the header; later
            // a refused element opens the next row.
            if (row != nullptr && row->addElement(entry.element, entry.name)) continue;
            row = createAlphabetLine("");
            row->setList(this);
            row->setOwned(true);
            addChild(row, kDefaultZOrder);
            row->addElement(entry.element, entry.name);
            row->refresh();
        }
    }
    addChild(nullptr, kDefaultZOrder, true);
}

void AlphabetWidget::makeHeader(const std::string& letter) {
    Widget* header = createWidget(headerClass_);
    // buttonClicked recognises headers by this file name, so they all have to carry it.
    header->setXml(headerXml_);
    header->setOwned(true);
    header->refresh();
    // The header may itself be the label; otherwise a direct child is looked for. With neither,
    // the header appears without its letter.
    Widget* holder = header->getName() == headerLabel_ ? header : header->findChild(headerLabel_, false);
    if (auto* label = dynamic_cast<Label*>(holder)) label->setText(false, letter);
    addChild(header, kDefaultZOrder);
}

void AlphabetWidget::setIndexLetter(int number, const std::string& letter) {
    if (indexWidget_ == nullptr) return;
    if (auto* button = dynamic_cast<JButton*>(indexWidget_->findChild(std::to_string(number), false))) {
        if (!tabSound_.empty()) button->setClickSoundOverride(tabSound_);
        button->setVisible(true);
        bool found = true;
        // Starting with found set returns the first label directly inside the button, so one made
        // by an earlier rebuild is used again.
        Label* label = findLabelAfter(button, nullptr, false, found);
        if (label == nullptr) {
            label = new Label();
            label->setXml(indexLabelXml_);
            label->setOwned(true);
            button->addChild(label, kDefaultZOrder);
            label->refresh();
        }
        label->setText(false, letter);
        return;
    }
    // More letters than buttons: the last button says so, once.
    JButton* last = nullptr;
    bool found = true;
    // Each round restarts after the button found last, with found cleared so that the search skips
    // up to it. When nothing follows, last holds the final button.
    for (JButton* next = findButtonAfter(indexWidget_, nullptr, false, found); next != nullptr;) {
        last = next;
        found = false;
        next = findButtonAfter(indexWidget_, last, false, found);
    }
    if (last == nullptr) return;
    found = true;
    Label* label = findLabelAfter(last, nullptr, false, found);
    const std::string& text = label != nullptr ? label->getText() : std::string();
    // True for exactly one UTF-8 character, which also proves that label is not null. "C" becomes
    // "C.."; the next surplus letter finds three bytes instead of one and changes nothing.
    const bool single =
        !text.empty() &&
        static_cast<size_t>(Utf8SequenceLength(static_cast<unsigned char>(text[0]))) == text.size();
    if (single) label->setText(false, text + kMore);
}

void AlphabetWidget::onElementDown(Widget* picture, const ofPoint& local) {
    if (outerDelegate == nullptr) return;
    pictureHeld_ = true;
    dragStartY_ = getContent()->getRect().y;
    outerDelegate->onElementDown(picture, local);
}

void AlphabetWidget::onElementDrag(Widget* picture, const ofPoint& local) {
    if (outerDelegate == nullptr) return;
    ofPoint moved = local;
    // Adds the distance the list has scrolled since the press: with the content moved from 0 to
    // -40, a local y of 10 becomes 10 - (0 - -40) = -30.
    moved.y -= dragStartY_ - getContent()->getRect().y;
    outerDelegate->onElementDrag(picture, moved);
}

void AlphabetWidget::onElementUp(Widget* picture, const ofPoint& local) {
    // The picture's name, taken first: the delegate may delete the picture. The click command goes
    // out with or without a delegate (the portrait alphabet screen has none).
    const bool inside = picture != nullptr && picture->getBounds().inside(local);
    const std::string name = picture != nullptr ? picture->getName() : std::string();
    pictureHeld_ = false;
    if (outerDelegate != nullptr) outerDelegate->onElementUp(picture, local);
    if (inside) sendElementCommand(name);
}

void AlphabetWidget::touchMoved(const ofPoint& p) {
    // A held picture gets the move directly, so the list does not scroll under it. Without a
    // delegate onElementDown does not mark a picture as held, and the move scrolls as usual.
    if (dragsPictures_ && pictureHeld_ && outerDelegate != nullptr) {
        getContent()->touchMoved(toLocal(p));
        return;
    }
    ScrollView::touchMoved(p);
}

// Button "3" scrolls to the third header in list order; rows are passed over uncounted. "0" or a
// number beyond the last header does nothing.
void AlphabetWidget::buttonClicked(JButton* button) {
    if (button == nullptr || !isDecimal(button->getName())) return;
    const long wanted = std::stol(button->getName());
    long seen = 0;
    for (Widget* child : getContent()->getChildren()) {
        if (headerXml_.empty() || child->getPendingXmlFile() != headerXml_) continue;
        if (++seen != wanted) continue;
        scrollToWidget(child);
        SoundManager* sounds = uiHost().getSoundManager();
        if (sounds != nullptr && sounds->soundOn)
            sounds->playSound(std::string(kSlideSound) + (zentriRand() % 2 == 0 ? "0" : "1"));
        return;
    }
}

void AlphabetWidget::reload() {
    removeAllChildren();
    rebuild();
    fitToContent(false);
}

void AlphabetWidget::setIndexWidget(Widget* index) {
    indexWidget_ = index;
    if (index != nullptr) index->setButtonDelegate(this, false);
    reload();
}

Widget* AlphabetWidget::getRandomElementImage() const {
    if (elementImages_.empty()) return nullptr;
    const double share = static_cast<double>(zentriRand()) / static_cast<double>(kZentriRandMax);
    // Scales the random share to the indexes and rounds: with four pictures, 0.5 gives lround(1.5)
    // = 2 and 1.0 gives 3, the last.
    const auto at = static_cast<size_t>(std::lround(share * static_cast<double>(elementImages_.size() - 1)));
    return elementImages_[std::min(at, elementImages_.size() - 1)];
}

// On equal areas the earlier picture wins, and one fully outside the view is not considered.
// fraction is the visible part, 0.6 for 60 of 100 rows, and stays untouched when the result is
// null.
Widget* AlphabetWidget::findMostVisibleElement(float* fraction) {
    const ofRectangle view(0.0f, 0.0f, getRect().width, getRect().height);
    Widget* best = nullptr;
    float bestArea = 0.0f;
    for (Widget* picture : elementImages_) {
        if (!picture->isVisible() || picture->getParent() == nullptr) continue;
        const ofPoint at = pointFromWidget(picture, ofPoint(0.0f, 0.0f));
        const ofRectangle r(at.x, at.y, picture->getRect().width, picture->getRect().height);
        const float area = overlap(view, r);
        if (area > bestArea) {
            bestArea = area;
            best = picture;
        }
    }
    if (fraction != nullptr && best != nullptr) {
        const float own = best->getRect().width * best->getRect().height;
        *fraction = own > 0.0f ? bestArea / own : 0.0f;
    }
    return best;
}

// An empty or unknown class name yields a plain Widget, so makeHeader can use the result without a
// null check.
Widget* AlphabetWidget::createWidget(const std::string& name) {
    if (!name.empty()) {
        if (Widget* made = ObjectFactory::instance()->create<Widget>(name)) return made;
    }
    return new Widget();
}

AlphabetLine* AlphabetWidget::createAlphabetLine(const std::string& name) {
    if (!name.empty()) {
        if (AlphabetLine* made = ObjectFactory::instance()->create<AlphabetLine>(name)) return made;
    }
    return new AlphabetLine();
}

// Returns the first label after start in child order. found is set after the label test, so start
// itself is passed over, and as a reference it carries over between the levels of a recursive
// search.
Label* AlphabetWidget::findLabelAfter(Widget* parent, const Widget* start, bool recursive, bool& found) {
    for (Widget* child : parent->getChildren()) {
        if (found) {
            if (auto* label = dynamic_cast<Label*>(child)) return label;
        }
        if (child == start) found = true;
        if (recursive) {
            if (Label* label = findLabelAfter(child, start, true, found)) return label;
        }
    }
    return nullptr;
}

// The same walk as findLabelAfter, for buttons.
JButton* AlphabetWidget::findButtonAfter(Widget* parent, const Widget* start, bool recursive, bool& found) {
    for (Widget* child : parent->getChildren()) {
        if (found) {
            if (auto* button = dynamic_cast<JButton*>(child)) return button;
        }
        if (child == start) found = true;
        if (recursive) {
            if (JButton* button = findButtonAfter(child, start, true, found)) return button;
        }
    }
    return nullptr;
}
