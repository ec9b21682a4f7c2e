// The data checker's rules, each on a small data folder written for the case: a folder without
// problems, then one file changed or added so that exactly one rule is broken, and the one report
// that this gives.
#include <FreeImage.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "DataCheckTestSupport.h"
#include "app/AppNames.h"
#include "datacheck/GameDataChecker.h"
#include "datacheck/InterfaceDataChecker.h"
#include "game/GameNames.h"
#include "screens/ScreenNames.h"
#include "ui/UiNames.h"

namespace {

using Files = std::map<std::string, std::string>;

// The texts of a language: the key itself in English, the key and the language's code elsewhere.
std::string languageFile(const std::vector<std::string>& leftOut = {}, const std::string& language = "en") {
    std::vector<std::string> keys = {"ACH_SELF",  "ACH_SELF_DESC",  "ACH_LIFE",   "ACH_LIFE_DESC",
                                     "ACH_QUEST", "ACH_QUEST_DESC", "EPISODE_ONE"};
    // The names of the elements and groups, and the titles of the packages.
    for (const char* key : {"Fire", "Water", "Steam", "Life", "Stone", "Ash", "Base", "Vapour", "Kin", "Cinders",
                            "EPISODE_MAIN_GAME_1", "EPISODE_QUEST_1"})
        keys.push_back(key);
    // The remaining keys come from the lists that the program's code keeps, so a key added to one
    // of them is in the test languages at once and the base folder stays without problems.
    for (const char* key : game_names::kTextKeys) keys.push_back(key);
    for (const char* key : screen_texts::kTextKeys) keys.push_back(key);
    for (const char* key : artifact_texts::kTextKeys) keys.push_back(key);
    for (const char* key : ui_texts::kTextKeys) keys.push_back(key);
    for (const char* key : app_texts::kTextKeys) keys.push_back(key);
    std::string text = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Localization>\n";
    // Holds the keys already handled. Without it a key found in two lists would be written twice,
    // and the checker reports a second definition of a key.
    std::set<std::string> written;
    for (const std::string& key : keys) {
        // The lists of the code share some keys; a language defines each once.
        if (!written.insert(key).second) continue;
        // A key in leftOut is skipped without a trace, which makes it missing in this language
        // only. Outside English the language code follows the key, as in "LOCKED de", because a
        // text equal to the English one is reported as untranslated.
        if (std::find(leftOut.begin(), leftOut.end(), key) == leftOut.end())
            text += "  <String name=\"" + key + "\">" + key + (language == "en" ? "" : " " + language) +
                    "</String>\n";
    }
    return text + "</Localization>\n";
}

// A sound list with each name the code plays. leftOut names one entry as kind and name, such as
// "Sound:hint" or "Voice:miss". The kind is needed because new_element exists both as a sound and
// as a voice. The empty default matches no entry, since each one compared contains a colon.
std::string soundList(const std::string& leftOut = {}) {
    std::string text = "<?xml version=\"1.0\"?>\n<Sounds>\n";
    auto add = [&](const char* kind, const char* name) {
        // All entries share a.wav, so the base folder needs a single sound file to satisfy the
        // rule that listed files exist.
        if (leftOut != std::string(kind) + ":" + name)
            text += std::string("  <") + kind + " name=\"" + name + "\">a.wav</" + kind + ">\n";
    };
    for (const char* name : game_names::kSounds) add("Sound", name);
    for (const char* name : screen_sounds::kSounds) add("Sound", name);
    for (const char* name : screen_sounds::kVoices) add("Voice", name);
    return text + "</Sounds>\n";
}

// The type serves as the game type and as the start of the element table's file name, so "main"
// leads to main_elements.xml. reactions is the complete XML element, which lets the quest add
// type="csv". actions must bring its own line breaks.
std::string episode(const std::string& type, const std::string& reactions, const std::string& actions = {}) {
    return "<Episode>\n  <GameType>" + type + "</GameType>\n  <Elements>" + type +
           "_elements.xml</Elements>\n  " + reactions + "\n" + actions +
           "  <Start><Element>Fire</Element><Element>Water</Element></Start>\n"
           "  <Properties><Property key=\"gameName\">EPISODE_ONE</Property></Properties>\n</Episode>\n";
}

// A main episode in which Fire and Water make Steam and Steam with itself makes Life, a quest with
// a CSV table in which Fire with itself makes Ash, and achievements that these can earn.
Files baseFolder() {
    // Each part is here to keep some rule satisfied, so a change can easily set off more than one
    // report. Two reactions join an element with itself, Steam with Steam in the main episode and
    // Fire with Fire in the quest. Either one is enough for achievement 605892, so the case that
    // makes it impossible to earn has to replace both tables. The sound file holds four bytes
    // only, as the checks made here ask for its presence and not for playable sound.
    return {
        {"zentri_alto.xml",
         "<Game>\n  <Package name=\"main_game_1\" file=\"main.xml\" unlocked=\"1\"/>\n"
         "  <Package name=\"quest_1\" file=\"quest.xml\" unlocked=\"1\"/>\n</Game>\n"},
        {"main.xml", episode("main", "<Reactions>main_reactions.xml</Reactions>")},
        {"main_elements.xml",
         "<Elements>\n  <Element group=\"Base\">Fire</Element>\n"
         "  <Element group=\"Base\">Water</Element>\n"
         "  <Element group=\"Vapour\">Steam</Element>\n"
         "  <Element group=\"Kin\">Life</Element>\n</Elements>\n"},
        {"main_reactions.xml",
         "<Reactions>\n  <Reaction e0=\"Fire\" e1=\"Water\" r0=\"Steam\"/>\n"
         "  <Reaction e0=\"Steam\" e1=\"Steam\" r0=\"Life\"/>\n</Reactions>\n"},
        {"quest.xml", episode("quest", "<Reactions type=\"csv\">quest_reactions.csv</Reactions>")},
        {"quest_elements.xml",
         "<Elements>\n  <Element group=\"Base\">Fire</Element>\n"
         "  <Element group=\"Base\">Water</Element>\n"
         "  <Element group=\"Cinders\" quest=\"true\">Ash</Element>\n</Elements>\n"},
        {"quest_reactions.csv", "Fire,Fire,Ash\n"},
        {"achievements.xml",
         "<Achievements>\n"
         "  <Achievement openfeintid=\"605892\" name=\"ACH_SELF\" desc=\"ACH_SELF_DESC\"/>\n"
         "  <Achievement openfeintid=\"605752\" name=\"ACH_LIFE\" desc=\"ACH_LIFE_DESC\"/>\n"
         "  <Achievement openfeintid=\"740512\" name=\"ACH_QUEST\" desc=\"ACH_QUEST_DESC\"/>\n"
         "</Achievements>\n"},
        {"sounds/sounds.xml", soundList()},
        {"sounds/a.wav", "RIFF"},
        {"localization/en/interface.xml", languageFile()},
        {"localization/de/interface.xml", languageFile({}, "de")},
    };
}

// One broken rule: what to change in the base folder and the reports this must give.
struct RuleCase {
    // Becomes part of both the temporary folder's name and the test's name, so it must be unique
    // and may hold only letters, digits and underscores.
    const char* name;
    Files changes;  // written over the base folder; an empty text removes the file
    // Compared as a whole and in order. An empty list means that the changed folder must still
    // pass, which guards against a rule that reports too much.
    std::vector<std::string> problems;
};

// Writes the base folder with the changes to disk, runs both checks over it and returns their
// printed reports. It takes two arguments and so stands beside the function of the same name in
// the support header, which takes three and starts from no files of its own.
std::vector<std::string> checkFolder(const Files& changes, const std::string& name) {
    const std::filesystem::path root = std::filesystem::temp_directory_path() / ("zentri_rules_" + name);
    // Clears what an interrupted run may have left behind; a leftover file could add a report or
    // hide a missing file.
    std::filesystem::remove_all(root);
    Files files = baseFolder();
    // Assignment replaces a file of the base folder or adds a new one, so a case lists only the
    // files that differ.
    for (const auto& [path, text] : changes) files[path] = text;
    for (const auto& [path, text] : files) {
        // An empty text means that the file is not written at all. This is how a case takes
        // sounds/a.wav away.
        if (text.empty()) continue;
        std::filesystem::create_directories((root / path).parent_path());
        // Binary mode writes the bytes as they are, which the case with random bytes relies on and
        // which keeps line ends the same on every platform.
        std::ofstream(root / path, std::ios::binary) << text;
    }
    // No image sets are passed, so the base folder can do without pictures.
    std::vector<std::string> found =
        texts(datacheck::checkGameData("zentri_alto.xml", readerBelow(root.string())));
    // These reports are added after those of checkGameData, and the expected lists have to keep
    // that order.
    for (const std::string& line : texts(datacheck::checkNamesInUse(root.string()))) found.push_back(line);
    std::filesystem::remove_all(root);
    return found;
}

// The length 9 is given because the first piece contains a zero byte, at which a plain C string
// would end. The bytes serve as a broken XML file and, further down, as a broken PNG.
const std::string kRandomBytes = std::string("\x89\x13\xfe\x00\x7f<\x01\x02\xc3", 9) + "garbage\x05";

// The parameterized cases run under the suite name Cases/DataRules, so the plain TESTs that also
// use the name DataRules form a suite of their own and do not clash with this class.
class DataRules : public ::testing::TestWithParam<RuleCase> {};

}  // namespace

// The ground for the cases below: only because the unchanged folder gives no report can a report
// in a case be put down to its change.
TEST(DataRules, TheBaseFolderHasNoProblems) {
    EXPECT_EQ(checkFolder({}, "base"), std::vector<std::string>());
}

// Equality of the whole list also catches a follow-up report, for example one about elements after
// their table could not be read.
TEST_P(DataRules, ReportsTheOneBrokenRule) {
    EXPECT_EQ(checkFolder(GetParam().changes, GetParam().name), GetParam().problems);
}

// The main game's package list with a falling-blocks game whose elements and reactions are given.
// The game's own start list names only elements it has.
Files fallingGame(const std::string& elements, const std::string& reactions, bool withWater = true) {
    // The type matchtrix also names the files, so the element table is matchtrix_elements.xml, as
    // written below.
    std::string own = episode("matchtrix", "<Reactions>matchtrix_reactions.xml</Reactions>");
    // 24 is the length of the searched text: 9 for the opening tag, 5 for Water and 10 for the
    // closing tag. A game whose table has no Water must not list it as a start element either, or
    // the checker would report an unknown start element besides the rule under test.
    if (!withWater) own.replace(own.find("<Element>Water</Element>"), 24, "");
    // The package list is written anew with the two packages of the base folder and the
    // falling-blocks game. A third package also needs a title in each language, here
    // EPISODE_MATCHTRIX, and the two texts must differ so that the German one does not count as
    // untranslated.
    return {{"zentri_alto.xml",
             "<Game>\n  <Package name=\"main_game_1\" file=\"main.xml\" unlocked=\"1\"/>\n"
             "  <Package name=\"quest_1\" file=\"quest.xml\" unlocked=\"1\"/>\n"
             "  <Package name=\"matchtrix\" file=\"matchtrix.xml\" unlocked=\"1\"/>\n</Game>\n"},
            {"matchtrix.xml", own},
            {"matchtrix_elements.xml", "<Elements>\n" + elements + "</Elements>\n"},
            {"matchtrix_reactions.xml", "<Reactions>\n" + reactions + "</Reactions>\n"},
            {"localization/en/falling.xml",
             "<Localization>\n  <String name=\"EPISODE_MATCHTRIX\">Falling</String>\n</Localization>\n"},
            {"localization/de/falling.xml",
             "<Localization>\n  <String name=\"EPISODE_MATCHTRIX\">Fallend</String>\n</Localization>\n"}};
}

// The full table, with both start elements of main_game_1. What matters is how far the reactions
// lead: Fire and Water to Steam, then Steam and Fire to Life puts Life two reactions from the
// start, which gives a bonus target. If Water with Water makes Life directly, each new element is
// one reaction away and there is none.
const std::string kFallingElements =
    "  <Element group=\"Base\">Fire</Element>\n  <Element group=\"Base\">Water</Element>\n"
    "  <Element group=\"Vapour\">Steam</Element>\n  <Element group=\"Kin\">Life</Element>\n";

// Each case changes as little as its rule allows. A file that cannot be read gives one report and
// holds back those that would follow from its missing contents. A sound list with hint alone, in
// contrast, is readable, so each other name the code plays is reported, in the order of the code's
// lists. In the case about conditions and actions, Clay is reported for open_element but not for
// set_status, whose param is not taken as an element. An empty row of a CSV table still counts as
// a line, so the row after it is number 4.
INSTANTIATE_TEST_SUITE_P(
    Cases, DataRules,
    ::testing::Values(
        RuleCase{"falling_game_playable",
                 fallingGame(kFallingElements, "  <Reaction e0=\"Fire\" e1=\"Water\" r0=\"Steam\"/>\n"
                                               "  <Reaction e0=\"Steam\" e1=\"Fire\" r0=\"Life\"/>\n"),
                 {}},
        RuleCase{"falling_game_lacks_a_start_element",
                 fallingGame("  <Element group=\"Base\">Fire</Element>\n  <Element group=\"Vapour\">Steam</Element>\n"
                             "  <Element group=\"Kin\">Life</Element>\n",
                             "  <Reaction e0=\"Fire\" e1=\"Fire\" r0=\"Steam\"/>\n"
                             "  <Reaction e0=\"Steam\" e1=\"Fire\" r0=\"Life\"/>\n",
                             false),
                 {"matchtrix.xml: the falling-blocks game \"matchtrix\" lacks the start element \"Water\" of "
                  "\"main_game_1\""}},
        RuleCase{"falling_game_without_a_bonus_target",
                 fallingGame(kFallingElements, "  <Reaction e0=\"Fire\" e1=\"Water\" r0=\"Steam\"/>\n"
                                               "  <Reaction e0=\"Water\" e1=\"Water\" r0=\"Life\"/>\n"),
                 {"matchtrix.xml: the falling-blocks game \"matchtrix\" has no element two reactions from its "
                  "start for the bonus target"}},
        RuleCase{"key_missing_in_one_language",
                 {{"localization/de/interface.xml", languageFile({"LOCKED"}, "de")}},
                 {"localization: text key \"LOCKED\" (used by the game screens) is missing in DE"}},
        RuleCase{"key_of_the_data_missing",
                 {{"localization/en/interface.xml", languageFile({"ACH_LIFE_DESC", "EPISODE_ONE"})}},
                 {"achievements.xml:3: text key \"ACH_LIFE_DESC\" is missing in EN",
                  "main.xml:6: text key \"EPISODE_ONE\" is missing in EN",
                  "quest.xml:6: text key \"EPISODE_ONE\" is missing in EN"}},
        RuleCase{"names_and_titles_missing_in_one_language",
                 {{"localization/de/interface.xml", languageFile({"Steam", "Cinders", "EPISODE_QUEST_1"}, "de")}},
                 {"main.xml: text key \"Steam\" (a name of an element or group) is missing in DE",
                  "zentri_alto.xml: text key \"EPISODE_QUEST_1\" (the title of \"quest_1\") is missing in DE",
                  "quest.xml: text key \"Cinders\" (a name of an element or group) is missing in DE"}},
        RuleCase{"artifact_text_missing",
                 {{"artifacts/artifacts.xml",
                   "<Artifacts>\n  <Artifact id=\"a\" Name=\"ACH_SELF\" Desc=\"ART_GONE_DESC\" game=\"main_game_1\"/>\n"
                   "</Artifacts>\n"}},
                 {"artifacts/artifacts.xml:2: text key \"ART_GONE_DESC\" is missing in DE, EN"}},
        RuleCase{"untranslated_text",
                 {{"localization/de/extra.xml",
                   "<Localization>\n  <String name=\"SOMETHING\">Some|thing</String>\n</Localization>\n"},
                  {"localization/en/extra.xml",
                   "<Localization>\n  <String name=\"SOMETHING\">Something</String>\n</Localization>\n"}},
                 {"localization/de: the text of \"SOMETHING\" is the English one; translate it, or list the key "
                  "in localization/same_in_every_language.txt when it is a name"}},
        RuleCase{"name_written_alike_is_listed",
                 {{"localization/de/extra.xml",
                   "<Localization>\n  <String name=\"Zentri\">Zentri</String>\n</Localization>\n"},
                  {"localization/en/extra.xml",
                   "<Localization>\n  <String name=\"Zentri\">Zentri</String>\n</Localization>\n"},
                  {"localization/same_in_every_language.txt", "# names\nZentri\n"}},
                 {}},
        RuleCase{"key_defined_twice",
                 {{"localization/de/more.xml",
                   "<Localization>\n  <String name=\"LOCKED\">Zu</String>\n</Localization>\n"}},
                 {"localization/de/more.xml:2: text key \"LOCKED\" is defined again (first in "
                  "localization/de/interface.xml)"}},
        RuleCase{"unknown_sound",
                 {{"sounds/sounds.xml", soundList("Sound:hint")}},
                 {"sounds/sounds.xml: sound \"hint\" played by the game flow is not in sounds/sounds.xml"}},
        RuleCase{
            "unknown_voice",
            {{"sounds/sounds.xml", soundList("Voice:miss")}},
            {"sounds/sounds.xml: voice \"miss\" played by the game screens is not in sounds/sounds.xml"}},
        RuleCase{
            "sound_file_missing",
            {{"sounds/a.wav", ""},
             {"sounds/sounds.xml", "<Sounds><Sound name=\"hint\">gone.wav</Sound></Sounds>"}},
            {"sounds/sounds.xml:1: the file \"gone.wav\" of \"hint\" does not exist",
             "sounds/sounds.xml: sound \"group_open\" played by the game screens is not in sounds/sounds.xml",
             "sounds/sounds.xml: sound \"group_close\" played by the game screens is not in "
             "sounds/sounds.xml",
             "sounds/sounds.xml: sound \"element_click\" played by the game screens is not in "
             "sounds/sounds.xml",
             "sounds/sounds.xml: sound \"wrong_click\" played by the game screens is not in "
             "sounds/sounds.xml",
             "sounds/sounds.xml: sound \"flight\" played by the game screens is not in sounds/sounds.xml",
             "sounds/sounds.xml: sound \"new_element\" played by the game screens is not in "
             "sounds/sounds.xml",
             "sounds/sounds.xml: sound \"old_element\" played by the game screens is not in "
             "sounds/sounds.xml",
             "sounds/sounds.xml: sound \"no\" played by the game screens is not in sounds/sounds.xml",
             "sounds/sounds.xml: sound \"select_alphabetical_tab\" played by the game screens is not in "
             "sounds/sounds.xml",
             "sounds/sounds.xml: sound \"encyclopedia_sorting_slide_0\" played by the game screens is not in "
             "sounds/sounds.xml",
             "sounds/sounds.xml: sound \"encyclopedia_sorting_slide_1\" played by the game screens is not in "
             "sounds/sounds.xml",
             "sounds/sounds.xml: voice \"miss\" played by the game screens is not in sounds/sounds.xml",
             "sounds/sounds.xml: voice \"new_element\" played by the game screens is not in "
             "sounds/sounds.xml",
             "sounds/sounds.xml: voice \"alto_thanks\" played by the game screens is not in "
             "sounds/sounds.xml"}},
        RuleCase{
            "achievement_of_an_element_no_main_episode_makes",
            {{"achievements.xml",
              "<Achievements>\n  <Achievement openfeintid=\"605762\"/>\n</Achievements>\n"}},
            {"achievements.xml:2: achievement \"605762\" cannot be earned: no main episode makes \"Human\""}},
        RuleCase{
            "achievement_of_a_missing_package",
            {{"achievements.xml",
              "<Achievements>\n  <Achievement openfeintid=\"605832\"/>\n"
              "  <Achievement openfeintid=\"go_to_main_game_2\"/>\n"
              "  <Achievement openfeintid=\"605782\"/>\n</Achievements>\n"}},
            {"achievements.xml:2: achievement \"605832\" cannot be earned: the package \"main_game_4\" does "
             "not make every element the rule names",
             "achievements.xml:3: achievement \"go_to_main_game_2\" cannot be earned: the package "
             "\"main_game_2\" is not in the package list",
             "achievements.xml:4: achievement \"605782\" cannot be earned: the package \"main_game_2\" is "
             "not in the package list"}},
        RuleCase{
            "achievement_without_a_self_reaction",
            {{"main_reactions.xml",
              "<Reactions>\n  <Reaction e0=\"Fire\" e1=\"Water\" r0=\"Steam\"/>\n"
              "  <Reaction e0=\"Steam\" e1=\"Water\" r0=\"Life\"/>\n</Reactions>\n"},
             {"quest_reactions.csv", "Fire,Water,Ash\n"}},
            {"achievements.xml:2: achievement \"605892\" cannot be earned: no episode combines an element "
             "with itself"}},
        RuleCase{
            "achievement_of_a_main_game_never_marked_completed",
            {{"achievements.xml",
              "<Achievements>\n  <Achievement openfeintid=\"605772\"/>\n</Achievements>\n"}},
            {"achievements.xml:2: achievement \"605772\" cannot be earned: the package \"main_game_1\" never "
             "runs the action \"complete\""}},
        RuleCase{
            "achievement_of_a_main_game_marked_completed",
            {{"achievements.xml",
              "<Achievements>\n  <Achievement openfeintid=\"605772\"/>\n</Achievements>\n"},
             {"main.xml", episode("main", "<Reactions>main_reactions.xml</Reactions>",
                                  "  <Actions>\n    <Condition class=\"all_elements\" id=\"check_finish\">\n"
                                  "      <Action cmd=\"complete\"/>\n    </Condition>\n  </Actions>\n")}},
            {}},
        RuleCase{
            "achievement_no_rule_earns",
            {{"achievements.xml", "<Achievements>\n  <Achievement openfeintid=\"123\"/>\n</Achievements>\n"}},
            {"achievements.xml:2: achievement \"123\" cannot be earned: no rule of the title earns it"}},
        RuleCase{
            "unreachable_element",
            {{"main_elements.xml",
              "<Elements>\n  <Element group=\"Base\">Fire</Element>\n"
              "  <Element group=\"Base\">Water</Element>\n"
              "  <Element group=\"Vapour\">Steam</Element>\n"
              "  <Element group=\"Kin\">Life</Element>\n"
              "  <Element group=\"Kin\">Stone</Element>\n</Elements>\n"}},
            {"main_elements.xml:6: \"Stone\" cannot be made from the start elements of \"main_game_1\""}},
        RuleCase{"unknown_elements_of_conditions_and_actions",
                 {{"main.xml",
                   episode("main", "<Reactions>main_reactions.xml</Reactions>",
                           "  <Actions>\n"
                           "    <Condition class=\"check_elements\" id=\"c\" elements=\"Steam, Mud\">\n"
                           "      <Action cmd=\"open_element\" param=\"Clay\"/>\n"
                           "      <Action cmd=\"set_status\" param=\"Clay\"/>\n"
                           "    </Condition>\n  </Actions>\n")}},
                 {"main.xml:6: condition \"c\" names the unknown element \"Mud\"",
                  "main.xml:7: action \"open_element\" names the unknown element \"Clay\""}},
        RuleCase{"short_and_empty_csv_rows",
                 {{"quest_reactions.csv", "Fire,Fire,Ash\nFire,Water\n\nWater\n"}},
                 {"quest_reactions.csv:2: a reaction needs two sources and a result; the game ignores it",
                  "quest_reactions.csv:3: an empty row; the game ignores it",
                  "quest_reactions.csv:4: a reaction needs two sources and a result; the game ignores it"}},
        RuleCase{"truncated_achievements",
                 {{"achievements.xml", "<Achievements>\n  <Achievement openfeintid=\"605892\" name=\"ACH_"}},
                 {"achievements.xml:2: the achievement list cannot be read: Error parsing Element."}},
        RuleCase{"truncated_element_table_holds_back_what_follows",
                 {{"main_elements.xml", "<Elements>\n  <Element group=\"Base\">Fire</Element>\n  <Elem"}},
                 {"main_elements.xml:3: the element table cannot be read: Failed to read Element name"}},
        RuleCase{"truncated_language_holds_back_its_keys",
                 {{"localization/de/interface.xml", languageFile({}, "de").substr(0, 120)}},
                 {"localization/de/interface.xml:4: the text file cannot be read: Error parsing Element."}},
        RuleCase{"random_bytes_in_the_sound_list",
                 {{"sounds/sounds.xml", kRandomBytes}},
                 {"sounds/sounds.xml: the sound list cannot be read: Error document empty."}}),
    [](const ::testing::TestParamInfo<RuleCase>& info) { return std::string(info.param.name); });

// Layouts: a font file that is cut short or gone, and a sheet of pictures that holds no picture.
TEST(DataRules, BrokenFontFilesAndPictureSheetsAreReportedOnce) {
    // The process id in the name keeps two runs at the same time from deleting each other's
    // folder.
    const std::filesystem::path root = std::filesystem::temp_directory_path() / ("zentri_rules_fonts_" + std::to_string(getpid()));
    std::filesystem::remove_all(root);
    // Works on a copy, because the test adds a broken file and the fixtures must stay as they are.
    // Without the recursive option the files inside subfolders would not be copied.
    std::filesystem::copy(std::string(ZENTRI_FIXTURES_DIR) + "/interface", root,
                          std::filesystem::copy_options::recursive);
    std::filesystem::create_directories(root / "fonts");
    // A TrueType header whose one table lies beyond the end of the file.
    const std::string cut(
        "\x00\x01\x00\x00\x00\x01\x00\x10\x00\x00\x00\x00"
        "glyf\x00\x00\x00\x00\x00\x00\x00\x1c\x00\x00\x10\x00",
        28);
    // cut was built with its length of 28 because it begins with a zero byte; made from the
    // literal alone it would be empty, and so would this file.
    std::ofstream(root / "fonts/a.ttf", std::ios::binary) << cut;
    std::vector<std::string> fonts;
    for (const std::string& line : texts(datacheck::checkInterfaceData(root.string()))) {
        // Keeps only the lines about this font, so other reports on the copied interface data have
        // no influence on the result.
        if (line.find("a.ttf") != std::string::npos) fonts.push_back(line);
    }
    // One entry exactly: the broken file is reported at the line of fontconfig.xml that names it,
    // and no second report about the same font may follow.
    EXPECT_EQ(fonts,
              (std::vector<std::string>{
                  "resolution/100x50/fontconfig.xml:2: the font file \"fonts/a.ttf\" is not a whole TrueType "
                  "font"}));
    std::filesystem::remove_all(root);

    // The second half does the same for a sheet of pictures, in a folder of its own that starts
    // from the picture fixtures.
    const std::filesystem::path pictures = std::filesystem::temp_directory_path() / ("zentri_rules_sheet_" + std::to_string(getpid()));
    std::filesystem::remove_all(pictures);
    std::filesystem::copy(std::string(ZENTRI_FIXTURES_DIR) + "/game/pictures", pictures,
                          std::filesystem::copy_options::recursive);
    // The file keeps its name but is no longer a picture, so this is a different case from a
    // missing sheet. Opening the stream cuts the copied PNG to nothing before the bytes are
    // written.
    std::ofstream(pictures / "resolution/64x32/groups/g.png", std::ios::binary) << kRandomBytes;
    std::vector<std::string> sheets;
    for (const std::string& line :
         texts(datacheck::checkGameData("list.xml", readerBelow(pictures.string()), {"64x32"}))) {
        // The fixture has other known picture problems, such as Steam without a picture; only
        // lines about this sheet are wanted.
        if (line.find("sheet \"groups/g\"") != std::string::npos) sheets.push_back(line);
    }
    // With the intact sheet the same layer is reported for a cell outside its 40 x 20 pixels. A
    // sheet that cannot be read has no size to compare with, so the one report about the file
    // takes that place.
    EXPECT_EQ(sheets,
              (std::vector<std::string>{
                  "resolution/64x32/groups/groups.xml:5: the sheet \"groups/g\" of group \"Cold\" is not a "
                  "PNG picture"}));
    std::filesystem::remove_all(pictures);
}

namespace {

// A PNG of w x h pixels whose colour at (x, y) the function gives (RGBA).
std::string png(int w, int h, const std::function<uint32_t(int, int)>& colour) {
    // 32 bits give each pixel four bytes, which is why the loop below steps through a row by x *
    // 4.
    FIBITMAP* image = FreeImage_Allocate(w, h, 32);
    for (int y = 0; y < h; ++y) {
        BYTE* row = FreeImage_GetScanLine(image, h - 1 - y);
        for (int x = 0; x < w; ++x) {
            const uint32_t c = colour(x, y);
            // The colour is read as red, green, blue, alpha from the highest byte down, so
            // 0xFF0000FF is opaque red. The FI_RGBA constants give the place of each channel
            // within the pixel, which depends on the platform's byte order.
            row[x * 4 + FI_RGBA_RED] = static_cast<BYTE>(c >> 24);
            row[x * 4 + FI_RGBA_GREEN] = static_cast<BYTE>(c >> 16);
            row[x * 4 + FI_RGBA_BLUE] = static_cast<BYTE>(c >> 8);
            row[x * 4 + FI_RGBA_ALPHA] = static_cast<BYTE>(c);
        }
    }
    FIMEMORY* memory = FreeImage_OpenMemory();
    FreeImage_SaveToMemory(FIF_PNG, image, memory, 0);
    BYTE* bytes = nullptr;
    DWORD size = 0;
    FreeImage_AcquireMemory(memory, &bytes, &size);
    // bytes points into memory that belongs to the stream, so the data has to be copied before
    // FreeImage_CloseMemory. The size is passed because a PNG contains zero bytes.
    std::string out(reinterpret_cast<const char*>(bytes), size);
    FreeImage_CloseMemory(memory);
    FreeImage_Unload(image);
    return out;
}

// One image set with three pictures, drawn by the two functions, and the reports expected for it.
struct PictureCase {
    // Names the temporary folder and the test, so it must be unique and made of letters, digits
    // and underscores.
    const char* name;
    std::function<uint32_t(int, int)> elements;  // the sheet of Fire (left half) and Water (right half)
    std::function<uint32_t(int, int)> groups;    // the sheet of the group Base
    std::vector<std::string> problems;
};

class DistinctPictures : public ::testing::TestWithParam<PictureCase> {};

}  // namespace

// Writes a complete small game with one image set, so that the only thing left to report is
// pictures that look alike.
TEST_P(DistinctPictures, EveryPictureOfAnImageSetIsItsOwn) {
    const std::filesystem::path root =
        std::filesystem::temp_directory_path() / ("zentri_rules_pictures_" + std::string(GetParam().name));
    std::filesystem::remove_all(root);
    const Files files = {
        {"list.xml", "<Game>\n  <Package name=\"one\" file=\"one.xml\"/>\n</Game>\n"},
        {"one.xml", "<Episode>\n  <Elements>one_elements.xml</Elements>\n  <Reactions>one_reactions.xml</Reactions>\n"
                    "  <Start><Element>Fire</Element><Element>Water</Element></Start>\n</Episode>\n"},
        {"one_elements.xml", "<Elements>\n  <Element group=\"Base\">Fire</Element>\n"
                             "  <Element group=\"Base\">Water</Element>\n</Elements>\n"},
        {"one_reactions.xml", "<Reactions/>\n"},
        {"resolution/64x32/elements/elements.xml",
         "<Background>\n  <Size width=\"32\" height=\"32\"/>\n  <Layer name=\"Fire\" x=\"0\" y=\"0\" path=\"a\"/>\n"
         "  <Layer name=\"Water\" x=\"1\" y=\"0\" path=\"a\"/>\n</Background>\n"},
        {"resolution/64x32/elements/a.png", png(64, 32, GetParam().elements)},
        {"resolution/64x32/groups/groups.xml",
         "<Background>\n  <Size width=\"32\" height=\"32\"/>\n  <Layer name=\"Base\" x=\"0\" y=\"0\" path=\"g\"/>\n"
         "</Background>\n"},
        {"resolution/64x32/groups/g.png", png(32, 32, GetParam().groups)},
    };
    for (const auto& [path, text] : files) {
        std::filesystem::create_directories((root / path).parent_path());
        std::ofstream(root / path, std::ios::binary) << text;
    }
    // The folder name 64x32 is passed as the only image set; without it no picture would be looked
    // at.
    EXPECT_EQ(texts(datacheck::checkGameData("list.xml", readerBelow(root.string()), {"64x32"})),
              GetParam().problems);
    std::filesystem::remove_all(root);
}

// In the first case y << 16 raises the green byte by one per row, so Water runs from 0x0000FFFF to
// 0x001FFFFF and stays apart from Fire and Base. In the second, x % 32 repeats the left half in
// the right one, so columns 5 and 37 are equal in each row although the pixels within a cell vary.
// The third shows that groups are compared with elements too. The report falls on the later
// picture and names the earlier one.
INSTANTIATE_TEST_SUITE_P(
    Cases, DistinctPictures,
    ::testing::Values(
        PictureCase{"all_distinct", [](int x, int y) { return x < 32 ? 0xFF0000FFu : 0x0000FFFFu + (y << 16); },
                    [](int, int) { return 0x00FF00FFu; }, {}},
        PictureCase{"two_elements_alike", [](int x, int y) { return 0x10203000u + ((x % 32) ^ y); },
                    [](int, int) { return 0x00FF00FFu; },
                    {"resolution/64x32/elements/elements.xml:4: the picture of element \"Water\" is the same as "
                     "the picture of element \"Fire\""}},
        PictureCase{"a_group_like_an_element", [](int x, int) { return x < 32 ? 0xFF0000FFu : 0x0000FFFFu; },
                    [](int, int) { return 0xFF0000FFu; },
                    {"resolution/64x32/groups/groups.xml:3: the picture of group \"Base\" is the same as the "
                     "picture of element \"Fire\""}}),
    [](const ::testing::TestParamInfo<PictureCase>& info) { return std::string(info.param.name); });
