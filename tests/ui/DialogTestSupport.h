#pragma once

#include <string>
#include <utility>
#include <vector>

#include "foundation/EventDispatcher.h"
#include "foundation/EventNames.h"
#include "ui/dialogs/Dialog.h"
#include "ui/widgets/Widget.h"

// What the dialogs, their listeners and hosts of a test did, in order: "A refresh", "A activate",
// "A deactivate", "A unload", "shown A", "result A", "show A", "hide A".
struct DialogJournal {
    std::vector<std::string> log;

    void note(const std::string& who, const std::string& what) { log.push_back(who + " " + what); }
    // The entries noted since the mark, which moves to the end.
    std::vector<std::string> since(size_t& mark) const {
        std::vector<std::string> out(log.begin() + static_cast<std::ptrdiff_t>(mark), log.end());
        mark = log.size();
        return out;
    }
    bool saw(const std::string& entry) const {
        for (const std::string& e : log)
            if (e == entry) return true;
        return false;
    }
};

// A leaf that takes every touch inside its bounds and keeps the local points it got.
class TouchProbe : public Widget {
  public:
    TouchProbe(const std::string& name, const ofRectangle& rect) : Widget(name) { setRect(rect); }

    bool touchDown(const ofPoint& p) override {
        const ofPoint local = toLocal(p);
        if (!getBounds().inside(local)) return false;
        downs.push_back(local);
        return true;
    }
    void touchMoved(const ofPoint& p) override { moves.push_back(toLocal(p)); }
    void touchUp(const ofPoint& p) override { ups.push_back(toLocal(p)); }

    std::vector<ofPoint> downs;
    std::vector<ofPoint> moves;
    std::vector<ofPoint> ups;
};

// A dialog that notes its lifecycle calls and the touches that reach it.
class JournalDialog : public Dialog {
  public:
    JournalDialog(const std::string& name, DialogJournal* journal) : Dialog(name), journal_(journal) {}

    void refresh() override {
        Dialog::refresh();
        journal_->note(getName(), "refresh");
    }
    void activate() override {
        Dialog::activate();
        journal_->note(getName(), "activate");
    }
    void deactivate() override {
        Dialog::deactivate();
        journal_->note(getName(), "deactivate");
    }
    void unloadResources() override {
        Dialog::unloadResources();
        journal_->note(getName(), "unload");
    }
    bool touchDown(const ofPoint& p) override {
        touchDowns.push_back(p);
        return Dialog::touchDown(p);
    }

    std::vector<ofPoint> touchDowns;

  private:
    DialogJournal* journal_;
};

// A listener that notes what it is told, with the tag.
class JournalDelegate : public DialogDelegate {
  public:
    explicit JournalDelegate(DialogJournal* journal) : journal_(journal) {}

    void onDialogShow(Dialog* dialog, DialogTag tag) override {
        journal_->note("shown", dialog->getName());
        shownTags.push_back(tag);
    }
    void onDialogResult(Dialog* dialog, DialogTag tag) override {
        journal_->note("result", dialog->getName());
        resultTags.push_back(tag);
    }

    std::vector<DialogTag> shownTags;
    std::vector<DialogTag> resultTags;

  private:
    DialogJournal* journal_;
};

// A host that puts dialogs on its stage widget; the test updates the stage as a screen would.
class JournalHost : public DialogLayoutDelegate {
  public:
    explicit JournalHost(DialogJournal* journal) : journal_(journal) {}

    void showDialog(Dialog* dialog, DialogTag) override {
        journal_->note("show", dialog->getName());
        stage.addChild(dialog);
    }
    void hideDialog(Dialog* dialog, DialogTag) override {
        journal_->note("hide", dialog->getName());
        dialog->removeFromParent();
    }

    Widget stage;

  private:
    DialogJournal* journal_;
};

// Keeps the senders of "e_dialog_show" and "e_dialog_hide" while it lives.
class DialogEventLog : public EventListener {
  public:
    DialogEventLog() {
        EventDispatcher::instance()->addListener(event_names::kEDialogShow, this);
        EventDispatcher::instance()->addListener(event_names::kEDialogHide, this);
    }
    ~DialogEventLog() override { EventDispatcher::instance()->removeListenerFromAll(this); }

    bool onEvent(Event* event) override {
        const bool show = event->name == event_names::kEDialogShow;
        (show ? shown : hidden).push_back(event->sender);
        if (event->userData != nullptr) payloads = true;
        return false;
    }

    std::vector<const void*> shown;
    std::vector<const void*> hidden;
    bool payloads = false;
};
