// Any bytes as the planet's meta file: the planet's layers built with its scale and refreshed.
#include <cstdint>
#include <memory>
#include <string>

#include "planet/PlanetLogic.h"
#include "planet/PlanetWidget.h"
#include "support/PlanetFuzzHost.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    PlanetFuzzHost host;
    host.files["/res/planet/planet_meta.xml"] = std::string(reinterpret_cast<const char*>(data), size);
    setPlanetHost(&host);
    {
        PlanetLogic model;
        setPlanetModel(&model);
        PlanetWidget planet;
        planet.setRect({0.0f, 0.0f, 600.0f, 600.0f});
        planet.buildLayers();
        planet.refresh();
        for (const auto& [name, element] : model.elements()) element->image = nullptr;
        setPlanetModel(nullptr);
    }
    setPlanetHost(nullptr);
    return 0;
}
