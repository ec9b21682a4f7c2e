// Any bytes as the planet's save: read into the model, which then presents, stamps and saves.
#include <cstdint>
#include <string>

#include "planet/PlanetLogic.h"
#include "support/PlanetFuzzHost.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    PlanetFuzzHost host;
    host.saves["/user/planet_save.xml"] = std::string(reinterpret_cast<const char*>(data), size);
    setPlanetHost(&host);
    {
        PlanetLogic model;
        while (PlanetElement* next = model.nextElementToPresent()) next->showTime = 1;
        model.markAllPresented();
        model.save();
        model.load();
    }
    setPlanetHost(nullptr);
    return 0;
}
