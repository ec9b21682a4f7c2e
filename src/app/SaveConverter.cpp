/*
 * Converts older saves in a fixed order: the title's settings first, then each game's save, then
 * the seasonal extras, and last the kids-safe switch. The free convertSaves drives it all and
 * passes one SaveConversionContext to both converters. The common converter is made by name
 * through the ObjectFactory, so a title can replace single steps by overriding convertGame,
 * onRestore or finish. Progress is tracked in the save version of each game and in a done flag in
 * the configuration.
 */
#include "app/SaveConverter.h"

#include <memory>
#include <vector>

#include "app/SaveConverterZA16xTo2x.h"
#include "foundation/Config.h"
#include "game/GameFlow.h"
#include "game/OpenedElementsRecords.h"

namespace {

constexpr char kTitleGameId[] = "ZentriAlto";
// A converter that keeps asking for more steps than this is taken to loop.
constexpr int kMaxSteps = 16;

// Registers the class while the program's static objects are built; convertSaves later finds it by
// joining the game id and "SaveConverter", so both spellings must stay equal.
const ObjectFactory::Registration registration(std::string(kTitleGameId) + "SaveConverter",
                                               &ObjectFactory::make<ZASaveConverter>);

// Whether the player's records of the main games hold the element.
bool everOpened(GameFlow& flow, const std::string& name) {
    // Missing records, or records of another type, count as "never opened".
    auto* records = dynamic_cast<OpenedElementsRecords*>(flow.getOpenedElements());
    return records != nullptr && records->manager().getMainElements().count(name) != 0;
}

}  // namespace

bool isZA16xConfig(const Config* config) {
    if (config == nullptr) return false;
    return !config->hasKey("version") && config->hasKey("max_episode") &&
           config->hasKey("has_save_princess") && config->hasKey("passed_save_princess");
}

bool needsSaveConversion(const std::string& gameId, const Config& userOnly) {
    return gameId == kTitleGameId && isZA16xConfig(&userOnly);
}

bool runTitleConverter(Config* config, SaveConverter& converter) {
    if (config == nullptr) return false;
    std::unique_ptr<Config> old = config->createFromFile();
    if (!old) return false;
    const bool converted = converter.convert(*config, *old);
    old.reset();
    // After a failed conversion the held-back text is kept, so it is still there for another try.
    if (converted) config->clearPendingOldText();
    return converted;
}

// --- the common converter ------------------------------------------------------------------------

void SaveConverterCommon::convertGameSaves() {
    if (context_.flow == nullptr) return;
    // The map is walked by name; the games themselves stay where they are while it is walked.
    std::vector<std::pair<std::string, Game*>> games;
    for (const auto& [name, game] : context_.flow->getGames()) games.emplace_back(name, game.get());
    for (const auto& [name, game] : games) bringUpToDate(name, game);
}

void SaveConverterCommon::bringUpToDate(const std::string& packageName, Game* game) {
    // A name already in converting_ is being handled further up the call chain. If A inherits from
    // B and B from A, the inner request for A returns here and B goes on with what A holds at that
    // moment.
    if (game == nullptr || !converting_.insert(packageName).second) return;
    game->saveVersion = -1;
    // The version is asked afresh before each step. A save at 0 takes two steps: the first stores
    // it at 1 and answers true, the second stores it at 2 and answers false. A save at 2 ends at
    // once.
    for (int step = 0; step < kMaxSteps && convertGame(game->getSaveVersion(), packageName, game); ++step) {
    }
    converting_.erase(packageName);
}

bool SaveConverterCommon::convertGame(int saveVersion, const std::string& /*packageName*/, Game* game) {
    if (game == nullptr || saveVersion > 1) return false;
    if (saveVersion == 1) {
        game->reset(0);
        game->saveVersion = 2;
        game->save();
        return false;
    }
    const std::string parentName = game->episode != nullptr ? game->episode->inheritProgress : std::string();
    Game* parent = context_.flow != nullptr ? context_.flow->getCurrentGame(parentName) : nullptr;
    // A game that names itself as its parent is treated as having none.
    if (parent == game) parent = nullptr;
    // The parent comes first, so that the elements copied below already include what it inherits
    // itself.
    if (parent != nullptr) bringUpToDate(parentName, parent);
    game->reset(0);
    game->openStartElements(true);
    if (parent != nullptr) {
        parent->reset(0);
        // The map is copied, so opening elements in the loop cannot change what is being walked.
        const Game::ElementMap inherited = parent->getOpenedElements();
        for (const auto& [name, element] : inherited) {
            game->openElement(name, 0, false);
            game->markInitial(name);
        }
    }
    game->saveVersion = 1;
    game->save();
    return true;
}

// --- the title's converter -----------------------------------------------------------------------

void ZASaveConverter::onRestore() {
    // Restored saves may lack the seasonal content, so the flag is cleared; this works only
    // because convertSaves calls onRestore before finish.
    if (context().config != nullptr) context().config->setBool(kDoneFlag, false);
}

void ZASaveConverter::finish() {
    Config* config = context().config;
    GameFlow* flow = context().flow;
    if (config == nullptr || flow == nullptr || config->getBool(kDoneFlag)) return;
    Game* snow = flow->getCurrentGame("snow");
    Game* tree = flow->getCurrentGame("xmastree");
    // Leaves without setting the flag, so a later run tries again.
    if (snow == nullptr || tree == nullptr) return;
    // Both answers are taken before any element is opened below, as opening could add to the
    // records. They are passed on negated: with Snow known and Ice not, the calls get false and
    // true.
    const bool knowsSnow = everOpened(*flow, "Snow");
    const bool knowsIce = everOpened(*flow, "Ice");

    if (Game* second = flow->getCurrentGame("main_game_2")) {
        second->reset(0);
        if (second->completed) {
            second->openElement("Snow", 0, !knowsSnow);
            second->openElement("Ice", 0, !knowsIce);
            second->save();
        }
    }
    if (Game* first = flow->getCurrentGame("main_game_1")) {
        first->reset(0);
        if (first->completed) {
            snow->reset(0);
            flow->sendUnlockNotification("snow", true);
            tree->reset(0);
            flow->sendUnlockNotification("xmastree", true);
            if (Game* firework = flow->getCurrentGame("firework")) {
                firework->reset(0);
                flow->sendUnlockNotification("firework", true);
            }
        }
    }
    // Set even when neither main game was completed; from then on finish returns early until a
    // restore clears the flag.
    config->setBool(kDoneFlag, true);
}

// --- the step ------------------------------------------------------------------------------------

void convertSaves(const SaveConversionContext& context, const std::string& gameId, bool restore) {
    if (gameId == kTitleGameId) {
        SaveConverterZA16xTo2x converter(context);
        if (runTitleConverter(context.config, converter)) {
            // The older release's file stayed as it was until now: the converted progress goes
            // to disk first, then the converted settings take the file's place.
            if (context.finishWrites) context.finishWrites();
            // The configuration cannot be null here, since runTitleConverter answers false for a
            // null one.
            context.config->save();
        }
    }
    std::unique_ptr<SaveConverterCommon> common(
        ObjectFactory::instance()->createOrDefault<SaveConverterCommon>(gameId + "SaveConverter"));
    common->setContext(context);
    if (restore) common->onRestore();
    common->convertGameSaves();
    common->finish();
    common.reset();

    Config* config = context.config;
    // Runs for every game id and after both converters, so it also sees settings they have just
    // written. The file is saved only when the switch was changed.
    if (config != nullptr && config->getInt("options_pin_code") == -1 &&
        config->getBool("options_kids_safe")) {
        config->setBool("options_kids_safe", false);
        config->save();
    }
}
