/*
 * Checks a game's interface data and returns the faults as a list of problems. One class serves
 * two entry points: checkInterfaceData walks the layouts of each aspect and holds their pictures,
 * fonts, sounds and text keys against the image sets and languages, while checkNamesInUse looks up
 * the names that code and data files use. The constructor reads the languages and the sound list
 * first, because the later checks look names up in them. The flag names_ decides which of the two
 * runs reports faults in those shared lists, so that doing both does not report them twice.
 */
#include "datacheck/InterfaceDataChecker.h"

#include <tinyxml.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <map>
#include <optional>
#include <set>

#include "app/AppNames.h"
#include "datacheck/ImageSets.h"
#include "datacheck/ReadProblems.h"
#include "foundation/Localization.h"
#include "foundation/StringUtils.h"
#include "foundation/Utf8.h"
#include "foundation/WidgetPath.h"
#include "foundation/XmlValues.h"
#include "game/GameNames.h"
#include "game/GamePackageList.h"
#include "hog/HOGNames.h"
#include "platform/FileAccess.h"
#include "screens/ScreenNames.h"
#include "ui/UiNames.h"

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
    // With an error code the iterator does not throw on a missing folder; the loop then has
    // nothing to visit and the result is empty.
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(root + "/" + sub, error)) {
        if (!entry.is_directory()) continue;
        Folder folder{entry.path().filename().string()};
        // Tested by hand because the scan below would also accept a leading sign or blanks.
        if (folder.name.empty() || folder.name[0] < '0' || folder.name[0] > '9') continue;
        if (std::sscanf(folder.name.c_str(), "%ux%u", &folder.width, &folder.height) != 2) continue;
        if (folder.width == 0 || folder.height == 0) continue;
        folders.push_back(folder);
    }
    // A directory is listed in no particular order; sorting keeps the reports in the same order
    // from run to run.
    std::sort(folders.begin(), folders.end(),
              [](const Folder& a, const Folder& b) { return a.name < b.name; });
    return folders;
}

// The test by which the game takes an image set as one of the design shape.
bool sameShape(const Folder& set, const Folder& design) {
    // The two scales may differ slightly, as whole pixels seldom keep a shape exactly. For a set
    // of 1366x768 and a design of 1024x576 they are 1.3340 and 1.3333, a difference of about
    // 0.0007, so the shapes match.
    const float sx = static_cast<float>(set.width) / static_cast<float>(design.width);
    const float sy = static_cast<float>(set.height) / static_cast<float>(design.height);
    return std::fabs(sx - sy) < 0.002f;
}

// The list of sounds and voices, below the root.
constexpr char kSoundList[] = "sounds/sounds.xml";
constexpr char kSoundFolder[] = "sounds/";
constexpr char kPackageList[] = "zentri_alto.xml";
constexpr char kAchievementList[] = "achievements.xml";
// The match game's screen and the box it shows at a level-up, relative to an aspect.
constexpr char kMatchScreen[] = "bejoined";
constexpr char kHOGScreen[] = "HOG";
constexpr char kHOGList[] = "hog/hog.xml";
// The falling-blocks screen needs this box as well; both checks look it up through this constant.
constexpr char kLevelUpBox[] = "message_box/msg_box_alto.xml";
constexpr char kFallingScreen[] = "matchtrix";
constexpr char kFallingEndBox[] = "message_box/message_box_minigame_end.xml";
constexpr char kArtifactList[] = "artifacts/artifacts.xml";
// Text keys whose texts are the same in every language: names and symbols.
constexpr char kSameTextList[] = "localization/same_in_every_language.txt";

// A TrueType or OpenType file whose table directory lies inside it.
bool wholeFont(const std::string& bytes) {
    // Reads a big-endian number without a bounds check, so each call must come after a size test:
    // the 12-byte header is covered by the first one, the table records by the second.
    auto at = [&bytes](size_t offset, size_t size) {
        uint32_t value = 0;
        for (size_t i = 0; i < size; ++i)
            value = (value << 8) | static_cast<unsigned char>(bytes[offset + i]);
        return value;
    };
    if (bytes.size() < 12) return false;
    const uint32_t tag = at(0, 4);
    if (tag != 0x00010000u && tag != 0x4F54544Fu && tag != 0x74727565u) return false;  // 1.0, "OTTO", "true"
    const size_t tables = at(4, 2);
    // The header takes 12 bytes and each table record 16, so a font with 10 tables needs at least
    // 172 bytes for its directory alone.
    if (tables == 0 || 12 + tables * 16 > bytes.size()) return false;
    for (size_t i = 0; i < tables; ++i) {
        const uint64_t offset = at(12 + i * 16 + 8, 4);
        const uint64_t length = at(12 + i * 16 + 12, 4);
        // Both values are widened to 64 bits before they are added. In 32 bits an offset of
        // 0xFFFFFFF0 and a length of 0x20 would wrap round to 0x10 and pass.
        if (offset + length > bytes.size()) return false;
    }
    return true;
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

    // The comparison is exact. The language names are stored in upper case by fontsOf, so a code
    // in lower case would find the common fonts only.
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
        // An entry without a name, a path or a non-zero size is left out here, so a layout that
        // uses its name is reported as lacking the font.
        if (name.empty() || getXmlString(font, "path").empty() || getXmlFloat(font, "size", 0.0f) == 0.0f)
            continue;
        names.insert(name);
    }
    return names;
}

// An object is meant for one run. problems_ fills from the constructor on, and run() or runNames()
// returns a copy of it that starts with whatever reading the languages and sounds found.
class InterfaceChecker {
  public:
    // names: also the names the code and the data use, and the sound list itself.
    InterfaceChecker(const std::string& root, const LocalizationHost& host, bool names)
        : root_(root), names_(names) {
        // The lambda holds its own copy of the root, so it does not depend on the constructor's
        // argument staying alive. Paths given to reader_ are therefore always relative to the
        // root.
        reader_ = [root](const std::string& path, std::string& text) {
            return fileaccess::readWhole(root + "/" + path, text);
        };
        readLanguages(host);
        readSounds();
    }

    std::vector<Problem> runNames() {
        checkCodeNames();
        checkDataTextKeys();
        checkTranslated();
        return problems_;
    }

    std::vector<Problem> run() {
        const std::vector<Folder> sets = shapedFolders(root_, "resolution");
        for (const Folder& aspect : shapedFolders(root_, "aspect")) {
            std::vector<std::string> shaped;
            for (const Folder& set : sets) {
                if (sameShape(set, aspect)) shaped.push_back(set.name);
            }
            // An aspect without a matching set is walked all the same: the picture and font checks
            // then loop over nothing, but includes, sounds and text keys are still looked up.
            checkAspect(aspect.name, shaped);
        }
        return problems_;
    }

  private:
    // What one aspect's files are checked against.
    struct Aspect {
        // Ends with a slash, so the names in layouts.xml and in the constants above can be
        // appended as they are.
        std::string folder;  // "aspect/<name>/"
        std::vector<std::string> sets;
        std::set<std::string> screens;  // files already walked, relative to the folder
    };

    void report(const std::string& file, int line, const std::string& message) {
        problems_.push_back(Problem{file, line, message});
    }

    // Tests by reading the whole file, so a file that is there but cannot be read counts as
    // missing.
    bool exists(const std::string& path) const {
        std::string text;
        return reader_(path, text);
    }

    void readLanguages(const LocalizationHost& host) {
        Localization localization(root_ + "/localization", "", host);
        for (const std::string& code : localization.listLanguages()) {
            // Comes first so that brokenLanguages_ is filled in. A broken language still enters
            // languages_ below, and checkKey and checkTranslated pass it over by that set.
            checkTextFiles(code, localization.languageFolder(code));
            CharacterSet glyphs;
            // One Localization object serves all languages in turn, so the strings have to be
            // copied out before the next code is loaded. The glyph set is only there for the call
            // and is dropped.
            localization.loadLanguage(glyphs, code);
            std::set<std::string>& keys = languages_[code];
            for (const auto& [key, text] : localization.getStrings()) keys.insert(key);
            texts_[code] = localization.getStrings();
        }
        // Without a language checkKey has nothing to loop over and stays silent about every key,
        // so the layout run says so once here.
        if (languages_.empty() && !names_) report("localization", 0, "no language can be read");
    }

    // The text files of a language parse; the game would drop a broken one without a word.
    // A language with a broken file is not asked for keys: they would be missing only because of it.
    void checkTextFiles(const std::string& code, const std::string& folder) {
        std::error_code error;
        std::vector<std::string> files;
        for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
            if (entry.is_regular_file() && entry.path().extension() == ".xml")
                files.push_back(entry.path().string());
        }
        // The order decides which file counts as the first to define a key in checkDefinedOnce, so
        // it must not depend on how the directory is listed.
        std::sort(files.begin(), files.end());
        const std::string prefix = root_ + "/";
        std::map<std::string, std::string> definedIn;  // key to the file that defines it first
        for (const std::string& file : files) {
            // reader_ puts the root in front of its path, so the root has to come off the listed
            // path first. The reports then name the file relative to the root too.
            const std::string relative =
                file.compare(0, prefix.size(), prefix) == 0 ? file.substr(prefix.size()) : file;
            TiXmlDocument document;
            // Collected apart from problems_, because both runs must learn that the language is
            // broken but only the run over names reports why.
            std::vector<Problem> problems;
            if (loadChecked(document, relative, reader_, "text file", problems)) {
                if (names_) checkDefinedOnce(relative, document, definedIn);
                continue;
            }
            brokenLanguages_.insert(code);
            if (names_) problems_.insert(problems_.end(), problems.begin(), problems.end());
        }
    }

    // A key is defined once in a language: the game would show the text of the first file it reads
    // and ignore the other.
    void checkDefinedOnce(const std::string& file, const TiXmlDocument& document,
                          std::map<std::string, std::string>& definedIn) {
        const TiXmlElement* strings = document.FirstChildElement("Localization");
        if (strings == nullptr) return;
        for (const TiXmlElement* entry = strings->FirstChildElement("String"); entry != nullptr;
             entry = entry->NextSiblingElement("String")) {
            const std::string key = getXmlString(entry, "name");
            // emplace keeps the first entry, so a third definition is also reported against the
            // first file, not the second. A key repeated inside one file is caught the same way.
            auto [first, added] = definedIn.emplace(key, file);
            if (!added)
                report(file, entry->Row(), "text key \"" + key + "\" is defined again (first in " + first->second + ")");
        }
    }

    // The sound list is reported by the check of the names; the screens are held against it only
    // when it reads.
    void readSounds() {
        TiXmlDocument document;
        std::vector<Problem> problems;
        if (!loadChecked(document, kSoundList, reader_, "sound list", problems)) {
            // From here on checkSound accepts every name; otherwise one broken list would bring a
            // report for each sound in use.
            soundsRead_ = false;
            if (names_) problems_.insert(problems_.end(), problems.begin(), problems.end());
            return;
        }
        for (const char* kind : {"Sound", "Voice"}) {
            // Sounds and voices are kept in separate sets, so the same name may stand in both, and
            // a voice does not satisfy a request for a sound.
            std::set<std::string>& names = std::string(kind) == "Sound" ? sounds_ : voices_;
            for (const TiXmlElement* entry = document.RootElement()->FirstChildElement(kind);
                 entry != nullptr; entry = entry->NextSiblingElement(kind)) {
                const std::string name = getXmlString(entry, "name");
                const std::string file = getXmlText(entry);
                // The layout run takes each name as it stands. Faults of the entries themselves,
                // such as a missing file, are left to the run over names.
                if (!names_) {
                    names.insert(name);
                    continue;
                }
                if (name.empty() || file.empty()) {
                    report(kSoundList, entry->Row(), std::string("a ") + kind + " without a name or a file");
                    continue;
                }
                // Inserted before the file is looked for: a sound whose file is missing is
                // reported once here, and not again at each place that plays it.
                names.insert(name);
                if (!exists(kSoundFolder + file))
                    report(kSoundList, entry->Row(),
                           "the file \"" + file + "\" of \"" + name + "\" does not exist");
            }
        }
    }

    // A sound the code or a layout plays is in the sound list; a broken list was reported already.
    void checkSound(const std::string& file, int line, const std::string& name, bool voice,
                    const std::string& who) {
        if (!soundsRead_ || (voice ? voices_ : sounds_).count(name) != 0) return;
        report(
            file, line,
            std::string(voice ? "voice" : "sound") + " \"" + name + "\" " + who + " is not in " + kSoundList);
    }

    void checkCodeNames() {
        for (const char* name : game_names::kSounds)
            checkSound(kSoundList, 0, name, false, "played by the game flow");
        for (const char* name : screen_sounds::kSounds)
            checkSound(kSoundList, 0, name, false, "played by the game screens");
        for (const char* name : screen_sounds::kVoices)
            checkSound(kSoundList, 0, name, true, "played by the game screens");
        // Gathered into one list first, so that a single loop words the reports for all the
        // tables. A key used by two parts of the program is looked up, and reported, once for each
        // of them.
        std::vector<std::pair<const char*, const char*>> keys;
        for (const char* key : game_names::kTextKeys) keys.emplace_back(key, "the game flow");
        for (const char* key : screen_texts::kTextKeys) keys.emplace_back(key, "the game screens");
        for (const char* key : artifact_texts::kTextKeys) keys.emplace_back(key, "the artifact screens");
        for (const char* key : ui_texts::kTextKeys) keys.emplace_back(key, "the interface");
        for (const char* key : app_texts::kTextKeys) keys.emplace_back(key, "the application");
        // The hidden-object play's names matter where the data has hidden-object games.
        const bool hiddenObjects = exists(kHOGList);
        if (hiddenObjects)
            for (const char* key : hog_names::kTextKeys) keys.emplace_back(key, "the hidden-object play");
        for (const auto& [key, who] : keys)
            checkKey("localization", 0, key, std::string(" (used by ") + who + ")");
        if (hiddenObjects)
            for (const char* name : hog_names::kSounds)
                checkSound(kSoundList, 0, name, false, "played by the hidden-object play");
    }

    // Texts the data names by key: the names and descriptions of the achievements, the names and
    // unlock messages of the episodes.
    void checkDataTextKeys() {
        // The game data checker reports an achievement list that does not parse.
        TiXmlDocument achievements;
        if (loadXmlDocument(&achievements, kAchievementList, reader_) &&
            achievements.RootElement() != nullptr) {
            for (const TiXmlElement* entry = achievements.RootElement()->FirstChildElement("Achievement");
                 entry != nullptr; entry = entry->NextSiblingElement("Achievement")) {
                for (const char* attribute : {"name", "desc"}) {
                    const std::string key = getXmlString(entry, attribute);
                    // An absent or empty attribute is not reported; only a key that is really
                    // given must have a text.
                    if (!key.empty()) checkKey(kAchievementList, entry->Row(), key);
                }
            }
        }
        checkArtifactTextKeys();
        // The achievement and artifact keys are checked before this, so data without a package
        // list still gets those two checks.
        if (!exists(kPackageList)) return;
        GamePackageList list(reader_);
        list.load(kPackageList);
        std::set<std::string> names;
        for (const std::string& name : list.getPackageNames()) {
            const LogicEpisode* episode = list.findEpisode(name);
            if (episode == nullptr) continue;
            // The menus name every package by its title key.
            checkKey(kPackageList, 0, game_names::episodeTitleKey(name), " (the title of \"" + name + "\")");
            // The screens show every element and group by its name as a text key.
            for (const auto& [element, info] : episode->elements.elements) {
                // The set names is shared by all packages, so an element or group that several of
                // them use is looked up once and reported under the first package that has it. A
                // group with many elements also gives one report, not one for each element.
                for (const std::string& key : {element, info.group}) {
                    if (!key.empty() && names.insert(key).second)
                        checkKey(episode->path, 0, key, " (a name of an element or group)");
                }
            }
            TiXmlDocument document;
            // The properties are read from the episode's XML itself, so that a report can give the
            // row of the property. A file that does not load is passed over here without a report.
            if (!loadXmlDocument(&document, episode->path, reader_) || document.RootElement() == nullptr)
                continue;
            const TiXmlElement* properties = document.RootElement()->FirstChildElement("Properties");
            if (properties == nullptr) continue;
            for (const TiXmlElement* property = properties->FirstChildElement("Property");
                 property != nullptr; property = property->NextSiblingElement("Property")) {
                const std::string key = getXmlString(property, "key");
                for (const char* textProperty : game_names::kTextKeyProperties) {
                    const std::string value = getXmlText(property);
                    // Only the values of the listed properties are text keys; the value of any
                    // other property is not looked up.
                    if (key == textProperty && !value.empty())
                        checkKey(episode->path, property->Row(), value);
                }
            }
        }
    }

    // The names and descriptions of the artifacts.
    void checkArtifactTextKeys() {
        TiXmlDocument artifacts;
        // A list that is missing or does not load ends the check without a report.
        if (!loadXmlDocument(&artifacts, kArtifactList, reader_) || artifacts.RootElement() == nullptr) return;
        for (const TiXmlElement* entry = artifacts.RootElement()->FirstChildElement("Artifact"); entry != nullptr;
             entry = entry->NextSiblingElement("Artifact")) {
            for (const char* attribute : {"Name", "Desc"}) {
                const std::string key = getXmlString(entry, attribute);
                if (!key.empty()) checkKey(kArtifactList, entry->Row(), key);
            }
        }
    }

    // A text of another language that reads as the English one was left untranslated, unless its
    // key is listed as the same in every language (names, symbols).
    void checkTranslated() {
        auto english = texts_.find("EN");
        // Without English there is nothing to compare with.
        if (english == texts_.end()) return;
        std::set<std::string> alike;
        std::string list;
        if (reader_(kSameTextList, list)) {
            // One key per line. Blank lines and lines beginning with "#" are ignored, which leaves
            // room for notes in the list.
            forEachSplitPiece(list, "\n", [&alike](const std::string& line) {
                const std::string key = trimString(line);
                if (!key.empty() && key[0] != '#') alike.insert(key);
            });
        }
        for (const auto& [language, texts] : texts_) {
            // A broken language is left out because its texts may be incomplete. English needs
            // skipping too, as each of its texts would match itself.
            if (language == english->first || brokenLanguages_.count(language) != 0) continue;
            for (const auto& [key, text] : texts) {
                auto original = english->second.find(key);
                // A key that English lacks has no original to compare with, and a text with
                // nothing left after stripBars has nothing to translate.
                if (original == english->second.end() || stripBars(text).empty()) continue;
                // Both sides go through stripBars, so two texts that differ only in what it
                // removes still count as the same.
                if (stripBars(text) != stripBars(original->second) || alike.count(key) != 0) continue;
                report("localization/" + toLower(language), 0,
                       "the text of \"" + key + "\" is the English one; translate it, or list the key in " +
                           kSameTextList + " when it is a name");
            }
        }
    }

    void checkAspect(const std::string& name, const std::vector<std::string>& sets) {
        Aspect aspect{"aspect/" + name + "/", sets, {}};
        if (sets.empty())
            report("aspect/" + name, 0, "no image set under resolution has the shape of this aspect");
        const std::string list = aspect.folder + "layouts.xml";
        TiXmlDocument document;
        if (!loadChecked(document, list, reader_, "layout list", problems_)) return;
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
            // Looked for before it is opened, so that a wrong name is reported at its row in the
            // layout list, where it has to be corrected.
            if (!exists(aspect.folder + file)) {
                report(list, layout->Row(),
                       "the file \"" + file + "\" of layout \"" + screen + "\" does not exist");
                continue;
            }
            // Must come before the checks of single screens. It is the call that reports a layout
            // that does not load; those checks parse the file again and throw such reports away.
            checkScreen(aspect, file);
            if (screen == kMatchScreen) checkMatchScreen(aspect, file, list, layout->Row());
            if (screen == kFallingScreen) checkFallingScreen(aspect, file, list, layout->Row());
            // The hidden-object templates, boxes and particles are demanded only of an aspect
            // whose layout list names this screen.
            if (screen == kHOGScreen) {
                checkHOGScreen(aspect, file);
                checkHOGFiles(aspect);
            }
        }
        // Dialog layouts are read by the code that shows them, not listed: every one is checked.
        for (const std::string& file : dialogLayouts(aspect.folder)) checkScreen(aspect, file);
    }

    // The match game's screen: the board, the label of its help steps, a layout answer to each of
    // the board's requests to hide and show the tool bar and the help, and the level-up box with
    // one centred button.
    void checkMatchScreen(const Aspect& aspect, const std::string& file, const std::string& list, int line) {
        const std::string path = aspect.folder + file;
        TiXmlDocument document;
        // Receives the load problems and is then dropped, since checkScreen has already put them
        // into problems_ for this file.
        std::vector<Problem> unread;
        if (!loadChecked(document, path, reader_, "layout file", unread)) return;
        bool board = false;
        bool label = false;
        std::set<std::string> answered;
        // A stack in place of recursion. The order of the visits does not matter, because the loop
        // only gathers what the file contains and judges it afterwards.
        std::vector<const TiXmlElement*> open{document.RootElement()};
        while (!open.empty()) {
            const TiXmlElement* element = open.back();
            open.pop_back();
            board = board || element->ValueStr() == "Bejoined";
            label = label || (toLower(element->ValueStr()) == "text" && getXmlString(element, "name") == "tutorial");
            if (element->ValueStr() == "AnimController") {
                std::vector<std::string> events;
                // One controller may answer several requests:
                // events="e_bj_hide_tool_bar,e_bj_show_tool_bar" covers two of the four below.
                // They may as well be spread over many controllers.
                splitString(events, getXmlString(element, "events"), ",", true);
                answered.insert(events.begin(), events.end());
            }
            for (const TiXmlElement* child = element->FirstChildElement(); child != nullptr;
                 child = child->NextSiblingElement())
                open.push_back(child);
        }
        if (!board) report(path, 0, "the match game's screen has no \"Bejoined\" board");
        if (!label) report(path, 0, "the match game's screen has no text \"tutorial\" for its help");
        for (const char* request : {"e_bj_hide_tool_bar", "e_bj_show_tool_bar", "e_bj_show_tutorial", "e_bj_hide_tutorial"})
            if (answered.count(request) == 0)
                report(path, 0, std::string("no animation of the match game's screen answers \"") + request + "\"");
        const std::string box = aspect.folder + kLevelUpBox;
        TiXmlDocument boxDocument;
        // Tested apart from loading so that the report points at the layout list's row for the
        // screen that needs the box. A box that exists but does not parse is left to the walk over
        // the dialog folders.
        if (!exists(box)) {
            report(list, line, "the match game's level-up box \"" + box + "\" does not exist");
            return;
        }
        if (!loadChecked(boxDocument, box, reader_, "layout file", unread)) return;
        std::vector<std::string> buttons;
        std::vector<const TiXmlElement*> inBox{boxDocument.RootElement()};
        while (!inBox.empty()) {
            const TiXmlElement* element = inBox.back();
            inBox.pop_back();
            if (element->ValueStr() == "Button") buttons.push_back(getXmlString(element, "name"));
            for (const TiXmlElement* child = element->FirstChildElement(); child != nullptr;
                 child = child->NextSiblingElement())
                inBox.push_back(child);
        }
        // Comparing the whole list checks number and name together. A single button of another
        // name fails as well, and the message then says that the box has 1.
        if (buttons != std::vector<std::string>{"middle"})
            report(box, 0, "the match game's level-up box needs one button, \"middle\"; it has " +
                               std::to_string(buttons.size()));
    }

    // The falling-blocks game's screen: the board, the three places its help frames point at, the
    // slots of the next elements and of the bonus element, the swap button, the two counters, and
    // its two boxes.
    void checkFallingScreen(const Aspect& aspect, const std::string& file, const std::string& list, int line) {
        const std::string path = aspect.folder + file;
        TiXmlDocument document;
        std::vector<Problem> unread;
        if (!loadChecked(document, path, reader_, "layout file", unread)) return;
        bool board = false;
        bool swap = false;
        std::set<std::string> names;
        // Slot and counter events are kept apart, so an event name on the wrong class of widget
        // does not satisfy the check.
        std::set<std::string> slotEvents;
        std::set<std::string> counterEvents;
        std::vector<const TiXmlElement*> open{document.RootElement()};
        while (!open.empty()) {
            const TiXmlElement* element = open.back();
            open.pop_back();
            board = board || element->ValueStr() == "MatchTrix";
            // Taken from every element whatever its class, as the help frames only need a widget
            // of that name to point at.
            names.insert(getXmlString(element, "name"));
            if (element->ValueStr() == "ElementSlot") slotEvents.insert(getXmlString(element, "event"));
            if (element->ValueStr() == "HudCounterLabel") counterEvents.insert(getXmlString(element, "event"));
            // Both attributes must stand on the same Click; "swap" sent to another handler does
            // not count.
            if (element->ValueStr() == "Click" && getXmlString(element, "cmd") == "swap" &&
                getXmlString(element, "handler") == "matchtrix")
                swap = true;
            for (const TiXmlElement* child = element->FirstChildElement(); child != nullptr;
                 child = child->NextSiblingElement())
                open.push_back(child);
        }
        if (!board) report(path, 0, "the falling-blocks game's screen has no \"MatchTrix\" board");
        for (const char* anchor : {"MT_TUT_01", "MT_TUT_02", "MT_TUT_03"})
            if (names.count(anchor) == 0)
                report(path, 0, std::string("the falling-blocks game's screen has no widget \"") + anchor +
                                    "\" for its help frames");
        for (const char* event : {"e_mt_slot_0", "e_mt_slot_1", "e_mt_slot_2", "e_mt_bonus_ele"})
            if (slotEvents.count(event) == 0)
                report(path, 0, std::string("no element slot of the falling-blocks game's screen listens to \"") +
                                    event + "\"");
        for (const char* event : {"e_mt_changed_score", "e_mt_open_element"})
            if (counterEvents.count(event) == 0)
                report(path, 0, std::string("no counter of the falling-blocks game's screen shows \"") + event + "\"");
        if (!swap) report(path, 0, "the falling-blocks game's screen has no button sending \"swap\" to \"matchtrix\"");
        // Only their presence is tested here. Their content is walked with the other files of
        // "message_box" at the end of checkAspect.
        for (const char* box : {kLevelUpBox, kFallingEndBox})
            if (!exists(aspect.folder + box))
                report(list, line, std::string("the falling-blocks game's box \"") + aspect.folder + box + "\" does not exist");
    }

    // Every element of a layout file with its depth-first descendants.
    static std::vector<const TiXmlElement*> elementsOf(const TiXmlElement* root) {
        std::vector<const TiXmlElement*> all;
        // The stack takes the last child first: for a root with the children a and b the result is
        // the root, b, everything below b, then a. A null root gives an empty list, which lets
        // named() be called with one.
        std::vector<const TiXmlElement*> open{root};
        while (!open.empty()) {
            const TiXmlElement* element = open.back();
            open.pop_back();
            if (element == nullptr) continue;
            all.push_back(element);
            for (const TiXmlElement* child = element->FirstChildElement(); child != nullptr;
                 child = child->NextSiblingElement())
                open.push_back(child);
        }
        return all;
    }

    // The root itself is never the answer, so a page that happens to be called "board" does not
    // pass for its own board. When a name occurs twice, the one in the later branch is returned,
    // following the order of elementsOf.
    static const TiXmlElement* named(const TiXmlElement* root, const std::string& name) {
        for (const TiXmlElement* element : elementsOf(root))
            if (element != root && getXmlString(element, "name") == name) return element;
        return nullptr;
    }

    // The hidden-object scene: a page per board mode holding its board, the hint button on the
    // tool bar's path.
    void checkHOGScreen(const Aspect& aspect, const std::string& file) {
        const std::string path = aspect.folder + file;
        TiXmlDocument document;
        std::vector<Problem> unread;
        if (!loadChecked(document, path, reader_, "layout file", unread)) return;
        const TiXmlElement* root = document.RootElement();
        const TiXmlElement* pages = named(root, "mode_page");
        if (pages == nullptr || pages->ValueStr() != "PageController") {
            report(path, 0, "the hidden-object screen has no page controller \"mode_page\"");
            // Leaves after one report, as without the controller each page would be reported too.
            // The hint button is then not looked at either.
            return;
        }
        for (const auto& [page, board] : hog_names::kBoardPages) {
            const TiXmlElement* holder = nullptr;
            // The page has to be a direct child of the controller, while its board may lie at any
            // depth below it. With two pages of one name the last is used.
            for (const TiXmlElement* child = pages->FirstChildElement(); child != nullptr;
                 child = child->NextSiblingElement())
                if (getXmlString(child, "name") == page) holder = child;
            const TiXmlElement* found = holder != nullptr ? named(holder, "board") : nullptr;
            if (found == nullptr || found->ValueStr() != board)
                report(path, 0, std::string("the page \"") + page + "\" has no \"board\" of class " + board);
        }
        // Walked step by step instead of with named(), because the path toolbar/hint/btn needs
        // each part to be a direct child of the one before. A missing step leaves a null pointer,
        // the next loop does not run, and the single report at the end covers it.
        const TiXmlElement* toolbar = nullptr;
        for (const TiXmlElement* child = root->FirstChildElement(); child != nullptr; child = child->NextSiblingElement())
            if (getXmlString(child, "name") == "toolbar") toolbar = child;
        const TiXmlElement* hint = nullptr;
        for (const TiXmlElement* child = toolbar != nullptr ? toolbar->FirstChildElement() : nullptr; child != nullptr;
             child = child->NextSiblingElement())
            if (getXmlString(child, "name") == "hint") hint = child;
        bool button = false;
        for (const TiXmlElement* child = hint != nullptr ? hint->FirstChildElement() : nullptr; child != nullptr;
             child = child->NextSiblingElement())
            button = button || (child->ValueStr() == "Button" && getXmlString(child, "name") == "btn");
        if (!button) report(path, 0, "the hidden-object screen has no hint button at toolbar/hint/btn");
    }

    // The item templates and boxes of the hidden-object play name the children the code looks for;
    // its particles are in every image set and its pictures resolve.
    void checkHOGFiles(Aspect& aspect) {
        // Each entry pairs a layout file with the child names it must contain at any depth. Null
        // entries in the list of children are passed over.
        for (const auto& [file, children] : hog_names::kTemplates) {
            const std::string path = aspect.folder + file;
            if (!exists(path)) {
                report(path, 0, "the hidden-object layout does not exist");
                continue;
            }
            // Walks the template like any other layout and reports it if it does not load, which
            // is why the second load below can drop its problems.
            checkScreen(aspect, file);
            TiXmlDocument document;
            std::vector<Problem> unread;
            if (!loadChecked(document, path, reader_, "layout file", unread)) continue;
            for (const char* child : children) {
                if (child != nullptr && named(document.RootElement(), child) == nullptr)
                    report(path, 0, std::string("the layout has no child \"") + child + "\"");
            }
        }
        // Looked up in the set's own folder and not through the chain, so a copy in a fallback
        // folder does not count. The picture after this loop may come from a fallback.
        for (const std::string& set : aspect.sets) {
            for (const char* particles : hog_names::kParticles) {
                const std::string path = "resolution/" + set + "/" + particles;
                if (!exists(path)) report(path, 0, "the hidden-object particle effect does not exist");
            }
        }
        checkPicture(aspect, aspect.folder + "hog", 0, hog_names::kNotOpenedPicture);
    }

    // The layout files of those folders of an aspect, by name, relative to the aspect.
    std::vector<std::string> dialogLayouts(const std::string& folder) const {
        std::vector<std::string> files;
        std::error_code error;
        for (const char* dialogs : kDialogFolders) {
            // Only files directly in each folder are listed. A folder the aspect lacks is passed
            // over, as the error code keeps the iterator from throwing.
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
        // Marked before the file is opened, which ends include loops: when a.xml includes b.xml
        // and b.xml includes a.xml again, the second visit to a.xml returns at once. It also keeps
        // the faults of a shared file from being reported for each user.
        if (!aspect.screens.insert(file).second) return;
        const std::string path = aspect.folder + file;
        TiXmlDocument document;
        if (!loadChecked(document, path, reader_, "layout file", problems_)) return;
        // walk() reads the element's row straight away, so it must not be given a null root.
        walk(aspect, file, document.RootElement());
    }

    // Every element of a layout file, the widgets and what they hold ("Click", "State", "Frame").
    void walk(Aspect& aspect, const std::string& file, const TiXmlElement* element) {
        const std::string path = aspect.folder + file;
        const int line = element->Row();
        if (const char* xml = element->Attribute("xml")) {
            // Resolved against the file that holds the include. The result stays relative to the
            // aspect, the form in which aspect.screens remembers files, so one file reached in two
            // ways is recognised.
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
        // A message box's price icon is named from the image set's root, as the price display reads it.
        const std::string priceIcon = getXmlString(element, "price_icon");
        if (!priceIcon.empty()) checkPicture(aspect, path, line, priceIcon);
        // An alphabet list's "sound" only switches its tab sound on.
        const bool tabSound = element->ValueStr() == "AlphabetWidget";
        // An alphabet list with the attribute is checked for the fixed tab sound, whatever the
        // attribute says. Without it the string is empty and nothing is looked up.
        const std::string sound = tabSound && element->Attribute("sound") != nullptr ? std::string(screen_sounds::kAlphabetTab)
                                                                                  : getXmlString(element, "sound");
        // A non-zero "voice" on the same element sends the name to the list of voices instead of
        // the sounds.
        if (!sound.empty()) checkSound(path, line, sound, getXmlInt(element, "voice") != 0, "of the layout");
        const std::string font = getXmlString(element, "font");
        if (!font.empty()) checkFont(aspect, path, line, font);
        // The tag is compared without regard to case. A text is not taken as a key when its
        // no_format is 1 or when it begins with "$".
        if (toLower(element->ValueStr()) == "text" && getXmlInt(element, "no_format") != 1) {
            const std::string key = getXmlString(element, "text");
            if (!key.empty() && key[0] != '$') checkKey(path, line, key);
        }
        // A text's "align" that names no side leaves the text unanchored, wherever the box puts it.
        if (toLower(element->ValueStr()) == "text" && element->Attribute("align") != nullptr &&
            anchorFromName(getXmlString(element, "align")) == kAnchorUnknown)
            report(path, line, "text align \"" + getXmlString(element, "align") +
                                   "\" names no side of its box (NW, N, NE, W, C, E, SW, S, SE, CH, CV)");
        for (const TiXmlElement* child = element->FirstChildElement(); child != nullptr;
             child = child->NextSiblingElement()) {
            walk(aspect, file, child);
        }
    }

    void checkPicture(const Aspect& aspect, const std::string& path, int line, const std::string& picture) {
        // Collects all sets first, so a picture missing in several gives one report, such as
        // "image sets A, B and their fallbacks". With no sets in the aspect nothing can be
        // missing.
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
        // Maps the wording about languages to the sets it applies to. Two sets that both lack a
        // font for DE and FR end up under " for DE, FR" and share one report.
        std::map<std::string, std::vector<std::string>> setsByLanguages;
        for (const std::string& set : aspect.sets) {
            const std::optional<FontNames>& names = fontsOf(set);
            // An unreadable font list was reported by fontsOf; reporting each font of each layout
            // as well would bury that one cause.
            if (!names) continue;
            std::vector<std::string> lacking;
            for (const auto& [language, keys] : languages_) {
                if (!names->has(font, language)) lacking.push_back(language);
            }
            // With no language read, only the common fonts can be tested. The empty string is a
            // placeholder that makes the list non-empty, so the set is not skipped on the next
            // line.
            if (languages_.empty() && names->common.count(font) == 0) lacking.push_back("");
            if (lacking.empty()) continue;
            // When every language lacks the font, the list of languages is left out of the report.
            // Of three languages, two lacking give " for DE, FR" and three give nothing. With no
            // languages the placeholder counts as one out of one.
            const bool everywhere = lacking.size() == std::max<size_t>(languages_.size(), 1);
            setsByLanguages[everywhere ? std::string() : " for " + joined(lacking)].push_back(set);
        }
        for (const auto& [languages, sets] : setsByLanguages) {
            report(path, line,
                   "font \"" + font + "\" is missing from the fontconfig.xml of image set" +
                       (sets.size() > 1 ? "s " : " ") + joined(sets) + languages);
        }
    }

    void checkKey(const std::string& path, int line, const std::string& key, const std::string& who = {}) {
        std::vector<std::string> lacking;
        for (const auto& [language, keys] : languages_) {
            // A language with a broken file is not blamed for a missing key, since the key may
            // stand in the part that could not be read.
            if (keys.count(key) == 0 && brokenLanguages_.count(language) == 0) lacking.push_back(language);
        }
        if (!lacking.empty())
            report(path, line, "text key \"" + key + "\"" + who + " is missing in " + joined(lacking));
    }

    // Each font file a list names exists and is a whole TrueType file; each file is read once.
    void checkFontFiles(const std::string& path, const TiXmlElement* list) {
        auto check = [&](const TiXmlElement* font) {
            std::string file = getXmlString(font, "path");
            if (file.empty()) return;
            while (!file.empty() && file[0] == '/') file.erase(0, 1);
            // Entered before the file is read, so a font named by several sets or languages is
            // read and reported only once. The leading slashes are gone by now, which makes
            // "/fonts/a.ttf" and "fonts/a.ttf" the same entry.
            auto [known, added] = fontFiles_.emplace(file, true);
            if (!added) return;  // reported once, with the first list that names it
            std::string bytes;
            if (!reader_(file, bytes)) {
                known->second = false;
                report(path, font->Row(), "the font file \"" + file + "\" does not exist");
            } else if (!wholeFont(bytes)) {
                known->second = false;
                report(path, font->Row(), "the font file \"" + file + "\" is not a whole TrueType font");
            }
        };
        for (const TiXmlElement* font = list->FirstChildElement("Font"); font != nullptr;
             font = font->NextSiblingElement("Font"))
            check(font);
        for (const TiXmlElement* language = list->FirstChildElement("Language"); language != nullptr;
             language = language->NextSiblingElement("Language")) {
            for (const TiXmlElement* font = language->FirstChildElement("Font"); font != nullptr;
                 font = font->NextSiblingElement("Font"))
                check(font);
        }
    }

    const std::vector<ChainLevel>& chainOf(const std::string& set) {
        auto found = chains_.find(set);
        // The chain is read on the first request for a set and kept, since every picture of every
        // layout asks for it. The returned reference stays valid when other sets are added, as map
        // entries do not move.
        if (found == chains_.end()) found = chains_.emplace(set, readChain(set, reader_)).first;
        return found->second;
    }

    // Read once per set; an unreadable list is reported once and checks nothing.
    const std::optional<FontNames>& fontsOf(const std::string& set) {
        auto found = fonts_.find(set);
        if (found != fonts_.end()) return found->second;
        // Creates the entry, still without a value, before anything can fail. Each early return
        // below leaves it so, and the next call finds it above instead of reading and reporting
        // the list again.
        std::optional<FontNames>& names = fonts_[set];
        const std::string path = "resolution/" + set + "/fontconfig.xml";
        TiXmlDocument document;
        const TiXmlElement* list = nullptr;
        if (!loadChecked(document, path, reader_, "font list", problems_)) return names;
        list = document.FirstChildElement("Fonts");
        if (list == nullptr) {
            report(path, 0, "the font list has no \"Fonts\" element");
            return names;
        }
        checkFontFiles(path, list);
        // Given a value only once the "Fonts" element is found. From then on even a list with no
        // usable font counts as read, and the fonts it lacks are reported.
        names.emplace();
        names->common = fontNamesOf(list);
        for (const TiXmlElement* language = list->FirstChildElement("Language"); language != nullptr;
             language = language->NextSiblingElement("Language")) {
            // Upper case, as FontNames::has expects. If a language stands in the list twice, the
            // fonts of the later element replace the earlier ones.
            const std::string code = toUpper(getXmlString(language, "name"));
            if (!code.empty()) names->languages[code] = fontNamesOf(language);
        }
        return names;
    }

    std::string root_;
    bool names_ = false;
    FileTextReader reader_;
    std::vector<Problem> problems_;
    // Holds an entry for each language, broken ones included, so checkFont still tests their
    // fonts.
    std::map<std::string, std::set<std::string>> languages_;  // code to its keys
    std::map<std::string, StringMap> texts_;                 // code to its texts
    std::map<std::string, std::vector<ChainLevel>> chains_;
    std::map<std::string, std::optional<FontNames>> fonts_;
    std::map<std::string, bool> fontFiles_;
    std::set<std::string> brokenLanguages_;  // path to whether it is whole
    // Starts as true; readSounds clears it when the list does not load, and checkSound then lets
    // every name pass.
    bool soundsRead_ = true;
    std::set<std::string> sounds_;
    std::set<std::string> voices_;
};

}  // namespace

// Each call builds a new checker, so nothing read for one root is reused for another.
std::vector<Problem> checkInterfaceData(const std::string& root, const LocalizationHost& host) {
    return InterfaceChecker(root, host, false).run();
}

// Reads the languages and sounds again on its own, and is the call that also reports text files
// that do not load, keys defined twice and bad entries in the sound list.
std::vector<Problem> checkNamesInUse(const std::string& root, const LocalizationHost& host) {
    return InterfaceChecker(root, host, true).runNames();
}

}  // namespace datacheck
