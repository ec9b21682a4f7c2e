// "auto_offers.xml" over any bytes: read, asked for, written and read again to the same records.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "foundation/Config.h"
#include "shop/AutoOffers.h"

// Starts from one fixed preset with the input as the save, makes a few queries, then compares the
// offer windows across a save and a load. The string behind readSave is also what writeSave fills,
// so load reads the text save has just written. The clock stands still, so no window can run out
// in between.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string input(reinterpret_cast<const char*>(data), size);
    Config config;
    config.setBool("auto_offers_enabled", true);
    config.setBool("inapp_mulx2_bonuses_enabled", true);
    config.setString("inapp4_x2", "{\"id\":\"mana3000_x2\"}");
    std::string saved = input;
    AutoOffersServices services;
    services.config = &config;
    services.clock = [] { return int64_t{1700000000}; };
    services.readData = [](const std::string&, std::string& text) {
        // The preset refers to inapp4, the id asked for below, and the configuration has the
        // matching inapp4_x2 entry.
        text = "<P><Offer id=\"a\" period=\"100\" bonus_type=\"inapp_mana_x2\" inapp_info_id=\"inapp4\"/></P>";
        return true;
    };
    services.readSave = [&saved](const std::string&, std::string& text) {
        text = saved;
        return true;
    };
    services.writeSave = [&saved](const std::string&, const std::string& text) {
        saved = text;
        return true;
    };
    AutoOffers offers(services);
    offers.start();
    (void)offers.getOfferKind("inapp4");
    (void)offers.getX2OfferTimeLeft();
    (void)offers.checkLowManaOffer();
    // This has to be a copy: load may change the map that offers() gives access to.
    const auto before = offers.offers();
    offers.save();
    offers.load();
    // Equal sizes, together with finding each name below, prove that no record was lost or added.
    if (offers.offers().size() != before.size()) std::abort();
    for (const auto& [name, window] : before) {
        const auto found = offers.offers().find(name);
        if (found == offers.offers().end() || found->second.timeStart != window.timeStart ||
            found->second.timeEnd != window.timeEnd)
            std::abort();
    }
    return 0;
}
