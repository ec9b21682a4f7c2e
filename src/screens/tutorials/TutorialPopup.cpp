/*
 * Places bobbing arrows next to widgets or rectangles and keeps their text on the screen. A show
 * call finds or makes the arrow for its id, loads the picture for the direction, sets the text,
 * puts the arrow into a parent and gives it a resting point. From then on TutorialArrow::update
 * moves it around that point. Since the parent can delete an arrow at any time, the popup checks
 * an entry's ref before it uses the arrow pointer.
 */
#include "screens/tutorials/TutorialPopup.h"

#include <tinyxml.h>

#include <cmath>
#include <map>
#include <numbers>

#include "foundation/Random.h"
#include "foundation/StringUtils.h"
#include "foundation/XmlValues.h"
#include "kit/ofUtils.h"
#include "ui/UiHost.h"
#include "ui/layouts/Layout.h"
#include "ui/widgets/Label.h"

namespace {

constexpr int kArrowZOrder = 2000;
constexpr int kPortraitAreaZOrder = 999;
constexpr float kDisplacementDivisor = 2.2f;

constexpr char kDirectionProperty[] = "tutorial_direction";
constexpr char kFileProperty[] = "tutorial_file";
constexpr char kOffsetProperty[] = "tut_offset";
constexpr char kNoShowProperty[] = "tut_no_show";
constexpr char kAnimatedArea[] = "animated_area";

bool hasProperty(const Widget* target, const char* name) {
    return target != nullptr && target->hasProperty(name);
}

std::string propertyOf(const Widget* target, const char* name) {
    if (target == nullptr) return {};
    const std::string* value = target->StringStringProperty::findProperty(name);
    return value != nullptr ? *value : std::string();
}

// "x,y" or "x y"; missing parts are 0.
ofPoint readOffset(const std::string& text) {
    ofPoint p = parsePoint3(text, 0.0f, 0.0f, 0.0f);
    p.z = 0.0f;
    return p;
}

// Where the arrows of the current screen go: its "animated_area", else the screen itself.
Widget* arrowContainer() {
    Layout* layout = uiHost().getCurrentLayout();
    if (layout == nullptr) return nullptr;
    Widget* area = layout->findChild(kAnimatedArea, true);
    if (area == nullptr) return layout;
    if (!uiHost().isLandscapeLayoutSet()) {
        // Above the screen's other parts, so the arrows shown inside it are too.
        area->setZOrder(kPortraitAreaZOrder);
        if (Widget* parent = area->getParent()) parent->addChild(nullptr, 0, true);
    }
    return area;
}

}  // namespace

// --- TutorialArrow -------------------------------------------------------------------------------

TutorialArrow::TutorialArrow() = default;

TutorialArrow::TutorialArrow(const std::string& name) : Widget(name) {}

TutorialArrow::~TutorialArrow() = default;

// Attributes that are absent leave the present values alone. The position the file gives becomes
// the resting point until setPosition replaces it.
void TutorialArrow::load(const std::string& file, const TiXmlElement* element) {
    Widget::load(file, element);
    if (element != nullptr) {
        if (const char* text = element->Attribute("speed"))
            speed = parsePoint3(text, speed.x, speed.y, speed.z);
        amplitude = getXmlFloat(element, "amp", amplitude);
        if (const char* text = element->Attribute("text")) setText(true, text);
    }
    basePosition = getPosition();
}

void TutorialArrow::refresh() {
    Widget::refresh();
    // Time is in milliseconds, so the start lies between 0 and 0.99 * pi seconds: a remainder of
    // 50 gives about 1571. Arrows shown together thus need not bob in step.
    time = static_cast<double>(zentriRand() % 100) / 100.0 * std::numbers::pi * 1000.0;
}

void TutorialArrow::setPosition(const ofPoint& p) {
    basePosition = p;
    Widget::setPosition(p);
}

void TutorialArrow::setPositionXY(float x, float y) {
    basePosition = ofPoint(x, y, 0.0f);
    Widget::setPositionXY(x, y);
}

// With the default speed (1, 0) and amplitude 3, dx is 3 at 500 ms, 0 at 1000 ms and -3 at 1500
// ms, so a full swing takes two seconds and dy stays 0.
void TutorialArrow::update(double& dt) {
    Widget::update(dt);
    time += dt;
    const double s = time / 1000.0;
    const float dx = static_cast<float>(std::sin(s * speed.x * std::numbers::pi)) * amplitude;
    const float dy = static_cast<float>(std::sin(speed.y * s * std::numbers::pi)) * amplitude;
    // The base class's setPosition is called on purpose: the override would store the bobbed point
    // as the new resting point, and the arrow would drift away.
    Widget::setPosition(ofPoint(basePosition.x + offset.x + dx, basePosition.y + offset.y + dy, 0.0f));
    keepTextOnScreen(ofPoint(dx, dy, 0.0f));
}

void TutorialArrow::keepTextOnScreen(const ofPoint& bob) {
    Widget* plate = findChild("plate", false);
    Layout* layout = uiHost().getCurrentLayout();
    if (plate == nullptr || layout == nullptr) return;
    Widget* text = findChild("text", false);
    // A different plate pointer means the children were read again, so their home positions are
    // taken anew before anything shifts them.
    if (plate != placedPlate_) {
        placedPlate_ = plate;
        plateHome_ = plate->getPosition();
        textHome_ = text != nullptr ? text->getPosition() : ofPoint();
    }
    // Both go home before measuring; otherwise the last frame's shift would count as part of the
    // layout.
    plate->setPosition(plateHome_);
    if (text != nullptr) text->setPosition(textHome_);
    // Where the plate rests, kept inside by the bob's amplitude so that bobbing never takes it out.
    ofRectangle area = TutorialPopup::screenRectOf(layout);
    if (area.width <= 2.0f * amplitude || area.height <= 2.0f * amplitude) return;
    area.x += amplitude;
    area.y += amplitude;
    area.width -= 2.0f * amplitude;
    area.height -= 2.0f * amplitude;
    ofRectangle r = TutorialPopup::screenRectOf(plate);
    // The measured rectangle contains this moment's bob. Taking it out keeps the shift the same
    // through the whole swing, so the text does not jitter against the arrow.
    r.x -= bob.x;
    r.y -= bob.y;
    // The shift that brings a span inside, or lines up the starts when it is too long. On a screen
    // 800 wide with amplitude 3 the area runs from 3 to 797: a plate 100 wide at 760 gets 797 -
    // 760 - 100 = -63, one at -10 gets 13.
    auto inside = [](float start, float size, float from, float length) {
        if (size >= length || start < from) return from - start;
        if (start + size > from + length) return from + length - start - size;
        return 0.0f;
    };
    const ofPoint shift(inside(r.x, r.width, area.x, area.width), inside(r.y, r.height, area.y, area.height), 0.0f);
    plate->setPosition(plateHome_ + shift);
    if (text != nullptr) text->setPosition(textHome_ + shift);
    // The arrow's own box follows its parts.
    fitToContent(false);
}

void TutorialArrow::setText(bool isKey, const std::string& text) {
    if (auto* label = dynamic_cast<Label*>(findChild("text", true))) label->setText(isKey, text);
}

// --- TutorialPopup -------------------------------------------------------------------------------

TutorialPopup::TutorialPopup() {
    setArrowFiles({});
}

TutorialPopup::~TutorialPopup() {
    removeAll();
}

// Entry i here belongs to file i of defaultArrowFiles and of a list given to setArrowFiles, so a
// change of order has to be made in both.
const std::vector<int>& TutorialPopup::directionOrder() {
    using namespace tutorial_direction;
    static const std::vector<int> order = {kUp,     kLeft,    kRight,  kDown,     kDownLeft, kDownRight,
                                           kUpLeft, kUpRight, kLeftUp, kLeftDown, kRightUp,  kRightDown};
    return order;
}

const std::vector<std::string>& TutorialPopup::defaultArrowFiles() {
    static const std::vector<std::string> files = {
        "tutorial/tutorial_arrow_up.xml",        "tutorial/tutorial_arrow_left.xml",
        "tutorial/tutorial_arrow_right.xml",     "tutorial/tutorial_arrow_down.xml",
        "tutorial/tutorial_arrow_down_left.xml", "tutorial/tutorial_arrow_down_right.xml",
        "tutorial/tutorial_arrow_up_left.xml",   "tutorial/tutorial_arrow_up_right.xml",
        "tutorial/tutorial_arrow_left_up.xml",   "tutorial/tutorial_arrow_left_down.xml",
        "tutorial/tutorial_arrow_right_up.xml",  "tutorial/tutorial_arrow_right_down.xml",
    };
    return files;
}

void TutorialPopup::setArrowFiles(const std::vector<std::string>& files) {
    arrowFiles = files.empty() ? defaultArrowFiles() : files;
}

// A known direction beyond the end of a short list also gets the first file: with four files,
// kDownLeft at index 4 does.
std::string TutorialPopup::getArrowFile(int direction) const {
    if (arrowFiles.empty()) return {};
    const std::vector<int>& order = directionOrder();
    for (size_t i = 0; i < order.size(); ++i) {
        if (order[i] == direction) return i < arrowFiles.size() ? arrowFiles[i] : arrowFiles.front();
    }
    return arrowFiles.front();
}

int TutorialPopup::parseDirection(const std::string& name) {
    using namespace tutorial_direction;
    static const std::map<std::string, int> names = {
        {"up", kUp},
        {"left", kLeft},
        {"right", kRight},
        {"down", kDown},
        {"down_left", kDownLeft},
        {"down_right", kDownRight},
        {"up_left", kUpLeft},
        {"up_right", kUpRight},
        {"left_up", kLeftUp},
        {"left_down", kLeftDown},
        {"right_up", kRightUp},
        {"right_down", kRightDown},
    };
    const auto found = names.find(name);
    return found != names.end() ? found->second : kLeft;
}

// The arrow stands on the side opposite to where it points. For a target of 110 by 44, kLeft gives
// (50, 0) and kDown (0, -20), a little less than half the size, so it overlaps the edge slightly.
// The up directions and unknown codes share the default.
ofPoint TutorialPopup::getDisplacement(int direction, float width, float height) {
    using namespace tutorial_direction;
    switch (direction) {
        case kLeft:
        case kLeftUp:
        case kLeftDown:
            return {width / kDisplacementDivisor, 0.0f, 0.0f};
        case kRight:
        case kRightUp:
        case kRightDown:
            return {-width / kDisplacementDivisor, 0.0f, 0.0f};
        case kDown:
        case kDownLeft:
        case kDownRight:
            return {0.0f, -height / kDisplacementDivisor, 0.0f};
        default:
            return {0.0f, height / kDisplacementDivisor, 0.0f};
    }
}

// The target must not be null. Bounds of 50 by 30 drawn at double scale from (10, 20) give the
// rectangle 10, 20, 100, 60.
ofRectangle TutorialPopup::screenRectOf(Widget* target) {
    const WidgetTransform::Matrix global = target->getGlobalTransform();
    const ofPoint origin = WidgetTransform::transformPoint(global, ofPoint(0.0f, 0.0f, 0.0f));
    const ofRectangle& bounds = target->getBounds();
    const ofPoint corner =
        WidgetTransform::transformPoint(global, ofPoint(bounds.width, bounds.height, 0.0f));
    return {origin.x, origin.y, std::fabs(corner.x - origin.x), std::fabs(corner.y - origin.y)};
}

void TutorialPopup::dropDeadArrows() {
    std::erase_if(arrows, [](const Entry& entry) { return !entry.ref; });
}

std::vector<TutorialArrow*> TutorialPopup::getArrows() const {
    std::vector<TutorialArrow*> alive;
    for (const Entry& entry : arrows)
        if (entry.ref) alive.push_back(entry.arrow);
    return alive;
}

TutorialArrow* TutorialPopup::getArrow(const std::string& id) {
    // Dead entries have to go before the names are compared, because their arrow pointers no
    // longer point at a living widget. The same id then gets a new arrow.
    dropDeadArrows();
    for (const Entry& entry : arrows)
        if (entry.arrow->getName() == id) return entry.arrow;
    auto* arrow = new TutorialArrow(id);
    arrow->setVisible(false);
    arrows.push_back({arrow, WidgetRef(arrow)});
    return arrow;
}

void TutorialPopup::removeAll() {
    for (const Entry& entry : arrows) {
        if (!entry.ref) continue;  // its screen has deleted it
        // A parent still lists this arrow among its children, so it is marked rather than deleted
        // here.
        if (entry.arrow->getParent() != nullptr) {
            entry.arrow->markForDelete();
        } else {
            delete entry.arrow;
        }
    }
    arrows.clear();
}

// A file named by the target wins over the direction's. It is read at once instead of staying
// pending, because the callers set the text of a child right afterwards.
void TutorialPopup::loadArrowFile(TutorialArrow* arrow, int direction, Widget* target) {
    std::string file = propertyOf(target, kFileProperty);
    if (file.empty()) file = getArrowFile(direction);
    arrow->setXml(file);
    if (arrow->isXmlPending()) {
        // Another direction's file replaces the picture and text of the one read before.
        if (arrow->isXmlLoaded()) arrow->removeAllChildren();
        Widget::WidgetQueue ignored;
        arrow->loadPendingXml(ignored, false);
    }
}

void TutorialPopup::showAtRect(const std::string& id, const std::string& text, int direction,
                               const ofRectangle& rect, const ofPoint& offset, Widget* target) {
    TutorialArrow* arrow = getArrow(id);
    // The arrow is fetched before this test so that one shown earlier under the same id disappears
    // as well.
    if (hasProperty(target, kNoShowProperty) || rect == ofRectangle(0.0f, 0.0f, 0.0f, 0.0f)) {
        arrow->setVisible(false);
        return;
    }
    const ofPoint displacement = getDisplacement(direction, rect.width, rect.height);
    loadArrowFile(arrow, direction, target);
    const ofPoint tutOffset =
        hasProperty(target, kOffsetProperty) ? readOffset(propertyOf(target, kOffsetProperty)) : ofPoint();
    // Has to follow loadArrowFile, since reading a file can set the arrow's text from its own
    // "text" attribute.
    arrow->setText(true, text);
    arrow->setOffset(offset + tutOffset);

    Widget* container = arrowContainer();
    // With no current screen the arrow stays hidden if new and without a parent, and so remains
    // the popup's to delete.
    if (container == nullptr) return;
    if (arrow->getParent() == nullptr) {
        arrow->setOwned(true);
        container->addChild(arrow, kArrowZOrder, true);
    }
    arrow->refresh();
    const ofPoint centre(rect.x + rect.width / 2.0f, rect.y + rect.height / 2.0f, 0.0f);
    // Without offsets, a rectangle at (200, 100) of 110 by 44 and kLeft give the centre (255, 122)
    // plus (50, 0), so (305, 122).
    arrow->setPosition(centre + arrow->getOffset() + displacement);
    arrow->setVisible(true);
}

void TutorialPopup::showAtWidget(const std::string& id, const std::string& text, int direction,
                                 Widget* target, const ofPoint& offset) {
    if (target == nullptr) {
        getArrow(id)->setVisible(false);
        return;
    }
    showAtRect(id, text, direction, screenRectOf(target), offset, target);
}

void TutorialPopup::show(const std::string& id, const std::string& text, Widget* target,
                         const ofPoint& offset) {
    // Unlike showAtWidget, a null target leaves an arrow already shown under this id as it is.
    if (target == nullptr) return;
    ofLog(OF_LOG_ERROR, "arrowId: %s", id.c_str());
    ofLog(OF_LOG_ERROR, "target: %s", target->getName().c_str());
    showAtWidget(id, text, parseDirection(propertyOf(target, kDirectionProperty)), target, offset);
}

// The arrow becomes the target's child, so the rectangle's own x and y are left out: a target of
// 110 by 44 with kLeft and no offsets puts it at (55 + 50, 22) wherever the target stands. It also
// goes away together with the target.
void TutorialPopup::showInWidget(const std::string& id, const std::string& text, int direction,
                                 Widget* target, const ofPoint& offset) {
    TutorialArrow* arrow = getArrow(id);
    if (target == nullptr || hasProperty(target, kNoShowProperty)) {
        arrow->setVisible(false);
        return;
    }
    loadArrowFile(arrow, direction, target);
    const ofRectangle rect = screenRectOf(target);
    const ofPoint displacement = getDisplacement(direction, rect.width, rect.height);
    const ofPoint tutOffset =
        hasProperty(target, kOffsetProperty) ? readOffset(propertyOf(target, kOffsetProperty)) : ofPoint();
    arrow->setText(true, text);
    if (arrow->getParent() == nullptr) {
        arrow->setOwned(true);
        target->addChild(arrow, kArrowZOrder, true);
    }
    arrow->refresh();
    const ofPoint centre(rect.width / 2.0f, rect.height / 2.0f, 0.0f);
    arrow->setPosition(centre + tutOffset + offset + arrow->getOffset() + displacement);
    arrow->setVisible(true);
}
