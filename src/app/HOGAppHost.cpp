// The hidden-object model's host on the running Application.

#include "app/Application.h"
#include "app/ApplicationFilesHost.h"
#include "game/GameFlow.h"
#include "game/OpenedElementsRecords.h"
#include "graphics/ImageManager.h"
#include "graphics/ScalingImage.h"
#include "hog/HOGHost.h"
#include "ui/layouts/ChangeWidgetController.h"

namespace {

// The overrides here also answer without an Application: names come back unchanged, questions get
// false or null, and requests do nothing.
class ApplicationHOGHost : public ApplicationFilesHost<HOGHost> {
  public:
    std::string resourcePath(const std::string& name) const override {
        return gApplication != nullptr ? gApplication->getResourcePath(name) : name;
    }
    std::string dataRoot() const override {
        if (gApplication == nullptr) return std::string();
        std::string root = gApplication->getResourceRoot();
        // Ends the root in one slash so that a name can be appended directly; an empty root stays
        // empty, which keeps such names relative.
        if (!root.empty() && root.back() != '/') root += '/';
        return root;
    }
    bool isMainElementOpened(const std::string& name) override {
        if (gApplication == nullptr) return false;
        // The game flow may hold no records or records of another kind; the cast then gives null
        // and the element counts as not opened.
        auto* records = dynamic_cast<OpenedElementsRecords*>(gApplication->getGameFlowRef().getOpenedElements());
        if (records == nullptr) return false;
        const auto& main = records->manager().getMainElements();
        return main.find(name) != main.end();
    }
    void showPlayBox(DialogDelegate* delegate, const std::string& layout, const std::string& message,
                     const std::string& button) override {
        if (gApplication == nullptr) return;
        if (layout.empty())
            gApplication->showPlainMessageBox(delegate, 0, message, button);
        else
            gApplication->showMessageBoxFromLayout(layout, delegate, 0, message, button);
    }
    // A history or a switch naming a screen the program does not have would strand the player:
    // both wait until every screen named exists.
    void replaceHistory(const std::vector<std::string>& names) override {
        if (gApplication == nullptr) return;
        // All names are checked before anything changes. One unknown name drops the whole request,
        // which is not tried again later.
        for (const std::string& name : names) {
            if (!gApplication->hasScreen(name)) return;
        }
        gApplication->getNavigation().replaceHistory(names);
    }
    void changeScreen(const std::string& screen, const std::string& animation) override {
        if (gApplication != nullptr && gApplication->hasScreen(screen))
            gApplication->handleCommand("layout", {screen, animation});
    }
    // Each image taken here is to be given back by the same name through giveBackImage().
    ScalingImage* takeImage(const std::string& name) override {
        ImageManager* images = gApplication != nullptr ? gApplication->getImageManager() : nullptr;
        return images != nullptr ? images->getImage(name, true) : nullptr;
    }
    void giveBackImage(const std::string& name) override {
        ImageManager* images = gApplication != nullptr ? gApplication->getImageManager() : nullptr;
        if (images != nullptr) images->releaseImage(name);
    }
};

HOGHost* gPlugged = nullptr;

}  // namespace

// A plugged host wins over the Application's, and the choice is made on every call, so do not hold
// on to the reference across setHOGHost().
HOGHost& hogHost() {
    static ApplicationHOGHost application;
    return gPlugged != nullptr ? *gPlugged : application;
}

// Null brings the Application's host back. The host is not owned: it must outlive its time here.
void setHOGHost(HOGHost* host) {
    gPlugged = host;
}
