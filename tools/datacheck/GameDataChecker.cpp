#include "datacheck/GameDataChecker.h"

#include <tinyxml.h>

#include <map>
#include <set>
#include <utility>

#include "datacheck/ImageSets.h"
#include "foundation/CSVParser.h"
#include "foundation/StringUtils.h"
#include "foundation/XmlValues.h"
#include "game/GamePackageList.h"
#include "graphics/LayeredImage.h"
#include "kit/ofUtils.h"

namespace datacheck {

namespace {

// The line of a parse error; 0 when the file could not be read at all.
int errorLine(const TiXmlDocument& document) {
    return document.Error() ? document.ErrorRow() : 0;
}

// A reaction as written, with its line.
struct WrittenReaction {
    int line = 0;
    ReactionSource sources;
    ReactionResult results;
};

class Checker {
  public:
    Checker(const std::string& listPath, const FileTextReader& reader)
        : listPath_(listPath), reader_(reader) {}

    const std::vector<Problem>& problems() const { return problems_; }

    std::vector<Problem> run() {
        TiXmlDocument document;
        if (!loadXmlDocument(&document, listPath_, reader_)) {
            report(listPath_, errorLine(document), "the package list cannot be read");
            return problems_;
        }
        const TiXmlElement* game = document.FirstChildElement("Game");
        if (game == nullptr) {
            report(listPath_, 0, "the package list has no \"Game\" element");
            return problems_;
        }
        GamePackageList list(reader_);
        list.load(listPath_);
        std::set<std::string> seen;
        for (const TiXmlElement* package = game->FirstChildElement("Package"); package != nullptr;
             package = package->NextSiblingElement("Package")) {
            const std::string name = getXmlString(package, "name");
            const std::string file = getXmlString(package, "file");
            if (name.empty() || file.empty()) {
                report(listPath_, package->Row(), "a package without a name or a file");
                continue;
            }
            if (!seen.insert(name).second) {
                report(listPath_, package->Row(), "package \"" + name + "\" is listed again");
                continue;
            }
            const std::string path = normalizePath(listPath_, file);
            if (!exists(path)) {
                report(listPath_, package->Row(),
                       "the episode file \"" + path + "\" of \"" + name + "\" does not exist");
                continue;
            }
            if (const LogicEpisode* episode = list.findEpisode(name)) {
                checkEpisode(*episode);
                for (const auto& [element, info] : episode->elements.elements) {
                    elementNames_.insert(element);
                    if (!info.group.empty()) groupNames_.insert(info.group);
                }
            }
        }
        return problems_;
    }

    void checkImageSet(const std::string& set) {
        const std::string root = "resolution/" + set + "/";
        const std::vector<ChainLevel> chain = readChain(set, reader_);
        sheets_.clear();
        checkPictures(root, "elements/elements.xml", chain, elementNames_, "element");
        checkPictures(root, "groups/groups.xml", chain, groupNames_, "group");
    }

  private:
    void report(const std::string& file, int line, const std::string& message) {
        problems_.push_back(Problem{file, line, message});
    }

    bool exists(const std::string& path) {
        std::string text;
        return !path.empty() && reader_(path, text);
    }

    void checkEpisode(const LogicEpisode& episode) {
        TiXmlDocument document;
        if (!loadXmlDocument(&document, episode.path, reader_)) {
            report(episode.path, errorLine(document), "the episode file cannot be read");
            return;
        }
        const TiXmlElement* root = document.FirstChildElement("Episode");
        if (root == nullptr) {
            report(episode.path, 0, "the episode file has no \"Episode\" element");
            return;
        }
        const TiXmlElement* elementsEntry = root->FirstChildElement("Elements");
        const TiXmlElement* reactionsEntry = root->FirstChildElement("Reactions");
        const std::string elementsPath = normalizePath(episode.path, getXmlText(elementsEntry));
        const std::string reactionsPath = normalizePath(episode.path, getXmlText(reactionsEntry));
        const int elementsLine = elementsEntry != nullptr ? elementsEntry->Row() : 0;
        const int reactionsLine = reactionsEntry != nullptr ? reactionsEntry->Row() : 0;
        if (!exists(elementsPath)) {
            report(episode.path, elementsLine, "the element table \"" + elementsPath + "\" does not exist");
            return;
        }
        if (!exists(reactionsPath)) {
            report(episode.path, reactionsLine,
                   "the reaction table \"" + reactionsPath + "\" does not exist");
            return;
        }
        checkStart(episode, root->FirstChildElement("Start"));
        checkReactions(episode, reactionsPath);
        checkReachable(episode, elementsPath);
    }

    void checkStart(const LogicEpisode& episode, const TiXmlElement* start) {
        if (start == nullptr) return;
        for (const TiXmlElement* element = start->FirstChildElement("Element"); element != nullptr;
             element = element->NextSiblingElement("Element")) {
            const std::string name = getXmlText(element);
            if (!name.empty() && episode.elements.elements.count(name) == 0) {
                report(episode.path, element->Row(),
                       "start element \"" + name + "\" is not in the element table");
            }
        }
    }

    std::vector<WrittenReaction> writtenReactions(const LogicEpisode& episode, const std::string& path) {
        std::vector<WrittenReaction> written;
        if (episode.reactionsAreCsv) {
            std::string text;
            reader_(path, text);
            std::vector<std::string> lines;
            splitString(lines, text, "\n", false);
            for (size_t i = 0; i < lines.size(); ++i) {
                CSVParser parser(',', '"');
                parser.parse(lines[i]);
                const int fields = parser.getFieldCount(0);
                if (fields <= 2) continue;
                WrittenReaction reaction;
                reaction.line = static_cast<int>(i) + 1;
                reaction.sources = ReactionSource(parser.getField(0, 0), parser.getField(0, 1));
                for (int column = 2; column < fields; ++column)
                    reaction.results.insert(parser.getField(0, column));
                written.push_back(std::move(reaction));
            }
            return written;
        }
        TiXmlDocument document;
        if (!loadXmlDocument(&document, path, reader_)) {
            report(path, errorLine(document), "the reaction table cannot be read");
            return written;
        }
        const TiXmlElement* root = document.FirstChildElement("Reactions");
        if (root == nullptr) return written;
        for (const TiXmlElement* element = root->FirstChildElement("Reaction"); element != nullptr;
             element = element->NextSiblingElement("Reaction")) {
            WrittenReaction reaction;
            reaction.line = element->Row();
            for (int i = 0;; ++i) {
                const std::string name = getXmlString(element, stringFormat("e%d", i));
                if (name.empty()) break;
                reaction.sources.insert(name);
            }
            for (int i = 0;; ++i) {
                const std::string name = getXmlString(element, stringFormat("r%d", i));
                if (name.empty()) break;
                reaction.results.insert(name);
            }
            if (reaction.sources.names.size() < 2 || reaction.results.names.empty()) {
                report(path, reaction.line, "a reaction needs two sources and a result; the game ignores it");
                continue;
            }
            written.push_back(std::move(reaction));
        }
        return written;
    }

    void checkReactions(const LogicEpisode& episode, const std::string& path) {
        std::map<std::string, int> firstLine;
        for (const WrittenReaction& reaction : writtenReactions(episode, path)) {
            for (const ReactionInfoBase* side : {static_cast<const ReactionInfoBase*>(&reaction.sources),
                                                 static_cast<const ReactionInfoBase*>(&reaction.results)}) {
                std::set<std::string> reported;
                for (const std::string& name : side->names) {
                    if (episode.elements.elements.count(name) == 0 && reported.insert(name).second) {
                        report(path, reaction.line, "unknown element \"" + name + "\"");
                    }
                }
            }
            const std::string key = reaction.sources.toString();
            auto [found, added] = firstLine.emplace(key, reaction.line);
            if (!added) {
                report(path, reaction.line,
                       "the sources " + key + " are defined again (first on line " +
                           intToString(found->second) + ")");
            }
        }
    }

    void checkReachable(const LogicEpisode& episode, const std::string& elementsPath) {
        std::set<std::string> made(episode.startNames.begin(), episode.startNames.end());
        for (bool grew = true; grew;) {
            grew = false;
            for (const LogicReactionInfo& reaction : episode.reactions) {
                bool usable = true;
                for (const std::string& name : reaction.sources.names)
                    usable = usable && made.count(name) != 0;
                if (!usable) continue;
                for (const std::string& name : reaction.results.names)
                    grew = made.insert(name).second || grew;
            }
        }
        std::map<std::string, int> lines;
        TiXmlDocument document;
        if (loadXmlDocument(&document, elementsPath, reader_)) {
            if (const TiXmlElement* root = document.FirstChildElement("Elements")) {
                for (const TiXmlElement* element = root->FirstChildElement("Element"); element != nullptr;
                     element = element->NextSiblingElement("Element")) {
                    lines.emplace(getXmlText(element), element->Row());
                }
            }
        }
        for (const auto& [name, info] : episode.elements.elements) {
            if (made.count(name) != 0) continue;
            report(elementsPath, lines.count(name) != 0 ? lines[name] : 0,
                   "\"" + name + "\" cannot be made from the start elements of \"" + episode.name + "\"");
        }
    }

    // Every name has a layer, the layer's sheet exists and its cell lies inside the sheet. Group
    // sheets are named "groups/" + path; element sheets are taken relative to the description.
    void checkPictures(const std::string& root, const std::string& description,
                       const std::vector<ChainLevel>& chain, const std::set<std::string>& names,
                       const std::string& what) {
        if (names.empty()) return;
        const std::string file = root + description;
        TiXmlDocument document;
        if (!loadXmlDocument(&document, file, reader_)) {
            report(file, errorLine(document), "the " + what + " pictures cannot be read");
            return;
        }
        // The game keeps, for each name, the layer of the first sheet path in text order.
        std::map<std::string, std::pair<std::string, ofRectangle>> layerOf;
        for (const auto& [path, layers] : readLayeredImage(document)) {
            for (const auto& [name, info] : layers) layerOf.emplace(name, std::make_pair(path, info.rect));
        }
        std::map<std::pair<std::string, std::string>, int> rows;
        if (const TiXmlElement* background = document.FirstChildElement("Background")) {
            for (const TiXmlElement* layer = background->FirstChildElement("Layer"); layer != nullptr;
                 layer = layer->NextSiblingElement("Layer")) {
                rows[{getXmlString(layer, "path"), getXmlString(layer, "name")}] = layer->Row();
            }
        }
        for (const std::string& name : names) {
            auto found = layerOf.find(name);
            if (found == layerOf.end()) {
                report(file, 0, what + " \"" + name + "\" has no picture");
                continue;
            }
            const auto& [path, cell] = found->second;
            const int row = rows[{path, name}];
            if (path.empty()) {
                report(file, row, "the picture of " + what + " \"" + name + "\" names no sheet");
                continue;
            }
            const std::string sheet = what == "group" ? "groups/" + path : normalizePath(description, path);
            const FoundPicture& located = findSheet(sheet, chain);
            if (!located.found) {
                report(file, row, "the sheet \"" + sheet + "\" of " + what + " \"" + name + "\" is missing");
                continue;
            }
            if (cell.width <= 0.0f || cell.height <= 0.0f) {
                report(file, row, "the cell of " + what + " \"" + name + "\" is empty");
                continue;
            }
            const float f = located.factor;
            const bool inside = cell.x >= 0.0f && cell.y >= 0.0f &&
                                (cell.x + cell.width) / f <= static_cast<float>(located.width) &&
                                (cell.y + cell.height) / f <= static_cast<float>(located.height);
            if (located.sized && !inside) {
                report(
                    file, row,
                    stringFormat("the cell of %s \"%s\" lies outside its sheet \"%s\" (%d x %d pixels)",
                                 what.c_str(), name.c_str(), sheet.c_str(), located.width, located.height));
            }
        }
    }

    // Each sheet is looked up once per image set.
    const FoundPicture& findSheet(const std::string& sheet, const std::vector<ChainLevel>& chain) {
        auto cached = sheets_.find(sheet);
        if (cached != sheets_.end()) return cached->second;
        return sheets_[sheet] = findPicture(sheet, chain, reader_);
    }

    std::string listPath_;
    FileTextReader reader_;
    std::vector<Problem> problems_;
    std::set<std::string> elementNames_;
    std::set<std::string> groupNames_;
    std::map<std::string, FoundPicture> sheets_;
};

}  // namespace

std::string Problem::toString() const {
    return line > 0 ? stringFormat("%s:%d: %s", file.c_str(), line, message.c_str())
                    : stringFormat("%s: %s", file.c_str(), message.c_str());
}

std::vector<Problem> checkGameData(const std::string& listPath, const FileTextReader& reader,
                                   const std::vector<std::string>& imageSets) {
    Checker checker(listPath, reader);
    checker.run();
    for (const std::string& set : imageSets) checker.checkImageSet(set);
    return checker.problems();
}

}  // namespace datacheck
