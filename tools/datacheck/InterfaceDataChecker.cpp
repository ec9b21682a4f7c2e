#include "datacheck/InterfaceDataChecker.h"

#include <tinyxml.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <map>
#include <optional>
#include <set>

#include "datacheck/ImageSets.h"
#include "foundation/StringUtils.h"
#include "foundation/Utf8.h"
#include "foundation/XmlValues.h"
#include "platform/FileAccess.h"

namespace datacheck {

namespace {

// The folder of an aspect that holds the message-box layouts.
// Folders of layouts that code loads by name rather than through the layout list.
constexpr const char* kDialogFolders[] = {"message_box", "tutorial", "hint"};

struct Folder {
    std::string name;
    unsigned width = 0;
    unsigned height = 0;
};

// The folders below root/sub named "<width>x<height>" with both sides non-zero, by name.
std::vector<Folder> shapedFolders(const std::string& root, const std::string& sub) {
    std::vector<Folder> folders;
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(root + "/" + sub, error)) {
        if (!entry.is_directory()) continue;
        Folder folder{entry.path().filename().string()};
        if (folder.name.empty() || folder.name[0] < '0' || folder.name[0] > '9') continue;
        if (std::sscanf(folder.name.c_str(), "%ux%u", &folder.width, &folder.height) != 2) continue;
        if (folder.width == 0 || folder.height == 0) continue;
        folders.push_back(folder);
    }
    std::sort(folders.begin(), folders.end(),
              [](const Folder& a, const Folder& b) { return a.name < b.name; });
    return folders;
}

// The test by which the game takes an image set as one of the design shape.
bool sameShape(const Folder& set, const Folder& design) {
    const float sx = static_cast<float>(set.width) / static_cast<float>(design.width);
    const float sy = static_cast<float>(set.height) / static_cast<float>(design.height);
    return std::fabs(sx - sy) < 0.002f;
}

int errorLine(const TiXmlDocument& document) {
    return document.Error() ? document.ErrorRow() : 0;
}

std::string joined(const std::vector<std::string>& names) {
    std::string text;
    for (const std::string& name : names) text += (text.empty() ? "" : ", ") + name;
    return text;
}

// The font names of a font list: the common ones, and those of each language (upper case) on top.
struct FontNames {
    std::set<std::string> common;
    std::map<std::string, std::set<std::string>> languages;

    bool has(const std::string& font, const std::string& language) const {
        if (common.count(font) != 0) return true;
        auto own = languages.find(language);
        return own != languages.end() && own->second.count(font) != 0;
    }
};

// The fonts of one "Fonts" or "Language" element that the font manager takes.
std::set<std::string> fontNamesOf(const TiXmlElement* parent) {
    std::set<std::string> names;
    for (const TiXmlElement* font = parent->FirstChildElement("Font"); font != nullptr;
         font = font->NextSiblingElement("Font")) {
        const std::string name = getXmlString(font, "name");
        if (name.empty() || getXmlString(font, "path").empty() || getXmlFloat(font, "size", 0.0f) == 0.0f)
            continue;
        names.insert(name);
    }
    return names;
}

class InterfaceChecker {
  public:
    InterfaceChecker(const std::string& root, const LocalizationHost& host) : root_(root) {
        reader_ = [root](const std::string& path, std::string& text) {
            return fileaccess::readWhole(root + "/" + path, text);
        };
        readLanguages(host);
    }

    std::vector<Problem> run() {
        const std::vector<Folder> sets = shapedFolders(root_, "resolution");
        for (const Folder& aspect : shapedFolders(root_, "aspect")) {
            std::vector<std::string> shaped;
            for (const Folder& set : sets) {
                if (sameShape(set, aspect)) shaped.push_back(set.name);
            }
            checkAspect(aspect.name, shaped);
        }
        return problems_;
    }

  private:
    // What one aspect's files are checked against.
    struct Aspect {
        std::string folder;  // "aspect/<name>/"
        std::vector<std::string> sets;
        std::set<std::string> screens;  // files already walked, relative to the folder
    };

    void report(const std::string& file, int line, const std::string& message) {
        problems_.push_back(Problem{file, line, message});
    }

    bool exists(const std::string& path) const {
        std::string text;
        return reader_(path, text);
    }

    void readLanguages(const LocalizationHost& host) {
        Localization localization(root_ + "/localization", "", host);
        for (const std::string& code : localization.listLanguages()) {
            CharacterSet glyphs;
            localization.loadLanguage(glyphs, code);
            std::set<std::string>& keys = languages_[code];
            for (const auto& [key, text] : localization.getStrings()) keys.insert(key);
        }
        if (languages_.empty()) report("localization", 0, "no language can be read");
    }

    void checkAspect(const std::string& name, const std::vector<std::string>& sets) {
        Aspect aspect{"aspect/" + name + "/", sets, {}};
        if (sets.empty()) report("aspect/" + name, 0, "no image set under resolution has the shape of this aspect");
        const std::string list = aspect.folder + "layouts.xml";
        TiXmlDocument document;
        if (!loadXmlDocument(&document, list, reader_)) {
            report(list, errorLine(document), "the layout list cannot be read");
            return;
        }
        const TiXmlElement* layouts = document.FirstChildElement("Layouts");
        if (layouts == nullptr) {
            report(list, 0, "the layout list has no \"Layouts\" element");
            return;
        }
        for (const TiXmlElement* layout = layouts->FirstChildElement("Layout"); layout != nullptr;
             layout = layout->NextSiblingElement("Layout")) {
            const std::string screen = getXmlString(layout, "name");
            const std::string file = getXmlString(layout, "xml");
            if (screen.empty() || file.empty()) continue;
            if (!exists(aspect.folder + file)) {
                report(list, layout->Row(),
                       "the file \"" + file + "\" of layout \"" + screen + "\" does not exist");
                continue;
            }
            checkScreen(aspect, file);
        }
        // Dialog layouts are read by the code that shows them, not listed: every one is checked.
        for (const std::string& file : dialogLayouts(aspect.folder)) checkScreen(aspect, file);
    }

    // The layout files of those folders of an aspect, by name, relative to the aspect.
    std::vector<std::string> dialogLayouts(const std::string& folder) const {
        std::vector<std::string> files;
        std::error_code error;
        for (const char* dialogs : kDialogFolders) {
            for (const auto& entry :
                 std::filesystem::directory_iterator(root_ + "/" + folder + dialogs, error)) {
                if (entry.is_regular_file() && entry.path().extension() == ".xml")
                    files.push_back(std::string(dialogs) + "/" + entry.path().filename().string());
            }
        }
        std::sort(files.begin(), files.end());
        return files;
    }

    void checkScreen(Aspect& aspect, const std::string& file) {
        if (!aspect.screens.insert(file).second) return;
        const std::string path = aspect.folder + file;
        TiXmlDocument document;
        if (!loadXmlDocument(&document, path, reader_) || document.RootElement() == nullptr) {
            report(path, errorLine(document), "the layout file cannot be read");
            return;
        }
        walk(aspect, file, document.RootElement());
    }

    // Every element of a layout file, the widgets and what they hold ("Click", "State", "Frame").
    void walk(Aspect& aspect, const std::string& file, const TiXmlElement* element) {
        const std::string path = aspect.folder + file;
        const int line = element->Row();
        if (const char* xml = element->Attribute("xml")) {
            const std::string included = normalizePath(file, xml);
            if (exists(aspect.folder + included)) {
                checkScreen(aspect, included);
            } else {
                report(path, line, "the included file \"" + included + "\" does not exist");
            }
        }
        for (const char* attribute : {"image", "pressed"}) {
            const std::string value = getXmlString(element, attribute);
            if (!value.empty()) checkPicture(aspect, path, line, normalizePath(file, value));
        }
        const std::string font = getXmlString(element, "font");
        if (!font.empty()) checkFont(aspect, path, line, font);
        if (toLower(element->ValueStr()) == "text" && getXmlInt(element, "no_format") != 1) {
            const std::string key = getXmlString(element, "text");
            if (!key.empty() && key[0] != '$') checkKey(path, line, key);
        }
        for (const TiXmlElement* child = element->FirstChildElement(); child != nullptr;
             child = child->NextSiblingElement()) {
            walk(aspect, file, child);
        }
    }

    void checkPicture(const Aspect& aspect, const std::string& path, int line, const std::string& picture) {
        std::vector<std::string> missing;
        for (const std::string& set : aspect.sets) {
            if (!findPicture(picture, chainOf(set), reader_).found) missing.push_back(set);
        }
        if (missing.empty()) return;
        report(path, line,
               "picture \"" + picture + "\" is missing from image set" + (missing.size() > 1 ? "s " : " ") +
                   joined(missing) + " and " + (missing.size() > 1 ? "their" : "its") + " fallbacks");
    }

    // Sets that lack the font in the same languages are reported together.
    void checkFont(const Aspect& aspect, const std::string& path, int line, const std::string& font) {
        std::map<std::string, std::vector<std::string>> setsByLanguages;
        for (const std::string& set : aspect.sets) {
            const std::optional<FontNames>& names = fontsOf(set);
            if (!names) continue;
            std::vector<std::string> lacking;
            for (const auto& [language, keys] : languages_) {
                if (!names->has(font, language)) lacking.push_back(language);
            }
            if (languages_.empty() && names->common.count(font) == 0) lacking.push_back("");
            if (lacking.empty()) continue;
            const bool everywhere = lacking.size() == std::max<size_t>(languages_.size(), 1);
            setsByLanguages[everywhere ? std::string() : " for " + joined(lacking)].push_back(set);
        }
        for (const auto& [languages, sets] : setsByLanguages) {
            report(path, line,
                   "font \"" + font + "\" is missing from the fontconfig.xml of image set" +
                       (sets.size() > 1 ? "s " : " ") + joined(sets) + languages);
        }
    }

    void checkKey(const std::string& path, int line, const std::string& key) {
        std::vector<std::string> lacking;
        for (const auto& [language, keys] : languages_) {
            if (keys.count(key) == 0) lacking.push_back(language);
        }
        if (!lacking.empty()) report(path, line, "text key \"" + key + "\" is missing in " + joined(lacking));
    }

    const std::vector<ChainLevel>& chainOf(const std::string& set) {
        auto found = chains_.find(set);
        if (found == chains_.end()) found = chains_.emplace(set, readChain(set, reader_)).first;
        return found->second;
    }

    // Read once per set; an unreadable list is reported once and checks nothing.
    const std::optional<FontNames>& fontsOf(const std::string& set) {
        auto found = fonts_.find(set);
        if (found != fonts_.end()) return found->second;
        std::optional<FontNames>& names = fonts_[set];
        const std::string path = "resolution/" + set + "/fontconfig.xml";
        TiXmlDocument document;
        const TiXmlElement* list = nullptr;
        if (loadXmlDocument(&document, path, reader_)) list = document.FirstChildElement("Fonts");
        if (list == nullptr) {
            report(path, errorLine(document), "the font list cannot be read");
            return names;
        }
        names.emplace();
        names->common = fontNamesOf(list);
        for (const TiXmlElement* language = list->FirstChildElement("Language"); language != nullptr;
             language = language->NextSiblingElement("Language")) {
            const std::string code = toUpper(getXmlString(language, "name"));
            if (!code.empty()) names->languages[code] = fontNamesOf(language);
        }
        return names;
    }

    std::string root_;
    FileTextReader reader_;
    std::vector<Problem> problems_;
    std::map<std::string, std::set<std::string>> languages_;  // code to its keys
    std::map<std::string, std::vector<ChainLevel>> chains_;
    std::map<std::string, std::optional<FontNames>> fonts_;
};

}  // namespace

std::vector<Problem> checkInterfaceData(const std::string& root, const LocalizationHost& host) {
    return InterfaceChecker(root, host).run();
}

}  // namespace datacheck
