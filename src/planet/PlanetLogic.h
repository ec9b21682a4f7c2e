#pragma once

#include <map>
#include <memory>
#include <set>
#include <string>

#include "foundation/Singleton.h"
#include "planet/PlanetElement.h"

class IPlanetControl;

// The planet's elements: one per layer of the planet description that names an element of the
// main package's progress group, their opened flags in step with the games, their presentation
// stamps saved in "planet_save.xml". Main thread. Built anew at each start of the title (the single
// instance outlives an Application) and for another player.
class PlanetLogic : public Singleton<PlanetLogic> {
  public:
    using Elements = std::map<std::string, std::unique_ptr<PlanetElement>>;

    // Builds the elements from the description, the games and the save.
    PlanetLogic();
    // Saves nothing: the title controller saves at its teardown.
    virtual ~PlanetLogic();
    // Drops the elements and builds them again, as the constructor does.
    void rebuild();

    // Under exactly that lower-case name, or null.
    PlanetElement* findElement(const std::string& name) const;
    // An element already stored under the name stays; the new one is dropped.
    void addElement(std::unique_ptr<PlanetElement> element);
    void syncShownElements(bool save);
    // The reset game's package and its element names.
    void onGameReset(const std::string& package, const std::set<std::string>& elementNames);
    PlanetElement* nextElementToPresent() const;
    int countNewElements() const;
    void markAllPresented();
    void restartCinema();
    void clearReplay();
    void replayAround(float angle);
    void updateElementPolar(IPlanetControl& control);

    bool save();
    void load();
    std::string getSavePath() const;
    std::string getPlanetXmlPath() const;

    const Elements& elements() const { return elements_; }
    bool replayMode = false;

    enum class Kind { kAll, kOpened };
    // Lower-case names over the progress group.
    std::set<std::string> collectElementNames(Kind kind, bool onlyUnlocked, bool wholeGroup) const;

  private:
    void buildElements();

    Elements elements_;
};

// The model in use: the plugged one, else PlanetLogic::instance().
PlanetLogic& planetModel();
// Null puts back the single instance. Not owned.
void setPlanetModel(PlanetLogic* model);
