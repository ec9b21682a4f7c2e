#pragma once

#include <string>
#include <vector>

#include "kit/ofPoint.h"
#include "kit/ofRectangle.h"
#include "ui/widgets/Widget.h"

class TiXmlElement;

// Directions an arrow points in. A bent direction (main direction d1 turned towards d2) is
// (d1 << d1) | d2.
namespace tutorial_direction {
inline constexpr int kUp = 4;
inline constexpr int kLeft = 5;
inline constexpr int kRight = 6;
inline constexpr int kDown = 7;
inline constexpr int kDownLeft = (kDown << kDown) | kLeft;     // 901
inline constexpr int kDownRight = (kDown << kDown) | kRight;   // 902
inline constexpr int kUpLeft = (kUp << kUp) | kLeft;           // 69
inline constexpr int kUpRight = (kUp << kUp) | kRight;         // 70
inline constexpr int kLeftUp = (kLeft << kLeft) | kUp;         // 164
inline constexpr int kLeftDown = (kLeft << kLeft) | kDown;     // 167
inline constexpr int kRightUp = (kRight << kRight) | kUp;      // 388
inline constexpr int kRightDown = (kRight << kRight) | kDown;  // 391
}  // namespace tutorial_direction

// An arrow with a short text that bobs around the point it rests at. Loaded from a small layout
// file: "speed" (x and y rates in half-cycles per second), "amp" (amplitude in design units) and
// "text" (a localization key for its child "text").
class TutorialArrow : public Widget {
  public:
    TutorialArrow();
    explicit TutorialArrow(const std::string& name);
    ~TutorialArrow() override;

    void load(const std::string& file, const TiXmlElement* element) override;
    // Starts the bobbing at a random phase.
    void refresh() override;
    // Rests at that point.
    void setPosition(const ofPoint& p) override;
    void setPositionXY(float x, float y) override;
    // Moves to the resting point plus offset plus the bob of this moment; the children "plate" and
    // "text" are moved back inside the current screen where they would leave it.
    void update(double& dt) override;
    // Sets the text of the descendant "text" when it is a label; nothing otherwise.
    virtual void setText(bool isKey, const std::string& text);

    const ofPoint& getBasePosition() const { return basePosition; }
    const ofPoint& getSpeed() const { return speed; }
    float getAmplitude() const { return amplitude; }
    double getTime() const { return time; }
    const ofPoint& getOffset() const { return offset; }
    void setOffset(const ofPoint& p) { offset = p; }

  private:
    void keepTextOnScreen(const ofPoint& bob);

    ofPoint basePosition{0.0f, 0.0f, 0.0f};
    // The plate and text as their file places them (children read again start anew).
    Widget* placedPlate_ = nullptr;
    ofPoint plateHome_;
    ofPoint textHome_;
    ofPoint speed{1.0f, 0.0f, 0.0f};
    ofPoint offset{0.0f, 0.0f, 0.0f};
    float amplitude = 3.0f;
    double time = 0.0;
};

// The arrows of one tutorial step: one arrow per id, made on first use, pointed at a widget or a
// rectangle of the current screen and taken off again by removeAll. A target tunes its arrow with
// the properties "tutorial_direction", "tutorial_file", "tut_offset" and "tut_no_show".
//
// An arrow on screen belongs to the widget it was put in, which deletes it with itself; the popup
// keeps its arrows by references that turn null then. An arrow that never got a parent is the
// popup's own and is deleted by removeAll or the destructor.
class TutorialPopup {
  public:
    TutorialPopup();
    virtual ~TutorialPopup();
    TutorialPopup(const TutorialPopup&) = delete;
    TutorialPopup& operator=(const TutorialPopup&) = delete;

    // Points arrow id at a rectangle in screen units; target (may be null) supplies the properties.
    virtual void showAtRect(const std::string& id, const std::string& text, int direction,
                            const ofRectangle& rect, const ofPoint& offset, Widget* target);
    // Points arrow id at the target's screen rectangle; a null target hides the arrow.
    virtual void showAtWidget(const std::string& id, const std::string& text, int direction, Widget* target,
                              const ofPoint& offset);
    // As showAtWidget with the direction the target's "tutorial_direction" names; nothing for a
    // null target.
    virtual void show(const std::string& id, const std::string& text, Widget* target, const ofPoint& offset);
    // Puts arrow id inside the target itself, placed in the target's own coordinates.
    virtual void showInWidget(const std::string& id, const std::string& text, int direction, Widget* target,
                              const ofPoint& offset);

    // One layout file per direction, in the order of directionOrder(); empty: the twelve defaults.
    void setArrowFiles(const std::vector<std::string>& files);
    const std::vector<std::string>& getArrowFiles() const { return arrowFiles; }
    // The file of that direction; the first file for an unknown direction.
    std::string getArrowFile(int direction) const;
    // The arrow of that id, made hidden when there is none yet.
    TutorialArrow* getArrow(const std::string& id);
    // Takes every arrow off: those on a screen are marked for deletion, the others deleted.
    void removeAll();
    // The arrows still alive, in creation order.
    std::vector<TutorialArrow*> getArrows() const;

    // The code of a direction name; "left" for an unknown or empty name.
    static int parseDirection(const std::string& name);
    // How far an arrow pointing in that direction sits from the centre of a target of that size.
    static ofPoint getDisplacement(int direction, float width, float height);
    // The twelve direction codes in the order of the arrow files.
    static const std::vector<int>& directionOrder();
    // The twelve default arrow files, in that order.
    static const std::vector<std::string>& defaultArrowFiles();
    // The target's rectangle in screen units: its global transform applied to its origin and to
    // the far corner of its bounds.
    static ofRectangle screenRectOf(Widget* target);

  private:
    struct Entry {
        TutorialArrow* arrow = nullptr;  // valid while ref is alive
        WidgetRef ref;
    };
    // Gives the arrow its layout file: the target's "tutorial_file", else the direction's.
    void loadArrowFile(TutorialArrow* arrow, int direction, Widget* target);
    // Deletes the dead entries' bookkeeping.
    void dropDeadArrows();

    std::vector<Entry> arrows;
    std::vector<std::string> arrowFiles;
};
