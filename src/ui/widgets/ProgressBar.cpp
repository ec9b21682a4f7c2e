/*
 * Keeps a number inside a range and shows its fraction in two ways, by cropping picture children
 * or by drawing a pie of thin triangles. The setters adjust the range, clamp the value and then
 * call onValueChanged; the bar made of children re-cuts both pictures there, while the radial one
 * reads the fraction at each drawing. Event payloads come in through the same setters. Refresh has
 * to capture the children's rectangles before a cut can show anything, because the cuts scale
 * those captures.
 */
#include "ui/widgets/ProgressBar.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "foundation/JEvent.h"
#include "foundation/JsonDocument.h"
#include "foundation/XmlValues.h"
#include "graphics/ImageFrame.h"
#include "graphics/OGLVertexBuffer.h"
#include "graphics/ScalingImage.h"
#include "graphics/ScreenScaler.h"
#include "kit/ofGraphics.h"
#include "platform/Device.h"

namespace {

constexpr double kPi = 3.141592653589793;

// A whole or decimal number of the payload; fallback for anything else.
double payloadNumber(const JsonNode& node, double fallback) {
    // A missing key has to be caught first, because the kind is read through the node's pointer.
    if (node.isNull()) return fallback;
    const JsonKind kind = node.node()->kind;
    if (kind == JsonKind::Int) return node.node()->value.intValue;
    if (kind == JsonKind::Float) return node.node()->value.floatValue;
    return fallback;
}

}  // namespace

// --- ProgressBar --------------------------------------------------------------------------------

void ProgressBar::setValue(double v) {
    const double old = value_;
    value_ = std::clamp(v, minimum_, maximum_);
    // The test takes v before clamping: in a range of 0 to 1 at value 1, setValue(5) stores 1
    // again and still notifies.
    if (v != old) onValueChanged();
}

void ProgressBar::setMaximum(double v) {
    const double old = maximum_;
    maximum_ = v;
    // The minimum moves before the value is clamped, since std::clamp needs its lower bound not
    // above its upper one. With 2 to 10 at value 8, setMaximum(1) ends with all three at 1.
    minimum_ = std::min(minimum_, maximum_);
    value_ = std::clamp(value_, minimum_, maximum_);
    if (v != old) onValueChanged();
}

void ProgressBar::setMinimum(double v) {
    const double old = minimum_;
    minimum_ = v;
    maximum_ = std::max(maximum_, minimum_);
    value_ = std::clamp(value_, minimum_, maximum_);
    if (v != old) onValueChanged();
}

double ProgressBar::getFraction() const {
    // Written as a negated comparison so that a NaN bound also gives 0; an empty range would
    // otherwise divide by zero.
    if (!(maximum_ > minimum_) || value_ < minimum_ || value_ > maximum_) return 0.0;
    const double percent = (value_ - minimum_) / (maximum_ - minimum_) * 100.0;
    return percent / 100.0;
}

int parseFillDirection(const std::string& text) {
    const char first = text.empty() ? 'E' : text[0];
    if (first == 'N' || first == 'n') return kFillUp;
    if (first == 'S' || first == 's') return kFillDown;
    if (first == 'W' || first == 'w') return kFillLeft;
    return kFillRight;
}

// --- ProgressBarPart ----------------------------------------------------------------------------

void ProgressBarPart::setUp(JImage* child) {
    widget = child;
    image = child != nullptr ? child->getImage() : nullptr;
    origTexRect = child != nullptr ? child->getTexRect() : ofRectangle();
    origRect = child != nullptr ? child->getRect() : ofRectangle();
}

void ProgressBarPart::cut(double fraction, int direction) const {
    if (widget == nullptr) return;
    const auto g = static_cast<float>(fraction);
    // Works on copies of the captured rectangles, so cuts do not add up: 0.5 followed by 0.8 shows
    // 80 percent, not 40.
    ofRectangle tex = origTexRect;
    ofRectangle rect = origRect;
    switch (direction) {
        case kFillUp:
            tex.height *= g;
            rect.height *= g;
            // Both rectangles move down by what was cut off, which holds the bottom edge still: y
            // 10 and height 40 at 0.25 become y 40 and height 10, still ending at 50.
            tex.y += origTexRect.height - tex.height;
            rect.y += origRect.height - rect.height;
            break;
        case kFillRight:
            tex.width *= g;
            rect.width *= g;
            break;
        case kFillDown:
            tex.height *= g;
            rect.height *= g;
            break;
        case kFillLeft:
            tex.width *= g;
            rect.width *= g;
            tex.x += origTexRect.width - tex.width;
            rect.x += origRect.width - rect.width;
            break;
        default:
            break;
    }
    widget->setImageData(ImageFrame(widget->getImage(), tex));
    widget->setRect(rect);
}

void ProgressBarPart::restore() const {
    if (widget == nullptr) return;
    widget->setImageData(ImageFrame(widget->getImage(), origTexRect));
    widget->setRect(origRect);
}

// --- ProgressBarWidget --------------------------------------------------------------------------

ProgressBarWidget::~ProgressBarWidget() {
    if (eventBusAlive.load()) EventDispatcher::instance()->removeListenerFromAll(this);
}

void ProgressBarWidget::load(const std::string& file, const TiXmlElement* element) {
    Widget::load(file, element);
    eventName_ = getXmlString(element, "event", eventName_);
}

void ProgressBarWidget::refresh() {
    Widget::refresh();
    const std::string* needInit = StringStringProperty::findProperty("needInit");
    // A missing property counts as "do the set-up". It must not run again on a bar already cut,
    // because setUp would take the cut rectangles for the originals: a 100 wide bar at 0.5 would
    // be captured as 50 and then cut to 25.
    if (needInit == nullptr || std::atoi(needInit->c_str()) != 0) {
        const auto own = [this](const char* name, const char* fallback) {
            const std::string* value = StringStringProperty::findProperty(name);
            return value != nullptr ? *value : std::string(fallback);
        };
        // A descendant that is missing or is not a JImage comes out of the cast as null, and cut
        // and restore then skip that part.
        bkgPart_.setUp(dynamic_cast<JImage*>(findChild(own("bkg", "bkg"), true)));
        barPart_.setUp(dynamic_cast<JImage*>(findChild(own("bar", "bar"), true)));
        const int direction = parseFillDirection(own("dir", "E"));
        if (direction != fillDirection_) {
            fillDirection_ = direction;
            setNeedsLayout();
        }
        setValue(std::atof(own("val", "1").c_str()));
        setProperty("needInit", "0");
    }
    // Called even after setValue, which stays silent when the number equals the current one;
    // freshly captured parts or a new direction would then stay uncut.
    onValueChanged();
    EventDispatcher::instance()->addListener(eventName_, this);
}

void ProgressBarWidget::deactivate() {
    if (eventBusAlive.load()) EventDispatcher::instance()->removeListenerFromAll(this);
    Widget::deactivate();
}

bool ProgressBarWidget::onEvent(Event* event) {
    if (event == nullptr || eventName_.empty() || event->name != eventName_) return false;
    const auto* json = dynamic_cast<const JEvent*>(event);
    if (json == nullptr || json->document() == nullptr) return false;
    const JsonDocument& document = *json->document();
    // All three numbers are read before a setter runs, since the setters move each other's fields
    // and would change the fallbacks. The value goes last so that it is clamped to the new range:
    // from 0 to 1 at value 1, a payload of max 10, min 5, val 7 ends at 7 in 5 to 10, a fraction
    // of 0.4.
    const double maximum = payloadNumber(document.find("max"), maximum_);
    const double minimum = payloadNumber(document.find("min"), minimum_);
    const double value = payloadNumber(document.find("val"), value_);
    setMaximum(maximum);
    setMinimum(minimum);
    setValue(value);
    return false;
}

void ProgressBarWidget::restoreParts() {
    barPart_.restore();
    bkgPart_.restore();
}

void ProgressBarWidget::onValueChanged() {
    const double f = getFraction();
    barPart_.cut(f, fillDirection_);
    // Two steps round the four directions give the opposite one: right (1) becomes left (3), down
    // (2) becomes up (0). At 0.3 a rightward bar keeps its left 30 percent and the background its
    // right 70, so they meet without overlapping.
    bkgPart_.cut(1.0 - f, (fillDirection_ + 2) % 4);
}

// --- RadialProgressBarWidget --------------------------------------------------------------------

RadialProgressBarWidget::RadialProgressBarWidget() : RadialProgressBarWidget(std::string()) {}

RadialProgressBarWidget::RadialProgressBarWidget(const std::string& name) : JImage(name) {
    if (gDevice != nullptr) vertexBuffer_.reset(gDevice->createVertexBuffer(kVertexCapacity));
}

// Defined here because the header only declares the vertex buffer's class, and unique_ptr needs
// the complete type to delete it.
RadialProgressBarWidget::~RadialProgressBarWidget() = default;

void RadialProgressBarWidget::refresh() {
    JImage::refresh();
    onValueChanged();
}

void RadialProgressBarWidget::drawSelf() {
    ScalingImage* picture = getImage();
    if (picture == nullptr) return;
    // A widget made before the device existed gets its buffer at its first drawing.
    if (vertexBuffer_ == nullptr && gDevice != nullptr)
        vertexBuffer_.reset(gDevice->createVertexBuffer(kVertexCapacity));
    if (vertexBuffer_ == nullptr) return;

    const double f = getFraction();
    const ofRectangle& bounds = getBounds();
    const ofRectangle& tex = getTexRect();
    const float k = ScreenScaler::instance().contentScale;
    const float cx = bounds.x + bounds.width * 0.5f;
    const float cy = bounds.y + bounds.height * 0.5f;
    // Half the shorter side, so that the circle fits a bounds that is not square: 200 x 100 gives
    // 50.
    const float r = std::min(bounds.width, bounds.height) * 0.5f;
    const float tcx = tex.x + tex.width * 0.5f;
    const float tcy = tex.y + tex.height * 0.5f;
    const float tr = std::min(tex.width, tex.height) * 0.5f;

    const auto vertex = [&](double degrees, bool centre) {
        Vertex v;
        const auto c = static_cast<float>(centre ? 0.0 : std::cos(degrees * kPi / 180.0));
        const auto s = static_cast<float>(centre ? 0.0 : std::sin(degrees * kPi / 180.0));
        v.x = (cx + c * r) * k;
        v.y = (cy + s * r) * k;
        v.u = (tcx + c * tr) * k;
        v.v = (tcy + s * tr) * k;
        v.r = v.g = v.b = v.a = 255;
        return v;
    };
    const double degrees = f * sweepAngle_;
    // One triangle per full degree, each starting where the previous one ended. A fraction of 0.25
    // makes 90 triangles, from -90 to 0 degrees; one of 0.002 is 0.72 degrees and draws none.
    for (int i = 1; i <= degrees; ++i) {
        VertexTriangle triangle;
        triangle.vertices[0] = vertex(0.0, true);
        triangle.vertices[1] = vertex(static_cast<double>(startAngle_) + i - 1, false);
        triangle.vertices[2] = vertex(static_cast<double>(startAngle_) + i, false);
        triangle.image = picture;
        vertexBuffer_->addTriangle(triangle);
    }
    vertexBuffer_->flush();
}

// --- RectWidget ---------------------------------------------------------------------------------

void RectWidget::drawSelf() {
    ofSetColor(255, 255, 255, 255);
    const ofRectangle& bounds = getBounds();
    drawScaledRect(bounds.x, bounds.y, bounds.width, bounds.height);
}
