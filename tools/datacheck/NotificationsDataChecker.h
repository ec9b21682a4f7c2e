#pragma once

#include <string>
#include <vector>

#include "datacheck/GameDataChecker.h"
#include "foundation/Localization.h"

// Checks the notifications' data below a data root: "layouts_dictionary.xml" gives each key
// once and names only screens that every aspect's layouts.xml lists; "notifications.xml" has
// the root "Notifications", whole-second intervals, episodes that are packages of the game (or "0"
// and "artifacts"), and reminders whose text and action key prefixes begin at least one text in
// every language; the texts of the recharged hints' reminders exist in every language.
namespace datacheck {

std::vector<Problem> checkNotificationsData(const std::string& root, const LocalizationHost& host = {});

}  // namespace datacheck
