#pragma once

#include <string>

#include "ui/widgets/Widget.h"

class ParticleSystem;
class ParticleSystemAPI;

// One particle effect in the widget tree. It loads its system with its resources, runs it every
// frame while visible and draws it in its own frame (localpos) or in the screen's design frame, so
// that a moving widget leaves a trail. With a lifetime it stops emitting when the time is used up
// and removes itself once its last particle has died.
class ParticleWidget : public Widget {
  public:
    ParticleWidget();
    explicit ParticleWidget(const std::string& name);
    ~ParticleWidget() override;

    // "file", "localpos", "center_x" with "center_y"; the widget ends up 10 x 10 at its position.
    void load(const std::string& file, const TiXmlElement* element) override;
    void deactivate() override;
    void drawSelf() override;
    void setPositionXY(float x, float y) override;
    void setVisible(bool visible) override;
    void loadOwnResources(bool deferred) override;
    void unloadOwnResources() override;
    void update(double& dt) override;

    // Every emitter follows the widget (localpos) or leaves its particles where they were born.
    void applyLocalMode();

    const std::string& getFile() const { return file_; }
    void setFile(const std::string& file) { file_ = file; }
    // Milliseconds; 0 means unlimited.
    double lifetime = 0.0;
    double remaining = 0.0;
    bool isLocalPos() const { return localpos_; }
    void setLocalPos(bool local) { localpos_ = local; }
    ParticleSystem* getSystem() const { return system_; }

  private:
    std::string file_;
    ParticleSystemAPI* api_ = nullptr;
    ParticleSystem* system_ = nullptr;
    bool localpos_ = true;
};
