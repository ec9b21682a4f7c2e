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
#include "modes/artifacts/ArtifactMng.h"
#include "screens/tutorials/TurorialMng.h"

namespace {

// What starts afresh when the file of that name is lost.
const char* lostProgressKey(const std::string& fileName, bool episode) {
    if (episode) return app_texts::kDamagedEpisode;
    if (fileName == "profile.json") return app_texts::kDamagedPlayers;
    if (fileName == "config.txt") return app_texts::kDamagedSettings;
    if (fileName == AchievementsMng::kSaveFile) return app_texts::kDamagedAchievements;
    if (fileName == ArtifactMng::kSaveFile) return app_texts::kDamagedArtifacts;
    if (fileName == TurorialMng::kSaveFile) return app_texts::kDamagedTutorials;
    if (fileName == OpenedElementsManager::kMainFile || fileName == OpenedElementsManager::kQuestFile)
        return app_texts::kDamagedFound;
    return app_texts::kDamagedOther;
}

}  // namespace

std::string setAsideMessage(const fileaccess::SetAsideFile& file, const std::string& episodeTitle,
                            const Localization* localization) {
    auto text = [localization](const char* key) { return localization ? localization->getText(key) : key; };
    const std::string fileName = std::filesystem::path(file.path).filename().string();
    const std::string lost = formatTemplate(text(lostProgressKey(fileName, !episodeTitle.empty())), {episodeTitle});
    const std::string where = file.aside.empty() ? formatTemplate(text(app_texts::kDamagedNotMoved), {file.path})
                                                 : formatTemplate(text(app_texts::kDamagedKept), {file.aside});
    return lost + " " + where;
}

std::string episodeTitleKey(const std::string& package) {
    std::string key = "EPISODE_" + package;
    std::transform(key.begin(), key.end(), key.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    return key;
}

void tellSetAsideFiles(Application& app) {
    for (const fileaccess::SetAsideFile& file : fileaccess::takeSetAsideFiles()) {
        std::string title;
        for (const auto& [name, game] : app.getGameFlowRef().getGames()) {
            if (game == nullptr || game->saveFileName != file.path) continue;
            const std::string key = episodeTitleKey(name);
            title = app.getLocalization() != nullptr ? app.getLocalization()->getText(key) : key;
            break;
        }
        app.showMessageBox(nullptr, 0, setAsideMessage(file, title, app.getLocalization()), app_texts::kOk);
    }
}
