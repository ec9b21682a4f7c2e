/*
 * Supplies the cell sizes, group buttons and element pictures, each through a replaceable function
 * with a built-in default. A call uses the function member if one is set and falls back to the
 * default only when it is empty. The default element picture passes its touches on to the list's
 * delegate.
 */
#include "screens/widgets/ScreenPictures.h"

#include "screens/pictures/ElementImagesManager2.h"
#include "screens/pictures/GroupImagesManager.h"
#include "screens/widgets/ElementImage.h"
#include "screens/widgets/GroupImage.h"
#include "ui/UiHost.h"
#include "ui/widgets/JButton.h"
#include "ui/widgets/Widget.h"

namespace {

// An element picture of a list, which hands its touches on to the list.
class ListElementImage : public ElementImage, private ElementImageDelegate {
  public:
    ListElementImage(const Game::ElementInfo* element, const std::string& name, ElementTouchDelegate* owner)
        : ElementImage(element, name), owner_(owner) {
        if (element == nullptr) setElementName(name);
        // Registers for touches only when there is an owner, which is why the methods below can
        // use owner_ without a null check.
        if (owner_ != nullptr) setDelegate(this);
    }

  private:
    // The owner may delete this picture during the call, so nothing of it may be touched after
    // forwarding.
    void onElementDown(BaseElementImage* picture, const ofPoint& local) override { owner_->onElementDown(picture, local); }
    void onElementDrag(BaseElementImage* picture, const ofPoint& local) override { owner_->onElementDrag(picture, local); }
    void onElementUp(BaseElementImage* picture, const ofPoint& local) override { owner_->onElementUp(picture, local); }

    // Not owned; it has to outlive the picture or at least its last touch.
    ElementTouchDelegate* owner_;
};

}  // namespace

ofPoint ScreenPictures::getGroupSize() const {
    if (groupSize) return groupSize();
    const GroupImagesManager* pictures = uiHost().getGroupPictures();
    return pictures != nullptr ? pictures->groupSize : ofPoint();
}

ofPoint ScreenPictures::getElementSize() const {
    if (elementSize) return elementSize();
    const ElementImagesManager2* pictures = uiHost().loadElementPictures();
    return pictures != nullptr ? pictures->elementSize : ofPoint();
}

std::unique_ptr<JButton> ScreenPictures::groupButton(const std::string& group) const {
    if (makeGroupButton) return makeGroupButton(group);
    return std::make_unique<GroupImage>(group, group);
}

std::unique_ptr<Widget> ScreenPictures::elementPicture(const Game::ElementInfo* element,
                                                       const std::string& name,
                                                       ElementTouchDelegate* owner) const {
    if (makeElementPicture) return makeElementPicture(element, name, owner);
    return std::make_unique<ListElementImage>(element, name, owner);
}

ScreenPictures& screenPictures() {
    // Built on the first call and then shared, so a function set here affects every later caller.
    static ScreenPictures pictures;
    return pictures;
}
