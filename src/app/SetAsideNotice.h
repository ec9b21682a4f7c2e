#pragma once

#include <string>
#include <vector>

#include "foundation/Config.h"
#include "platform/FileAccess.h"

class Application;
class Commodities;
class Localization;

// What a damaged settings file took with it, for its box: the things that went back to their
// start values, in words, and whether part of the file could still be read.
struct LostSettings {
    std::string what;
    bool partly = false;
};
// The settings file's loss as the last load read it: everything when nothing could be read, else
// what the file (written in key order) held after its last readable key. goods names the goods
// counted in the settings; without a localization the texts stay keys.
LostSettings lostSettings(const Config::UserFileRead& read, const Commodities* goods, const Localization* localization);

// The text that tells the player of a save that could not be read and was moved aside: which
// progress starts afresh, and where the damaged copy lies. episodeTitle names the episode (or the
// hidden-object scene) whose save it was (empty when it was none); without a localization the texts
// stay keys.
std::string setAsideMessage(const fileaccess::SetAsideFile& file, const std::string& episodeTitle,
                            const Localization* localization, const LostSettings* settings = nullptr);

// The text key that names an episode on the play menu: "EPISODE_" and the package name in capitals.
std::string episodeTitleKey(const std::string& package);
// The text key that names the hidden-object scene whose save has that file name
// ("hog_game_2_save.xml": "HOG_GAME_2_NAME"); empty for another file.
std::string hiddenObjectTitleKey(const std::string& fileName);

// One box for each file moved aside since the last call, queued over the current screen. Main
// thread.
void tellSetAsideFiles(Application& app);
