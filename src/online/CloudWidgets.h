#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "foundation/ObjectFactory.h"
#include "online/CloudEntity.h"
#include "ui/dialogs/Dialog.h"
#include "ui/effects/EffectorGroup.h"
#include "ui/widgets/BkgImage.h"
#include "ui/widgets/JButton.h"

// The modal dialog that compares the local saves with the cloud copy by their element counts and
// offers the upload, the download and the social network's login. Its form follows the first cloud
// count: below 0 not logged in, 0 no cloud copy, above 0 a copy exists.
class CloudSaveDialog : public Dialog, public JButtonDelegate {
  public:
    // Result codes.
    enum Result {
        kOther = 0,        // another button: the dialog stays
        kClose = 1,        // the close button or a cancel
        kUpload = 2,
        kDownload = 3,
        kUploadNotAllowed = 4,
        kDownloadNotAllowed = 5,
        kLogin = 6,
    };
    static constexpr char kNoLoginLayout[] = "message_box/message_box_cloud_sync_no_facebook.xml";
    static constexpr char kNoCopyLayout[] = "message_box/message_box_cloud_sync_no_server.xml";
    static constexpr char kCopyLayout[] = "message_box/message_box_cloud_sync_server.xml";
    static constexpr char kBackdropImage[] = "message_box/semiblack.png";
    static constexpr int kBackdropZOrder = 2000;

    CloudSaveDialog();
    ~CloudSaveDialog() override;

    // Keeps both summaries and chooses the form and its layout file, loaded at the next refresh.
    void setCounts(const cloud::ProgressSummary& local, const cloud::ProgressSummary& cloudSide);

    // The layout of the form loaded again, the buttons wired, the counts given to the two labels,
    // and the backdrop faded in.
    void refresh() override;
    // The dialog's layout, the three main buttons shown and "black" stretched over the window.
    void updateLayout() override;
    void update(double& dt) override;
    void dismiss() override;
    void onCancel() override;
    // The buttons unwired, the backdrop taken off and the children dropped, so that the next
    // refresh builds the form chosen last.
    void unloadResources() override;
    void buttonClicked(JButton* button) override;

    int getResult() const { return result_; }
    bool isUploadAllowed() const { return uploadAllowed_; }
    bool hasNoCloudCopy() const { return noCloudCopy_; }
    const cloud::ProgressSummary& getLocalCounts() const { return localCounts_; }
    const cloud::ProgressSummary& getCloudCounts() const { return cloudCounts_; }
    BkgImage& getBackdrop() { return backdrop_; }

  private:
    void findButtons();
    void releaseBackdropImage();

    JButton* uploadButton_ = nullptr;
    JButton* downloadButton_ = nullptr;
    JButton* closeButton_ = nullptr;
    JButton* facebookButton_ = nullptr;
    int result_ = kOther;
    BkgImage backdrop_;
    EffectorGroup effects_;
    bool holdsBackdropImage_ = false;
    bool uploadAllowed_ = false;
    bool noCloudCopy_ = false;
    cloud::ProgressSummary localCounts_{};
    cloud::ProgressSummary cloudCounts_{};
};

// The three counts of one copy, printed by the title's own labels.
class ICloudSyncProgressLabel : public Widget {
  public:
    void refresh() override = 0;
    virtual void setCounts(int32_t main, int32_t quests, int32_t puzzles) = 0;
};

// Writes the counts into its child labels "main_game", "quests" and "puzzles": the count, the word
// for that many elements and the heading; "?" for a count below 0.
class ZACloudSyncProgressLabel : public ICloudSyncProgressLabel {
  public:
    void refresh() override;
    void setCounts(int32_t main, int32_t quests, int32_t puzzles) override;

    // The text of one label for the count and its heading key.
    static std::string countText(int32_t count, const std::string& headingKey);

  private:
    void writeLabels();
    void setLabelText(const std::string& label, const std::string& text);

    int32_t main_ = 0;
    int32_t quests_ = 0;
    int32_t puzzles_ = 0;
};

// The cloud button of the menus ("cloud") with its badge ("badge"), shown until the first press
// once the player has opened enough elements for the title.
class CloudSyncControl : public Widget, public JButtonDelegate {
  public:
    // What the press starts: the cloud manager's flow, set by the program.
    static void setAction(std::function<void()> action);

    void refresh() override;
    void refreshBadge();
    void buttonClicked(JButton* button) override;

    // Whether the badge shows for the title with n opened main-game elements.
    static bool badgeWanted(bool blink, const std::string& gameId, int32_t opened);
};

// Registers "CloudSyncControl" and "CloudSyncProgressLabel" among the widgets.
void registerCloudClasses(ObjectFactory::Group group);
