/*
 * Answers the hidden-object model from memory: a text is looked up in the files map first and
 * then, when a root folder was given, on disk below it. The path methods build names under
 * "/data/", and the reader accepts only that prefix for the disk. addFuzzGame stores a
 * description, its layers and its objects under the paths this host builds, so a target can vary
 * one text and keep the others fixed. Message boxes and screen changes only raise counters.
 */
#pragma once

// The hidden-object model's host for the fuzz targets: files and saves in memory, or read from the
// bundled data folder, settings of its own, every element open.
#include <cstdint>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "foundation/Config.h"
#include "foundation/ObjectFactory.h"
#include "hog/HOGHost.h"
#include "MemoryFilesHost.h"

class HOGFuzzHost : public fuzzsupport::MemoryFilesHost<HOGHost> {
  public:
    // With a data folder, files missing in memory are read from it.
    explicit HOGFuzzHost(std::string dataRoot = std::string()) : root_(std::move(dataRoot)) {
        ObjectFactory::registerWidgets();
    }
    // Two spellings meet at one key: "data/hog/g.xml" loses its first five characters, "hog/g.xml"
    // loses none, and both become "/data/hog/g.xml".
    std::string resourcePath(const std::string& name) const override {
        const size_t skip = name.rfind("data/", 0) == 0 ? 5 : 0;
        return "/data/" + name.substr(skip);
    }
    std::string resolutionPath(const std::string& name) const override {
        return "/data/resolution/683x384/" + name;
    }
    std::string dataRoot() const override { return "/data/"; }
    bool readTextFile(const std::string& path, std::string& text) override {
        if (fuzzsupport::readStored(files, path, text)) return true;
        if (root_.empty() || path.rfind("/data/", 0) != 0) return false;
        // Cutting five characters keeps the slash after "/data", so the root "assets" with
        // "/data/hog/g.xml" opens "assets/hog/g.xml".
        std::ifstream in(root_ + path.substr(5), std::ios::binary);
        if (!in) return false;
        text.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        return true;
    }
    // An empty name, or one that starts with 'x', counts as closed, so the name alone lets a
    // target reach both answers.
    bool isMainElementOpened(const std::string& name) override { return !name.empty() && name[0] != 'x'; }
    void showPlayBox(DialogDelegate*, const std::string&, const std::string&, const std::string&) override { ++boxes; }
    void replaceHistory(const std::vector<std::string>&) override {}
    void changeScreen(const std::string&, const std::string&) override { ++switches; }
    ScalingImage* takeImage(const std::string&) override { return nullptr; }
    void giveBackImage(const std::string&) override {}

    int boxes = 0;
    int switches = 0;

  private:
    std::string root_;
};

// A small game of three layers and objects, for the targets that vary one of its files.
inline const char* kFuzzDescription = R"(<Game id="g"><Data visual="v.xml" logic="l.xml"/><Unlocked>0</Unlocked>
<UnlockedElements>a b</UnlockedElements><Scenario id="s" objects="2" of="3" mode="7" repeat="2"/>
<Scenario id="t" of="0" mode="2"><Objects><Object name="b"/></Objects></Scenario></Game>)";
inline const char* kFuzzLayers = R"(<Layers><Layer name="a" path="./a" x="3" y="4"/><Layer name="b" path="./b" by_rect="1"/>
<Layer name="c" transparent="1" path="../c"/><Layer class="hogBaseLayer" name="d"/></Layers>)";
inline const char* kFuzzObjects = R"(<Objects><Object class="hog_item" name="a"><Clicker/><Contours file="x"/></Object>
<Object class="hog_item" name="b"><Clicker/><Reaction>p;q;?</Reaction></Object><Object name="c"/>
<Object class="hog_item" name="d"><Clicker/><Layer/><Layer/></Object></Objects>)";

// The last two keys must match the visual and logic names in the description; a description naming
// other files will not find these texts.
inline void addFuzzGame(HOGFuzzHost& host, const std::string& description, const std::string& layers,
                        const std::string& objects) {
    host.files["/data/hog/g.xml"] = description;
    host.files["/data/resolution/683x384/v.xml"] = layers;
    host.files["/data/resolution/683x384/l.xml"] = objects;
}
