#pragma once

#include <string>

#include "ui/layouts/Layout.h"

// The teaser screen, which an episode's "show_teaser" action opens with the teaser's name: it shows
// "teaser/<name>.xml" (a name that ends in ".xml" is taken as the file itself) in place of the teaser
// it showed before. When it is left it
// reports how long it was watched, in seconds, as "event_teaser_watch_time".
class LayoutTeaser : public Layout {
  public:
    static constexpr char kFolder[] = "teaser/";

    void loadPendingXml(WidgetQueue& queue, bool deferred) override;
    void refresh() override;
    void update(double& dt) override;
    void deactivate() override;

    double getWatchedSeconds() const { return watchedMs_ / 1000.0; }

  private:
    // A teaser's name waiting to be loaded becomes the path of its file; the widgets of the teaser
    // read before go.
    void nameTeaserFile();

    double watchedMs_ = 0.0;
    bool watching_ = false;
};
