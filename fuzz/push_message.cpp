// Push texts over any bytes: parsed, queued and handed out; a news message never runs a command
// outside the short list.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "foundation/Config.h"
#include "online/RemoteNotifications.h"
#include "shop/BonusPack.h"
#include "shop/Commodities.h"
#include "ui/dialogs/JMessageBox.h"

// One text enters by three ways, as raw remote text, as news and as a bonus, and then the queue is
// worked off while every news box is answered with its left button.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    Config config;
    Commodities goods;
    std::vector<DialogDelegate*> boxes;
    RemoteNotificationServices services;
    services.config = &config;
    // The delegate is only stored here and answered after processQueue() has returned, so the
    // answer does not arrive inside the call that opened the box.
    services.showBox = [&boxes](DialogDelegate* d, DialogTag, const std::string&, const std::string&,
                                const std::string&) { boxes.push_back(d); };
    services.runCommand = [](const std::string& command, const std::vector<std::string>&) {
        if (!isAllowedPushCommand(command)) std::abort();
    };
    services.goods = &goods;
    // Unlike the message boxes, the bonus dialog reports its result at once, inside the manager's
    // own call.
    services.showBonus = [](const BonusPack&, const std::string&, DialogDelegate* d) { d->onDialogResult(nullptr, 0); };
    RemoteNotificationManager manager(services);
    manager.handleRemoteText(text);
    manager.handleRemoteNotification("news", 1, text);
    manager.handleRemoteNotification("bonus", 2, text);
    for (int change = 0; change < 4; ++change) {
        manager.processQueue();
        for (DialogDelegate* d : boxes)
            if (auto* news = dynamic_cast<RemoteNotificationNews*>(d)) news->onBoxResult(JMessageBox::kLeft);
        // Without this a box from an earlier pass would be answered again on the next one.
        boxes.clear();
    }
    return 0;
}
