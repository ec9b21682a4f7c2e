// The notification log's save over any bytes: it loads, at most three entries wait unshown after
// an addition, and what it writes loads back to as many entries; after one reading (the XML reader
// trims blanks round a text) the file stays as it is.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "online/NotificationMng.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string save(reinterpret_cast<const char*>(data), size);
    const std::string dictionary = "<L><achievements>Achievements</achievements></L>";
    NotificationMngServices services;
    services.readSave = [&save](std::string& text) {
        text = save;
        return true;
    };
    services.writeSave = [&save](const std::string& text) {
        save = text;
        return true;
    };
    services.readDictionary = [&dictionary](std::string& text) {
        text = dictionary;
        return true;
    };
    services.clock = [] { return int64_t{7}; };
    NotificationMng log(services);
    for (const NotificationInfo& info : log.getNotifications()) (void)info.getText();
    log.addNotification(NotificationInfo("ACH", "", "layout", "Achievements"));
    size_t unshown = 0;
    for (const NotificationInfo& info : log.getNotifications()) unshown += info.shown ? 0 : 1;
    if (unshown > NotificationMng::kMaxUnshown) std::abort();
    NotificationMng again(services);
    if (again.size() != log.size()) std::abort();
    const std::string second = again.saveText();
    save = second;
    NotificationMng third(services);
    if (third.size() != log.size() || third.saveText() != second) std::abort();
    return 0;
}
