#pragma once

#include <map>
#include <string>
#include <vector>

class ImageManager;
class ScalingImage;
class TiXmlDocument;
class TiXmlNode;

// The pictures a picture keeper took from the image cache, each with one reference that goes back
// when the keeper goes. Sheets are taken once per name however often they are asked for; any other
// picture takes one reference per call. The image cache must outlive the keeper.
class HeldPictures {
  public:
    HeldPictures() = default;
    ~HeldPictures();
    HeldPictures(const HeldPictures&) = delete;
    HeldPictures& operator=(const HeldPictures&) = delete;

    // The cache to take pictures from; without one every picture is missing.
    void setImageManager(ImageManager* images) { images_ = images; }

    // The sheet of that name: null for an empty name or a sheet that cannot be loaded.
    ScalingImage* acquireAtlasPicture(const std::string& name);
    // A picture with one more reference; null for an empty name or one that cannot be loaded.
    ScalingImage* acquirePicture(const std::string& name);

    // Every sheet taken, by name.
    const std::map<std::string, ScalingImage*>& atlases() const { return atlases_; }

  private:
    ImageManager* images_ = nullptr;
    std::map<std::string, ScalingImage*> atlases_;
    std::vector<std::string> pictures_;
};

// The node that holds a picture description's "Background" and "Layout": the document itself when
// they stand at its top level, else its root element (a wrapper around them).
const TiXmlNode& pictureDescriptionRoot(const TiXmlDocument& document);

// What sheet pixels are divided by to give design units: the screen's content scale, or 1 while
// that scale is not positive.
float sheetPixelsPerDesignUnit();
