// Reading widgets from layout XML: attributes, children through the object factory, external
// layout files with their parse cache, and the "create_if" and "show_if" conditions.

#include <tinyxml.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>

#include "foundation/PlaneGeometry.h"
#include "foundation/StringUtils.h"
#include "foundation/WidgetPath.h"
#include "foundation/XmlValues.h"
#include "kit/ofUtils.h"
#include "ui/UiHost.h"
#include "ui/widgets/Widget.h"

namespace {

// Layout files include each other at most this deep, and elements nest at most this deep; deeper
// ones are logged and skipped.
constexpr size_t kMaxIncludeDepth = 16;
constexpr int kMaxElementDepth = 64;

// Parsed layout files by resolved path, kept until clearXmlCache.
std::map<std::string, std::unique_ptr<TiXmlDocument>>& xmlCache() {
    // Built on first use. The documents are held by pointer, so they keep their addresses as the
    // map grows.
    static std::map<std::string, std::unique_ptr<TiXmlDocument>> cache;
    return cache;
}

// The layout files being read, outermost first: a file that appears again includes itself.
std::vector<std::string> g_openFiles;
// Counts the Widget::load calls now running, across file borders: an element with an "xml"
// attribute takes two levels while its included root loads.
int g_elementDepth = 0;

// Restores the count on each way out of load, early returns and exceptions included.
struct DepthGuard {
    DepthGuard() { ++g_elementDepth; }
    ~DepthGuard() { --g_elementDepth; }
};

bool hasAttribute(const TiXmlElement* element, const char* name) {
    return element->Attribute(name) != nullptr;
}

bool isTrueText(const std::string& text) {
    return text == "1" || text == "true";
}

}  // namespace

void Widget::load(const std::string& file, const TiXmlElement* element) {
    if (element == nullptr) return;
    DepthGuard depth;
    sourceFile_ = file;
    // The included root is loaded into this same widget first, so the attributes written here
    // override its values, and the children written here are added after its own.
    if (const char* xml = element->Attribute("xml")) loadXmlFile(this, normalizePath(file, xml));
    readAttributes(element);
    // The included file's load named its own file; a condition written here belongs to this one.
    if (hasAttribute(element, "show_if")) sourceFile_ = file;
    if (element->FirstChildElement("Properties") != nullptr) loadXml(const_cast<TiXmlElement*>(element));
    // The attributes have been read by now, so an element at level 65 is still set up itself and
    // loses only its children. Without children nothing is lost and nothing is logged.
    if (g_elementDepth > kMaxElementDepth) {
        if (element->FirstChildElement() != nullptr)
            ofLog(OF_LOG_ERROR, "file: %s nests widgets deeper than %d levels; the rest is skipped", file.c_str(),
                  kMaxElementDepth);
        return;
    }
    readChildren(file, element);
}

// Can run twice on one widget, for an included root and then for the including element. Fields
// guarded by hasAttribute keep the earlier value when the attribute is absent, but intermediate,
// replaceable, the anchor and the clip mode are set afresh on each run.
void Widget::readAttributes(const TiXmlElement* element) {
    if (hasAttribute(element, "name")) name_ = getXmlString(element, "name");

    // Starts from the current rectangle, so an element that gives only x keeps the y, width and
    // height already there.
    ofRectangle r = rect_;
    if (hasAttribute(element, "x")) r.x = getXmlFloat(element, "x");
    if (hasAttribute(element, "y")) r.y = getXmlFloat(element, "y");
    if (hasAttribute(element, "width")) r.width = getXmlFloat(element, "width");
    if (hasAttribute(element, "height")) r.height = getXmlFloat(element, "height");
    if (hasAttribute(element, "scale")) setScale(getXmlFloat(element, "scale"));
    loadedRect_ = r;
    setRect(r);
    loadedScale_ = transform_.getScale();

    // Both coordinates are required; one alone changes nothing. The z of 0 also ends automatic
    // centring, which is marked by -1.
    if (hasAttribute(element, "center_x") && hasAttribute(element, "center_y"))
        transform_.setCenter({getXmlFloat(element, "center_x"), getXmlFloat(element, "center_y"), 0.0f});

    if (hasAttribute(element, "visible")) setVisible(getXmlInt(element, "visible") != 0);
    intermediate_ = isTrueText(getXmlString(element, "intermediate"));
    replaceable_ = isTrueText(getXmlString(element, "replaceable"));
    if (hasAttribute(element, "additive_blending"))
        additiveBlending_ = isTrueText(getXmlString(element, "additive_blending"));
    if (hasAttribute(element, "color")) setColor(parseColor(getXmlString(element, "color"), 0xFFFFFFFFu));
    if (hasAttribute(element, "rotation")) {
        float rotation = getXmlFloat(element, "rotation");
        // An infinite or NaN angle would turn the sine and cosine, and with them the matrix, into
        // NaN.
        if (!std::isfinite(rotation)) rotation = 0.0f;
        normalizeAngle(rotation);
        transform_.setRotation(rotation);
    }
    // Comes after "visible" so that it wins: a debug widget is hidden even with visible="1".
    if (getXmlInt(element, "debug") != 0) setVisible(false);
    anchor_ = hasAttribute(element, "anchor") ? anchorFromName(getXmlString(element, "anchor")) : kAnchorNone;
    if (hasAttribute(element, "align_direction")) horizontalFlow_ = getXmlString(element, "align_direction") != "v";
    if (hasAttribute(element, "preload")) splitString(preloadList_, getXmlString(element, "preload"), ",", true);
    if (hasAttribute(element, "show_if")) showIf_ = getXmlString(element, "show_if");

    // No "clip" attribute gives None, whereas clip="0" gives the separate mode Off. "clip_rect"
    // counts only beside a nonzero "clip"; without it the mode is Bounds.
    clipMode_ = ClipMode::None;
    if (hasAttribute(element, "clip")) {
        if (getXmlInt(element, "clip") == 0) {
            clipMode_ = ClipMode::Off;
        } else if (!hasAttribute(element, "clip_rect")) {
            clipMode_ = ClipMode::Bounds;
        } else if (getXmlString(element, "clip_rect") == "screen") {
            clipMode_ = ClipMode::Screen;
        } else {
            clipMode_ = ClipMode::Rect;
            clipRect_ = parseRect(getXmlString(element, "clip_rect"));
        }
    }
}

void Widget::readChildren(const std::string& file, const TiXmlElement* element) {
    for (const TiXmlElement* childElement = element->FirstChildElement(); childElement != nullptr;
         childElement = childElement->NextSiblingElement()) {
        // The condition is evaluated on this widget, as the child does not exist yet. When false,
        // the child and everything below it are never created, unlike "show_if", which is stored
        // and evaluated on request.
        if (const char* condition = childElement->Attribute("create_if")) {
            if (!evaluateConditionFor(condition, file)) continue;
        }
        const char* tag = childElement->Value();
        if (tag == nullptr) continue;
        Widget* child = ObjectFactory::instance()->create<Widget>(tag);
        // A tag for which the factory gives no widget is passed over together with its content.
        if (child == nullptr) continue;
        const int z = getXmlInt(childElement, "z", kDefaultZOrder);
        // The child reads its whole subtree before it is handed to addChild.
        child->load(file, childElement);
        child->owned_ = true;
        addChild(child, z, false);
    }
    addChild(nullptr, kDefaultZOrder, true);
}

// Handles one widget of a tree walk whose queue the caller drives. The XML goes first because it
// can add children and preload entries that the later steps use.
void Widget::loadPendingXml(WidgetQueue& queue, bool deferred) {
    if (xmlPending_ && !pendingXmlFile_.empty()) {
        loadXmlFile(this, pendingXmlFile_);
        // Cleared even if the file failed to load, so a missing file is not tried again at each
        // pass.
        xmlPending_ = false;
    }
    if (resourcesPending_) {
        loadOwnResources(deferred);
        // A deferred pass leaves the flag set, so loadOwnResources runs again on a later pass; a
        // pass that is not deferred clears it.
        resourcesPending_ = deferred;
    }
    // Pushed last to first, so a caller that takes from the back meets the children in their
    // order.
    for (size_t i = children_.size(); i-- > 0;) queue.push_back(children_[i]);
}

// Only records the request; loadPendingXml does the reading. Naming the same file again does
// nothing, even after clearXmlCache.
void Widget::setXml(const std::string& file) {
    if (file == pendingXmlFile_) return;
    pendingXmlFile_ = file;
    xmlPending_ = true;
    resourcesPending_ = true;
}

void Widget::loadXmlFile(Widget* widget, const std::string& name) {
    if (widget == nullptr || name.empty()) return;
    // The resolved path serves the cycle check and the cache, so different names for one file
    // count as the same. The name as given goes on to load, where nested "xml" attributes are
    // resolved against it.
    const std::string path = uiHost().getAspectPath(name);
    if (std::find(g_openFiles.begin(), g_openFiles.end(), path) != g_openFiles.end()) {
        ofLog(OF_LOG_ERROR, "file: %s includes itself; the inclusion is skipped", name.c_str());
        return;
    }
    // Sixteen files may be open at once; the seventeenth is refused.
    if (g_openFiles.size() >= kMaxIncludeDepth) {
        ofLog(OF_LOG_ERROR, "file: %s is included more than %zu files deep; skipped", name.c_str(),
              kMaxIncludeDepth);
        return;
    }

    const TiXmlDocument* document = getXmlDocument(path);
    const TiXmlElement* root = document->Error() ? nullptr : document->RootElement();
    if (root == nullptr) {
        ofLog(OF_LOG_ERROR, "file: %s is empty or there is no such file", name.c_str());
        widget->xmlLoaded_ = false;
        return;
    }
    // The path stays listed only while its elements load, so a file may be included many times
    // side by side but not within itself. The early returns above come before the push and leave
    // the list balanced.
    g_openFiles.push_back(path);
    widget->load(name, root);
    g_openFiles.pop_back();
    widget->xmlLoaded_ = true;
}

const TiXmlDocument* Widget::getXmlDocument(const std::string& path) {
    auto& cache = xmlCache();
    auto found = cache.find(path);
    if (found == cache.end()) {
        auto document = std::make_unique<TiXmlDocument>();
        std::string text;
        uiHost().readDataFile(path, text);
        parseXmlDocument(document.get(), text);
        // A file that is missing or malformed is cached too, so it keeps failing without another
        // read until clearXmlCache.
        found = cache.emplace(path, std::move(document)).first;
    }
    return found->second.get();
}

// Must not be called while a layout is loading: the elements being walked belong to these
// documents.
void Widget::clearXmlCache() {
    xmlCache().clear();
}

bool Widget::evaluateShowIf() {
    if (showIf_.empty()) return true;
    return evaluateConditionFor(showIf_, sourceFile_);
}

// The file serves only the log message. ParserException alone is caught here; other exceptions
// pass to the caller.
bool Widget::evaluateConditionFor(const std::string& condition, const std::string& file) {
    WidgetXmlSymbolResolver resolver(this);
    try {
        return evaluateCondition(condition, &resolver);
    } catch (const ParserException&) {
        ofLog(OF_LOG_ERROR, "file: %s: malformed condition \"%s\" counts as false", file.c_str(),
              condition.c_str());
        return false;
    }
}

// Text without a leading "$" stands for itself, and an unknown symbol gives an empty string. The
// split is at the first dot, so "$config.a.b" has the prefix "config" and the key "a.b".
std::string WidgetXmlSymbolResolver::resolve(const std::string& symbol) {
    if (symbol.empty() || symbol[0] != '$') return symbol;
    const size_t dot = symbol.find('.');
    if (dot == std::string::npos) return {};
    const std::string prefix = symbol.substr(1, dot - 1);
    const std::string key = symbol.substr(dot + 1);
    const UiHost& host = uiHost();
    if (prefix == "device") return host.queryDevice(key);
    if (prefix == "config") return host.getConfigString(key);
    // This flag reads as "1" or "0" but the offers flag below as "true" or "false", so a condition
    // that compares text must use the matching form.
    if (prefix == "promo" && key == "getShowCrossPromo") return host.getShowCrossPromo() ? "1" : "0";
    if (prefix == "offers" && key == "doWeHaveOffers") return host.doWeHaveOffers() ? "true" : "false";
    if (prefix == "property" && widget_ != nullptr) return widget_->findProperty(key);
    return {};
}
