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
#include "datacheck/InterfaceDataChecker.h"
#include "platform/DeviceLocalization.h"
#include "platform/FileAccess.h"
#include "platform/desktop/SteamDevice.h"

int main(int argc, char** argv) {
    const std::string root = argc > 1 ? argv[1] : "data";
    const FileTextReader reader = [&root](const std::string& path, std::string& text) {
        return fileaccess::readWhole(root + "/" + path, text);
    };
    std::vector<std::string> imageSets;
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(root + "/resolution", error)) {
        if (entry.is_directory()) imageSets.push_back(entry.path().filename().string());
    }
    std::sort(imageSets.begin(), imageSets.end());
    auto problems = datacheck::checkGameData("zentri_alto.xml", reader, imageSets);
    SteamDevice desktop;
    for (datacheck::Problem& problem : datacheck::checkInterfaceData(root, localizationHostFor(desktop)))
        problems.push_back(std::move(problem));
    for (const datacheck::Problem& problem : problems) {
        std::printf("%s/%s\n", root.c_str(), problem.toString().c_str());
    }
    if (problems.empty()) std::printf("%s: no problems\n", root.c_str());
    return problems.empty() ? 0 : 1;
}
