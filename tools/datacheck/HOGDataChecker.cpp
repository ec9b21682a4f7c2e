/*
 * Checks the hidden-object games below a data root, starting from the list file and following it
 * to each game's description, layer file and object file. HOGChecker first loads the texts, the
 * image sets with their fallback chains and the main game's elements, which all games share. For
 * each game it then gathers the layer names, uses them to check the objects, and uses the tappable
 * objects to check the scenarios, so these steps depend on their order. Problems collect in one
 * list that run returns.
 */
#include "datacheck/HOGDataChecker.h"

#include <tinyxml.h>

#include <map>
#include <set>

#include "datacheck/CheckSupport.h"
#include "datacheck/ImageSets.h"
#include "foundation/StringUtils.h"
#include "foundation/XmlValues.h"
#include "hog/HOGLayer.h"

namespace datacheck {

namespace {

constexpr char kListFile[] = "hog/hog.xml";
constexpr char kMainGame[] = "packages/main_game_1.xml";

// Accepts a null element and gives an empty string for it, as for a missing child, so callers can
// pass on the result of FirstChildElement untested.
std::string childText(const TiXmlElement* element, const char* name) {
    const TiXmlElement* child = element != nullptr ? element->FirstChildElement(name) : nullptr;
    return child != nullptr ? getXmlText(child) : std::string();
}

// Serves one run only, because run moves the list of problems out.
class HOGChecker {
  public:
    // reader_ uses root_, since root has been moved from by then.
    HOGChecker(std::string root, const LocalizationHost& host) : root_(std::move(root)), host_(host) {
        reader_ = filesBelow(root_);
    }

    std::vector<Problem> run() {
        TiXmlDocument list;
        // Nothing else can be found without the list, so this is the one failure that ends the
        // whole check.
        if (!read(kListFile, list)) {
            report(kListFile, 0, "the list of hidden-object games is missing or does not read");
            return std::move(problems_);
        }
        readLanguages();
        readSets();
        readMainElements();
        // Shared by all games of the list, so that an id used by two of them is noticed.
        std::set<std::string> ids;
        for (const TiXmlElement* entry = list.RootElement()->FirstChildElement("Game"); entry != nullptr;
             entry = entry->NextSiblingElement("Game")) {
            std::string path = getXmlText(entry);
            // The reader's paths start below the data root, so a leading "data/" is cut off:
            // "data/hog/a.xml" becomes "hog/a.xml". The test looks at the start only and leaves a
            // "data/" further inside alone.
            if (path.rfind("data/", 0) == 0) path.erase(0, 5);
            checkGame(path, entry->Row(), ids);
        }
        return std::move(problems_);
    }

  private:
    void report(const std::string& file, int line, const std::string& message) {
        problems_.push_back({file, line, message});
    }

    // Callers use the root element without a test after a true result, so true has to mean that
    // there is one.
    bool read(const std::string& path, TiXmlDocument& document) { return readXml(reader_, path, document); }

    void readLanguages() {
        languages_ = datacheck::readLanguages(root_, host_);
    }

    // Reads each set's chain once; all later lookups of files and pictures use the stored copy.
    void readSets() {
        sets_ = sortedFolders(root_ + "/resolution");
        for (const std::string& set : sets_) chains_[set] = readChain(set, reader_);
    }

    void readMainElements() {
        if (!datacheck::readMainElements(reader_, mainElements_))
            report(kMainGame, 0, "the main game's element table does not read");
    }

    void checkText(const std::string& file, int line, const std::string& key) {
        reportMissingText(problems_, languages_, file, line, key);
    }

    // The file as the first image set finds it through its chain; each set without it is reported.
    std::string findInSets(const std::string& file, const std::string& game, int line) {
        std::string found;
        for (const std::string& set : sets_) {
            const std::string here = findInChain(file, chains_[set], reader_);
            if (here.empty()) {
                report(game, line, "\"" + file + "\" is missing in the image set " + set);
                continue;
            }
            // Only the copy of the first set that has the file is returned and has its content
            // checked; for the other sets it is enough that the file can be found.
            if (found.empty()) found = here;
        }
        return found;
    }

    // Looks the picture up in every set. With mask set, the file found must also be a PNG with 8
    // bits per channel and alpha.
    void checkPicture(const std::string& file, int line, const std::string& name, bool mask) {
        // Layer paths are built on a base that begins with a slash, while the lookup wants a
        // relative name: "/hog/a.png" becomes "hog/a.png".
        std::string relative = name;
        while (!relative.empty() && relative.front() == '/') relative.erase(0, 1);
        for (const std::string& set : sets_) {
            const FoundPicture picture = findPicture(relative, chains_[set], reader_);
            if (!picture.found) {
                // Reports a missing picture once per set for the whole run. A layer that serves as
                // its own mask is looked up twice, and pictures can be shared, so the same problem
                // would otherwise repeat.
                if (!reportedMissing_.insert(relative + "|" + set).second) continue;
                report(file, line, "the picture \"" + relative + "\" is missing in the image set " + set);
                continue;
            }
            if (!mask) continue;
            // The size is tested before bytes 24 and 25 are read. The letters "PNG" are compared
            // from index 1 because a PNG file begins with the byte 0x89.
            std::string bytes;
            // A PNG's header: bit depth at byte 24, colour type at 25 (6: RGBA).
            if (!reader_(picture.file, bytes) || bytes.size() < 26 || bytes.compare(1, 3, "PNG") != 0 ||
                bytes[24] != 8 || bytes[25] != 6)
                report(file, line, "the mask \"" + picture.file + "\" is not a 32-bit picture with alpha");
        }
    }

    // Most problems are reported and the check goes on; only an unreadable description or a
    // repeated id ends it for this game.
    void checkGame(const std::string& path, int listLine, std::set<std::string>& ids) {
        TiXmlDocument description;
        if (!read(path, description)) {
            report(kListFile, listLine, "the game \"" + path + "\" is missing or does not read");
            return;
        }
        const TiXmlElement* root = description.RootElement();
        const std::string id = getXmlString(root, "id", "");
        if (id.empty()) report(path, root->Row(), "the game has no id");
        // An empty id is not put into the set, so two games without one are each reported for that
        // and not as duplicates.
        if (!id.empty() && !ids.insert(id).second) {
            report(path, root->Row(), "the id \"" + id + "\" is used again");
            return;
        }
        const TiXmlElement* info = root->FirstChildElement("Info");
        checkText(path, root->Row(), childText(info, "Name"));
        checkText(path, root->Row(), childText(info, "Desc"));
        for (const char* box : {"MBoxNotice", "MBoxComplete"})
            checkText(path, root->Row(), childText(root->FirstChildElement(box), "Msg"));
        std::vector<std::string> required;
        // The names may be separated by commas, semicolons or white space.
        splitString(required, childText(root, "UnlockedElements"), ",; \t\r\n", true);
        for (const std::string& name : required)
            if (mainElements_.count(name) == 0)
                report(path, root->Row(), "the required element \"" + name + "\" is no element of the main game");
        const TiXmlElement* data = root->FirstChildElement("Data");
        const std::string visual = findInSets(getXmlString(data, "visual", ""), path, root->Row());
        const std::string logic = findInSets(getXmlString(data, "logic", ""), path, root->Row());
        // Filled by checkLayers and read by checkObjects. If the layer file cannot be found or
        // read it stays empty, and each tappable object is then reported as having no layer.
        std::set<std::string> layers;
        if (!visual.empty()) checkLayers(visual, layers);
        std::set<std::string> tappable;
        if (!logic.empty()) checkObjects(logic, layers, tappable);
        for (const TiXmlElement* scenario = root->FirstChildElement("Scenario"); scenario != nullptr;
             scenario = scenario->NextSiblingElement("Scenario")) {
            const std::string scenarioId = getXmlString(scenario, "id", "");
            // A scenario with "of" 12 is reported if the game has 10 tappable objects; a missing
            // "of" reads as 0 and passes. Objects that share a name count once, since tappable is
            // a set.
            if (getXmlInt(scenario, "of", 0) > static_cast<int>(tappable.size()))
                report(path, scenario->Row(), "scenario \"" + scenarioId + "\" shows more objects than the game has");
            const TiXmlElement* names = scenario->FirstChildElement("Objects");
            for (const TiXmlElement* object = names != nullptr ? names->FirstChildElement("Object") : nullptr;
                 object != nullptr; object = object->NextSiblingElement("Object")) {
                const std::string name = getXmlString(object, "name", "");
                if (tappable.count(name) == 0)
                    report(path, object->Row(), "scenario \"" + scenarioId + "\" names the unknown object \"" + name + "\"");
            }
        }
    }

    void checkLayers(const std::string& visual, std::set<std::string>& layers) {
        TiXmlDocument document;
        if (!read(visual, document)) {
            report(visual, 0, "the layer file does not read");
            return;
        }
        // The base path as the game makes it: below the image set's folder.
        const size_t x = visual.find('x', visual.find("resolution/") + 11);
        const std::string base = visual.substr(visual.find('/', x));
        for (const TiXmlElement* layer = document.RootElement()->FirstChildElement("Layer"); layer != nullptr;
             layer = layer->NextSiblingElement("Layer")) {
            // Added before the picture is checked, so a layer without one still counts for the
            // object of its name.
            layers.insert(getXmlString(layer, "name", ""));
            const std::string picture = resolveLayerPath(base, getXmlString(layer, "path", ""));
            if (picture.empty()) {
                report(visual, layer->Row(), "the layer has no picture");
                continue;
            }
            checkPicture(visual, layer->Row(), picture, false);
            // A layer marked transparent needs no mask.
            if (getXmlInt(layer, "transparent", 0) != 0) continue;
            std::string mask = resolveLayerPath(base, getXmlString(layer, "mask", ""));
            // Without a mask of its own the layer's picture takes that part, and so has to meet
            // the mask's format too.
            if (mask.empty()) mask = picture;
            checkPicture(visual, layer->Row(), mask, true);
        }
    }

    void checkObjects(const std::string& logic, const std::set<std::string>& layers, std::set<std::string>& tappable) {
        TiXmlDocument document;
        if (!read(logic, document)) {
            report(logic, 0, "the object file does not read");
            return;
        }
        for (const TiXmlElement* object = document.RootElement()->FirstChildElement("Object"); object != nullptr;
             object = object->NextSiblingElement("Object")) {
            const std::string name = getXmlString(object, "name", "");
            // Objects without a "Clicker" are not tappable and are not checked further; a scenario
            // that names one is reported.
            if (object->FirstChildElement("Clicker") == nullptr) continue;
            tappable.insert(name);
            // Objects and layers are tied together by equal names alone.
            if (layers.count(name) == 0) report(logic, object->Row(), "the object \"" + name + "\" has no layer of its name");
            checkText(logic, object->Row(), childText(object, "World"));
            // Contours are optional, but a contour file that is named must exist in each set.
            if (const TiXmlElement* contours = object->FirstChildElement("Contours"))
                checkPicture(logic, object->Row(), getXmlString(contours, "file", ""), false);
        }
    }

    std::string root_;
    // A reference, not a copy: the host has to outlive the checker.
    const LocalizationHost& host_;
    FileTextReader reader_;
    std::vector<Problem> problems_;
    LanguageTexts languages_;
    std::vector<std::string> sets_;
    std::map<std::string, std::vector<ChainLevel>> chains_;
    std::set<std::string> mainElements_;
    // Entries are the picture and the set joined by "|", so the same picture can still be reported
    // for another set.
    std::set<std::string> reportedMissing_;
};

}  // namespace

// The checker lives only within this call, and so does its reference to host.
std::vector<Problem> checkHOGData(const std::string& root, const LocalizationHost& host) {
    return HOGChecker(root, host).run();
}

}  // namespace datacheck
