/*
 * Validates the planet missions' info file and box layouts against a data root and collects the
 * mismatches as a list of problems. The run first loads the languages, the aspect folders and the
 * main game's elements, and the later checks compare against these three, so loading has to come
 * first. Text keys are looked up through checkText, and boxes are parsed once per aspect through
 * checkBox. Findings from both end in the shared problem list, which run hands to the caller at
 * the end.
 */
#include "datacheck/MissionDataChecker.h"

#include <tinyxml.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <regex>
#include <set>

#include "datacheck/CheckSupport.h"
#include "foundation/JsonDocument.h"
#include "foundation/XmlValues.h"
#include "planet/MissionNames.h"
#include "platform/FileAccess.h"

namespace datacheck {

namespace {


// Strips all leading slashes, so "//a/b" becomes "a/b" and a path of slashes alone becomes empty.
// Paths are later joined with a "/" of their own, and problem files are named relative to the
// root.
std::string withoutLeadingSlash(std::string path) {
    while (!path.empty() && path.front() == '/') path.erase(0, 1);
    return path;
}

// The first element below (or at) element whose "name" is name.
const TiXmlElement* findNamed(const TiXmlElement* element, const std::string& name) {
    // Matters for a null start element; the recursion below passes existing children only.
    if (element == nullptr) return nullptr;
    // The search is depth first and tests an element before its children, so with duplicate names
    // the one that comes first in the document wins.
    const char* own = element->Attribute("name");
    if (own != nullptr && name == own) return element;
    for (const TiXmlElement* child = element->FirstChildElement(); child != nullptr;
         child = child->NextSiblingElement()) {
        if (const TiXmlElement* found = findNamed(child, name)) return found;
    }
    return nullptr;
}

// Serves a single run: the loaded data and the problems gather in members, and run moves the
// problems out.
class MissionChecker {
  public:
    MissionChecker(std::string root, const LocalizationHost& host) : root_(std::move(root)), host_(host) {}

    std::vector<Problem> run() {
        readLanguages();
        readAspects();
        readMainElements();
        // Cuts the first five characters and then any slashes, which leaves a path that read can
        // join to the root. The constant must have at least five characters, as substr throws on a
        // start past the end.
        const std::string info = withoutLeadingSlash(std::string(mission_names::kInfoFile).substr(5));
        for (const char* key : mission_names::kTextKeys) checkText("localization", 0, key);
        checkBox(mission_names::kMissionBox, mission_names::kMissionBoxChildren);
        checkBox(mission_names::kCongratulationBox, mission_names::kCongratulationBoxChildren);
        checkInfo(info);
        return std::move(problems_);
    }

  private:
    void report(const std::string& file, int line, const std::string& message) {
        problems_.push_back({file, line, message});
    }
    bool read(const std::string& path, std::string& text) const {
        return fileaccess::readWhole(root_ + "/" + path, text);
    }

    void readLanguages() {
        languages_ = datacheck::readLanguages(root_, host_);
    }

    // Keeps directories whose whole name is digits, "x", digits: "1024x768" is taken,
    // "1024x768_old" is not, because regex_match must cover the full name.
    void readAspects() {
        const std::regex shape("[0-9]+x[0-9]+");
        std::error_code error;
        // With the error code given, a missing "aspect" folder yields an empty iteration instead
        // of an exception. There are then no aspects, and checkBox reports nothing.
        for (const auto& entry : std::filesystem::directory_iterator(root_ + "/aspect", error)) {
            const std::string name = entry.path().filename().string();
            if (entry.is_directory() && std::regex_match(name, shape)) aspects_.push_back(name);
        }
        // Directory order is unspecified, so sorting keeps the order of the problems the same
        // between machines.
        std::sort(aspects_.begin(), aspects_.end());
    }

    void readMainElements() { datacheck::readMainElements(filesBelow(root_), mainElements_); }

    void checkText(const std::string& file, int line, const std::string& key) {
        reportMissingText(problems_, languages_, file, line, key);
    }

    // The box in every aspect; with children, each named child of its tag.
    template <class Children>
    void checkBox(const std::string& file, const Children& children) {
        const std::string relative = withoutLeadingSlash(file);
        for (const std::string& aspect : aspects_) {
            const std::string path = "aspect/" + aspect + "/" + relative;
            std::string text;
            TiXmlDocument document;
            // The order of the tests matters: the text is parsed after a successful read, and the
            // root is asked for after a successful parse. A document without a root element counts
            // as unreadable too, since the child search needs one.
            if (!read(path, text) || !parseXmlDocument(&document, text) || document.RootElement() == nullptr) {
                report(path, 0, "the box is missing or does not read");
                continue;
            }
            for (const mission_names::BoxChild& child : children) {
                const TiXmlElement* found = findNamed(document.RootElement(), child.name);
                // An empty tag in the child list accepts an element of any tag. With a tag given,
                // an element of the right name but another tag is reported at its own row, while
                // an absent one has no row and gets 0.
                if (found == nullptr)
                    report(path, 0, std::string("the box has no \"") + child.name + "\"");
                else if (child.tag[0] != '\0' && found->ValueStr() != child.tag)
                    report(path, found->Row(), std::string("\"") + child.name + "\" is no " + child.tag);
            }
        }
    }

    void checkInfo(const std::string& info) {
        std::string text;
        if (!read(info, text)) {
            report(info, 0, "the mission info is missing");
            return;
        }
        JsonDocument document(text);
        const JsonNodeData* root = document.root();
        if (root == nullptr || root->kind != JsonKind::Object) {
            report(info, document.errorLine(), "the mission info is no JSON object");
            return;
        }
        for (const JsonNodeData* entry = root->firstChild; entry != nullptr; entry = entry->next) {
            const std::string id = entry->name != nullptr ? entry->name : "";
            if (entry->kind != JsonKind::Object) {
                report(info, 0, "the entry \"" + id + "\" is no object");
                continue;
            }
            // An empty set means that no main elements were loaded. The test is then skipped, as
            // otherwise each entry would be reported for a cause that lies elsewhere.
            if (!mainElements_.empty() && mainElements_.count(id) == 0)
                report(info, 0, "the entry \"" + id + "\" is no element of the main game");
            // JsonNode takes a non-const pointer; the entry is only read through it here.
            const JsonNode node(const_cast<JsonNodeData*>(entry), &document);
            checkText(info, 0, node.find("msg").asString());
            const JsonNode buttons = node.find("btn");
            // Looks at the first two buttons at most: with three values in "btn", the third is not
            // checked.
            for (int32_t i = 0; i < buttons.size() && i < 2; ++i) checkText(info, 0, buttons.at(i).asString());
            const JsonNode file = node.find("file");
            const std::string box = file.isNull() ? std::string(mission_names::kCongratulationBox) : file.asString();
            // Insert reports true the first time a box name is seen, so five entries that share a
            // box cause one check per aspect, not five. The empty child list limits this check to
            // whether the box exists and parses.
            if (checkedBoxes_.insert(box).second) checkBox(box, std::array<mission_names::BoxChild, 0>{});
        }
    }

    std::string root_;
    // Held by reference, so the host must outlive the checker. checkMissionData meets this because
    // its checker is a temporary that ends before the call returns.
    const LocalizationHost& host_;
    LanguageTexts languages_;
    std::vector<std::string> aspects_;
    std::set<std::string> mainElements_;
    std::set<std::string> checkedBoxes_;
    std::vector<Problem> problems_;
};

}  // namespace

std::vector<Problem> checkMissionData(const std::string& root, const LocalizationHost& host) {
    return MissionChecker(root, host).run();
}

}  // namespace datacheck
