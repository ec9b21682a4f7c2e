// Any bytes as the planet's description (several top-level layers allowed): the model built from
// it, the widget's layers built and bound, the angles computed and a replay drawn.
#include <cstdint>
#include <memory>
#include <string>

#include "planet/PlanetControl.h"
#include "planet/PlanetLogic.h"
#include "planet/PlanetWidget.h"
#include "support/PlanetFuzzHost.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    PlanetFuzzHost host;
    host.files["/res/planet/planet.xml"] = std::string(reinterpret_cast<const char*>(data), size);
    setPlanetHost(&host);
    {
        PlanetLogic model;
        setPlanetModel(&model);
        Widget screen("screen");
        auto* planet = new PlanetWidget();
        planet->setOwned(true);
        planet->setRect({383.0f, 84.0f, 600.0f, 600.0f});
        planet->buildLayers();
        screen.addChild(planet);
        screen.refresh();
        PlanetControl control;
        control.setTarget(planet);
        control.attachAll();
        model.updateElementPolar(control);
        for (uint32_t tick = 0; tick < 4; ++tick) {
            host.tick = tick * 977u;
            model.replayAround(static_cast<float>(tick) * 90.0f);
        }
        model.restartCinema();
        model.save();
        for (const auto& [name, element] : model.elements()) element->image = nullptr;
        setPlanetModel(nullptr);
    }
    setPlanetHost(nullptr);
    return 0;
}
