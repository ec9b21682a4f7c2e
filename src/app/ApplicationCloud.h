#pragma once

#include <memory>
#include <string>

#include "foundation/EventDispatcher.h"
#include "online/CloudManager.h"
#include "online/CloudWidgets.h"
#include "ui/dialogs/Dialog.h"

class Application;

// The cloud saves of the running game: the manager on the online transport, its boxes through the
// Application's dialog queue, its wait screen, and the login's user id from the event bus. The
// login itself is asked of a CloudIdentity, which the social network answers.
class ApplicationCloud : public DialogDelegate, public EventListener {
  public:
    ApplicationCloud(Application& app, ofxHttpUtils& http, std::string endpoint, CloudIdentity& identity);
    ~ApplicationCloud() override;

    CloudManager& manager() { return *manager_; }
    // Each frame on the main thread: the user ids that arrived, then the manager's timer.
    void update(double seconds);

    void onDialogResult(Dialog* dialog, DialogTag tag) override;
    bool onEvent(Event* event) override;

  private:
    void showDialog(const cloud::ProgressSummary& local, const cloud::ProgressSummary& cloudSide);

    Application& app_;
    // The login's outcomes, posted on the thread of the social network.
    MainThreadMailbox<bool> userIds_;
    // Made on first use; made again after the screen changed its aspect.
    std::unique_ptr<CloudSaveDialog> dialog_;
    std::unique_ptr<CloudManager> manager_;
};
