/*
 * Builds the landscape rows of group and element pictures and runs their effects. presentResults
 * makes two pictures per result, records them in createdPictures_ for deletion and queues the
 * fades, drops and sounds in effects_. update advances the game flow, the layout and then the
 * effects, while drawing stays with the base class. The drops target the group pictures, so the
 * effects are removed before the pictures are deleted.
 */
#include "screens/reaction/LayoutReactionResultLandscape.h"

#include <cmath>

#include "foundation/EventDispatcher.h"
#include "foundation/EventNames.h"
#include "foundation/JsonDocument.h"
#include "game/GameFlow.h"
#include "screens/ScreenNames.h"
#include "screens/pictures/ElementImagesManager2.h"
#include "screens/pictures/GroupImagesManager.h"
#include "screens/widgets/ElementImage.h"
#include "screens/widgets/GroupImage.h"
#include "sound/SoundManager.h"
#include "ui/UiHost.h"
#include "ui/effects/ActionLeaves.h"
#include "ui/effects/Easing.h"
#include "ui/effects/EffectorImage.h"
#include "ui/effects/EffectorWidget.h"
#include "ui/effects/EffectorWidgetMove.h"
#include "ui/widgets/JImage.h"
#include "ui/widgets/ParticleWidget.h"

namespace {

constexpr float kRainbowAlpha = 0.9f;
constexpr float kRainbowSeconds = 1.5f;
constexpr float kLightSeconds = 1.0f;
constexpr float kLightDegreesPerSecond = 5.0f;

}  // namespace

LayoutReactionResultLandscape::~LayoutReactionResultLandscape() {
    effects_.removeAll();
    deletePictures();
}

Widget* LayoutReactionResultLandscape::createElementPicture(const Game::ElementInfo* element) {
    return new ElementImage(element);
}

// presentResults only appends to the list, so unloadResources has to run between two refreshes, as
// it does in reshowIfAsked.
void LayoutReactionResultLandscape::deletePictures() {
    for (Widget* picture : createdPictures_) delete picture;
    createdPictures_.clear();
}

void LayoutReactionResultLandscape::setupButtons(const JsonNode& message) {
    // Set before the base call, which may hide this button again when there is no reaction to
    // share and then centres the row from what is visible.
    showChild("facebook_button", !message.find("sources").isNull());
    LayoutReactionResult::setupButtons(message);
}

void LayoutReactionResultLandscape::presentResults(Game* game, Widget* groups, Widget* elements) {
    effects_.removeAll();
    switchStatusBar(game);
    if (Widget* rainbow = findChild("rainbow", true))
        effects_.add(new EffectorWidgetAlpha(rainbow, 0.0f, kRainbowSeconds, 0.0f, kRainbowAlpha), true);
    if (auto* light = dynamic_cast<JImage*>(findChild("light", true))) {
        effects_.add(new EffectorWidgetAlpha(light, 0.0f, kLightSeconds, 0.0f, 1.0f), true);
        effects_.add(new EffectorImageRotateSpeed(light, kLightDegreesPerSecond), true);
    }

    ofPoint groupSize;
    if (const GroupImagesManager* keeper = uiHost().getGroupPictures()) groupSize = keeper->groupSize;
    ofPoint elementSize;
    if (const ElementImagesManager2* keeper = uiHost().getElementPictures())
        elementSize = keeper->elementSize;
    const float wg = std::trunc(groupSize.x);
    const float hg = std::trunc(groupSize.y);
    // Without loaded pictures there is nothing to size the slots by.
    if (wg <= 0.0f || hg <= 0.0f || elementSize.x <= 0.0f || elementSize.y <= 0.0f) return;

    const float groupsHeight = groups->getRect().height;
    const float elementsHeight = elements->getRect().height;
    // Each picture fills the height of its strip and keeps its proportions: a 100 by 50 group in a
    // strip 80 high becomes 160 wide. The test above keeps both divisors above zero.
    const float gw = wg * groupsHeight / hg;
    const float ew = elementSize.x * elementsHeight / elementSize.y;
    // Both rows use the wider picture as their slot, so in strips of equal width each element
    // lines up with its group. With gw 80, ew 120 and two results the total is 240. Strips 400
    // wide then start at 80: the groups stand at 100 and 220, the elements at 80 and 200, and both
    // rows are centred on 140 and 260.
    const float slot = ew > gw ? ew : gw;
    const std::vector<ResultElementEntry>& results = getResults();
    const float total = static_cast<float>(results.size()) * slot;
    float gx = (groups->getRect().width - total) / 2.0f;
    float ex = (elements->getRect().width - total) / 2.0f;
    int counter = 0;
    const std::string particles = ::getString(*this, "particleSystemName", "");

    for (const ResultElementEntry& entry : results) {
        auto* group = new GroupImage(entry.element->group, std::string());
        group->refresh();
        group->setRect({gx + (slot - gw) / 2.0f, 0.0f, gw, groupsHeight});
        Widget* picture = createElementPicture(entry.element);
        picture->setRect({ex + (slot - ew) / 2.0f, 0.0f, ew, elementsHeight});
        gx += slot;
        ex += slot;
        groups->addChild(group, 0, true);
        elements->addChild(picture, 0, true);

        if (entry.isNew) {
            auto* burst = new ParticleWidget(std::to_string(counter++));
            burst->setFile(particles);
            burst->setOwned(true);
            picture->addChild(burst, 0, true);
            burst->refresh();
            burst->setPositionXY(ew / 2.0f, elementsHeight / 2.0f);
        }
        createdPictures_.push_back(group);
        createdPictures_.push_back(picture);

        auto* drop = new EffectorWidgetMoveTop();
        drop->setTarget(group);
        drop->setDelay(kDropDelayMs);
        drop->setDuration(kDropMs);
        drop->setEasing(&easingSinDiminish);
        effects_.add(drop, true);
        // The drop waits 300 ms, so the picture is put at the effect's starting point now and does
        // not stand in its final place meanwhile.
        group->setPosition(drop->getFrom());

        auto* sound = new ActionPlaySound();
        sound->setSound("synthesis_complete");
        sound->setDelay(kDropDelayMs);
        effects_.add(sound, true);
    }
}

void LayoutReactionResultLandscape::update(double& dt) {
    // A frame that shows the screen anew skips the flow, layout and effects steps.
    if (reshowIfAsked()) return;
    if (GameFlow* flow = uiHost().getGameFlow()) flow->update(dt);
    Layout::update(dt);
    effects_.update(dt);
}

void LayoutReactionResultLandscape::deactivate() {
    Widget::deactivate();
    SoundManager* sounds = uiHost().getSoundManager();
    if (sounds != nullptr && sounds->soundOn) sounds->playSound(screen_sounds::kElementClick);
}

void LayoutReactionResultLandscape::unloadResources() {
    effects_.removeAll();
    deletePictures();
    Widget::unloadResources();
    // Sent last, once the effects and pictures are gone. It also goes out when the screen is shown
    // anew, since reshowIfAsked calls this method.
    EventDispatcher::instance()->sendEvent(event_names::kEventReturnToGameFromReaction, this, nullptr);
}
