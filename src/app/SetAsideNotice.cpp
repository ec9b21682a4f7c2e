/*
 * Turns the save files that were moved aside into message boxes for the player. tellSetAsideFiles
 * takes the pending list and looks for a title for each file, first from a hidden-object file
 * name, then from the running games' save paths. For "config.txt" it also asks lostSettings which
 * values fell back. setAsideMessage then joins two sentences, what was lost and where the file
 * lies now. A missing localization is tolerated throughout: the text keys themselves are shown.
 */
#include "app/SetAsideNotice.h"

#include <algorithm>
#include <cctype>
#include <filesystem>

#include "app/AppNames.h"
#include "app/Application.h"
#include "foundation/Localization.h"
#include "foundation/TextTemplate.h"
#include "game/AchievementsMng.h"
#include "game/Game.h"
#include "game/GameFlow.h"
#include "game/OpenedElementsManager.h"
#include "foundation/SharedNames.h"
#include "modes/artifacts/ArtifactMng.h"
#include "planet/PlanetMissionMng.h"
#include "shop/AutoOffers.h"
#include "shop/Commodities.h"
#include "shop/Commodity.h"
#include "shop/Shop.h"
#include "screens/tutorials/TurorialMng.h"

namespace {

// The number n of a hidden-object scene's save "hog_game_<n>_save.xml"; empty for another file.
std::string hiddenObjectScene(const std::string& fileName) {
    static const std::string kLead = "hog_game_";
    static const std::string kTail = "_save.xml";
    // The size test must come first: it keeps the tail comparison from starting before the string
    // does. By using <= it also turns away "hog_game__save.xml", whose 18 characters are just lead
    // and tail with no number between them.
    if (fileName.size() <= kLead.size() + kTail.size() || fileName.rfind(kLead, 0) != 0 ||
        fileName.compare(fileName.size() - kTail.size(), kTail.size(), kTail) != 0)
        return {};
    const std::string number = fileName.substr(kLead.size(), fileName.size() - kLead.size() - kTail.size());
    // Digits only: "hog_game_2_save.xml" gives "2", while "hog_game_a_save.xml" gives an empty
    // string and counts as another kind of file.
    return number.find_first_not_of("0123456789") == std::string::npos ? number : std::string();
}

// What starts afresh when the file of that name is lost.
const char* lostProgressKey(const std::string& fileName, bool episode) {
    // Tested before the episode flag, because tellSetAsideFiles passes a title for hidden-object
    // scenes too, and setAsideMessage derives the flag from a non-empty title. In the other order
    // a scene would be reported as an episode.
    if (!hiddenObjectScene(fileName).empty()) return app_texts::kDamagedHiddenObject;
    if (episode) return app_texts::kDamagedEpisode;
    if (fileName == "profile.json") return app_texts::kDamagedPlayers;
    if (fileName == AchievementsMng::kSaveFile) return app_texts::kDamagedAchievements;
    if (fileName == ArtifactMng::kSaveFile) return app_texts::kDamagedArtifacts;
    if (fileName == TurorialMng::kSaveFile) return app_texts::kDamagedTutorials;
    if (fileName == OpenedElementsManager::kMainFile || fileName == OpenedElementsManager::kQuestFile)
        return app_texts::kDamagedFound;
    if (fileName == "planet_save.xml") return app_texts::kDamagedPlanet;
    if (fileName == PlanetMissionMng::kSaveFile) return app_texts::kDamagedMissions;
    if (fileName == "notifications_save.xml") return app_texts::kDamagedNotifications;
    if (fileName == "purchases.xml") return app_texts::kDamagedPurchases;
    if (fileName == AutoOffers::kSaveFile) return app_texts::kDamagedOffers;
    if (fileName == "statistics.xml") return app_texts::kDamagedStatistics;
    if (fileName == shared_names::kFeatureFile) return app_texts::kDamagedFeatured;
    return app_texts::kDamagedOther;
}

}  // namespace

LostSettings lostSettings(const Config::UserFileRead& read, const Commodities* goods, const Localization* localization) {
    auto text = [localization](const std::string& key) { return localization ? localization->getText(key) : key; };
    LostSettings lost;
    // One readable key is enough to count as partly read. With none, lastRead stays unused and
    // gone() answers true for every key.
    lost.partly = !read.keys.empty();
    const std::string lastRead = lost.partly ? *std::max_element(read.keys.begin(), read.keys.end()) : std::string();
    // Written in key order: a key after the last one read was in the part that is gone.
    auto gone = [&](const std::string& key) {
        // Plain string order, and strict, so the last key read counts as kept. If that was
        // "initgame_params_mana", the mana is kept but "initgame_params_mana_buy", which sorts
        // after it, is gone.
        return !lost.partly || key > lastRead;
    };
    std::vector<std::string> parts;
    auto joined = [&](const std::vector<std::string>& items) {
        std::string all;
        for (size_t i = 0; i < items.size(); ++i) {
            // The last item gets the localized "and", the earlier ones a comma: three items read
            // "a, b and c", two read "a and b", and a single one stands alone.
            if (i > 0) all += i + 1 == items.size() ? " " + text(app_texts::kLostAnd) + " " : std::string(", ");
            all += items[i];
        }
        return all;
    };
    if (gone("initgame_params_mana")) parts.push_back(text(app_texts::kLostMana));
    if (gone("initgame_params_mana_buy")) parts.push_back(text(app_texts::kLostBoughtMana));
    std::vector<std::string> hints;
    std::vector<std::string> others;
    if (goods != nullptr) {
        for (const auto& [name, good] : goods->goods()) {
            // The cast yields null both for a null good and for one of another class, so the test
            // below must check it before it asks for the title. Mana is skipped there because it
            // has its own two entries above.
            const auto* counted = dynamic_cast<const CommodityInConfig*>(good.get());
            if (counted == nullptr || name == "mana" || good->getTitle().empty()) continue;
            // A good is named as soon as either of its two counts is gone.
            if (!gone(counted->freeKey()) && !gone(counted->boughtKey())) continue;
            (name.rfind("hint", 0) == 0 && name.size() == 5 ? hints : others).push_back(text(good->getTitle()));
        }
    }
    if (!hints.empty()) parts.push_back(formatTemplate(text(app_texts::kLostHints), {joined(hints)}));
    if (!others.empty()) parts.push_back(formatTemplate(text(app_texts::kLostGoods), {joined(others)}));
    if (gone("hog_saw_first_level") || gone("showed_intro") || gone("tutorial_complete"))
        parts.push_back(text(app_texts::kLostTutorials));
    // "~" sorts after letters, digits and "_", so this probe stands for the end of the "options_"
    // keys. A file read up to "options_a" reports the options as lost; one read up to
    // "showed_intro" does not.
    if (gone("options_~")) parts.push_back(text(app_texts::kLostOptions));
    // A file cut behind all the keys probed above leaves the list empty, and the message still
    // needs something to name.
    if (parts.empty()) parts.push_back(text(app_texts::kLostOther));
    lost.what = joined(parts);
    return lost;
}

std::string setAsideMessage(const fileaccess::SetAsideFile& file, const std::string& episodeTitle,
                            const Localization* localization, const LostSettings* settings) {
    auto text = [localization](const char* key) { return localization ? localization->getText(key) : key; };
    const std::string fileName = std::filesystem::path(file.path).filename().string();
    std::string lost;
    if (fileName == "config.txt") {
        // Without details from the caller an empty read is assumed: everything counts as lost, and
        // no goods are named.
        const LostSettings everything = settings != nullptr ? *settings : lostSettings({}, nullptr, localization);
        lost = formatTemplate(text(everything.partly ? app_texts::kDamagedSettingsCut : app_texts::kDamagedSettings),
                              {everything.what});
    } else {
        lost = formatTemplate(text(lostProgressKey(fileName, !episodeTitle.empty())), {episodeTitle});
    }
    // An empty aside path means the file is still in its old place, so that path is shown instead.
    const std::string where = file.aside.empty() ? formatTemplate(text(app_texts::kDamagedNotMoved), {file.path})
                                                 : formatTemplate(text(app_texts::kDamagedKept), {file.aside});
    return lost + " " + where;
}

std::string episodeTitleKey(const std::string& package) {
    std::string key = "EPISODE_" + package;
    // The characters pass through unsigned char because std::toupper is undefined for negative
    // values.
    std::transform(key.begin(), key.end(), key.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    return key;
}

std::string hiddenObjectTitleKey(const std::string& fileName) {
    const std::string number = hiddenObjectScene(fileName);
    return number.empty() ? std::string() : "HOG_GAME_" + number + "_NAME";
}

void tellSetAsideFiles(Application& app) {
    for (const fileaccess::SetAsideFile& file : fileaccess::takeSetAsideFiles()) {
        std::string title;
        const std::string scene = hiddenObjectTitleKey(std::filesystem::path(file.path).filename().string());
        if (!scene.empty()) title = app.getLocalization() != nullptr ? app.getLocalization()->getText(scene) : scene;
        // Games are matched by full path, not by file name alone, and a match replaces a title
        // found above.
        for (const auto& [name, game] : app.getGameFlowRef().getGames()) {
            if (game == nullptr || game->saveFileName != file.path) continue;
            const std::string key = episodeTitleKey(name);
            title = app.getLocalization() != nullptr ? app.getLocalization()->getText(key) : key;
            break;
        }
        // Declared outside the branch because lost points to it until the message is built.
        LostSettings settings;
        const LostSettings* lost = nullptr;
        if (std::filesystem::path(file.path).filename() == "config.txt" && app.getConfig() != nullptr) {
            Shop* shop = app.getOwnShop();
            settings = lostSettings(app.getConfig()->lastUserFileRead(), shop != nullptr ? &shop->goods() : nullptr,
                                    app.getLocalization());
            lost = &settings;
        }
        app.showMessageBox(nullptr, 0, setAsideMessage(file, title, app.getLocalization(), lost), app_texts::kOk);
    }
}
