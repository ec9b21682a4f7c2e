#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "graphics/ImageFrame.h"
#include "kit/ofPoint.h"
#include "kit/ofRectangle.h"
#include "screens/pictures/HeldPictures.h"

// A group's picture: its cell of a sheet in design units and its background colour.
struct GroupPicture {
    ScalingImage* picture = nullptr;
    ofRectangle rect;
    uint32_t color = 0xffffffffu;
};

// The picture and background colour of every element group, read once from "groups/groups.xml".
// Holds one image-cache reference per sheet until it goes; the Application's image manager must
// outlive it. Main thread.
class GroupImagesManager {
  public:
    GroupImagesManager() = default;
    virtual ~GroupImagesManager() = default;
    GroupImagesManager(const GroupImagesManager&) = delete;
    GroupImagesManager& operator=(const GroupImagesManager&) = delete;

    // Reads the description at that path (already resolved into the image set); a missing or
    // unreadable file gives no groups. Only the first call loads.
    void load(const std::string& path);
    bool isLoaded() const { return loaded_; }
    // The sheets load() of that path takes from the image cache, each once, so that they can be
    // decoded ahead. Any thread.
    static std::vector<std::string> pictureNames(const std::string& path);

    // The group's sheet and cell; an empty frame for an unknown name.
    ImageFrame getGroupFrame(const std::string& name) const;
    // The group's background colour; 0xffffffff for an unknown name.
    uint32_t getGroupColor(const std::string& name) const;

    const std::map<std::string, GroupPicture>& getPictures() const { return pictures_; }
    const std::map<std::string, ScalingImage*>& getAtlases() const { return held_.atlases(); }

    // The largest cell width and height of all groups.
    ofPoint groupSize;

  private:
    HeldPictures held_;
    std::map<std::string, GroupPicture> pictures_;
    bool loaded_ = false;
};
