/*
 * Drives the exchange of saves with the cloud as a chain of steps on the main thread. The button
 * leads to a login or a download, the answer opens a dialog, and the player's choice starts an
 * upload or replaces the local saves. Packing and staging run on a worker thread; their results
 * and the HTTP answers wait in queues until onTimer takes them, so onTimer must be called
 * regularly. kind_ tells which transfer an answer belongs to, working_ covers a worker job, and
 * boxShown_ keeps one box open at a time.
 */
#include "online/CloudManager.h"

#include <Poco/URI.h>

#include <utility>

#include "foundation/Base64.h"
#include "foundation/LogText.h"
#include "kit/ofUtils.h"

namespace {

const std::vector<std::string> kYesNo = {"MESSAGEBOX_YES", "MESSAGEBOX_NO"};
const std::vector<std::string> kDismiss = {"DISMISS"};

}  // namespace

CloudManager::CloudManager(CloudServices services) : services_(std::move(services)) {}

CloudManager::~CloudManager() {
    // The worker posts into this object, so it is joined before any member goes; the listener is
    // withdrawn for the same reason.
    finishWork();
    *alive_ = false;
    if (services_.http != nullptr) services_.http->removeListener(this);
}

// The condition for a transfer: an unset enabled callback counts as off, and identity is tested
// before it is used.
bool CloudManager::ready() {
    return services_.enabled && services_.enabled() && services_.identity != nullptr &&
           services_.identity->isLoggedIn() && hasUserId();
}

bool CloudManager::hasUserId() {
    // An empty id is simply not there yet and is not logged; a malformed one is logged, cut to 64
    // characters and escaped.
    const std::string id = services_.identity != nullptr ? services_.identity->userId() : std::string();
    // The id names the entity in the address and the document: one of another form names none.
    if (!id.empty() && !cloud::isNetworkUserId(id))
        ofLog(OF_LOG_WARNING, "the cloud copy is not reached: the user id \"%s\" is not one of the network's",
              escapeForLog(id.substr(0, 64)).c_str());
    return cloud::isNetworkUserId(id);
}

void CloudManager::stat(const std::string& name, const std::string& value) {
    if (services_.statistic) services_.statistic(name, value);
}

void CloudManager::wait(bool shown) {
    // Repeated calls with the same value do nothing, so each path may hide the screen without
    // knowing whether it is shown.
    if (shown == waitShown_) return;
    waitShown_ = shown;
    if (services_.waitScreen) services_.waitScreen(shown);
}

void CloudManager::showBox(int tag, const std::string& key, const std::vector<std::string>& buttons) {
    // One transfer's answer shows at most one box or dialog.
    if (boxShown_) return;
    boxShown_ = true;
    if (services_.showBox) services_.showBox(tag, key, buttons);
}

void CloudManager::showDialog(const cloud::ProgressSummary& cloudSide) {
    if (boxShown_) return;
    boxShown_ = true;
    // The first cloud count decides the dialog's form: below 1 there is no copy to download.
    noCloudCopy_ = cloudSide.main <= 0;
    if (services_.showDialog) services_.showDialog(services_.localProgress(), cloudSide);
}

void CloudManager::onCloudButton() {
    // Counted before any test, so presses that lead nowhere and retries from onTimer count too.
    stat("STAT_CLOUD_BUTTON_PRESS");
    if (!services_.enabled || !services_.enabled() || working_) return;
    if (services_.identity == nullptr || !services_.identity->isLoggedIn()) {
        showDialog(cloud::kNotLoggedIn);
    } else if (!hasUserId()) {
        // Logged in but without a usable id: only a fresh login can bring one, so the old session
        // is closed first.
        services_.identity->logout();
        login();
    } else {
        download();
    }
}

void CloudManager::login() {
    if (services_.identity == nullptr) return;
    // Set before the call, so that a callback run inside login() already finds it and can clear
    // it.
    waitingForUserId_ = true;
    // The callback may come after this object is gone; the weak pointer tells so before any member
    // is touched.
    std::weak_ptr<bool> alive = alive_;
    services_.identity->login([this, alive](bool ok) {
        if (alive.expired() || ok) return;  // the user id arrives by itself
        waitingForUserId_ = false;
        wait(false);
        showDialog(cloud::kNotLoggedIn);
    });
}

void CloudManager::onUserId(bool ok) {
    // An id that no login here waits for is ignored, so it starts no download.
    if (!waitingForUserId_) return;
    waitingForUserId_ = false;
    if (ok) {
        download();
        return;
    }
    wait(false);
    showBox(kBoxConnectError, "MESSAGEBOX_FACEBOOK_CONNECT_ERROR", kYesNo);
}

// Needs a non-null identity and http; download and onPacked test both just before. The answer
// comes later through onResponse or onError.
void CloudManager::send(int method, const std::string& body) {
    const std::string table = cloud::tableName(services_.gameId);
    const Poco::URI endpoint(services_.endpoint);
    const std::string host = endpoint.getAuthority();
    const std::string address = cloud::entityAddress(table, cloud::keysOf(services_.identity->userId()));
    // The access text depends on the table and is appended to the path only; the address inside
    // the uploaded document does not contain it.
    const std::string path = address + (services_.accessText ? services_.accessText(table) : std::string());
    const std::time_t now = std::time(nullptr);
    services_.http->sendRequest(method, host, path, cloud::buildHeaders(host, body.size(), now), body, this,
                                endpoint.getScheme(), cloud::kEntityBodyLimit);
}

void CloudManager::download() {
    if (!ready() || services_.http == nullptr) return;
    wait(true);
    stat("STAT_CLOUD_DOWNLOAD_START");
    // Set before sending, because onTimer chooses the handler by kind_ and drops an answer that
    // finds Kind::None.
    kind_ = Kind::Download;
    send(1, {});
}

void CloudManager::upload() {
    if (!ready() || services_.http == nullptr || working_) {
        // With a job still running the wait screen belongs to that job, whose end hides it.
        if (!working_) wait(false);
        return;
    }
    // Everything the job needs is gathered here on the main thread. The lambda captures values and
    // not this, so the worker reads no state of the manager.
    std::function<std::optional<std::string>()> pack = services_.packSaves ? services_.packSaves() : nullptr;
    const std::string table = cloud::tableName(services_.gameId);
    cloud::EntityFields fields;
    fields.keys = cloud::keysOf(services_.identity->userId());
    fields.version = services_.version;
    fields.progress = services_.localProgress();
    fields.platform = services_.platform;
    const std::string host = Poco::URI(services_.endpoint).getAuthority();
    const std::string address = cloud::entityAddress(table, fields.keys);
    kind_ = Kind::Upload;
    runOnWorker([pack = std::move(pack), fields = std::move(fields), host, address]() mutable {
        Finished result;
        result.job = Job::Pack;
        std::optional<std::string> archive = pack ? pack() : std::nullopt;
        // An empty optional means packing failed: body stays unset and onPacked reports the error.
        // An empty archive is different and still makes an entity, one without d:save.
        if (!archive) return result;
        fields.base64Saves = archive->empty() ? std::string()
                                              : base64Encode(reinterpret_cast<const uint8_t*>(archive->data()),
                                                             archive->size());
        result.body = cloud::buildEntity(host, address, fields);
        return result;
    });
}

void CloudManager::onPacked(std::optional<std::string> body) {
    if (!body || !ready() || services_.http == nullptr) {
        // A copy that lost a readable file would pass for a whole one: nothing is sent.
        kind_ = Kind::None;
        wait(false);
        stat("STAT_CLOUD_UPLOAD_FAIL", "0");
        showBox(kBoxUploadError, "MESSAGEBOX_CLOUD_UPLOAD_ERROR", kYesNo);
        return;
    }
    send(8, *body);
}

void CloudManager::runOnWorker(std::function<Finished()> job) {
    // Assigning to a thread that is still joinable would end the program. Callers test working_
    // first, so the old job has already posted its result and the join is short.
    finishWork();
    working_ = true;
    // working_ stays true until onTimer takes the result, not just until the job ends.
    worker_ = std::thread([this, job = std::move(job)] { finished_.post(job()); });
}

void CloudManager::finishWork() {
    if (worker_.joinable()) worker_.join();
}

// The worker thread: the answer is read on the main thread.
void CloudManager::onResponse(const ofxHttpResponse& response) { answers_.post(response); }

// Failures join the same queue and are judged by their status like other answers.
void CloudManager::onError(const ofxHttpResponse& response) { answers_.post(response); }

void CloudManager::onTimer(double seconds) {
    lastTimer_ = seconds;
    // Finished jobs come before answers, and both before new work. A packed body is sent from
    // here, and its answer is taken from the queue below.
    while (std::optional<Finished> done = finished_.take()) {
        working_ = false;
        if (done->job == Job::Pack) onPacked(std::move(done->body));
        else replaceLocalSaves(done->staged);
    }
    while (std::optional<ofxHttpResponse> answer = answers_.take()) {
        if (kind_ == Kind::Download) handleDownload(answer->status, answer->body);
        else if (kind_ == Kind::Upload) handleUpload(answer->status);
    }
    // A retry goes first; a replacement that is due as well waits for a later pass.
    if (retryPending_) {
        retryPending_ = false;
        onCloudButton();
    } else if (replaceAt_ >= 0.0 && seconds >= replaceAt_ && !working_) {
        // Reset before the job starts, so one confirmation stages the saves once. A negative value
        // means that none is planned.
        replaceAt_ = -1.0;
        // Only staging runs on the worker; the replacement itself follows on the main thread in
        // replaceLocalSaves.
        std::function<bool()> stage = services_.stageSaves ? services_.stageSaves() : nullptr;
        runOnWorker([stage = std::move(stage)] {
            Finished result;
            result.job = Job::Stage;
            result.staged = stage && stage();
            return result;
        });
    }
}

void CloudManager::handleDownload(int status, const std::string& body) {
    kind_ = Kind::None;
    const std::string code = std::to_string(status);
    wait(false);
    // A 404 is the normal answer for a player without a copy, so it is kept apart from the errors
    // and opens the dialog.
    if (status == 404) {
        stat("STAT_CLOUD_UPLOAD_AUTO", "initial_upload");
        showDialog(cloud::kNoCloudCopy);
        return;
    }
    // Integer division keeps the class of the status: 204 gives 2 and passes, 500 gives 5 and
    // fails.
    if (status / 100 != 2) {
        stat("STAT_CLOUD_DOWNLOAD_FAIL", code);
        showBox(kBoxDownloadError, "MESSAGEBOX_CLOUD_DOWNLOAD_ERROR", kYesNo);
        return;
    }
    if (body.empty()) {
        stat("STAT_CLOUD_DOWNLOAD_FAIL", code + "_empty_response_body");
        return;
    }
    const std::optional<cloud::DownloadedEntity> entity = cloud::readEntity(body);
    if (entity && !entity->hasSave) {
        // An entity without saves counts as no cloud copy.
        stat("STAT_CLOUD_UPLOAD_AUTO", "initial_upload");
        showDialog(cloud::kNoCloudCopy);
    }
    if (entity && entity->progress.main != 0 && !entity->base64Saves.empty()) {
        const std::optional<std::string> archive = cloud::decodeBase64(entity->base64Saves);
        // The dialog offers the copy only after keepDownload has accepted the decoded bytes. The
        // main count is at least 1 here, so the dialog takes its form with a cloud copy.
        if (archive && !archive->empty() && services_.keepDownload && services_.keepDownload(*archive)) {
            stat("STAT_CLOUD_DOWNLOAD_SUCCESS", code);
            showDialog(entity->progress);
            return;
        }
    }
    stat("STAT_CLOUD_DOWNLOAD_FAIL", code + "_response_parsing_error");
    showBox(kBoxDownloadError, "MESSAGEBOX_CLOUD_DOWNLOAD_ERROR", kYesNo);
}

void CloudManager::handleUpload(int status) {
    kind_ = Kind::None;
    wait(false);
    // The status alone decides; the body of an upload's answer is not read.
    if (status / 100 == 2) {
        stat("STAT_CLOUD_UPLOAD_SUCCESS", std::to_string(status));
        showBox(kBoxUploadSuccess, "MESSAGEBOX_CLOUD_UPLOAD_SUCCESS", kDismiss);
    } else {
        stat("STAT_CLOUD_UPLOAD_FAIL", std::to_string(status));
        showBox(kBoxUploadError, "MESSAGEBOX_CLOUD_UPLOAD_ERROR", kYesNo);
    }
}

void CloudManager::onDialogResult(int tag, int result) {
    // Cleared first, so that the box a result leads to is shown.
    boxShown_ = false;
    switch (tag) {
        case kBoxConnectError:
        case kBoxUploadError:
        case kBoxDownloadError:
            // The flow runs again on the next timer pass.
            if (result == kResultYes) retryPending_ = true;
            break;
        case kCloudDialog:
            // In this dialog kResultNo chooses the download and kResultDismiss the upload, so
            // these results do not mean a refusal here.
            if (result == kResultNo) {
                showBox(kBoxDownloadWarning, "MESSAGEBOX_CLOUD_DOWNLOAD_WARNING", kYesNo);
            } else if (result == kResultDismiss) {
                // Without a cloud copy there is nothing to overwrite, so the upload starts without
                // the warning.
                if (noCloudCopy_) {
                    wait(true);
                    upload();
                } else {
                    showBox(kBoxUploadWarning, "MESSAGEBOX_CLOUD_UPLOAD_WARNING", kYesNo);
                }
            } else if (result == kResultUploadNotAllowed || result == kResultDownloadNotAllowed) {
                showBox(kBoxNotAllowed, "MESSAGEBOX_CLOUD_FACEBOOK", kDismiss);
            } else if (result == kResultLogin && services_.identity != nullptr && !services_.identity->isLoggedIn()) {
                login();
            }
            break;
        case kBoxUploadWarning:
            if (result == kResultYes) {
                wait(true);
                upload();
            }
            break;
        case kBoxDownloadWarning:
            if (result == kResultYes) {
                // With the last pass at 12.0 the replacement is due at 12.1: a pass at 12.05
                // leaves it, the next one from 12.1 on starts it.
                wait(true);
                // A moment for the wait screen to be drawn before the replacement takes the frame.
                replaceAt_ = lastTimer_ + 0.1;
            }
            break;
        case kBoxNotAllowed:
            // Back to the dialog without a new download: the cloud side shows zeros for a
            // logged-in player and -1 otherwise.
            if (result == kResultDismiss)
                showDialog(services_.identity != nullptr && services_.identity->isLoggedIn() ? cloud::kNoCloudCopy
                                                                                         : cloud::kNotLoggedIn);
            break;
        case kBoxUploadSuccess:
        case kBoxReplaceSuccess:
            wait(false);
            break;
        default:
            break;
    }
}

void CloudManager::replaceLocalSaves(bool staged) {
    // The chain stops at the first failure, so replaceSaves is not called when staging failed.
    const bool replaced = staged && services_.replaceSaves && services_.replaceSaves();
    wait(false);
    if (!replaced) {
        // Nothing changed: the player is told so, and the game is not reloaded.
        showBox(kBoxDownloadError, "MESSAGEBOX_CLOUD_DOWNLOAD_ERROR", kYesNo);
        return;
    }
    if (services_.reloadGame) services_.reloadGame();
    // The flag may still be set from an earlier box; cleared here, it cannot hold back the success
    // message.
    boxShown_ = false;
    stat("STAT_CLOUD_REPLACE_SUCCESS", "local_replace_success");
    showBox(kBoxReplaceSuccess, "MESSAGEBOX_CLOUD_REPLACE_SUCCESS", kDismiss);
    if (services_.sendEvent) services_.sendEvent("event_save_replaced");
}
