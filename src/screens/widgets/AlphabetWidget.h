#pragma once

#include <functional>
#include <string>
#include <vector>

#include "game/Game.h"
#include "screens/ScreenNames.h"
#include "screens/widgets/ScreenPictures.h"
#include "ui/widgets/JButton.h"
#include "ui/widgets/ScrollView.h"

class AlphabetWidget;
class Label;

// One row of element pictures of an alphabet list, laid out left to right without gaps.
class AlphabetLine : public Widget {
  public:
    AlphabetLine() = default;
    explicit AlphabetLine(AlphabetWidget* list) : list_(list) {}

    // Children from x = 0 rightwards at y = 0; the row spans their widths and the tallest height.
    bool fitToContent(bool visibleOnly) override;
    // Adds the picture of the element when it still fits into the list's width; false otherwise.
    bool addElement(const Game::ElementInfo* element, const std::string& name);

    void setList(AlphabetWidget* list) { list_ = list; }
    AlphabetWidget* getList() const { return list_; }

  private:
    AlphabetWidget* list_ = nullptr;
};

// The scrolling list of element pictures sorted by the elements' shown names, in letter groups
// with a header each when the language's alphabet orders by first letter. The screen may give it
// an index whose buttons "1", "2", ... show the letters and jump to their headers. Touches on the
// pictures go to the screen's delegate with the scrolling taken out; a release on a picture sends
// the click command with the element's name.
//
// XML: ScrollView's, "header_class", "header_xml", "index_label_xml", "header_label", "sound"
// (present: the index buttons click with "select_alphabetical_tab"), and a child "Command" with
// "cmd" and "handler".
class AlphabetWidget : public ScrollView, public ElementTouchDelegate, public JButtonDelegate {
  public:
    static constexpr const char* kTabSound = screen_sounds::kAlphabetTab;
    static constexpr const char* kSlideSound = screen_sounds::kAlphabetSlidePrefix;

    AlphabetWidget() = default;

    void load(const std::string& file, const TiXmlElement* element) override;
    void refresh() override;
    void unloadResources() override;
    void removeAllChildren() override;
    virtual void sendElementCommand(const std::string& element);
    virtual void rebuild();
    // The provider's elements when there is one, else the current game's opened elements.
    virtual Game::ElementMap getElements();

    void onElementDown(Widget* picture, const ofPoint& local) override;
    void onElementDrag(Widget* picture, const ofPoint& local) override;
    void onElementUp(Widget* picture, const ofPoint& local) override;
    // An index button: scrolls to the header of its number.
    void buttonClicked(JButton* button) override;
    // While a picture is pressed and pictures drag, the moves go to the picture instead of
    // scrolling the list.
    void touchMoved(const ofPoint& p) override;
    // With it on, a touch that begins on a picture drags the picture (for the delegate, a game
    // field that takes the dragged element) instead of scrolling the list; off after construction.
    void setDragsPictures(bool on) { dragsPictures_ = on; }
    bool dragsPictures() const { return dragsPictures_; }

    // Empties the list and builds it again.
    void reload();
    void setIndexWidget(Widget* index);
    Widget* getIndexWidget() const { return indexWidget_; }
    // A picture chosen at random; null for an empty list.
    Widget* getRandomElementImage() const;
    // The visible picture that overlaps the view most, and the share of its area in view.
    Widget* findMostVisibleElement(float* fraction = nullptr);

    // A picture of the list was made (the row keeps it).
    void addElementImage(Widget* picture) { elementImages_.push_back(picture); }
    const std::vector<Widget*>& getElementImages() const { return elementImages_; }
    const std::string& getHeaderXml() const { return headerXml_; }

    ElementTouchDelegate* outerDelegate = nullptr;
    std::function<Game::ElementMap()> elementProvider;

  protected:
    // A widget of that factory name, else a plain one.
    static Widget* createWidget(const std::string& name);
    static AlphabetLine* createAlphabetLine(const std::string& name);
    // The first label (button) after start in list order, or the first one once found is set.
    static Label* findLabelAfter(Widget* parent, const Widget* start, bool recursive, bool& found);
    static JButton* findButtonAfter(Widget* parent, const Widget* start, bool recursive, bool& found);

  private:
    void makeHeader(const std::string& letter);
    void setIndexLetter(int number, const std::string& letter);

    std::string headerClass_;
    std::string headerXml_;
    std::string indexLabelXml_;
    std::string headerLabel_;
    std::string tabSound_;
    std::string clickCommand_;
    std::string clickHandler_;
    Widget* indexWidget_ = nullptr;
    std::vector<Widget*> elementImages_;
    float dragStartY_ = 0.0f;
    bool dragsPictures_ = false;
    // A picture has the touch and has told the delegate of its press.
    bool pictureHeld_ = false;
};
