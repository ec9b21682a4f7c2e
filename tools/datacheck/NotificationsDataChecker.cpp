/*
 * Cross-checks the layouts dictionary and the reminders file with the screens, packages and texts
 * found below a data root. The languages are loaded first because the reminder checks search them
 * by key prefix. The dictionary check then compares screen names with those of the aspects'
 * layouts, and the reminder check covers fixed keys, intervals and episodes in turn. Findings go
 * into one shared list that run moves out, so a checker is good for one run.
 */
#include "datacheck/NotificationsDataChecker.h"

#include <tinyxml.h>

#include <algorithm>
#include <filesystem>
#include <set>

#include "datacheck/CheckSupport.h"
#include "foundation/XmlValues.h"

namespace datacheck {

namespace {

// These three paths are relative to the data root.
constexpr char kDictionaryFile[] = "layouts_dictionary.xml";
constexpr char kRemindersFile[] = "notifications.xml";
constexpr char kPackageList[] = "zentri_alto.xml";

class NotificationsChecker {
  public:
    NotificationsChecker(std::string root, const LocalizationHost& host) : root_(std::move(root)), host_(host) {}

    std::vector<Problem> run() {
        readLanguages();
        checkDictionary();
        checkReminders();
        return std::move(problems_);
    }

  private:
    void report(const std::string& file, int line, const std::string& message) {
        problems_.push_back({file, line, message});
    }

    // Callers use RootElement() without a null test after a true result, so true has to mean that
    // the document has a root element.
    bool read(const std::string& path, TiXmlDocument& document) { return readXml(filesBelow(root_), path, document); }

    void readLanguages() {
        languages_ = datacheck::readLanguages(root_, host_);
        // Without languages the loop in checkPrefix has nothing to go through and would pass any
        // key in silence, so the empty case is reported here.
        if (languages_.empty()) report("localization", 0, "no language to check the reminders' texts in");
    }

    // Whether some text of the language begins with the prefix.
    static bool hasPrefix(const StringMap& strings, const std::string& prefix) {
        // The map is sorted by key, so the first key not less than the prefix is the one to test:
        // if it does not begin with the prefix, no key does. For "NOTIFY_HINT_1" among
        // "NOTIFY_HINT_0" and "NOTIFY_HINT_10", the search lands on the latter, which counts as a
        // match. An empty prefix matches in any map that has an entry.
        auto it = strings.lower_bound(prefix);
        return it != strings.end() && it->first.compare(0, prefix.size(), prefix) == 0;
    }

    // Adds one problem per language that lacks the prefix, so a key absent from three languages
    // gives three.
    void checkPrefix(int line, const std::string& prefix, const std::string& what) {
        for (const auto& [code, strings] : languages_)
            if (!hasPrefix(strings, prefix))
                report(kRemindersFile, line, "no text in " + code + " begins with the " + what + " \"" + prefix + "\"");
    }

    // Every screen name of every aspect's layouts.xml, by aspect.
    std::vector<std::pair<std::string, std::set<std::string>>> screensByAspect() {
        std::vector<std::pair<std::string, std::set<std::string>>> aspects;
        std::error_code error;
        for (const auto& entry : std::filesystem::directory_iterator(root_ + "/aspect", error)) {
            if (!entry.is_directory()) continue;
            const std::string aspect = entry.path().filename().string();
            TiXmlDocument document;
            // A folder without a readable layouts file is left out of the result, so no dictionary
            // entry is measured against it.
            if (!read("aspect/" + aspect + "/layouts.xml", document)) continue;
            std::set<std::string> names;
            for (const TiXmlElement* e = document.RootElement()->FirstChildElement("Layout"); e != nullptr;
                 e = e->NextSiblingElement("Layout"))
                names.insert(getXmlString(e, "name"));
            aspects.emplace_back(aspect, std::move(names));
        }
        // Directory order is unspecified; sorting by aspect name keeps the problems in a stable
        // order.
        std::sort(aspects.begin(), aspects.end());
        return aspects;
    }

    void checkDictionary() {
        TiXmlDocument document;
        if (!read(kDictionaryFile, document)) {
            report(kDictionaryFile, 0, "the layouts dictionary is missing or no XML");
            return;
        }
        // Gathered once before the loop, since this parses a layouts file for each aspect folder.
        const auto aspects = screensByAspect();
        std::set<std::string> keys;
        for (const TiXmlElement* e = document.RootElement()->FirstChildElement(); e != nullptr; e = e->NextSiblingElement()) {
            // The key is the element's tag and the screen is its text, so any child element of the
            // root counts as an entry.
            const std::string key = e->Value();
            const std::string screen = getXmlText(e);
            // A repeated key is reported at its later place, and its screen is still checked
            // below.
            if (!keys.insert(key).second) report(kDictionaryFile, e->Row(), "the key \"" + key + "\" is given again");
            if (screen.empty()) {
                report(kDictionaryFile, e->Row(), "the key \"" + key + "\" names no screen");
                // Going on with an empty name would add a further problem for each aspect.
                continue;
            }
            // A screen has to exist in all the aspects gathered: if two of three lack it, two
            // problems result, each naming its aspect.
            for (const auto& [aspect, names] : aspects)
                if (names.count(screen) == 0)
                    report(kDictionaryFile, e->Row(),
                           "the screen \"" + screen + "\" of key \"" + key + "\" is no screen of the aspect " + aspect);
        }
    }

    std::set<std::string> packages() {
        // These two names are accepted in addition to the listed packages. They are also all that
        // remains when the package list cannot be read, and then episodes of any other name are
        // reported.
        std::set<std::string> names{"0", "artifacts"};
        TiXmlDocument document;
        if (!read(kPackageList, document)) return names;
        for (const TiXmlElement* e = document.RootElement()->FirstChildElement("Package"); e != nullptr;
             e = e->NextSiblingElement("Package"))
            names.insert(getXmlString(e, "name"));
        return names;
    }

    void checkReminders() {
        for (int i = 1; i <= 3; ++i) {
            checkPrefix(0, "NOTIFY_HINT_" + std::to_string(i), "text key");
            checkPrefix(0, "CONFIRM_NOTIFY_HINT_" + std::to_string(i), "action key");
        }
        checkPrefix(0, "CONFIRM_NOTIFY_DEFAULT", "action key");
        TiXmlDocument document;
        // The root's tag is looked at after a successful read, as the short circuit keeps an
        // unread document from being dereferenced.
        if (!read(kRemindersFile, document) || std::string(document.RootElement()->Value()) != "Notifications") {
            report(kRemindersFile, 0, "the reminders file is missing or has no \"Notifications\" element");
            return;
        }
        const TiXmlElement* root = document.RootElement();
        for (const TiXmlElement* e = root->FirstChildElement("Interval"); e != nullptr; e = e->NextSiblingElement("Interval")) {
            const std::string value = getXmlString(e, "value");
            // The test for empty is needed because all_of is true for an empty range. "90" passes,
            // while "", "-5" and "1.5" are reported.
            if (value.empty() || !std::all_of(value.begin(), value.end(), [](char c) { return c >= '0' && c <= '9'; }))
                report(kRemindersFile, e->Row(), "the interval \"" + value + "\" is no whole number of seconds");
        }
        const std::set<std::string> known = packages();
        for (const TiXmlElement* e = root->FirstChildElement("Episode"); e != nullptr; e = e->NextSiblingElement("Episode")) {
            const std::string name = getXmlString(e, "name");
            // An unknown episode does not end the check: its reminders are still examined.
            if (known.count(name) == 0) report(kRemindersFile, e->Row(), "the episode \"" + name + "\" is no package of the game");
            for (const TiXmlElement* n = e->FirstChildElement("Notification"); n != nullptr;
                 n = n->NextSiblingElement("Notification")) {
                const std::string text = getXmlString(n, "text");
                const std::string action = getXmlString(n, "action");
                // An empty prefix would match any language that has texts, so a blank value is
                // caught here and the reminder skipped.
                if (text.empty() || action.empty()) {
                    report(kRemindersFile, n->Row(), "a reminder of \"" + name + "\" lacks its text or its action");
                    continue;
                }
                // Both values are prefixes and not whole keys, so one reminder can stand for
                // several texts that begin alike.
                checkPrefix(n->Row(), text, "text key");
                checkPrefix(n->Row(), action, "action key");
            }
        }
    }

    std::string root_;
    // Kept as a copy, so the checker does not depend on how long the caller's host lives.
    LocalizationHost host_;
    LanguageTexts languages_;
    std::vector<Problem> problems_;
};

}  // namespace

std::vector<Problem> checkNotificationsData(const std::string& root, const LocalizationHost& host) {
    return NotificationsChecker(root, host).run();
}

}  // namespace datacheck
