/*
 * Shows each result as a ray, an element picture and a group picture that flies in from the side.
 * presentResults builds the three and keeps them in presentedResults_, which the later steps walk:
 * update turns and grows the rays, close writes the groups' places to the message board, and
 * unloadResources detaches the pictures. The records outlive unloading and are deleted by the next
 * presentResults or the destructor. All rays share one image, held until releaseRay.
 */
#include "screens/reaction/LayoutReactionResultPortrait.h"

#include <cmath>

#include "foundation/CSVParser.h"
#include "foundation/EventDispatcher.h"
#include "foundation/EventNames.h"
#include "foundation/Random.h"
#include "foundation/SimpleMessageQueue.h"
#include "foundation/StringUtils.h"
#include "graphics/ImageManager.h"
#include "graphics/ScalingImage.h"
#include "screens/pictures/ElementImagesManager2.h"
#include "screens/pictures/GroupImagesManager.h"
#include "screens/widgets/ElementImage.h"
#include "screens/widgets/GroupImage.h"
#include "ui/UiHost.h"
#include "ui/effects/EffectorWidget.h"
#include "ui/widgets/JImage.h"
#include "ui/widgets/ParticleWidget.h"

namespace {

constexpr int kPictureZ = 100;
constexpr float kGroupShrink = 0.8f;

// fmod keeps the sign, so a negative remainder gets a full turn added: 725 gives 5 and -30 gives
// 330.
float wrapDegrees(float degrees) {
    degrees = std::fmod(degrees, 360.0f);
    return degrees < 0.0f ? degrees + 360.0f : degrees;
}

float centreX(const ofRectangle& r) {
    return r.x + r.width / 2.0f;
}
float centreY(const ofRectangle& r) {
    return r.y + r.height / 2.0f;
}

}  // namespace

LayoutReactionResultPortrait::~LayoutReactionResultPortrait() {
    // The effects go first because they target the group pictures, and the rays are deleted before
    // the image they show is released.
    effects_.removeAll();
    clearPresented();
    releaseRay();
}

Widget* LayoutReactionResultPortrait::createElementPicture(const Game::ElementInfo* element) {
    return new ElementImage(element);
}

void LayoutReactionResultPortrait::clearPresented() {
    for (PresentedResult& record : presentedResults_) {
        delete record.elementPicture;
        delete record.groupPicture;
        delete record.rayPicture;
    }
    presentedResults_.clear();
}

void LayoutReactionResultPortrait::releaseRay() {
    // The image is released by rayName_, so presentResults has to call this before it reads a new
    // name. Null means nothing is held, which lets both unloadResources and the destructor call
    // it.
    if (rayImage_ != nullptr) {
        if (ImageManager* images = uiHost().getImageManager()) images->releaseImage(rayName_);
    }
    rayImage_ = nullptr;
}

void LayoutReactionResultPortrait::presentResults(Game* game, Widget* groups, Widget* elements) {
    closing_ = false;
    elapsed_ = 0.0;
    switchStatusBar(game);

    releaseRay();
    rayName_ = ::getString(*this, "rayName", kDefaultRay);
    ImageManager* images = uiHost().getImageManager();
    if (!rayName_.empty() && images != nullptr) rayImage_ = images->getImage(rayName_);

    ofPoint groupSize;
    if (const GroupImagesManager* keeper = uiHost().getGroupPictures()) groupSize = keeper->groupSize;
    ofPoint elementSize;
    if (const ElementImagesManager2* keeper = uiHost().getElementPictures())
        elementSize = keeper->elementSize;
    const float pw = kGroupShrink * std::trunc(groupSize.x);
    const float ph = kGroupShrink * std::trunc(groupSize.y);
    const std::vector<ResultElementEntry>& results = getResults();
    const size_t n = results.size();
    const float total = static_cast<float>(n) * pw;
    // The larger half flies in from the left: of three results the first two do and the third
    // comes from the right, while a single one comes from the left.
    const size_t half = (n + 1) / 2;

    effects_.removeAll();
    clearPresented();

    const ofRectangle& groupsRect = groups->getRect();
    const ofRectangle& elementsRect = elements->getRect();
    // gx and ex are centre lines, not left edges. Both rows step by the reduced group width, so
    // elements line up with their groups in strips of equal width. For a width of 400, pw 80 and
    // two results, the total is 160 and the centres are 160 and 240.
    float gx = (groupsRect.width - total) / 2.0f + pw / 2.0f;
    float ex = (elementsRect.width - total) / 2.0f + pw / 2.0f;
    Widget* field = findChild("field", true);
    if (field == nullptr) field = this;

    for (size_t k = 0; k < n; ++k) {
        const Game::ElementInfo* element = results[k].element;
        // Made for known results too, though without an image: close and unloadResources use the
        // ray of every record with no null test, and update passes over rays that have no image.
        auto* ray = new JImage();
        field->addChild(ray, kPictureZ, true);

        Widget* picture = createElementPicture(element);
        picture->setRect({ex - elementSize.x / 2.0f, centreY(elementsRect) - elementSize.y / 2.0f,
                          elementSize.x, elementSize.y});
        field->addChild(picture, kPictureZ, true);

        const ofRectangle finalRect{gx - pw / 2.0f, centreY(groupsRect) - ph / 2.0f, pw, ph};
        ofRectangle startRect = finalRect;
        // The start lies beyond the strip's edge. With a strip at x 0, 400 wide, and pw 80, the
        // final places 120 and 200 give starts of -160 on the left and 400 on the right.
        startRect.x = k < half ? finalRect.x - (centreX(groupsRect) + pw) : finalRect.x + centreX(groupsRect);
        auto* group = new GroupImage(element->group, std::string());
        group->refresh();
        group->setRect(startRect);
        field->addChild(group, kPictureZ, true);

        if (results[k].isNew) {
            ray->setImage(rayImage_);
            const ofRectangle& at = picture->getRect();
            const float rw = rayImage_ != nullptr ? rayImage_->getWidth() : 0.0f;
            const float rh = rayImage_ != nullptr ? rayImage_->getHeight() : 0.0f;
            ray->setRect(rayImage_ != nullptr
                             ? ofRectangle{centreX(at) - rw / 2.0f, centreY(at) - rh / 2.0f, rw, rh}
                             : ofRectangle{});
            ray->setScale(1.0f);
            ray->setAlpha(1.0f);
            ray->setRotation(wrapDegrees(360.0f * static_cast<float>(zentriRand()) / 32768.0f));
        }
        presentedResults_.push_back({picture, group, ray});

        auto* flight = new EffectorWidgetRectangle();
        flight->setTarget(group);
        flight->setFrom(startRect);
        flight->setTo(finalRect);
        flight->setDuration(kFlightMs);
        effects_.add(flight, true);

        ex += pw;
        gx += pw;
    }

    int counter = 0;
    const std::string particles = ::getString(*this, "particleSystemName", "");
    for (const auto& [name, isNew] : getShownResults()) {
        if (!isNew) continue;
        // The search goes on after a match, so a name presented twice gets a burst on both
        // pictures.
        for (PresentedResult& record : presentedResults_) {
            auto* picture = dynamic_cast<ElementImage*>(record.elementPicture);
            if (picture == nullptr || picture->getElementName() != name) continue;
            auto* burst = new ParticleWidget(std::to_string(counter++));
            burst->setFile(particles);
            burst->setOwned(true);
            record.elementPicture->addChild(burst, 0, true);
            burst->refresh();
            const ofRectangle& r = record.elementPicture->getRect();
            burst->setPositionXY(r.width / 2.0f, r.height / 2.0f);
        }
    }
}

void LayoutReactionResultPortrait::update(double& dt) {
    if (reshowIfAsked()) return;
    Layout::update(dt);
    effects_.update(dt);
    for (PresentedResult& record : presentedResults_) {
        JImage* ray = record.rayPicture;
        if (ray == nullptr || ray->getImage() == nullptr) continue;
        ray->setRotation(wrapDegrees(ray->getTransform().getRotation() + kRayTurnPerFrame));
        if (ray->getTransform().getScale().x >= kRayMaxScale) {
            ray->setScale(kRayMaxScale);
        } else {
            ray->setScale(1.0f + 0.5f * static_cast<float>(elapsed_ / 1000.0));
        }
    }
    // Added after the rays are set, so their first update uses scale 1. At 1000 ms the formula
    // gives 1.5, and growth ends once kRayMaxScale is reached. The turn is a fixed step per update
    // and does not depend on dt.
    elapsed_ += dt;
}

void LayoutReactionResultPortrait::draw() {
    // Goes to Layout::draw and not to the parent's draw, which draws effects_ itself and would
    // make them appear twice.
    Layout::draw();
    effects_.draw();
}

std::string LayoutReactionResultPortrait::groupsInitialText() const {
    std::string text;
    for (const PresentedResult& record : presentedResults_) {
        if (!text.empty()) text += "\n";
        text +=
            csvField(record.groupPicture->getGroup()) + "," + rectToString(record.groupPicture->getRect());
    }
    return text;
}

bool LayoutReactionResultPortrait::close(const std::vector<std::string>& params) {
    for (PresentedResult& record : presentedResults_) record.rayPicture->setVisible(false);
    effects_.removeAll();
    closing_ = true;
    // The one text for the groups screen of this visit.
    uiHost().getMessageBoard().addMessage(message_names::kGroupsInitial, groupsInitialText());
    // Has to come after the message is added, because this sends the command that leaves the
    // screen.
    return LayoutReactionResult::close(params);
}

void LayoutReactionResultPortrait::unloadResources() {
    releaseRay();
    Widget::unloadResources();
    // The pictures are detached but not deleted: the first record's group is still read below, and
    // clearPresented frees them later.
    for (PresentedResult& record : presentedResults_) {
        record.elementPicture->removeFromParent();
        record.groupPicture->removeFromParent();
        record.rayPicture->removeFromParent();
    }
    if (!presentedResults_.empty())
        uiHost().getMessageBoard().addMessage(message_names::kEndReaction,
                                              presentedResults_.front().groupPicture->getGroup());
    effects_.removeAll();
    EventDispatcher::instance()->sendEvent(event_names::kEventReturnToGameFromReaction, this, nullptr);
}
