/*
 * Keeps the achievement records, completes them and stores their progress. The fixed part of a
 * record comes from a data file and its state from a save file, joined by openfeintid. Bus events
 * either complete an achievement directly, move the count of discoveries in a row, or run the
 * checker over the current game, which calls back into completeAchievement. A timer counts down
 * the waits held in dt. One recursive lock guards the records, since events, checker and saving
 * call each other on the same thread.
 */
#include "game/AchievementsMng.h"

#include <tinyxml.h>

#include <cmath>

#include "foundation/Config.h"
#include "foundation/EventNames.h"
#include "foundation/StringUtils.h"
#include "foundation/Utf8.h"
#include "foundation/XmlValues.h"
#include "game/AchievementRules.h"
#include "game/GameServices.h"
#include "kit/ofUtils.h"

namespace {

// saveText and loadProgress share these names, so changing one makes the progress in existing save
// files unreadable. "Achievement" and "openfeintid" are also what the data file uses.
constexpr char kAchievement[] = "Achievement";
constexpr char kAchievements[] = "Achievements";
constexpr char kDone[] = "done";
constexpr char kAnimationComplete[] = "animationComplete";
constexpr char kOpenfeintid[] = "openfeintid";
constexpr char kDt[] = "dt";
constexpr float kTimerSeconds = 5.0f;

bool isRepeatable(const std::string& id) {
    for (const char* repeatable : achievement_rules::kRepeatable) {
        if (id == repeatable) return true;
    }
    return false;
}

}  // namespace

AchievementsMng::AchievementsMng(const ProgressServices& services)
    : services_(completeProgressServices(services)) {
    std::lock_guard<std::recursive_mutex> guard(lock_);
    // The table must come first, because loadProgress fills in records that exist and creates
    // none.
    readTable();
    loadProgress();
    bool announced = false;
    for (auto& [id, achievement] : table_) {
        // Picks up achievements saved as done whose notification was never marked as shown, for
        // example done="1" with animationComplete="0". They are notified now and marked, and the
        // save below keeps the next start from repeating it.
        if (!achievement->done || achievement->animationComplete) continue;
        achievement->animationComplete = true;
        addNotification(*achievement);
        announced = true;
    }
    if (announced) saveProgress();
    announceStart();

    EventDispatcher* bus = EventDispatcher::instance();
    for (const char* name :
         {event_names::kEventCheckAchievement, event_names::kManaSubtracted, event_names::kEventInappBuy,
          event_names::kEventStepNextEpisode, event_names::kEventElementDiscovered,
          event_names::kEventElementReactionFailed}) {
        // Registration comes last, once the records are loaded, so an event meets a filled table.
        bus->addListener(name, this);
    }
    if (services_.scheduler != nullptr) services_.scheduler->schedule(this, kTimerSeconds, -1);
}

AchievementsMng::~AchievementsMng() {
    // Both wait for calls running on other threads, so neither is made under the lock.
    if (services_.scheduler != nullptr) services_.scheduler->unschedule(this);
    if (eventBusAlive.load()) EventDispatcher::instance()->removeListenerFromAll(this);
    std::lock_guard<std::recursive_mutex> guard(lock_);
    table_.clear();
}

void AchievementsMng::readTable() {
    std::string text;
    // Without the data file the table stays empty, and later lookups and completions find nothing
    // to act on.
    if (!services_.readResource(kDataFile, text)) return;
    TiXmlDocument document;
    if (!parseXmlDocument(&document, text) || document.RootElement() == nullptr) {
        ofLog(OF_LOG_WARNING, "AchievementsMng: %s cannot be read", kDataFile);
        return;
    }
    for (const TiXmlElement* entry = document.RootElement()->FirstChildElement(kAchievement);
         entry != nullptr; entry = entry->NextSiblingElement(kAchievement)) {
        auto achievement = std::make_unique<Achievement>();
        achievement->points = getXmlInt(entry, "points", 0);
        achievement->name = getXmlString(entry, "name");
        achievement->desc = getXmlString(entry, "desc");
        achievement->openfeintid = getXmlString(entry, kOpenfeintid);
        achievement->image = getXmlString(entry, "image");
        const std::string id = achievement->openfeintid;
        // The id is the key, so a later entry with the same openfeintid replaces the earlier one,
        // and entries without one share the empty key.
        table_[id] = std::move(achievement);
    }
}

void AchievementsMng::announceStart() {
    // Announced without their names, so that listeners keyed on the name ignore them.
    for (auto& [id, achievement] : table_) {
        std::string name;
        // Swapping takes the name out and puts it back without copying; the record is whole again
        // as soon as the post returns.
        name.swap(achievement->name);
        EventDispatcher::instance()->post(event_names::kEventAchievement, this, achievement.get());
        achievement->name.swap(name);
    }
}

Achievement* AchievementsMng::findAchievement(const std::string& id) {
    std::lock_guard<std::recursive_mutex> guard(lock_);
    auto it = table_.find(id);
    // The record stays owned by the table. The lock covers the lookup alone, so a caller that
    // changes the record should hold the lock itself, as runChecker does around the checker.
    return it == table_.end() ? nullptr : it->second.get();
}

void AchievementsMng::addNotification(const Achievement& achievement) {
    if (services_.notifications == nullptr) return;
    NotificationInfo info;
    info.message = achievement.name;
    info.icon = achievement.image;
    info.clickCommand = "layout";
    info.clickParam = "Achievements";
    services_.notifications->addNotification(info);
}

void AchievementsMng::completeAchievement(const std::string& idText) {
    std::lock_guard<std::recursive_mutex> guard(lock_);
    // A copy: the text may belong to the record or to a listener.
    const std::string id = idText;
    Achievement* achievement = findAchievement(id);
    if (achievement == nullptr || achievement->done) return;
    // Set before anyone is told: a listener that completes the same id again on this thread passes
    // the recursive lock and returns at the test above, instead of announcing it endlessly.
    achievement->done = true;
    EventDispatcher::instance()->post(event_names::kEventAchievement, this, achievement);
    if (services_.stories != nullptr) services_.stories->postOpenGraphAchievement(id);
    addNotification(*achievement);
    // A repeatable one, such as "go_to_main_game_2", is cleared after its announcement, so it is
    // saved as not done and the next step announces it again.
    if (isRepeatable(id)) {
        achievement->done = false;
        achievement->animationComplete = false;
    } else {
        // The notification has just been handed over, so the constructor must not show it again at
        // the next start.
        achievement->animationComplete = true;
    }
    saveProgress();
}

void AchievementsMng::resetAll() {
    std::lock_guard<std::recursive_mutex> guard(lock_);
    for (auto& [id, achievement] : table_) {
        achievement->done = false;
        achievement->animationComplete = false;
    }
    saveProgress();
}

std::string AchievementsMng::saveText() const {
    std::lock_guard<std::recursive_mutex> guard(lock_);
    TiXmlDocument document;
    auto* root = new TiXmlElement(kAchievements);
    // The document owns the root from here and frees it with the entries below it.
    document.LinkEndChild(root);
    for (const auto& [id, achievement] : table_) {
        // Needs no null test, as both the parent and the name are given. Names, points and images
        // are left out because readTable brings them from the data file at every start.
        TiXmlElement* entry = appendXmlElement(root, kAchievement);
        entry->SetAttribute(kDone, achievement->done ? "1" : "0");
        entry->SetAttribute(kAnimationComplete, achievement->animationComplete ? "1" : "0");
        entry->SetAttribute(kOpenfeintid, id);
        entry->SetAttribute(kDt, achievement->dt);
    }
    std::string text = printXmlDocument(document);
    // The repair works on the finished text in place, and a true result means that something was
    // replaced.
    if (keepWellFormedUtf8(text)) {
        ofLog(OF_LOG_WARNING, "AchievementsMng: ids that are not UTF-8 were saved with replacement characters");
    }
    return text;
}

bool AchievementsMng::saveProgress() {
    std::lock_guard<std::recursive_mutex> guard(lock_);
    const std::string path = services_.userFilePath(kSaveFile);
    if (services_.files->saveFile(path, saveText())) return true;
    ofLog(OF_LOG_ERROR, "AchievementsMng: could not write %s; the next save writes everything again",
          path.c_str());
    return false;
}

void AchievementsMng::loadProgress() {
    std::lock_guard<std::recursive_mutex> guard(lock_);
    const std::string path = services_.userFilePath(kSaveFile);
    std::string text;
    // No save file is the normal first start: the records keep the state they were created with.
    if (!services_.files->loadFile(path, text)) return;
    TiXmlDocument document;
    if (!parseXmlDocument(&document, text) || document.RootElement() == nullptr) {
        // Kept aside rather than overwritten by the next save.
        const std::string aside = services_.files->setAside(path);
        ofLog(OF_LOG_WARNING, "AchievementsMng: %s cannot be read%s%s", path.c_str(),
              aside.empty() ? "" : "; moved to ", aside.c_str());
        return;
    }
    for (const TiXmlElement* entry = document.RootElement()->FirstChildElement(kAchievement);
         entry != nullptr; entry = entry->NextSiblingElement(kAchievement)) {
        auto it = table_.find(getXmlString(entry, kOpenfeintid));
        // Progress for an id that the data file does not list is skipped, and it vanishes from the
        // save file at the next save, which writes the table alone. A record without a saved entry
        // keeps its initial state.
        if (it == table_.end()) continue;
        Achievement& achievement = *it->second;
        achievement.done = getXmlInt(entry, kDone, 0) != 0;
        achievement.animationComplete = getXmlInt(entry, kAnimationComplete, 0) != 0;
        achievement.dt = getXmlInt(entry, kDt, 0);
    }
}

std::unique_ptr<IAchievementsChecker> AchievementsMng::createAchievementsChecker(const std::string& name) {
    return std::unique_ptr<IAchievementsChecker>(
        ObjectFactory::instance()->create<IAchievementsChecker>(name));
}

void AchievementsMng::runChecker(const std::string& payload, const Game::ElementMap& opened,
                                 const std::set<std::string>& groups) {
    std::lock_guard<std::recursive_mutex> guard(lock_);
    // A new checker is made for every run, so it carries nothing over from one check to the next.
    // The lock is held throughout because the checker writes into the records.
    std::unique_ptr<IAchievementsChecker> checker = createAchievementsChecker(kCheckerName);
    if (!checker) return;
    checker->check(*this, payload, opened, groups);
    // Saves even when nothing was completed, since a check may have started a wait in dt, which
    // does not save by itself.
    saveProgress();
}

void AchievementsMng::runCheckerOnCurrentGame(const std::string& payload) {
    GameFlowView* flow = gameFlowView();
    Game* game = flow != nullptr ? flow->currentGame() : nullptr;
    Game::ElementMap opened;
    std::set<std::string> groups;
    // Without a current game both sets stay empty but the checker still runs, so rules that read
    // the payload alone keep working.
    if (game != nullptr) {
        opened = game->getOpenedElements();
        for (const auto& [name, group] : game->getOpenedGroups()) groups.insert(name);
    }
    runChecker(payload, opened, groups);
}

bool AchievementsMng::onEvent(Event* event) {
    std::lock_guard<std::recursive_mutex> guard(lock_);
    const std::string_view name = event->name;
    if (name == event_names::kEventStepNextEpisode) {
        GameFlowView* flow = gameFlowView();
        // Stepping into "main_game_2" asks for "go_to_main_game_2". A name without a matching
        // record is ignored by completeAchievement.
        completeAchievement(achievement_rules::kStepPrefix +
                            (flow != nullptr ? flow->getCurrentName() : std::string()));
    } else if (name == event_names::kEventCheckAchievement) {
        const auto* text = event->payloadAs<const std::string>();
        runCheckerOnCurrentGame(text != nullptr ? *text : std::string());
    } else if (name == event_names::kManaSubtracted) {
        const auto* amount = event->payloadAs<const int32_t>();
        // Builds the same comma-separated form the checker parses: an amount of 5 becomes
        // "Mana,5", and a missing amount counts as 0.
        runCheckerOnCurrentGame("Mana," + intToString(amount != nullptr ? *amount : 0));
    } else if (name == event_names::kEventInappBuy) {
        // The text must match kFanClubMember in the first field; the line feed ends the record.
        runCheckerOnCurrentGame("Fan Club Member\n");
    } else if (name == event_names::kEventElementDiscovered) {
        if (services_.config != nullptr) {
            // The count lives in the config rather than in a record. From 4 a discovery makes 5
            // and completes the achievement; later ones ask again and are ignored while it is
            // done.
            const uint32_t count = services_.config->getUInt(kDiscoveriesKey) + 1;
            services_.config->setUInt(kDiscoveriesKey, count);
            if (count >= achievement_rules::kDiscoveriesInARow)
                completeAchievement(achievement_rules::kDiscoverer);
        }
    } else if (name == event_names::kEventElementReactionFailed) {
        // One failed reaction breaks the row, so the next discovery counts as the first.
        if (services_.config != nullptr) services_.config->setUInt(kDiscoveriesKey, 0);
    }
    return false;
}

void AchievementsMng::onTimer(double* elapsed) {
    // An infinite or undefined time would spoil the arithmetic below and its conversion to an
    // integer.
    if (elapsed == nullptr || !std::isfinite(*elapsed)) return;
    std::lock_guard<std::recursive_mutex> guard(lock_);
    const double seconds = *elapsed / 1000.0;
    bool pending = false;
    for (auto& [id, achievement] : table_) {
        // Zero means that no wait is running, so an idle table passes through without a save.
        if (achievement->dt == 0) continue;
        pending = true;
        // The elapsed time is in milliseconds, and the rest is cut to whole seconds: 60 less 5100
        // ms is 54.9 and becomes 54. A rest below one second becomes 0 and ends the wait now.
        const double left = std::trunc(static_cast<double>(achievement->dt) - seconds);
        if (left > 0) {
            // The cap matters when the elapsed time is negative, which makes the rest grow,
            // perhaps beyond 32 bits.
            achievement->dt = left < 2147483647.0 ? static_cast<int32_t>(left) : 2147483647;
            continue;
        }
        // Cleared before completing, because completeAchievement saves at once and the file would
        // otherwise still hold the old wait.
        achievement->dt = 0;
        completeAchievement(id);
    }
    // Stores the remaining seconds, so that a wait goes on after a restart from where loadProgress
    // finds it.
    if (pending) saveProgress();
}
