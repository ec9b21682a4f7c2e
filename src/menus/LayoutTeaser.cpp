/*
 * Turns a teaser's name into its file, clears the previous teaser and times the viewing. The clock
 * restarts on refresh, grows in update and is reported on deactivate.
 */
#include "menus/LayoutTeaser.h"

#include "foundation/EventDispatcher.h"
#include "foundation/EventNames.h"

namespace {

bool endsWith(const std::string& text, const std::string& tail) {
    // The size test comes first because the unsigned subtraction would wrap round for a shorter
    // text.
    return text.size() >= tail.size() && text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
}

}  // namespace

void LayoutTeaser::nameTeaserFile() {
    const std::string pending = getPendingXmlFile();
    // Safe to repeat: "boss" becomes "teaser/boss.xml", which the next call leaves as it is.
    if (isXmlPending() && !pending.empty() && !endsWith(pending, ".xml")) setXml(kFolder + pending + ".xml");
    // Another teaser takes the place of the last one: its widgets would stay under the new ones.
    if (isXmlPending() && isXmlLoaded()) removeAllChildren();
}

void LayoutTeaser::loadPendingXml(WidgetQueue& queue, bool deferred) {
    nameTeaserFile();
    Layout::loadPendingXml(queue, deferred);
}

void LayoutTeaser::refresh() {
    nameTeaserFile();
    Layout::refresh();
    watchedMs_ = 0.0;
    watching_ = true;
}

void LayoutTeaser::update(double& dt) {
    if (watching_) watchedMs_ += dt;
    Layout::update(dt);
}

void LayoutTeaser::deactivate() {
    if (watching_) {
        // Cleared so that a second deactivate without a refresh reports nothing.
        watching_ = false;
        double seconds = getWatchedSeconds();
        EventDispatcher::instance()->post(event_names::kEventTeaserWatchTime, this, &seconds);
    }
    Layout::deactivate();
}
