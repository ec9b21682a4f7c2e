// The bundled content of the landscape panes: the closed groups' grid of each landscape shape has
// an arrangement with a cell for every group up to more groups than any sample episode opens, and
// every group of the sample game has its sketch in the full and the half-size image set.
#include <gtest/gtest.h>
#include <tinyxml.h>

#include <algorithm>
#include <filesystem>
#include <set>
#include <string>

#include "game/GamePackageList.h"
#include "platform/FileAccess.h"

namespace {

std::string dataPath(const std::string& path) {
    return std::string(ZENTRI_DATA_DIR) + "/" + path;
}

// The groups of each episode of the sample game.
std::vector<std::set<std::string>> episodeGroups() {
    // The list asks for files by paths relative to the data folder, so the reader puts that folder
    // in front.
    GamePackageList list([](const std::string& path, std::string& text) {
        return fileaccess::readWhole(dataPath(path), text);
    });
    list.load("zentri_alto.xml");
    std::vector<std::set<std::string>> out;
    // One set per episode, in list order. Elements sharing a group count once, elements without a
    // group are left out, and an episode with no groups still adds an empty set.
    for (const auto& [package, episode] : list.getEpisodes()) {
        std::set<std::string> groups;
        for (const auto& [name, info] : episode->elements.elements)
            if (!info.group.empty()) groups.insert(info.group);
        out.push_back(groups);
    }
    return out;
}

TEST(SampleLandscapePanes, EachShapesGridPlacesEveryGroupOfTheLargestEpisode) {
    size_t most = 0;
    for (const auto& groups : episodeGroups()) most = std::max(most, groups.size());
    // Guards the final comparison: if the game list failed to load, most would be 0 and any number
    // of arrangements would satisfy it.
    ASSERT_GT(most, 1u);
    for (const char* shape : {"1366x768", "1024x768"}) {
        SCOPED_TRACE(shape);
        TiXmlDocument document;
        ASSERT_TRUE(document.LoadFile(
            dataPath(std::string("aspect/") + shape + "/interface/closed_groups_widget.xml")));
        const TiXmlElement* root = document.RootElement();
        ASSERT_NE(root, nullptr);
        size_t counts = 0;
        for (const TiXmlElement* arrangement = root->FirstChildElement(); arrangement != nullptr;
             arrangement = arrangement->NextSiblingElement()) {
            // An arrangement's name is the number of groups it is for, and its cells are named
            // from 0 up: "3" must hold exactly "0", "1" and "2". The name must be present and
            // start with a number, as stoi throws otherwise.
            const int count = std::stoi(arrangement->Attribute("name"));
            std::set<std::string> cells;
            std::set<std::pair<double, double>> places;
            for (const TiXmlElement* cell = arrangement->FirstChildElement(); cell != nullptr;
                 cell = cell->NextSiblingElement()) {
                cells.insert(cell->Attribute("name"));
                // TinyXML leaves the variable untouched when the attribute is missing, so the -1
                // makes a cell without a position fail the check below.
                double x = -1, y = -1;
                cell->QueryDoubleAttribute("x", &x);
                cell->QueryDoubleAttribute("y", &y);
                EXPECT_TRUE(x >= 0 && y >= 0) << count;
                // Equal positions collapse into one entry, so two cells on the same spot leave
                // fewer places than the count. A cell name used twice is hidden by the set of
                // names, but at a spot of its own it gives one place too many.
                places.insert({x, y});
            }
            std::set<std::string> wanted;
            for (int i = 0; i < count; ++i) wanted.insert(std::to_string(i));
            EXPECT_EQ(cells, wanted) << "arrangement " << count;
            EXPECT_EQ(places.size(), static_cast<size_t>(count)) << "two cells share a place in " << count;
            ++counts;
        }
        EXPECT_GE(counts, most);
    }
}

// The groups of all episodes are merged first, so a group used in several is looked up once per
// image set. The checks are non-fatal, so one run reports every missing sketch.
TEST(SampleLandscapePanes, EveryGroupHasItsSketchInBothSheetSets) {
    std::set<std::string> groups;
    for (const auto& episode : episodeGroups()) groups.insert(episode.begin(), episode.end());
    for (const std::string& group : groups) {
        for (const char* set : {"1366x768", "683x384"}) {
            const std::filesystem::path file(
                dataPath(std::string("resolution/") + set + "/groups/sketch/" + group + ".png"));
            EXPECT_TRUE(std::filesystem::is_regular_file(file)) << file;
        }
    }
}

}  // namespace
