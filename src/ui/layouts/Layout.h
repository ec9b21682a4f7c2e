#pragma once

#include <string>
#include <vector>

#include "foundation/CommandDispatcher.h"
#include "ui/dialogs/Dialog.h"
#include "ui/dialogs/DialogManager.h"
#include "ui/widgets/Widget.h"

// One screen: the root of a widget tree loaded from layout XML, covering the design area. The
// layout registry creates it by class name and keeps it under its registry name; screen classes
// derive from it and take commands sent to the current screen.
//
// A root layout hosts dialogs: shown ones are children above every widget up to z 2000, and the
// last one shown takes the pointer input while the screen's own widgets get none. Its own queue
// shows the dialogs the screen posts to itself.
class Layout : public Widget, public CommandHandler, public DialogLayoutDelegate {
  public:
    // The z order of a shown dialog.
    static constexpr int kDialogZOrder = 2001;

    // Covers the design area of the screen scaler from the start.
    Layout();
    ~Layout() override;

    // Covers the design area again, then reads the element as every widget does.
    void load(const std::string& file, const TiXmlElement* element) override;
    // The dialog queue first, then the widgets.
    void update(double& dt) override;

    // With a dialog shown, the top dialog gets these (the point mapped into the dialog's parent)
    // and the screen's widgets get nothing.
    bool touchDown(const ofPoint& p) override;
    void touchMoved(const ofPoint& p) override;
    void touchUp(const ofPoint& p) override;
    bool hover(const ofPoint& p) override;
    // With a dialog shown, the top dialog's, the point unchanged.
    bool mouseWheel(const ofPoint& p) override;
    // The back key goes to the top dialog shown here, else to onBackKey; other keys to every
    // child.
    void keyPressed(int key) override;

    // The touch release without the routing to dialogs shown over the screen.
    virtual void releaseTouch(const ofPoint& p);
    // Whether a press now would reach the screen or its top dialog: not while that dialog still
    // comes in, nor while the screen itself sets touches aside.
    virtual bool takesTouches();
    // Called by the Application when the window loses and regains the focus.
    virtual void onFocusLost();
    virtual void onFocusGained();
    // Hands out the screen at which the game resumes after a focus loss, once: the stored name is
    // emptied.
    virtual void takeResumeTarget(std::string& out);
    // The back key: hands the "back_main" button, else the "back" one, to pressBackButton; without
    // either, and on the main menu in any case, asks the player whether to leave the game.
    virtual void onBackKey();

    // Adds the dialog as a child at z 2001 on top of the open dialogs; only a root layout shows
    // dialogs, and a dialog that has a parent already is left alone.
    void showDialog(Dialog* dialog, DialogTag tag) override;
    // Unlinks an open dialog without deleting it; nothing for one that is not open here.
    void hideDialog(Dialog* dialog, DialogTag tag) override;
    // The open dialogs, the top one last.
    std::vector<Dialog*> getOpenDialogs() const;
    // The queue of the dialogs this screen shows.
    DialogManager& getDialogQueue() { return dialogQueue_; }

    // A plain screen handles no command.
    bool handleCommand(const std::string& cmd, const std::vector<std::string>& params) override;

    const std::string& getRegistryName() const { return registryName_; }
    void setRegistryName(const std::string& name) { registryName_ = name; }
    void setResumeTarget(const std::string& name) { resumeTarget_ = name; }

  protected:
    // The button the back key presses: the first widget named "back_main" in the tree, else the
    // first named "back"; null when there is neither.
    virtual Widget* findBackButton();
    // Presses the back button from code, as a tap would; nothing here.
    virtual void pressBackButton(Widget* button);

  private:
    void coverDesignArea();
    // The last open dialog that still exists; destroyed ones are forgotten on the way.
    Dialog* topDialog();
    // The point mapped into the frame of the dialog's rectangle.
    static ofPoint toDialogFrame(Dialog* dialog, const ofPoint& p);

    std::string resumeTarget_;
    std::vector<WidgetRef> dialogStack_;
    DialogManager dialogQueue_;
    std::string registryName_;
};
