/*
 * Joins CloudManager to the running game. The constructor fills a CloudServices with lambdas over
 * the Application, which give the manager config, saves, boxes and events, and then subscribes to
 * the event bus. Login outcomes travel from onEvent through a mailbox to update; answers of boxes
 * and of the cloud dialog come back through onDialogResult. A download is kept as a file, staged,
 * then swapped into the user folder, while a store held in memory skips the staging and unpacks
 * the archive directly. The lambdas capture references, so the Application must outlive this
 * object.
 */
#include "app/ApplicationCloud.h"

#include <cstring>
#include <filesystem>
#include <system_error>

#include "app/Application.h"
#include "app/SaveArchive.h"
#include "foundation/Config.h"
#include "foundation/EventNames.h"
#include "game/GameFlow.h"
#include "game/GameServices.h"
#include "game/SaveFolderRestore.h"
#include "platform/Device.h"
#include "ui/dialogs/JMessageBox.h"
#include "ui/dialogs/WaitScreen.h"

namespace {

constexpr char kDownloadFile[] = "save_downloaded.zip";

// A null getSaveFiles means real files on the device, served by one shared store. The same test
// chooses between the two paths in packSaves, stageSaves and replaceSaves.
SaveFileStore& filesOf(Application& app) {
    static DeviceSaveFileStore deviceFiles;
    return app.getSaveFiles() != nullptr ? *app.getSaveFiles() : deviceFiles;
}

// The names of the files in the user folder, as the directory listing gives them.
std::vector<std::string> listUserFolder(const std::string& folder) {
    std::vector<std::string> names;
    std::error_code error;
    // The error_code forms report failures without throwing: a folder that cannot be opened gives
    // an empty list, and a failed step ends the loop with the names found so far. A failed type
    // query only skips its entry, because increment sets the error afresh.
    for (std::filesystem::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
        if (it->is_regular_file(error)) names.push_back(it->path().filename().string());
    }
    return names;
}

// An event without a payload counts as not Facebook, so it is ignored like the login of another
// network.
bool isFacebook(const Event* event) {
    const auto* network = event->payloadAs<const std::string>();
    return network != nullptr && *network == "facebook";
}

}  // namespace

ApplicationCloud::ApplicationCloud(Application& app, ofxHttpUtils& http, std::string endpoint,
                                   CloudIdentity& identity)
    : app_(app) {
    CloudServices services;
    services.http = &http;
    services.endpoint = std::move(endpoint);
    services.gameId = gDevice != nullptr ? gDevice->getGameID() : std::string();
    services.version = gDevice != nullptr ? gDevice->getVersion() : std::string();
    services.platform = gDevice != nullptr ? gDevice->getDeviceDesc() : std::string();
    services.identity = &identity;
    services.enabled = [&app] { return app.getConfig() != nullptr && app.getConfig()->getBool("social_net_cloud_enabled"); };
    services.accessText = [&app](const std::string& table) {
        return app.getConfig() != nullptr ? app.getConfig()->getEncryptedString("social_net_cloud_sas_" + table)
                                          : std::string();
    };
    services.localProgress = [&app] {
        const GameFlow::ProgressSummary summary = app.getGameFlowRef().getProgressSummary();
        return cloud::ProgressSummary{static_cast<int32_t>(summary.mainOpened),
                                      static_cast<int32_t>(summary.questOpened),
                                      static_cast<int32_t>(summary.puzzleOpened)};
    };
    services.packSaves = [&app]() -> std::function<std::optional<std::string>()> {
        // The names and the folder are read here; the files are read and packed on the worker.
        std::vector<std::string> names = listUserFolder(app.getUserFolder());
        if (app.getSaveFiles() != nullptr) {
            // Files held in memory (tests) are packed here, the worker only hands the archive on.
            size_t length = 0;
            const std::unique_ptr<uint8_t[]> bytes = app.writeSaveArchive(names, &length, false);
            std::optional<std::string> archive;
            if (bytes) archive.emplace(reinterpret_cast<const char*>(bytes.get()), length);
            return [archive] { return archive; };
        }
        // The captures are evaluated now, on the calling thread. The returned function owns its
        // names, folder and time and does not touch the Application when the worker runs it.
        return [names = std::move(names), folder = app.getUserFolder(), when = app.getCurrentTime()] {
            DeviceSaveFileStore files;
            return packSaveFiles(names, false, files, folder, when, true);
        };
    };
    services.keepDownload = [&app](const std::string& archive) {
        return filesOf(app).saveFile(app.getUserFilePath(kDownloadFile), archive);
    };
    services.stageSaves = [&app]() -> std::function<bool()> {
        // Files held in memory (tests) are replaced entry by entry on the main thread.
        if (app.getSaveFiles() != nullptr) return [] { return true; };
        // A swap that a failure cut short is finished first, here on the main thread.
        if (!recoverSaveFolder(app.getUserFolder())) return [] { return false; };
        // Works from copied paths and a store of its own, so it can run away from the main thread.
        // An unreadable or empty download gives false, as does any staging result other than
        // Restored; the live saves are replaced later, by replaceSaves.
        return [folder = app.getUserFolder(), path = app.getUserFilePath(kDownloadFile)] {
            DeviceSaveFileStore files;
            std::string archive;
            if (!files.loadFile(path, archive) || archive.empty()) return false;
            return stageSaveFolder(reinterpret_cast<const uint8_t*>(archive.data()), archive.size(), files, folder) ==
                   RestoreResult::Restored;
        };
    };
    services.replaceSaves = [&app] {
        // On the device this relies on stageSaves having prepared the folder. With a store in
        // memory nothing was staged, so the archive that keepDownload wrote is loaded again and
        // unpacked.
        if (app.getSaveFiles() == nullptr) return app.replaceStagedSaves();
        std::string archive;
        if (!filesOf(app).loadFile(app.getUserFilePath(kDownloadFile), archive) || archive.empty()) return false;
        return app.readSaveArchive(reinterpret_cast<const uint8_t*>(archive.data()), archive.size());
    };
    services.reloadGame = [&app] { app.reloadGame(); };
    services.statistic = [](const std::string& name, const std::string& value) {
        // The payload points into this local copy, so it is valid only until the lambda returns.
        std::string text = value;
        EventDispatcher::instance()->post(event_names::kEventCommonSendStatCstring, name.c_str(), text.data());
    };
    services.showBox = [this](int tag, const std::string& key, const std::vector<std::string>& buttons) {
        // A box has at most two buttons here: a missing one is passed as an empty string, and
        // those after the second are dropped.
        app_.showMessageBox(this, tag, key, buttons.empty() ? std::string() : buttons[0],
                            buttons.size() > 1 ? buttons[1] : std::string());
    };
    services.showDialog = [this](const cloud::ProgressSummary& local, const cloud::ProgressSummary& cloudSide) {
        showDialog(local, cloudSide);
    };
    services.waitScreen = [](bool shown) {
        // Hiding first checks the type of the current screen, so a different wait screen that has
        // taken over stays up.
        if (shown) {
            WaitScreen::makeCurrent(std::make_unique<CloudSaveWaitScreen>());
        } else if (dynamic_cast<CloudSaveWaitScreen*>(WaitScreen::current()) != nullptr) {
            WaitScreen::current()->hide();
        }
    };
    services.sendEvent = [](const std::string& name) {
        EventDispatcher::instance()->sendEvent(name, nullptr, nullptr);
    };
    manager_ = std::make_unique<CloudManager>(std::move(services));
    EventDispatcher* bus = EventDispatcher::instance();
    bus->addListener(event_names::kEventSocialNetIdReceivedSuccess, this);
    bus->addListener(event_names::kEventSocialNetIdReceivedFail, this);
    bus->addListener(event_names::kSystemAspectChangingEvent, this);
    // The action captures this and uses manager_, so it is set once the manager exists, and the
    // destructor clears it before the manager goes.
    CloudSyncControl::setAction([this] { manager_->onCloudButton(); });
}

ApplicationCloud::~ApplicationCloud() {
    // The sources of calls are cut off first, the bus and then the button, so that neither reaches
    // a half-destroyed object. The bus is left alone when its flag says it is no longer alive.
    if (eventBusAlive.load()) EventDispatcher::instance()->removeListenerFromAll(this);
    CloudSyncControl::setAction({});
    // The dialog queue was given a raw pointer and may still be using it, so the dialog is handed
    // over rather than deleted here.
    if (dialog_) app_.getDialogManager().adopt(std::move(dialog_));
    manager_.reset();
}

void ApplicationCloud::showDialog(const cloud::ProgressSummary& local, const cloud::ProgressSummary& cloudSide) {
    // One dialog is reused for later showings with fresh counts. The queue gets only a raw
    // pointer, and ownership stays here until adopt passes it on.
    if (!dialog_) dialog_ = std::make_unique<CloudSaveDialog>();
    dialog_->setCounts(local, cloudSide);
    app_.getDialogManager().postDialog(dialog_.get(), &app_, this, kCloudDialog);
    dialog_->setNeedsLayout();
}

// The manager gets a plain tag and result. A dialog whose type does not fit is passed on as tag -1
// with result 0, so the manager is told in every case.
void ApplicationCloud::onDialogResult(Dialog* dialog, DialogTag tag) {
    if (tag == kCloudDialog) {
        if (auto* cloudDialog = dynamic_cast<CloudSaveDialog*>(dialog)) manager_->onDialogResult(tag, cloudDialog->getResult());
        else manager_->onDialogResult(-1, 0);
        return;
    }
    const auto* box = dynamic_cast<JMessageBox*>(dialog);
    // Any other dialog's result still ends the box's turn.
    manager_->onDialogResult(box != nullptr ? static_cast<int>(tag) : -1, box != nullptr ? box->getResult() : 0);
}

bool ApplicationCloud::onEvent(Event* event) {
    // The next showing makes a dialog for the new aspect; the queue deletes the old one once it
    // is done with it.
    if (event->name == event_names::kSystemAspectChangingEvent && dialog_)
        app_.getDialogManager().adopt(std::move(dialog_));
    if (event->name == event_names::kEventSocialNetIdReceivedSuccess && isFacebook(event)) {
        // Only the outcome is queued; the manager hears of it at the next update, not on the
        // thread that delivers the event.
        userIds_.post(true);
    } else if (event->name == event_names::kEventSocialNetIdReceivedFail && isFacebook(event)) {
        userIds_.post(false);
    }
    return false;
}

// The loop tests whether an outcome is present, not its value, so a failed login (false) is
// delivered too and does not end the loop early.
void ApplicationCloud::update(double seconds) {
    while (std::optional<bool> ok = userIds_.take()) manager_->onUserId(*ok);
    manager_->onTimer(seconds);
}
