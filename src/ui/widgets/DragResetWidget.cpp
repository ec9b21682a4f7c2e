/*
 * Lets the player drag a knob onto a target to reset a game, after a confirmation. A touch on the
 * resting knob starts the drag; the release either sends the knob gliding back or opens the
 * question, and the answer ends in a reset or in the same glide. A single state ties these steps
 * together, and a new drag can start only once it is idle again. Touches set the state, while
 * update does the gliding and the fading.
 */
#include "ui/widgets/DragResetWidget.h"

#include <tinyxml.h>

#include <cmath>
#include <cstdio>

#include "foundation/CommandDispatcher.h"
#include "ui/UiHost.h"
#include "ui/dialogs/JMessageBox.h"
#include "ui/UiNames.h"

namespace {

// The horizontal distance between the centres of the two widgets' rectangles.
float distance(const Widget* a, const Widget* b) {
    const ofRectangle& ra = a->getRect();
    const ofRectangle& rb = b->getRect();
    return std::fabs((ra.x + ra.width * 0.5f) - (rb.x + rb.width * 0.5f));
}

}  // namespace

void DragResetWidget::load(const std::string& file, const TiXmlElement* element) {
    Widget::load(file, element);
    if (element == nullptr) return;
    // The children exist only after Widget::load, so the lookups have to follow it.
    if (const char* name = element->Attribute("drag")) knob_ = findChild(name, false);
    if (const char* name = element->Attribute("target")) target_ = findChild(name, false);
    if (const char* name = element->Attribute("alpha")) fader_ = findChild(name, false);
    if (const char* name = element->Attribute("reset")) resetName_ = name;
    if (const char* text = element->Attribute("threshold")) {
        float value = 0.0f;
        threshold_ = std::sscanf(text, "%f", &value) == 1 ? value : 0.0f;
    }
}

void DragResetWidget::refresh() {
    Widget::refresh();
    // The place the knob has now becomes its start, to which it returns and whose height it keeps
    // while dragged.
    if (Widget* knob = knob_.get()) start_ = knob->getPosition();
    // In double, so that 30 % of a width of 100 is exactly 30.
    if (Widget* target = target_.get(); target != nullptr && threshold_ <= 1.0f)
        threshold_ = static_cast<float>(kThresholdShare * target->getRect().width);
}

bool DragResetWidget::touchDown(const ofPoint& p) {
    Widget* knob = knob_.get();
    if (knob != nullptr && target_ && state_ == kIdle && knob->getRect().inside(toLocal(p))) {
        // Keeps the knob under the finger at the point where it was grabbed: a knob at 20 touched
        // at 50 gives -30, so moving to 90 puts it at 60.
        grabOffset_ = knob->getPosition() - p;
        state_ = kDragging;
        return true;
    }
    return Widget::touchDown(p);
}

void DragResetWidget::touchMoved(const ofPoint& p) {
    if (Widget* knob = knob_.get(); knob != nullptr && state_ == kDragging)
        knob->setPositionXY(grabOffset_.x + p.x, start_.y);
    Widget::touchMoved(p);
}

void DragResetWidget::touchUp(const ofPoint& p) {
    Widget* knob = knob_.get();
    Widget* target = target_.get();
    // While the box is asking, a stray release must not post a second one.
    if (knob != nullptr && target != nullptr && state_ != kAsking) {
        // With a threshold of 30, a distance of 30 goes back and 29 asks. A release without a drag
        // gets here too; a knob resting far from the target then turns idle again at the next
        // update.
        if (distance(knob, target) >= threshold_) {
            state_ = kReturning;
        } else {
            state_ = kAsking;
            uiHost().showMessageBox(this, 0, kConfirmMessage, ui_texts::kYes, ui_texts::kNo);
        }
    }
    Widget::touchUp(p);
}

void DragResetWidget::update(double& dt) {
    Widget* knob = knob_.get();
    if (knob != nullptr && target_) {
        if (state_ == kReturning) {
            const float dx = start_.x - knob->getPosition().x;
            // The step shrinks with the gap and would never quite close it, so the last unit is
            // jumped. A gap of 100 and a step of 16 ms move the knob by 16.
            if (std::fabs(dx) <= 1.0f) {
                knob->setPositionXY(start_.x, start_.y);
                state_ = kIdle;
            } else {
                // A tenth of the remaining gap per 10 ms: it slows down as it nears the start.
                const float step = static_cast<float>(dt / 1000.0) * dx * 10.0f;
                knob->setPositionXY(knob->getPosition().x + step, start_.y);
            }
        }
        if (Widget* fader = fader_.get(); fader != nullptr && state_ != kIdle) {
            const float d = distance(knob, fader);
            const float width = fader->getRect().width;
            // The fader grows more transparent as the knob nears its centre: 50 away at a width of
            // 200 gives 0.25. A width of 0 takes the first branch, so there is no division by
            // zero.
            fader->setAlpha(d >= width ? 1.0f : d / width);
        }
    }
    Widget::update(dt);
}

void DragResetWidget::onDialogResult(Dialog* dialog, DialogTag) {
    const auto* box = dynamic_cast<JMessageBox*>(dialog);
    if (box == nullptr) return;
    // Only the left button, labelled with the yes text, confirms; any other result counts as a
    // refusal.
    if (box->getResult() != JMessageBox::kLeft) {
        state_ = kReturning;
        return;
    }
    // The knob is put back at once because update glides it only while returning.
    if (Widget* knob = knob_.get()) knob->setPositionXY(start_.x, start_.y);
    state_ = kIdle;
    // The reset comes first, so the play command is sent for a game that has already been reset.
    uiHost().resetCurrentGame(resetName_);
    CommandDispatcher::instance()->send(Command(kPlayCommand, {resetName_, "", "1"}, ""));
}
