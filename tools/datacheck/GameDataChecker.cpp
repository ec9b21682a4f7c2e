/*
 * Checks the data of a game from its package list down to single pictures and gathers what it
 * finds as a list of problems with file and line. Data is read twice: GamePackageList loads the
 * episodes as objects to reason about, while the same files are parsed again as XML or CSV,
 * because only the written form gives line numbers and skipped rows. A run walks the packages,
 * works out by repeated reactions what each episode can make, and then judges the achievement list
 * by those facts. The element and group names collected on the way are what each image set is
 * tested against afterwards, so the run has to come before the image sets.
 */
#include "datacheck/GameDataChecker.h"

#include <tinyxml.h>

#include <array>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <utility>

#include "datacheck/ImageSets.h"
#include "datacheck/ReadProblems.h"
#include "foundation/CSVParser.h"
#include "foundation/Config.h"
#include "foundation/SharedNames.h"
#include "foundation/StringUtils.h"
#include "foundation/XmlValues.h"
#include "game/AchievementRules.h"
#include "game/GamePackageList.h"
#include "graphics/LayeredImage.h"
#include "kit/ofUtils.h"

namespace datacheck {

namespace {

// What play can reach in one episode.
struct EpisodeFacts {
    std::string gameType;
    size_t elements = 0;  // in its element table
    // The number of start names. Rules about new elements compare it with the size of reachable: 4
    // start elements and 5 reachable ones mean that play makes something.
    size_t start = 0;
    std::set<std::string> reachable;
    std::set<std::string> reachableGroups;
    bool selfReaction = false;  // an element combined with itself, with both reachable
    bool completes = false;     // a condition runs the action that marks the game completed
    // Comparing sizes is enough because checkReachable puts only names of the element table into
    // reachable. With 50 elements in the table, 50 reachable names can only be all of them.
    bool completable() const { return reachable.size() >= elements; }
};

// Actions whose parameter is an element of the episode.
constexpr std::array<const char*, 2> kElementActions{"open_element", "add_element_to_open_list"};
// The mini-games' types, and the start set the match game hard-codes.
constexpr char kMatchGame[] = "bejoined";
constexpr char kMatrixGame[] = "matchtrix";
// The episode whose start elements the falling-blocks game starts from.
constexpr char kFallingStartEpisode[] = "main_game_1";
constexpr std::array<const char*, 4> kMatchStartSet{"Fire", "Water", "Earth", "Air"};
// The action that marks a game completed.
constexpr char kCompleteAction[] = "complete";

// A reaction as written, with its line.
struct WrittenReaction {
    int line = 0;
    ReactionSource sources;
    ReactionResult results;
};

// One Checker serves one package list. Its methods share the problem list, the names and the facts
// about episodes, and the picture caches are emptied for each image set.
class Checker {
  public:
    Checker(const std::string& listPath, const FileTextReader& reader)
        : listPath_(listPath), reader_(reader) {}

    const std::vector<Problem>& problems() const { return problems_; }

    // The result is a copy of the problems so far. Calls to checkImageSet add more later, so a
    // caller that checks images too must read problems() at the end instead.
    std::vector<Problem> run() {
        TiXmlDocument document;
        if (!loadChecked(document, listPath_, reader_, "package list", problems_)) return problems_;
        const TiXmlElement* game = document.FirstChildElement("Game");
        if (game == nullptr) {
            report(listPath_, 0, "the package list has no \"Game\" element");
            return problems_;
        }
        // The list supplies the loaded episodes, the document above supplies the row of each
        // package. Both come from the same reader and path, so they describe the same text.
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
            // insert() returns false in second for a name already there. The first entry of a name
            // is the one checked; a later one is reported and skipped, so its episode is not
            // checked twice.
            if (!seen.insert(name).second) {
                report(listPath_, package->Row(), "package \"" + name + "\" is listed again");
                continue;
            }
            // This comes before the test for the episode file, so the conditions of a package are
            // checked even when its file is missing.
            checkSettingsNamed(*package);
            const std::string path = normalizePath(listPath_, file);
            if (!exists(path)) {
                report(listPath_, package->Row(),
                       "the episode file \"" + path + "\" of \"" + name + "\" does not exist");
                continue;
            }
            if (const LogicEpisode* episode = list.findEpisode(name)) {
                checkEpisode(*episode);
                // Names are collected even when checkEpisode stopped early, since they come from
                // the loaded episode. The sets span all packages, so an element used by two
                // episodes has its picture checked once per image set.
                for (const auto& [element, info] : episode->elements.elements) {
                    elementNames_.insert(element);
                    if (!info.group.empty()) groupNames_.insert(info.group);
                }
            }
        }
        // The falling-blocks game depends on a second episode, which is why it is checked against
        // the whole list and not within checkEpisode.
        for (const auto& [name, episode] : list.getEpisodes())
            if (episode != nullptr && episode->gameType == kMatrixGame) checkFallingGame(*episode, list);
        // Has to follow the package loop: it judges by facts_, which checkEpisode fills one
        // episode at a time. Any earlier, packages not yet visited would look as if they were not
        // listed.
        checkAchievements();
        return problems_;
    }

    // Every "$config." symbol of a package's conditions names a setting the program knows.
    void checkSettingsNamed(const TiXmlElement& package) {
        // Built at the first package and kept for the others. Registering the defaults is what
        // makes hasKey know a setting, so no saved settings are needed here.
        if (!settings_) {
            settings_ = std::make_unique<Config>();
            Config::registerDefaults(*settings_, ConfigDeviceInfo{}, [] { return 0; });
        }
        static const std::string kSymbol = "$config.";
        for (const char* attribute : {"create_if", "unlocked_if"}) {
            const std::string condition = getXmlString(&package, attribute);
            // Goes on searching one character after the last match, so a condition that reads
            // several settings has each of them checked.
            for (size_t at = condition.find(kSymbol); at != std::string::npos;
                 at = condition.find(kSymbol, at + 1)) {
                // A key runs up to a space, a closing bracket or the end of the text. In
                // "($config.abc > 1)" the symbol is found at 1 and has 8 characters, so the key
                // starts at 9, the space stands at 12, and the key is the 3 characters "abc".
                size_t end = at + kSymbol.size();
                while (end < condition.size() && condition[end] != ' ' && condition[end] != ')') ++end;
                const std::string key = condition.substr(at + kSymbol.size(), end - at - kSymbol.size());
                if (!settings_->hasKey(key))
                    report(listPath_, package.Row(),
                           std::string(attribute) + " of \"" + getXmlString(&package, "name") + "\" reads the setting \"" +
                               key + "\", which the program does not know");
            }
        }
    }

    // Needs the names that run() collected; without them checkPictures returns at once and nothing
    // is reported.
    void checkImageSet(const std::string& set) {
        const std::string root = "resolution/" + set + "/";
        const std::vector<ChainLevel> chain = readChain(set, reader_);
        // A sheet name may lead to another file in the next image set, so lookups must not carry
        // over. Emptying digests_ also keeps the same picture in two image sets from counting as a
        // duplicate. It is not emptied between elements and groups, so an element and a group with
        // the same picture are reported.
        sheets_.clear();
        brokenSheets_.clear();
        decoded_.clear();
        digests_.clear();
        checkPictures(root, "elements/elements.xml", chain, elementNames_, "element");
        checkPictures(root, "groups/groups.xml", chain, groupNames_, "group");
    }

  private:
    // A line of 0 means that no line is known; Problem::toString then leaves the number out.
    void report(const std::string& file, int line, const std::string& message) {
        problems_.push_back(Problem{file, line, message});
    }

    // Existence is tested by reading the file through the reader, so it holds for whatever source
    // the reader serves. The text is thrown away, and an empty path counts as missing without
    // asking the reader.
    bool exists(const std::string& path) {
        std::string text;
        return !path.empty() && reader_(path, text);
    }

    // Follows the episode file to its element table and its reaction table and stops at the first
    // one it cannot use. Each such stop clears episodesWhole_, which makes checkAchievements keep
    // quiet: an achievement would otherwise be called impossible just because a table did not
    // read.
    void checkEpisode(const LogicEpisode& episode) {
        TiXmlDocument document;
        if (!loadChecked(document, episode.path, reader_, "episode file", problems_)) {
            episodesWhole_ = false;
            return;
        }
        const TiXmlElement* root = document.FirstChildElement("Episode");
        if (root == nullptr) {
            report(episode.path, 0, "the episode file has no \"Episode\" element");
            episodesWhole_ = false;
            return;
        }
        const TiXmlElement* elementsEntry = root->FirstChildElement("Elements");
        const TiXmlElement* reactionsEntry = root->FirstChildElement("Reactions");
        const std::string elementsPath = normalizePath(episode.path, getXmlText(elementsEntry));
        const std::string reactionsPath = normalizePath(episode.path, getXmlText(reactionsEntry));
        // An entry that is absent has no row, so its problem is reported for the file as a whole.
        const int elementsLine = elementsEntry != nullptr ? elementsEntry->Row() : 0;
        const int reactionsLine = reactionsEntry != nullptr ? reactionsEntry->Row() : 0;
        if (!exists(elementsPath)) {
            report(episode.path, elementsLine, "the element table \"" + elementsPath + "\" does not exist");
            episodesWhole_ = false;
            return;
        }
        if (!exists(reactionsPath)) {
            report(episode.path, reactionsLine,
                   "the reaction table \"" + reactionsPath + "\" does not exist");
            episodesWhole_ = false;
            return;
        }
        // A table that does not parse is reported once; what would follow from it is held back.
        TiXmlDocument elementsDocument;
        // The element names come from the loaded episode. This document is parsed to be sure the
        // table is readable and to give checkReachable the row of each element.
        if (!loadChecked(elementsDocument, elementsPath, reader_, "element table", problems_)) {
            episodesWhole_ = false;
            return;
        }
        // Start elements and conditions need only the element table, so they are checked before
        // the reactions and are still reported when the reaction table fails.
        checkStart(episode, root->FirstChildElement("Start"));
        checkConditions(episode, root->FirstChildElement("Actions"));
        // Without reactions nearly every element would seem impossible to make, so checkReachable
        // is not run after a failure here.
        if (!checkReactions(episode, reactionsPath)) {
            episodesWhole_ = false;
            return;
        }
        checkReachable(episode, elementsDocument, elementsPath);
        if (episode.gameType == kMatchGame || episode.gameType == kMatrixGame) checkMiniGame(episode, elementsPath);
    }

    // The mini-games keep element names in lists cut at "," and "`" and in texts of "key=value;"
    // pairs. The match game starts every board from its fixed start set, opens what those make with
    // each other, and draws only elements that react: a start element without a partner among them
    // fills the board with dead pictures; without "Fire" the board does not start at all.
    void checkMiniGame(const LogicEpisode& episode, const std::string& elementsPath) {
        for (const auto& [name, info] : episode.elements.elements) {
            if (name.find_first_of(",;=`") != std::string::npos)
                report(elementsPath, 0, "the element name \"" + name + "\" of the mini-game \"" + episode.name +
                                            "\" holds one of \",\" \";\" \"=\" \"`\"");
        }
        // The rest concerns the fixed start set, which only the match game has; for the other
        // mini-game the names are all that is checked here.
        if (episode.gameType != kMatchGame) return;
        std::set<std::string> opened;
        for (const char* name : kMatchStartSet) {
            if (episode.elements.elements.count(name) == 0) {
                report(elementsPath, 0, std::string("the match game \"") + episode.name + "\" lacks the start element \"" +
                                            name + "\"" + (std::string(name) == "Fire" ? ": the board does not start" : ""));
            } else {
                opened.insert(name);
            }
        }
        // A copy taken before opened grows. The loop below tests sources against it, so opened
        // gains the results of one round only: Fire and Water may open Steam, but Steam and Earth
        // open nothing yet.
        const std::set<std::string> start = opened;
        auto within = [](const std::set<std::string>& set, const LogicReactionInfo& reaction) {
            for (const std::string& name : reaction.sources.names)
                if (set.count(name) == 0) return false;
            return true;
        };
        for (const LogicReactionInfo& reaction : episode.reactions)
            if (within(start, reaction)) opened.insert(reaction.results.names.begin(), reaction.results.names.end());
        for (const std::string& name : start) {
            bool partnered = false;
            for (const LogicReactionInfo& reaction : episode.reactions) {
                const auto& names = reaction.sources.names;
                // A partner may be a start element or something opened in the first round. If Fire
                // and Water make Steam, a reaction of Earth with Steam is enough for Earth, even
                // if Earth reacts with no other start element.
                partnered = partnered || (names.count(name) != 0 && within(opened, reaction));
            }
            if (!partnered)
                report(elementsPath, 0, "the start element \"" + name + "\" of the match game \"" + episode.name +
                                            "\" reacts with nothing the board opens at its start");
        }
    }

    // The falling-blocks game starts from the start elements of the first episode but plays with its
    // own elements: each start name must be one of them (else it falls as a blank picture), and some
    // element must lie exactly two reactions from the start for the bonus target.
    void checkFallingGame(const LogicEpisode& episode, const GamePackageList& list) {
        // The start names belong to another episode, so nothing can be checked when the list lacks
        // it; that is reported once for the game.
        const LogicEpisode* first = list.findEpisode(kFallingStartEpisode);
        if (first == nullptr) {
            report(listPath_, 0, std::string("the falling-blocks game \"") + episode.name + "\" takes its start from \"" +
                                     kFallingStartEpisode + "\", which the package list lacks");
            return;
        }
        for (const std::string& name : first->startNames)
            if (episode.elements.elements.count(name) == 0)
                report(episode.path, 0, "the falling-blocks game \"" + episode.name + "\" lacks the start element \"" + name +
                                            "\" of \"" + kFallingStartEpisode + "\"");
        std::set<std::string> known(first->startNames.begin(), first->startNames.end());
        // Gives the results of the reactions whose sources all lie in from. Results may already be
        // in from, so the caller has to sort out what is new. Reactions with other than two
        // sources do not count.
        const auto made = [&](const std::set<std::string>& from) {
            std::set<std::string> out;
            for (const LogicReactionInfo& reaction : episode.reactions) {
                if (reaction.sources.names.size() != 2) continue;
                bool within = true;
                for (const std::string& source : reaction.sources.names) within = within && from.count(source) != 0;
                if (within) out.insert(reaction.results.names.begin(), reaction.results.names.end());
            }
            return out;
        };
        // After the next line this holds all that takes no more than one reaction: the start
        // elements and what they make directly.
        std::set<std::string> once = made(known);
        once.insert(known.begin(), known.end());
        bool target = false;
        // A result of the second round counts only if it is not in once, which makes the distance
        // exactly two. From Fire and Water, with Steam made of both and Cloud made of Steam and
        // Water, the second round gives Steam and Cloud, and Cloud is the target.
        for (const std::string& name : made(once)) target = target || once.count(name) == 0;
        if (!target)
            report(episode.path, 0, "the falling-blocks game \"" + episode.name +
                                        "\" has no element two reactions from its start for the bonus target");
    }

    // Every element a condition or an action names is in the element table.
    void checkConditions(const LogicEpisode& episode, const TiXmlElement* actions) {
        if (actions == nullptr) return;
        auto known = [&episode](const std::string& name) {
            return episode.elements.elements.count(name) != 0;
        };
        for (const TiXmlElement* condition = actions->FirstChildElement("Condition"); condition != nullptr;
             condition = condition->NextSiblingElement("Condition")) {
            const std::string id = getXmlString(condition, "id");
            std::vector<std::string> names;
            splitString(names, getXmlString(condition, "elements"), ",", true);
            for (std::string name : names) {
                // Trimming allows lists such as "Fire, Water", and the empty name that a stray
                // comma may leave is passed over instead of being reported as unknown.
                name = trimString(name);
                if (!name.empty() && !known(name))
                    report(episode.path, condition->Row(),
                           "condition \"" + id + "\" names the unknown element \"" + name + "\"");
            }
            for (const TiXmlElement* action = condition->FirstChildElement("Action"); action != nullptr;
                 action = action->NextSiblingElement("Action")) {
                const std::string cmd = getXmlString(action, "cmd");
                const std::string param = getXmlString(action, "param");
                // This may create the entry of the episode before checkReachable fills in the
                // rest. checkReachable sets the other fields one by one and must not replace the
                // entry as a whole, or this mark would be lost.
                if (cmd == kCompleteAction) facts_[episode.name].completes = true;
                // The parameter of any other command need not be an element, so it is not looked
                // up. A new command that takes an element has to be added to kElementActions to be
                // checked.
                for (const char* elementAction : kElementActions) {
                    if (cmd == elementAction && !known(param))
                        report(episode.path, action->Row(),
                               "action \"" + cmd + "\" names the unknown element \"" + param + "\"");
                }
            }
        }
    }

    void checkStart(const LogicEpisode& episode, const TiXmlElement* start) {
        // An episode without a "Start" entry is not reported here.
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

    // The reactions of the table; false when the table cannot be read at all.
    bool writtenReactions(const LogicEpisode& episode, const std::string& path,
                          std::vector<WrittenReaction>& written) {
        // The rows are read again from the text because the loaded reactions have no line numbers,
        // and rows that the game ignores have to be reported too.
        if (episode.reactionsAreCsv) {
            std::string text;
            // The result needs no test: checkEpisode calls this only after exists() has read the
            // same path.
            reader_(path, text);
            std::vector<std::string> lines;
            splitString(lines, text, "\n", false);
            // The line break that ends the last row leaves no row of its own.
            if (!lines.empty() && trimString(lines.back()).empty()) lines.pop_back();
            // The line of a row is its index plus one, so the count is right only while empty rows
            // keep their place in lines. This is why just the last one is removed above.
            for (size_t i = 0; i < lines.size(); ++i) {
                CSVParser parser(',', '"');
                parser.parse(lines[i]);
                // A row of blanks counts as no fields at all, whatever the parser makes of it,
                // which lets the report tell an empty row from a short one. "Fire,Water" has 2
                // fields and is reported; "Fire,Water,Steam" has 3 and is kept.
                const int fields = trimString(lines[i]).empty() ? 0 : parser.getFieldCount(0);
                if (fields <= 2) {
                    report(path, static_cast<int>(i) + 1,
                           fields == 0 ? "an empty row; the game ignores it"
                                       : "a reaction needs two sources and a result; the game ignores it");
                    continue;
                }
                WrittenReaction reaction;
                reaction.line = static_cast<int>(i) + 1;
                reaction.sources = ReactionSource(parser.getField(0, 0), parser.getField(0, 1));
                // Each column from the third on is one more result, so "Fire,Water,Steam,Cloud"
                // makes both Steam and Cloud.
                for (int column = 2; column < fields; ++column)
                    reaction.results.insert(parser.getField(0, column));
                written.push_back(std::move(reaction));
            }
            return true;
        }
        TiXmlDocument document;
        if (!loadChecked(document, path, reader_, "reaction table", problems_)) return false;
        const TiXmlElement* root = document.FirstChildElement("Reactions");
        // A table without this root simply has no reactions. It still counts as read, and
        // checkReachable then reports the elements that nothing makes.
        if (root == nullptr) return true;
        for (const TiXmlElement* element = root->FirstChildElement("Reaction"); element != nullptr;
             element = element->NextSiblingElement("Reaction")) {
            WrittenReaction reaction;
            reaction.line = element->Row();
            // Sources are numbered from e0 without gaps, and the first one missing or empty ends
            // the list: with e0, e1 and e3 only the first two are read. Results follow the same
            // rule from r0. Unlike a CSV row, an entry here can have more than two sources.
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
        return true;
    }

    // False means only that the table could not be read. Unknown elements and repeated sources are
    // reported, but the result stays true, so that the episode is still checked further.
    bool checkReactions(const LogicEpisode& episode, const std::string& path) {
        std::map<std::string, int> firstLine;
        std::vector<WrittenReaction> written;
        if (!writtenReactions(episode, path, written)) return false;
        for (const WrittenReaction& reaction : written) {
            // Both sides are seen through their common base, so one loop checks the names of
            // sources and results alike.
            for (const ReactionInfoBase* side : {static_cast<const ReactionInfoBase*>(&reaction.sources),
                                                 static_cast<const ReactionInfoBase*>(&reaction.results)}) {
                // Made anew for each side: an unknown element combined with itself is reported
                // once for the sources, and once more if it is also a result.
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
        return true;
    }

    void checkReachable(const LogicEpisode& episode, const TiXmlDocument& document,
                        const std::string& elementsPath) {
        std::set<std::string> made(episode.startNames.begin(), episode.startNames.end());
        // Repeats the whole list until a pass adds nothing, so the order of the reactions does not
        // matter. Start with Fire, Water and Earth, and let Steam and Earth make Mud on the first
        // row, Fire and Water make Steam on the second: pass one adds Steam, pass two Mud, and
        // pass three ends it. It must end, since names are only added and the reactions name a
        // limited number.
        for (bool grew = true; grew;) {
            grew = false;
            for (const LogicReactionInfo& reaction : episode.reactions) {
                bool usable = true;
                for (const std::string& name : reaction.sources.names)
                    usable = usable && made.count(name) != 0;
                if (!usable) continue;
                // The insert stands left of the ||, so it runs for every result even when grew is
                // already true. The other way round, a pass would take in at most one new name.
                for (const std::string& name : reaction.results.names)
                    grew = made.insert(name).second || grew;
            }
        }
        // Serves only to give the reports below a line. For an element written twice the first row
        // is kept.
        std::map<std::string, int> lines;
        if (const TiXmlElement* root = document.FirstChildElement("Elements")) {
            for (const TiXmlElement* element = root->FirstChildElement("Element"); element != nullptr;
                 element = element->NextSiblingElement("Element")) {
                lines.emplace(getXmlText(element), element->Row());
            }
        }
        // A reference to the entry, which may already hold the completes mark from
        // checkConditions.
        EpisodeFacts& facts = facts_[episode.name];
        facts.gameType = episode.gameType;
        facts.elements = episode.elements.elements.size();
        facts.start = episode.startNames.size();
        // A start element or result that the element table lacks is left out, since it would make
        // reachable too large for the comparison in completable().
        for (const std::string& name : made) {
            auto found = episode.elements.elements.find(name);
            if (found == episode.elements.elements.end()) continue;
            facts.reachable.insert(name);
            if (!found->second.group.empty()) facts.reachableGroups.insert(found->second.group);
        }
        for (const LogicReactionInfo& reaction : episode.reactions) {
            const auto& names = reaction.sources.names;
            // Two sources whose first and last names are equal are one element used twice. It has
            // to be in made as well, because a reaction that play never gets to earns nothing.
            if (names.size() == 2 && *names.begin() == *names.rbegin() && made.count(*names.begin()) != 0)
                facts.selfReaction = true;
        }
        for (const auto& [name, info] : episode.elements.elements) {
            if (made.count(name) != 0) continue;
            report(elementsPath, lines.count(name) != 0 ? lines[name] : 0,
                   "\"" + name + "\" cannot be made from the start elements of \"" + episode.name + "\"");
        }
    }

    // Every achievement of the title's list can be earned by some play of the episodes: the rules
    // that complete it name packages and elements that the package list and the reactions reach.
    void checkAchievements() {
        // What an episode that could not be read makes is not known.
        if (!episodesWhole_) return;
        // The achievement list is looked for by a fixed name, resolved from the path of the
        // package list. A title without one has no achievements to check, which is not a problem.
        const std::string path = normalizePath(listPath_, "achievements.xml");
        if (!exists(path)) return;
        TiXmlDocument document;
        if (!loadChecked(document, path, reader_, "achievement list", problems_)) return;
        for (const TiXmlElement* entry = document.RootElement()->FirstChildElement("Achievement");
             entry != nullptr; entry = entry->NextSiblingElement("Achievement")) {
            const std::string id = getXmlString(entry, "openfeintid");
            // The reason comes back as text, and an empty text means that the achievement can be
            // earned.
            const std::string why = unearnable(id);
            if (!why.empty())
                report(path, entry->Row(), "achievement \"" + id + "\" cannot be earned: " + why);
        }
    }

    // Why no play earns the achievement; empty when some play does.
    std::string unearnable(const std::string& id) const {
        using namespace achievement_rules;
        // True when a single episode passes the test. Facts of several episodes are not added up,
        // so the counts asked for below must be reached within one episode.
        auto any = [this](auto test) {
            for (const auto& [name, facts] : facts_) {
                if (test(facts)) return true;
            }
            return false;
        };
        // Gives the reason why a package cannot be finished, or an empty text. The rules below
        // return it as their own answer.
        auto finished = [this](const std::string& package) -> std::string {
            auto found = facts_.find(package);
            if (found == facts_.end()) return "the package \"" + package + "\" is not in the package list";
            if (!found->second.completable()) return "the package \"" + package + "\" cannot be finished";
            return {};
        };
        auto allOf = [](const EpisodeFacts& facts, const auto& names) {
            for (const char* name : names) {
                if (facts.reachable.count(name) == 0) return false;
            }
            return true;
        };
        for (const auto& [quest, questId] : kQuestAchievements) {
            if (id == questId) return finished(quest);
        }
        // The main games' rules read the completed mark, which only the action sets.
        auto marked = [this, &finished](const std::string& package) -> std::string {
            const std::string why = finished(package);
            // The order matters: a reason from finished() is returned before at() is reached. Once
            // why is empty the package is known to be in facts_, so at() cannot throw.
            if (!why.empty() || facts_.at(package).completes) return why;
            return "the package \"" + package + "\" never runs the action \"" + kCompleteAction + "\"";
        };
        // The two arrays are matched by index, so a main game and the achievement for completing
        // it must stand at the same place in both.
        for (size_t i = 0; i < kMainGames.size(); ++i) {
            if (id == kMainGameCompleted[i]) return marked(kMainGames[i]);
        }
        // These two rules depend on the first and the last entry of kMainGames, so changing the
        // order of that array changes what they ask for.
        if (id == kFirstGameUnaided) return marked(kMainGames.front());
        if (id == kAllGamesUnaided) return marked(kMainGames.back());
        // Earned outside the element game: a review, a purchase.
        if (id == kReview || id == kFanClub) return {};
        if (id == kSelfReaction)
            return any([](const EpisodeFacts& f) { return f.selfReaction; })
                       ? ""
                       : "no episode combines an element with itself";
        if (id == kHatTrick)  // a reaction can be made again and again
            return any([](const EpisodeFacts& f) { return f.reachable.size() > f.start; })
                       ? ""
                       : "no episode has a reaction";
        if (id == kFirstSteps)
            return any([](const EpisodeFacts& f) { return f.reachable.size() >= kFirstStepsCount; })
                       ? ""
                       : stringFormat("no episode opens %zu elements", kFirstStepsCount);
        if (id == kWideShelves)
            return any([](const EpisodeFacts& f) { return f.reachableGroups.size() >= kWideShelvesCount; })
                       ? ""
                       : stringFormat("no episode opens %zu groups", kWideShelvesCount);
        // Start elements are not discoveries, so they are added to the number asked for: an
        // episode that starts with 4 elements has to reach 4 more than the constant.
        if (id == kDiscoverer)
            return any([](const EpisodeFacts& f) {
                return f.reachable.size() >= f.start + kDiscoveriesInARow;
            })
                       ? ""
                       : stringFormat("no episode opens %u new elements", kDiscoveriesInARow);
        for (const auto& [element, elementId] : kMainGameElements) {
            if (id != elementId) continue;
            const std::string name = element;
            return any([&name](const EpisodeFacts& f) {
                // The same element in an episode of another type does not count for this rule.
                return f.gameType == game_types::kMain && f.reachable.count(name) != 0;
            })
                       ? ""
                       : "no main episode makes \"" + name + "\"";
        }
        // One episode has to make all the drinks itself; drinks spread over two episodes are not
        // enough. The next rule asks the same of one named package.
        if (id == kBar)
            return any([&allOf](const EpisodeFacts& f) { return allOf(f, kBarDrinks); })
                       ? ""
                       : "no episode makes every drink the rule names";
        if (id == kDark) {
            auto found = facts_.find(kDarkGame);
            return found != facts_.end() && allOf(found->second, kDarkElements)
                       ? ""
                       : std::string("the package \"") + kDarkGame +
                             "\" does not make every element the rule names";
        }
        // rfind with position 0 can match only at the very start, so this tests for the prefix
        // without searching the rest. What follows the prefix is the package name, and being among
        // the facts is enough here: the package need not be completable.
        if (id.rfind(kStepPrefix, 0) == 0) {
            const std::string package = id.substr(std::string(kStepPrefix).size());
            return facts_.count(package) != 0 ? ""
                                              : "the package \"" + package + "\" is not in the package list";
        }
        // An id that no branch above knows counts as impossible to earn. A rule added to the title
        // therefore needs a branch here too, or its achievement is reported.
        return "no rule of the title earns it";
    }

    // Every name has a layer, the layer's sheet exists and its cell lies inside the sheet. Group
    // sheets are named "groups/" + path; element sheets are taken relative to the description.
    void checkPictures(const std::string& root, const std::string& description,
                       const std::vector<ChainLevel>& chain, const std::set<std::string>& names,
                       const std::string& what) {
        // With no names the description is not even opened, so a title without groups may do
        // without its file.
        if (names.empty()) return;
        const std::string file = root + description;
        TiXmlDocument document;
        if (!loadChecked(document, file, reader_, what + " pictures", problems_)) return;
        // The game keeps, for each name, the layer of the first sheet path in text order.
        std::map<std::string, std::pair<std::string, ofRectangle>> layerOf;
        for (const auto& [path, layers] : readLayeredImage(document)) {
            // emplace keeps the entry that came first, so a name that appears on several sheets is
            // checked on one of them only, as the comment above demands.
            for (const auto& [name, info] : layers) layerOf.emplace(name, std::make_pair(path, info.rect));
        }
        // The layers read above carry no line numbers, so the rows are collected from the XML and
        // keyed by sheet path and name, as one name can be on several sheets.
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
            // The lookup with [] gives 0 for a pair that has no row, and the problem is then
            // reported without a line.
            const int row = rows[{path, name}];
            if (path.empty()) {
                report(file, row, "the picture of " + what + " \"" + name + "\" names no sheet");
                continue;
            }
            const std::string sheet = what == "group" ? "groups/" + path : normalizePath(description, path);
            // The reference points into sheets_ and stays valid while further sheets are added, as
            // a map does not move its entries.
            const FoundPicture& located = findSheet(sheet, chain);
            if (!located.found) {
                report(file, row, "the sheet \"" + sheet + "\" of " + what + " \"" + name + "\" is missing");
                continue;
            }
            if (!located.sized) {
                // One report for the sheet, not one for each picture on it.
                if (!brokenSheets_.insert(sheet).second) continue;
                report(file, row,
                       "the sheet \"" + sheet + "\" of " + what + " \"" + name + "\" is not a PNG picture");
                continue;
            }
            // An empty cell could pass the test for lying inside the sheet, so it is sorted out
            // first.
            if (cell.width <= 0.0f || cell.height <= 0.0f) {
                report(file, row, "the cell of " + what + " \"" + name + "\" is empty");
                continue;
            }
            // The description's units are divided by the factor to get pixels of the sheet found.
            // A cell with x 100 and width 50 at factor 2 ends at pixel 75, so the sheet must be at
            // least 75 pixels wide.
            const float f = located.factor;
            const bool inside = cell.x >= 0.0f && cell.y >= 0.0f &&
                                (cell.x + cell.width) / f <= static_cast<float>(located.width) &&
                                (cell.y + cell.height) / f <= static_cast<float>(located.height);
            if (located.sized && !inside) {
                report(
                    file, row,
                    stringFormat("the cell of %s \"%s\" lies outside its sheet \"%s\" (%d x %d pixels)",
                                 what.c_str(), name.c_str(), sheet.c_str(), located.width, located.height));
                continue;
            }
            // Only cells that passed every test above get here, so the pixels asked for lie inside
            // the sheet and the cell is not empty.
            checkDistinct(file, row, what + " \"" + name + "\"", located, cell);
        }
    }

    // No two pictures of an image set are alike: each cell's pixels have a digest of their own.
    void checkDistinct(const std::string& file, int row, const std::string& who, const FoundPicture& sheet,
                       const ofRectangle& cell) {
        const DecodedPicture* pixels = decodedSheet(sheet.file);
        if (pixels == nullptr) return;
        const float f = sheet.factor;
        // Adding 0.5 before the cast rounds to the nearest pixel: x 100 at factor 1.5 is 66.67 and
        // becomes 67. This works only for values that are not negative, which the caller has
        // tested.
        const std::string digest =
            cellDigest(*pixels, static_cast<int>(cell.x / f + 0.5f), static_cast<int>(cell.y / f + 0.5f),
                       static_cast<int>(cell.width / f + 0.5f), static_cast<int>(cell.height / f + 0.5f));
        if (digest.empty()) return;
        // The first picture with a digest stays its owner, so a third one alike is also reported
        // against the first.
        auto [first, added] = digests_.emplace(digest, who);
        if (!added) report(file, row, "the picture of " + who + " is the same as the picture of " + first->second);
    }

    // Each sheet is decoded once per image set; null when it cannot be.
    const DecodedPicture* decodedSheet(const std::string& path) {
        auto cached = decoded_.find(path);
        if (cached == decoded_.end()) {
            std::string bytes;
            DecodedPicture picture;
            const bool read = reader_(path, bytes) && decodePicture(bytes, picture);
            // A failure is stored as an empty optional, so a sheet that cannot be decoded is not
            // read again for each of its cells. The picture is moved only after a successful read.
            cached = decoded_.emplace(path, read ? std::optional<DecodedPicture>(std::move(picture)) : std::nullopt).first;
        }
        // The pointer leads into decoded_ and holds until checkImageSet clears the map.
        return cached->second ? &*cached->second : nullptr;
    }

    // Each sheet is looked up once per image set.
    const FoundPicture& findSheet(const std::string& sheet, const std::vector<ChainLevel>& chain) {
        auto cached = sheets_.find(sheet);
        if (cached != sheets_.end()) return cached->second;
        // A sheet that was not found is stored as well, so the chain is not searched again for the
        // next picture on it.
        return sheets_[sheet] = findPicture(sheet, chain, reader_);
    }

    std::string listPath_;
    FileTextReader reader_;
    std::vector<Problem> problems_;
    // Empty until checkSettingsNamed first needs it.
    std::unique_ptr<Config> settings_;
    std::set<std::string> elementNames_;
    std::set<std::string> groupNames_;
    std::map<std::string, FoundPicture> sheets_;
    std::map<std::string, std::optional<DecodedPicture>> decoded_;
    std::map<std::string, std::string> digests_;  // of a cell, to the picture that has it
    // Keyed by episode name; unearnable looks packages up by the same key.
    std::map<std::string, EpisodeFacts> facts_;
    // Once false it stays false for the rest of the run: one unreadable episode is enough to leave
    // the achievements unjudged.
    bool episodesWhole_ = true;
    // The sheets already reported as not being a PNG picture in the current image set.
    std::set<std::string> brokenSheets_;
};

}  // namespace

// Gives "file:line: message", as in "episode.xml:12: text", or "episode.xml: text" when the line
// is 0.
std::string Problem::toString() const {
    return line > 0 ? stringFormat("%s:%d: %s", file.c_str(), line, message.c_str())
                    : stringFormat("%s: %s", file.c_str(), message.c_str());
}

// The list returned by run() is dropped on purpose, because problems() holds the same entries plus
// those of the image sets. If run() stops at a broken package list, no names were collected and
// the image sets add nothing.
std::vector<Problem> checkGameData(const std::string& listPath, const FileTextReader& reader,
                                   const std::vector<std::string>& imageSets) {
    Checker checker(listPath, reader);
    checker.run();
    for (const std::string& set : imageSets) checker.checkImageSet(set);
    return checker.problems();
}

}  // namespace datacheck
