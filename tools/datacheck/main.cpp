// zentri-check-data [data folder]: checks the element game's data below the folder (default
// "data"), with the pictures of every image set under its "resolution" folder, and the screens of
// every aspect folder, and prints each problem as "file:line: message". Exit status 1 when there is
// one.
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "datacheck/GameDataChecker.h"
#include "datacheck/GoodsDataChecker.h"
#include "datacheck/HOGDataChecker.h"
#include "datacheck/InterfaceDataChecker.h"
#include "datacheck/MissionDataChecker.h"
#include "datacheck/PlanetDataChecker.h"
#include "platform/DeviceLocalization.h"
#include "platform/FileAccess.h"
#include "platform/desktop/SteamDevice.h"

namespace {

constexpr char kUsage[] =
    "usage: zentri-check-data [data folder]\n"
    "Checks the game data below the folder (default \"data\"): the package list, the episodes, their\n"
    "element and reaction tables, the achievements, the pictures of every image set (each one its own),\n"
    "the screens of every aspect, the fonts, the sounds, the texts of every language (every key the\n"
    "data and the code use, each defined once, none left in English unless listed in\n"
    "localization/same_in_every_language.txt), the goods with their packs, the price lists and\n"
    "the hidden-object games, the planet's layers and the planet missions. Prints\n"
    "each problem as \"file:line: message\"; exit status 0 when there is none, 1 when there is one, 2 on a wrong call.\n";

}  // namespace

int main(int argc, char** argv) {
    // Help is tested before the argument count, so "--help" followed by further arguments still
    // prints to stdout and gives 0.
    if (argc > 1 && (std::string(argv[1]) == "--help" || std::string(argv[1]) == "-h")) {
        std::fputs(kUsage, stdout);
        return 0;
    }
    // An unknown option such as "-x" is a wrong call, not a folder name. An empty argument passes
    // here and is turned down by the folder test below.
    if (argc > 2 || (argc > 1 && argv[1][0] == '-')) {
        std::fputs(kUsage, stderr);
        return 2;
    }
    const std::string root = argc > 1 ? argv[1] : "data";
    std::error_code folderError;
    // With the error code overload, a missing or inaccessible path gives false instead of
    // throwing, and so ends in status 2.
    if (!std::filesystem::is_directory(root, folderError)) {
        std::fprintf(stderr, "zentri-check-data: the data folder \"%s\" does not exist or is not a folder\n",
                     root.c_str());
        return 2;
    }
    // Checks name files relative to the data root, and the reader puts the root in front. It holds
    // root by reference, so it must not outlive it.
    const FileTextReader reader = [&root](const std::string& path, std::string& text) {
        return fileaccess::readWhole(root + "/" + path, text);
    };
    std::vector<std::string> imageSets;
    std::error_code error;
    // If "resolution" cannot be opened, the error code keeps the constructor from throwing and the
    // loop has no entries, so imageSets stays empty. Plain files in the folder are skipped.
    for (const auto& entry : std::filesystem::directory_iterator(root + "/resolution", error)) {
        if (entry.is_directory()) imageSets.push_back(entry.path().filename().string());
    }
    // Directory order is unspecified; sorting gives checkGameData the same order of sets on every
    // machine.
    std::sort(imageSets.begin(), imageSets.end());
    // This check takes the reader and the set names, while the ones after it take the root folder.
    // Their results are appended, so the output follows the order of the calls.
    auto problems = datacheck::checkGameData("zentri_alto.xml", reader, imageSets);
    SteamDevice desktop;
    for (datacheck::Problem& problem : datacheck::checkInterfaceData(root, localizationHostFor(desktop)))
        problems.push_back(std::move(problem));
    for (datacheck::Problem& problem : datacheck::checkNamesInUse(root, localizationHostFor(desktop)))
        problems.push_back(std::move(problem));
    for (datacheck::Problem& problem : datacheck::checkGoodsData(root, localizationHostFor(desktop)))
        problems.push_back(std::move(problem));
    for (datacheck::Problem& problem : datacheck::checkHOGData(root, localizationHostFor(desktop)))
        problems.push_back(std::move(problem));
    for (datacheck::Problem& problem : datacheck::checkMissionData(root, localizationHostFor(desktop)))
        problems.push_back(std::move(problem));
    for (datacheck::Problem& problem : datacheck::checkPlanetData(root)) problems.push_back(std::move(problem));
    for (const datacheck::Problem& problem : problems) {
        // The root goes in front of the problem's own text: with the root "data", a problem in
        // "planet/planet.xml" is printed starting with "data/planet/planet.xml".
        std::printf("%s/%s\n", root.c_str(), problem.toString().c_str());
    }
    if (problems.empty()) std::printf("%s: no problems\n", root.c_str());
    return problems.empty() ? 0 : 1;
}
