/*
 * Keeps the model behind the planet's elements: which ones exist, which the games have opened and
 * which still wait to be presented. Building follows a fixed order: layers that match a game's
 * element name become elements, start elements get a stamp, the save replaces stamps, and the
 * opened flags are taken from the games last. The show time ties the rest together: 0 means still
 * to be presented, another value means done, so resets, the cinema and replays work by putting it
 * back to 0. Keys are lower case, so names from the host are lowered before a lookup.
 */
#include "planet/PlanetLogic.h"

#include <cmath>

#include <tinyxml.h>

#include "foundation/Config.h"
#include "foundation/PlaneGeometry.h"
#include "foundation/StringUtils.h"
#include "foundation/XmlValues.h"
#include "kit/ofUtils.h"
#include "planet/PlanetControl.h"
#include "planet/PlanetHost.h"
#include "planet/PlanetRandom.h"
#include "planet/PlanetWidget.h"

namespace {

constexpr char kSaveFile[] = "planet_save.xml";
constexpr char kPlanetXml[] = "/planet/planet.xml";
constexpr char kShowedIntro[] = "showed_intro";
constexpr char kMainGame[] = "main_game_1";

// Works byte by byte. The cast to unsigned char is needed because std::tolower is undefined for
// negative values other than EOF, which a plain char holding a UTF-8 byte can have.
std::string lower(const std::string& text) {
    std::string out = text;
    for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

}  // namespace

PlanetRandom& planetRandom() {
    static PlanetRandom generator;
    return generator;
}

// The stamp goes out as a signed 32-bit number, so a large one is written negative: 3000000000
// becomes -1294967296, and the cast in load() turns it back into 3000000000. Linked nodes belong
// to their parent, hence no delete.
void PlanetElement::save(TiXmlElement* element) const {
    element->SetAttribute("id", name);
    auto* showed = new TiXmlElement("showed");
    showed->LinkEndChild(new TiXmlText(std::to_string(static_cast<int32_t>(showTime))));
    element->LinkEndChild(showed);
}

PlanetLogic::PlanetLogic() {
    buildElements();
}

PlanetLogic::~PlanetLogic() = default;

// Destroys the elements, so pointers obtained earlier from findElement() or nextElementToPresent()
// must not be used afterwards. replayMode is cleared here as well because buildElements() can
// return before it reaches its own reset.
void PlanetLogic::rebuild() {
    elements_.clear();
    replayMode = false;
    buildElements();
}

std::string PlanetLogic::getSavePath() const {
    return planetHost().userFilePath(kSaveFile);
}

std::string PlanetLogic::getPlanetXmlPath() const {
    return planetHost().resolutionPath(kPlanetXml);
}

PlanetElement* PlanetLogic::findElement(const std::string& name) const {
    const auto found = elements_.find(name);
    return found != elements_.end() ? found->second.get() : nullptr;
}

void PlanetLogic::addElement(std::unique_ptr<PlanetElement> element) {
    if (!element) return;
    const std::string name = element->name;
    elements_.emplace(name, std::move(element));
}

// The order of the progress group matters: without wholeGroup the walk ends after the current
// game, so with A, B and C unlocked and B current, the names come from A and B.
std::set<std::string> PlanetLogic::collectElementNames(Kind kind, bool onlyUnlocked, bool wholeGroup) const {
    PlanetHost& host = planetHost();
    const std::string current = host.currentGame();
    std::set<std::string> names;
    for (const PlanetGameInfo& game : host.progressGroup()) {
        if (onlyUnlocked && !game.unlocked) continue;
        const std::set<std::string>& source = kind == Kind::kAll ? game.allElements : game.openedElements;
        for (const std::string& name : source) names.insert(lower(name));
        if (!wholeGroup && game.package == current) break;
    }
    return names;
}

void PlanetLogic::buildElements() {
    PlanetHost& host = planetHost();
    std::string text;
    // A missing, empty or malformed description leaves the model without elements, and the save is
    // then not read.
    if (!host.readTextFile(getPlanetXmlPath(), text) || text.empty()) return;
    TiXmlDocument document;
    document.Parse(text.c_str());
    if (document.Error()) return;
    const TiXmlElement* layer = document.FirstChildElement("Layer");
    if (layer == nullptr) return;
    const std::set<std::string> known = collectElementNames(Kind::kAll, false, true);
    for (; layer != nullptr; layer = layer->NextSiblingElement("Layer")) {
        const char* attribute = layer->Attribute("name");
        const std::string name = lower(attribute != nullptr ? attribute : "");
        if (!name.empty() && known.count(name) != 0) addElement(std::make_unique<PlanetElement>(name));
    }
    const uint32_t now = static_cast<uint32_t>(host.now());
    // The stamp makes start elements count as presented. This must come after the layers are
    // added, since a start name without a layer is ignored, and before load(), whose saved stamps
    // win.
    for (const std::string& start : host.startElements()) {
        if (PlanetElement* element = findElement(lower(start))) {
            element->opened = true;
            element->showTime = now;
            element->startElement = true;
        }
    }
    load();
    replayMode = false;
    syncShownElements(false);
}

void PlanetLogic::load() {
    std::string text;
    const std::string path = getSavePath();
    if (!planetHost().loadSave(path, text)) return;
    TiXmlDocument document;
    document.Parse(text.c_str());
    const TiXmlElement* root = document.Error() ? nullptr : document.RootElement();
    const TiXmlElement* list = root != nullptr ? root->FirstChildElement("Elements") : nullptr;
    if (list == nullptr) {
        // Kept aside rather than overwritten by the next save.
        const std::string aside = planetHost().setAsideSave(path);
        ofLog(OF_LOG_WARNING, "PlanetLogic: %s is damaged; %s, the shown times start afresh", path.c_str(),
              aside.empty() ? "it could not be moved aside" : ("kept as " + aside).c_str());
        return;
    }
    for (const TiXmlElement* entry = list->FirstChildElement("Element"); entry != nullptr;
         entry = entry->NextSiblingElement("Element")) {
        const char* id = entry->Attribute("id");
        PlanetElement* element = findElement(id != nullptr ? id : "");
        // An entry whose element has no layer is skipped; save() writes just the elements held, so
        // the entry is gone from the file after the next save.
        if (element == nullptr) continue;
        const TiXmlElement* showed = entry->FirstChildElement("showed");
        const char* value = showed != nullptr ? showed->GetText() : nullptr;
        // A missing or non-numeric stamp stays 0, so the element counts as not yet presented;
        // digits followed by other text, such as 12abc, give 12.
        int64_t stamp = 0;
        if (value != nullptr) {
            char* end = nullptr;
            const long long parsed = std::strtoll(value, &end, 10);
            if (end != value) stamp = parsed;
        }
        element->showTime = static_cast<uint32_t>(stamp);
    }
}

bool PlanetLogic::save() {
    TiXmlDocument document;
    auto* root = new TiXmlElement("Planet");
    document.LinkEndChild(root);
    auto* list = new TiXmlElement("Elements");
    root->LinkEndChild(list);
    for (const auto& [name, element] : elements_) {
        auto* entry = new TiXmlElement("Element");
        element->save(entry);
        list->LinkEndChild(entry);
    }
    return planetHost().writeSave(getSavePath(), printXmlDocument(document));
}

// The set before starts with the names that were open and loses those opened again. From {a, b},
// with the games reporting {b, c}, c is new and a is left over, and either one alone counts as a
// change. Show times are untouched, so a presented element that closes and reopens here isn't
// presented again.
void PlanetLogic::syncShownElements(bool save) {
    std::set<std::string> before;
    for (auto& [name, element] : elements_) {
        if (element->opened) before.insert(name);
        element->opened = false;
    }
    bool changed = false;
    for (const std::string& name : collectElementNames(Kind::kOpened, true, false)) {
        PlanetElement* element = findElement(name);
        if (element != nullptr && !element->opened) {
            element->opened = true;
            changed |= before.erase(name) == 0;
        }
    }
    // Saved only when a flag differs from what it was.
    changed |= !before.empty();
    // this-> is needed because the parameter hides the method of the same name.
    if (changed && save) this->save();
}

// Closing an element also zeroes its stamp, so it is presented anew once a game opens it again. On
// the two quest screens the elements are left as they are, but the main game's intro flag and
// tutorials save are reset there too.
void PlanetLogic::onGameReset(const std::string& package, const std::set<std::string>& elementNames) {
    PlanetHost& host = planetHost();
    const std::string screen = host.currentScreen();
    if (screen != "TreeQuests" && screen != "QuestsMenu") {
        bool changed = false;
        for (const std::string& name : elementNames) {
            PlanetElement* element = findElement(lower(name));
            if (element == nullptr || element->startElement || !element->opened) continue;
            element->opened = false;
            element->replayMark = false;
            element->showTime = 0;
            changed = true;
        }
        if (changed) save();
    }
    if (package == kMainGame) {
        if (Config* config = host.config()) config->setBool(kShowedIntro, false);
        host.deleteFile(host.tutorialsSavePath());
    }
}

// Walks the map in name order, so "air" would come before "fire". The same element is returned
// until its showTime is set: the caller has to stamp it to move on.
PlanetElement* PlanetLogic::nextElementToPresent() const {
    for (const auto& [name, element] : elements_) {
        if (element->showTime != 0) continue;
        if (replayMode ? element->replayMark : element->opened) return element.get();
    }
    return nullptr;
}

int PlanetLogic::countNewElements() const {
    int count = 0;
    for (const auto& [name, element] : elements_) {
        if (element->opened && element->showTime == 0) ++count;
    }
    return count;
}

// Changes memory only; the stamps reach the file with the next save().
void PlanetLogic::markAllPresented() {
    const uint32_t now = static_cast<uint32_t>(planetHost().now());
    for (auto& [name, element] : elements_) {
        if (element->opened && element->showTime == 0) element->showTime = now;
    }
}

void PlanetLogic::restartCinema() {
    for (auto& [name, element] : elements_) {
        if (!element->opened || element->startElement) continue;
        element->showTime = 0;
        if (element->image != nullptr) element->image->setVisible(false);
    }
}

void PlanetLogic::clearReplay() {
    for (auto& [name, element] : elements_) {
        if (!element->replayMark) continue;
        element->replayMark = false;
        element->showTime = 0;
    }
}

// Relies on the angles computed by updateElementPolar(). Setting replayMode is left to the caller;
// without it the marks don't steer nextElementToPresent().
void PlanetLogic::replayAround(float angle) {
    PlanetRandom& random = planetRandom();
    random.seed(planetHost().tickMs());
    const double r = static_cast<double>(random.next()) / (PlanetRandom::kMax + 1) * 2.0 - 1.0;
    // With draws from 0 to kMax, r lies in [-1, 1) and limit in 0 to 3: a draw at half the range
    // gives r = 0 and limit 2, one at three quarters gives r = 0.5 and limit 3.
    const int limit = 2 + static_cast<int>(std::trunc(2.0 * r));
    float a = angle;
    // NaN would make both range comparisons below false, so elements at every angle would pass.
    if (!std::isfinite(a)) return;
    normalizeAngle(a);
    int counter = 0;
    for (auto& [name, element] : elements_) {
        if (counter >= limit) break;
        if (name == "earth" || name == "fire" || name == "water") continue;
        if (element->angle < a - 10.0f || element->angle > a + 10.0f) continue;
        if (!element->replayMark) {
            // v runs from 0 to 9, so about half of the elements in range are picked. Those already
            // marked take no new draw but still count towards the limit.
            const int v = random.next() * 10 / (PlanetRandom::kMax + 1);
            if (v >= 5) {
                element->showTime = 0;
                element->replayMark = true;
            }
        }
        if (element->replayMark) ++counter;
    }
}

// Each image's centre goes to global space and back through the inverse of the planet's transform,
// so the planet's own turn cancels out and the angle stays the same while it rotates. Elements
// without an image keep their old angle.
void PlanetLogic::updateElementPolar(IPlanetControl& control) {
    Widget* planet = control.getTarget();
    if (planet == nullptr) return;
    const ofRectangle& bounds = planet->getBounds();
    const ofPoint centre(bounds.x + bounds.width / 2.0f, bounds.y + bounds.height / 2.0f);
    const WidgetTransform::Matrix back = WidgetTransform::inverse(planet->getGlobalTransform());
    for (auto& [name, element] : elements_) {
        PlanetImage* image = element->image;
        if (image == nullptr) continue;
        const ofRectangle& own = image->getBounds();
        const ofPoint middle(own.x + own.width / 2.0f, own.y + own.height / 2.0f);
        const ofPoint global = WidgetTransform::transformPoint(image->getGlobalTransform(), middle);
        const ofPoint p = WidgetTransform::transformPoint(back, global);
        // Measured from the direction of smaller y: a point straight that way gives 0, and one
        // level with the centre at greater x gives 90.
        float degrees = static_cast<float>(std::atan2(p.x - centre.x, -(p.y - centre.y)) * 180.0 / M_PI);
        normalizeAngle(degrees);
        element->angle = degrees;
    }
}

namespace {
PlanetLogic* gPluggedModel = nullptr;
}  // namespace

// While a model is plugged, the single instance isn't asked for.
PlanetLogic& planetModel() {
    return gPluggedModel != nullptr ? *gPluggedModel : *PlanetLogic::instance();
}

void setPlanetModel(PlanetLogic* model) {
    gPluggedModel = model;
}
