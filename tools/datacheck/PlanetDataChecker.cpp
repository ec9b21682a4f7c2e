/*
 * Collects problems in the planet's data by first gathering what the data may refer to and then
 * checking the layers against it. The image sets and their fallback chains come first, then the
 * element names reached through the package list, and both are kept as members that the later
 * steps read. The two planet files are then looked up through those chains, and the layers are
 * checked only when a readable layer file was found. Problems are gathered in one list as the
 * steps go on, so a failed step is reported and the rest still runs.
 */
#include "datacheck/PlanetDataChecker.h"

#include <tinyxml.h>

#include <cctype>
#include <map>
#include <set>

#include "datacheck/CheckSupport.h"
#include "datacheck/ImageSets.h"
#include "foundation/XmlValues.h"
#include "planet/PlanetWidget.h"

namespace datacheck {

namespace {

constexpr char kPackageList[] = "zentri_alto.xml";
constexpr char kLayers[] = "planet/planet.xml";
constexpr char kMeta[] = "planet/planet_meta.xml";

// Folds names for comparison without case, one byte at a time. The cast to unsigned char is needed
// because std::tolower is undefined for negative values other than EOF, which a plain char can
// hold.
std::string lower(std::string text) {
    for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

class PlanetChecker {
  public:
    explicit PlanetChecker(std::string root) : root_(std::move(root)) {
        reader_ = filesBelow(root_);
    }

    // The order matters: findInSets needs the chains of readSets, and checkLayers needs both the
    // sets and the element names. The list is moved out at the end, so an object serves for one
    // run.
    std::vector<Problem> run() {
        readSets();
        readProgressElements();
        findInSets(kMeta);
        const std::string layers = findInSets(kLayers);
        if (!layers.empty()) checkLayers(layers);
        return std::move(problems_);
    }

  private:
    void report(const std::string& file, int line, const std::string& message) {
        problems_.push_back({file, line, message});
    }

    // Gives false alike for a file that cannot be read, a parse error and a document with no root
    // element; reporting is left to the caller.
    bool parse(const std::string& path, TiXmlDocument& document) {
        std::string text;
        if (!reader_(path, text)) return false;
        document.Parse(text.c_str());
        return !document.Error() && document.RootElement() != nullptr;
    }

    void readSets() {
        sets_ = sortedFolders(root_ + "/resolution");
        for (const std::string& set : sets_) chains_[set] = readChain(set, reader_);
    }

    // The element names of the packages from the first one along "next".
    void readProgressElements() {
        TiXmlDocument list;
        if (!parse(kPackageList, list)) {
            report(kPackageList, 0, "the package list does not read");
            return;
        }
        // The pointers lead into the list document, so they are valid only while it lives. If a
        // name occurs twice, the later entry replaces the earlier one.
        std::map<std::string, const TiXmlElement*> packages;
        std::string name;
        for (const TiXmlElement* entry = list.RootElement()->FirstChildElement("Package"); entry != nullptr;
             entry = entry->NextSiblingElement("Package")) {
            packages[getXmlString(entry, "name")] = entry;
            if (name.empty()) name = getXmlString(entry, "name");
        }
        std::set<std::string> seen;
        // Ends at an empty or unknown name and also at a repeated one: with A leading to B and B
        // back to A, the second insert of A fails and the loop stops.
        while (!name.empty() && packages.count(name) != 0 && seen.insert(name).second) {
            const TiXmlElement* entry = packages[name];
            TiXmlDocument episode;
            TiXmlDocument table;
            const std::string file = getXmlString(entry, "file");
            const TiXmlElement* tableName = nullptr;
            if (parse(file, episode)) tableName = episode.RootElement()->FirstChildElement("Elements");
            // A null tableName covers both an unreadable episode and one without "Elements"; it is
            // tested first, so getXmlText gets an existing element.
            if (tableName == nullptr || !parse("packages/" + getXmlText(tableName), table)) {
                report(file, 0, "the element table of " + name + " does not read");
            } else {
                for (const TiXmlElement* element = table.RootElement()->FirstChildElement("Element");
                     element != nullptr; element = element->NextSiblingElement("Element"))
                    elements_.insert(lower(getXmlText(element)));
            }
            name = getXmlString(entry, "next");
        }
    }

    // The file as the first image set finds it through its chain; each set without it is reported.
    std::string findInSets(const std::string& file) {
        std::string found;
        for (const std::string& set : sets_) {
            const std::string here = findInChain(file, chains_[set], reader_);
            TiXmlDocument document;
            if (here.empty()) {
                report("resolution/" + set, 0, "\"" + file + "\" is missing in the image set " + set);
                continue;
            }
            if (!parse(here, document)) {
                // Several sets can fall back to the same file, so a broken one is reported once,
                // not once for each set.
                if (reportedBroken_.insert(here).second) report(here, 0, "the file does not read as XML");
                continue;
            }
            if (found.empty()) found = here;
        }
        return found;
    }

    void checkLayers(const std::string& file) {
        TiXmlDocument document;
        // The result needs no check, as findInSets returns only a path that it has already parsed.
        parse(file, document);
        int count = 0;
        // The layers are looked up on the document itself, so they stand side by side at the top
        // level of the file, not inside a common root.
        for (const TiXmlElement* layer = document.FirstChildElement("Layer"); layer != nullptr;
             layer = layer->NextSiblingElement("Layer")) {
            ++count;
            const std::string name = getXmlString(layer, "name");
            // A layer without a name is allowed. Both sides are lowered, so "Fire" matches "fire".
            if (!name.empty() && elements_.count(lower(name)) == 0)
                report(file, layer->Row(), "the layer \"" + name + "\" names no element of the main game's progress group");
            std::string picture = PlanetWidget::layerImagePath(getXmlString(layer, "path"));
            // The lookup takes the path without its first character, and the message shows it in
            // that shortened form.
            picture.erase(0, 1);
            for (const std::string& set : sets_) {
                if (!findPicture(picture, chains_[set], reader_).found)
                    report(file, layer->Row(), "the picture \"" + picture + "\" is missing in the image set " + set);
            }
        }
        if (count == 0) report(file, 0, "the planet has no layer");
    }

    std::string root_;
    FileTextReader reader_;
    std::vector<std::string> sets_;
    std::map<std::string, std::vector<ChainLevel>> chains_;
    std::set<std::string> elements_;
    std::set<std::string> reportedBroken_;
    std::vector<Problem> problems_;
};

}  // namespace

std::vector<Problem> checkPlanetData(const std::string& root) {
    return PlanetChecker(root).run();
}

}  // namespace datacheck
