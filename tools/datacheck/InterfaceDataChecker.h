#pragma once

#include <string>
#include <vector>

#include "datacheck/GameDataChecker.h"
#include "foundation/Localization.h"

// Checks the screens of every aspect folder below a data root as the game reads them: its
// "layouts.xml" and each screen file it names, with the files those include through "xml". Reported:
// a declared screen file that does not exist, an included file that does not exist, a picture
// ("image" or "pressed", also on "State" and "Frame") that an image set of the aspect's shape does
// not provide through its fallback chain, a font that an image set's "fontconfig.xml" does not give
// in every language, and a text key of a "Text" (neither "no_format" 1 nor a "$" value) missing in a
// language, a sound a layout plays ("sound", a voice with "voice" 1) that the sound list lacks, and a
// font file a font list names that is missing or not a whole TrueType file. Aspect and image-set folders are
// those named "<width>x<height>"; an image set has the aspect's shape when both sides scale alike.
namespace datacheck {

// Problem files are named relative to root. host reads the languages under root/localization as the
// platform does.
std::vector<Problem> checkInterfaceData(const std::string& root, const LocalizationHost& host = {});

// Checks the names the code and the data use against the data below root: the list
// "sounds/sounds.xml" reads and the files it names exist; every sound and voice the code plays is in
// it; every text key the code uses, and every key the achievement list ("name", "desc"), the artifact
// list ("Name", "Desc"), the episodes' text properties, their element and group names and the menus'
// title of each package name, is in every language; each text file of a language parses and defines
// each key once; and no text of another language reads as the English one unless its key is listed
// in "localization/same_in_every_language.txt".
std::vector<Problem> checkNamesInUse(const std::string& root, const LocalizationHost& host = {});

}  // namespace datacheck
