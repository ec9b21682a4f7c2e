#pragma once

#include <string>

#include "platform/FileAccess.h"

class Application;
class Localization;

// The text that tells the player of a save that could not be read and was moved aside: which
// progress starts afresh, and where the damaged copy lies. episodeTitle names the episode whose save
// it was (empty when it was none); without a localization the texts stay keys.
std::string setAsideMessage(const fileaccess::SetAsideFile& file, const std::string& episodeTitle,
                            const Localization* localization);

// The text key that names an episode on the play menu: "EPISODE_" and the package name in capitals.
std::string episodeTitleKey(const std::string& package);

// One box for each file moved aside since the last call, queued over the current screen. Main
// thread.
void tellSetAsideFiles(Application& app);
