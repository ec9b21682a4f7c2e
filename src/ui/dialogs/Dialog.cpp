/*
 * Carries one dialog through a showing: refresh puts it in its starting state and starts the
 * appear animation, dismiss swaps that for the closing one and gives the turn to the queue, and
 * unloadResources undoes the showing. The flag closing_ ties these together: refresh clears it,
 * dismiss sets it, and while it is set further dismissals and back keys do nothing. Both
 * animations run in one effector chain, which moves only when update is called.
 */
#include "ui/dialogs/Dialog.h"

#include <tinyxml.h>

#include "foundation/EventDispatcher.h"
#include "foundation/EventNames.h"
#include "foundation/ObjectFactory.h"
#include "foundation/SharedNames.h"
#include "foundation/StringStringProperty.h"
#include "foundation/XmlValues.h"
#include "sound/MusicManager.h"
#include "sound/SoundManager.h"
#include "ui/UiHost.h"
#include "ui/dialogs/DialogManager.h"
#include "ui/effects/EffectorWidget.h"

namespace {

constexpr char kAppearSound[] = "sfx_dlg_appear";
constexpr char kDismissSound[] = "sfx_dlg_dismiss";

}  // namespace

// The life link is made here, on the thread that builds the dialog, so that a poster on another
// thread only reads it.
Dialog::Dialog() {
    getLifeLink();
}

Dialog::Dialog(const std::string& name) : Widget(name) {
    getLifeLink();
}

Dialog::~Dialog() = default;

void Dialog::load(const std::string& file, const TiXmlElement* element) {
    Widget::load(file, element);
    if (element != nullptr) {
        if (const char* animate = element->Attribute("animate")) animate_ = animate;
        playList_ = getXmlString(element, "play_list", playList_);
    }
    // Taken after the widget's load, and with a null element too, so that refresh has a rectangle
    // to return to.
    restRect_ = getRect();
}

void Dialog::refresh() {
    Widget::refresh();
    effects_.removeAll();
    setRect(restRect_);
    if (!animate_.empty()) startAnimation(&easingSinDiminish, shared_times::kDialogAppearTime, false);
    // The starting state is on screen before the first frame is drawn.
    double none = 0.0;
    effects_.update(none);
    closing_ = false;
    EventDispatcher::instance()->sendEvent(event_names::kEDialogShow, this, nullptr);
    playPropertySound(kAppearSound);
    if (!playList_.empty()) {
        if (MusicManager* music = uiHost().getMusicManager()) {
            previousPlayList_ = music->getCurrentPlayListName();
            music->setPlayList(playList_);
        }
    }
}

void Dialog::dismiss() {
    // The queue moves on once per showing; a second dismissal would take the next dialog's place.
    if (closing_) return;
    effects_.removeAll();
    if (!animate_.empty()) startAnimation(&easingSinExpand, shared_times::kDialogDismissTime, true);
    // Set before the queue moves on: advance may call the listener of an earlier dialog, and a
    // dismissal made from there must find this one already closing.
    closing_ = true;
    if (manager_ != nullptr) manager_->advance();
    playPropertySound(kDismissSound);
}

void Dialog::closeNow() {
    deactivate();
    unloadResources();
}

void Dialog::onCancel() {}

void Dialog::cancel() {
    onCancel();
    dismiss();
}

void Dialog::unloadResources() {
    // Clearing the name keeps a second unload from switching the music again.
    if (!previousPlayList_.empty()) {
        if (MusicManager* music = uiHost().getMusicManager()) music->setPlayList(previousPlayList_);
        previousPlayList_.clear();
    }
    Widget::unloadResources();
    EventDispatcher::instance()->sendEvent(event_names::kEDialogHide, this, nullptr);
}

void Dialog::keyPressed(int key) {
    if (key != kBackKey) {
        Widget::keyPressed(key);
        return;
    }
    if (!closing_) cancel();
}

bool Dialog::touchDown(const ofPoint& p) {
    if (isAnimating()) return true;
    return Widget::touchDown(p);
}

void Dialog::update(double& dt) {
    // The chain gets a copy, so whatever it does to its time, the children still get the full dt.
    double step = dt;
    effects_.update(step);
    Widget::update(dt);
}

void Dialog::effectorFinished(Effector*) {
    // After a dismissal the rectangle stays where the animation left it; restoring it would bring
    // the dialog back to its resting place until the queue takes it off.
    if (!closing_) setRect(restRect_);
}

void Dialog::startAnimation(EasingFunction easing, double durationMs, bool reversed) {
    EffectorWidget* effector = ObjectFactory::instance()->create<EffectorWidget>(animate_);
    if (effector == nullptr) return;
    effector->setEasing(easing);
    effector->setDuration(durationMs);
    effector->setDelegate(this);
    effector->setTarget(this);
    if (reversed) effector->reverse();
    effects_.add(effector);
}

void Dialog::playPropertySound(const std::string& property) {
    const std::string name = ::getString(*this, property, "");
    if (name.empty()) return;
    SoundManager* sounds = uiHost().getSoundManager();
    if (sounds != nullptr && sounds->soundOn) sounds->playSound(name);
}
