#pragma once

#include <string>
#include <vector>

#include "datacheck/GameDataChecker.h"
#include "foundation/Localization.h"

// Checks the goods' data below a data root: "shop/commodities.xml" holds every good of the
// registry's table, names no other, and each good's text keys exist in every language, its icons
// resolve in every image set (through the fallback chain) and its price key is a known setting;
// every bonus pack has a name and gives known goods in amounts above 0 (a discount offer's pack
// lowers goods with a price by 1 to 100 percent); every offer preset of "auto_offers_presets.xml"
// names a pack and a known bonus type; every product of "inapp.xml" has a picture; each present of
// "present.xml" gives a known good above 0 for a game or an event count, with its texts and icon there;
// each aspect's "videoads/videoads.json" names layouts of its aspect; the price localization
// "price_localization/prices.xml" names a default region and each region's folder holds a list with
// at least one price.
namespace datacheck {

std::vector<Problem> checkGoodsData(const std::string& root, const LocalizationHost& host = {});

}  // namespace datacheck
