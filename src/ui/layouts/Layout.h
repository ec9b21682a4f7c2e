#pragma once

#include <string>
#include <vector>

#include "foundation/CommandDispatcher.h"
#include "ui/widgets/Widget.h"

// One screen: the root of a widget tree loaded from layout XML, covering the design area. The
// layout registry creates it by class name and keeps it under its registry name; screen classes
// derive from it and take commands sent to the current screen.
class Layout : public Widget, public CommandHandler {
  public:
    // Covers the design area of the screen scaler from the start.
    Layout();
    ~Layout() override;

    // Covers the design area again, then reads the element as every widget does.
    void load(const std::string& file, const TiXmlElement* element) override;
    void update(double& dt) override;

    // The touch release without the routing to dialogs shown over the screen.
    virtual void releaseTouch(const ofPoint& p);
    // Called by the Application when the window loses and regains the focus.
    virtual void onFocusLost();
    virtual void onFocusGained();
    // Hands out the screen at which the game resumes after a focus loss, once: the stored name is
    // emptied.
    virtual void takeResumeTarget(std::string& out);
    // The back key.
    virtual void onBackKey();

    // A plain screen handles no command.
    bool handleCommand(const std::string& cmd, const std::vector<std::string>& params) override;

    const std::string& getRegistryName() const { return registryName_; }
    void setRegistryName(const std::string& name) { registryName_ = name; }
    void setResumeTarget(const std::string& name) { resumeTarget_ = name; }

  private:
    void coverDesignArea();

    std::string resumeTarget_;
    std::string registryName_;
};
