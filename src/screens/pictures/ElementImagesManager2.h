#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "game/Game.h"
#include "graphics/ImageFrame.h"
#include "kit/ofPoint.h"
#include "kit/ofRectangle.h"
#include "screens/pictures/HeldPictures.h"

// The frame drawn around an element, by its state, and the other shared pictures of an element.
enum ElementFrameKind : int {
    kFrameSolid = 2,
    kFrameNoPair = 3,
    kFrameFinal = 4,
    kFrameGhost = 5,
    kFrameTransparency = 6,
    kFrameShadow = 7,
    kFrameSelectBorder = 8,
    kFrameSubstrate = 9,
};

// An element's picture: its cell of a sheet and an optional overlay, in design units.
struct ElementPicture {
    ScalingImage* atlas = nullptr;
    ofRectangle rect;
    ScalingImage* addition = nullptr;
    ofRectangle additionRect;
};

// The picture and colour of one frame kind.
struct ElementFrameStyle {
    std::string image;
    ScalingImage* picture = nullptr;
    ofRectangle rect;
    uint32_t color = 0xff000000u;
};

// Everything needed to draw an element: its cell of a sheet, its overlay, and the frames and
// colours of the element states, read once from a picture description ("elements/elements.xml" for
// the game's elements). Holds one image-cache reference per picture taken until it goes; the
// Application's image manager must outlive it. Main thread.
class ElementImagesManager2 {
  public:
    ElementImagesManager2() = default;
    virtual ~ElementImagesManager2() = default;
    ElementImagesManager2(const ElementImagesManager2&) = delete;
    ElementImagesManager2& operator=(const ElementImagesManager2&) = delete;

    // Reads the description of that name in the current image set. A missing or unreadable file
    // gives no element pictures and the default frames. Only the first call loads.
    void load(const std::string& path);
    bool isLoaded() const { return loaded_; }
    // The pictures load() of that path takes from the image cache, each once, so that they can be
    // decoded ahead; none for a description that cannot be read. Any thread.
    static std::vector<std::string> pictureNames(const std::string& path);

    // The element's sheet and cell; an empty frame for an unknown name.
    ImageFrame getElementFrame(const std::string& name) const;
    // The element's whole overlay picture; an empty frame for an unknown name or no overlay.
    ImageFrame getAdditionFrame(const std::string& name) const;
    // The picture of a frame kind at its full size; empty when the kind has no picture.
    ImageFrame getFrameStyleFrame(int kind) const;
    // The colour of a frame kind, with a fixed colour for each kind that has no style.
    uint32_t getFrameStyleColor(int kind) const;
    // Ghost while the element is locked, else final or no-pair while the game flow shows those
    // marks (final first), else solid.
    ElementFrameKind getFrameKind(const Game::ElementInfo& element) const;
    // The text under an element drawn with that kind: its localised name, "LOCKED" for a ghost,
    // nothing for the kinds that are not element states.
    std::string getKindTitle(int kind, const std::string& name) const;

    const std::map<std::string, ElementPicture>& getPictures() const { return pictures_; }
    const std::map<int, ElementFrameStyle>& getFrameStyles() const { return frameStyles_; }
    const std::map<std::string, ScalingImage*>& getAtlases() const { return held_.atlases(); }

    // The largest width and height of the frame pictures: the size of an element cell.
    ofPoint elementSize;

  private:
    void readFrameStyles(const TiXmlNode& root);
    void storeFrameStyle(int kind, const std::string& image, uint32_t color);

    HeldPictures held_;
    std::map<std::string, ElementPicture> pictures_;
    std::map<int, ElementFrameStyle> frameStyles_;
    bool loaded_ = false;
};
