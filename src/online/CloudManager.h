#pragma once

#include <ctime>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "online/CloudEntity.h"
#include "online/HttpUtils.h"
#include "platform/MainThreadMailbox.h"

// The player's login at the social network that keys the cloud copy. Until the social network is
// built, the program's one answers "not logged in".
class CloudIdentity {
  public:
    virtual ~CloudIdentity() = default;
    virtual bool isLoggedIn() = 0;
    virtual std::string userId() = 0;
    // Starts a login; done(false) when it failed. The user id arrives later through
    // CloudManager::onUserId.
    virtual void login(std::function<void(bool ok)> done) = 0;
    // Forgets the stored login.
    virtual void logout() = 0;
};

class NoCloudIdentity : public CloudIdentity {
  public:
    bool isLoggedIn() override { return false; }
    std::string userId() override { return {}; }
    void login(std::function<void(bool)> done) override { done(false); }
    void logout() override {}
};

// The boxes of the exchange, by tag.
enum CloudBox {
    kBoxConnectError = 0,
    kBoxUploadSuccess = 1,
    kBoxUploadError = 2,
    kBoxDownloadError = 3,
    kCloudDialog = 4,
    kBoxReplaceSuccess = 5,
    kBoxUploadWarning = 6,
    kBoxDownloadWarning = 7,
    kBoxNotAllowed = 9,
};

// Results of the boxes and of the cloud dialog.
enum CloudResult {
    kResultYes = 1,        // the dialog: close
    kResultDismiss = 2,    // the dialog: upload
    kResultNo = 3,         // the dialog: download
    kResultUploadNotAllowed = 4,
    kResultDownloadNotAllowed = 5,
    kResultLogin = 6,
};

struct CloudServices {
    ofxHttpUtils* http = nullptr;
    // The table store: "https://host[:port]"; plain http only to loopback (the transport's rule).
    std::string endpoint;
    std::string gameId;
    std::string version;
    std::string platform;
    CloudIdentity* identity = nullptr;
    std::function<bool()> enabled;
    // The deciphered access query text of the table ("?sv=..."); never logged.
    std::function<std::string(const std::string& table)> accessText;
    std::function<cloud::ProgressSummary()> localProgress;
    // Made on the main thread, run on the cloud's worker: the zip of the save folder's *.xml and
    // *.json files; nothing when it could not be made.
    std::function<std::function<std::optional<std::string>()>()> packSaves;
    // Keeps a downloaded archive for the replacement; false when it could not be written.
    std::function<bool(const std::string& archive)> keepDownload;
    // Made on the main thread, run on the worker: checks the kept archive and stages its set beside
    // the save folder without changing the folder; false when refused or not staged.
    std::function<std::function<bool()>()> stageSaves;
    // On the main thread after the staging: the staged set replaces the local saves as one whole;
    // false when nothing changed.
    std::function<bool()> replaceSaves;
    // Reloads the game after a replacement.
    std::function<void()> reloadGame;
    std::function<void(const std::string& name, const std::string& value)> statistic;
    std::function<void(int tag, const std::string& messageKey, const std::vector<std::string>& buttons)> showBox;
    std::function<void(const cloud::ProgressSummary& local, const cloud::ProgressSummary& cloud)> showDialog;
    std::function<void(bool shown)> waitScreen;
    std::function<void(const std::string& event)> sendEvent;
};

// The exchange of the player's save folder with the cloud table store. The packing of an upload and
// the staging of a restore run on a worker of the manager's own; everything else runs on the main
// thread. The worker's results and the store's answers are handed over and read in onTimer.
class CloudManager : public ofxHttpEventListener {
  public:
    explicit CloudManager(CloudServices services);
    ~CloudManager() override;
    CloudManager(const CloudManager&) = delete;
    CloudManager& operator=(const CloudManager&) = delete;

    void onCloudButton();
    void download();
    void upload();
    void onDialogResult(int tag, int result);
    // The social network's user id arrived (ok) or could not be had.
    void onUserId(bool ok);
    // Each frame on the main thread, with the frame's time in seconds: the answers that arrived,
    // then the retry and the replacement when they are due.
    void onTimer(double seconds);
    bool isBoxShown() const { return boxShown_; }
    // Waits for the worker's job, if one runs; its result is still read in onTimer.
    void finishWork();

    void onResponse(const ofxHttpResponse& response) override;
    void onError(const ofxHttpResponse& response) override;

  private:
    enum class Kind { None, Download, Upload };
    enum class Job { Pack, Stage };
    struct Finished {
        Job job = Job::Pack;
        std::optional<std::string> body;  // the upload's entity document
        bool staged = false;
    };
    bool ready();
    // The identity holds a user id of the network's form; another is logged and counts as none.
    bool hasUserId();
    void login();
    void send(int method, const std::string& body);
    void handleDownload(int status, const std::string& body);
    void handleUpload(int status);
    void showBox(int tag, const std::string& key, const std::vector<std::string>& buttons);
    void showDialog(const cloud::ProgressSummary& cloud);
    void wait(bool shown);
    void stat(const std::string& name, const std::string& value = {});
    void replaceLocalSaves(bool staged);
    void runOnWorker(std::function<Finished()> job);
    void onPacked(std::optional<std::string> body);

    CloudServices services_;
    Kind kind_ = Kind::None;
    bool boxShown_ = false;
    bool waitingForUserId_ = false;
    bool noCloudCopy_ = false;
    bool waitShown_ = false;
    bool retryPending_ = false;
    // The time the replacement is due; negative when none is.
    double replaceAt_ = -1.0;
    double lastTimer_ = 0.0;
    MainThreadMailbox<ofxHttpResponse> answers_;
    bool working_ = false;
    MainThreadMailbox<Finished> finished_;
    std::thread worker_;
    // Cleared when the manager goes, so that a login that ends late does nothing.
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};
