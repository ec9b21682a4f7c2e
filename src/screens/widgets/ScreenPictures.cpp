#include "screens/widgets/ScreenPictures.h"

#include "app/Application.h"
#include "screens/pictures/ElementImagesManager2.h"
#include "screens/pictures/GroupImagesManager.h"
#include "ui/widgets/JButton.h"
#include "ui/widgets/Widget.h"

ofPoint ScreenPictures::getGroupSize() const {
    if (groupSize) return groupSize();
    if (gApplication == nullptr || gApplication->getGroupImagesManager() == nullptr) return {};
    return gApplication->getGroupImagesManager()->groupSize;
}

ofPoint ScreenPictures::getElementSize() const {
    if (elementSize) return elementSize();
    if (gApplication == nullptr) return {};
    const ElementImagesManager2* pictures = gApplication->getElementImagesManager();
    return pictures != nullptr ? pictures->elementSize : ofPoint();
}

std::unique_ptr<JButton> ScreenPictures::groupButton(const std::string& group) const {
    if (makeGroupButton) return makeGroupButton(group);
    auto button = std::make_unique<JButton>();
    button->setName(group);
    return button;
}

std::unique_ptr<Widget> ScreenPictures::elementPicture(const Game::ElementInfo* element,
                                                       const std::string& name,
                                                       ElementTouchDelegate* owner) const {
    if (makeElementPicture) return makeElementPicture(element, name, owner);
    auto picture = std::make_unique<Widget>(name);
    const ofPoint size = getElementSize();
    picture->setRect(ofRectangle(0, 0, size.x, size.y));
    return picture;
}

ScreenPictures& screenPictures() {
    static ScreenPictures pictures;
    return pictures;
}
