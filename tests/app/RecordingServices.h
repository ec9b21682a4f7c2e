/*
 * Implements eight service interfaces in one object, so that calls to different services end up in
 * a single list in the order they happened. all() hands out the object under each interface, the
 * overrides format their call, and note() stores the line under a lock and then tells onNote. A
 * test collects the lines with taken() and steers the answers through the public fields banners
 * and promoDue. A second class does the same for device operations, with a plain list of its own.
 */
#pragma once

#include <functional>
#include <mutex>
#include <string>
#include <vector>

#include "app/ApplicationServices.h"
#include "platform/linux/LinuxDevice.h"

// Stand-ins for the services the Application calls: each call is written down as "service.call"
// with its arguments, from whatever thread it comes.
class RecordingServices : public GameServerClient,
                          public ShopService,
                          public SocialService,
                          public NotificationService,
                          public StatisticsService,
                          public BannerService,
                          public PromoService,
                          public CloudService {
  public:
    // Each pointer in the result refers to this same object and owns nothing, so the recorder must
    // outlive whatever uses the services.
    ApplicationServices all() {
        ApplicationServices services;
        services.server = this;
        services.shop = this;
        services.social = this;
        services.notifications = this;
        services.statistics = this;
        services.banners = this;
        services.promo = this;
        services.cloud = this;
        return services;
    }

    void setDelegate(NetworkingDelegate* d) override {
        delegate = d;
        // A null delegate gets its own line, so that detaching can be told from attaching.
        note(d != nullptr ? "server.setDelegate" : "server.setDelegate null");
    }
    void sendStartGame() override { note("server.sendStartGame"); }
    void requestConfig() override { note("server.requestConfig"); }
    void requestReward() override { note("server.requestReward"); }

    // Paths mostly go through tail(), which keeps the expected lines independent of where the
    // folders lie; loadVideoAds() writes its argument in full.
    void loadCommodities(const std::string& path) override { note("shop.loadCommodities " + tail(path)); }
    void loadBonusPacks() override { note("shop.loadBonusPacks"); }
    void createInApp(const std::string& file) override { note("shop.createInApp " + tail(file)); }
    void startOffers() override { note("shop.startOffers"); }
    void loadVideoAds(const std::string& path) override { note("shop.loadVideoAds " + path); }
    void buy(const std::string& id) override { note("shop.buy " + id); }
    void retrievePurchases() override { note("shop.retrievePurchases"); }
    void markStarterKitBought() override { note("shop.markStarterKitBought"); }

    void connect(const std::string& network) override { note("social.connect " + network); }

    void createLog() override { note("notifications.createLog"); }
    void createRemote() override { note("notifications.createRemote"); }
    void confirmSetBonuses(bool on, const std::string& text) override {
        // The switch comes before the text: true with "gift" gives
        // "notifications.confirmSetBonuses on gift".
        note(std::string("notifications.confirmSetBonuses ") + (on ? "on " : "off ") + text);
    }
    void loadReminders(const std::string& path) override {
        note("notifications.loadReminders " + tail(path));
    }
    void scheduleReminders() override { note("notifications.scheduleReminders"); }
    void cancelReminders() override { note("notifications.cancelReminders"); }

    void start() override { note("statistics.start"); }
    void onFocusLost() override { note("statistics.onFocusLost"); }
    void onFocusRegained() override { note("statistics.onFocusRegained"); }

    void setBannerFile(const std::string& path) override { note("banners.setBannerFile " + tail(path)); }
    void loadBanners() override { note("banners.loadBanners"); }
    // Answers from the field and writes no line, so a test sets banners beforehand and does not
    // expect the query in the log. isPromoAfterReactionDue() works the same way.
    int bannerCount() override { return banners; }
    void parseBanners(const std::string& text) override { note("banners.parseBanners " + text); }
    void saveBanners() override { note("banners.saveBanners"); }
    void downloadImages() override { note("banners.downloadImages"); }

    void loadUniverse() override { note("promo.loadUniverse"); }
    void downloadUniverseImages() override { note("promo.downloadUniverseImages"); }
    bool isPromoAfterReactionDue() override { return promoDue; }
    void showPromoAfterReaction() override { note("promo.showPromoAfterReaction"); }
    void reportCrossPromoStat(const std::string& statistic, int index) override {
        note("promo.reportCrossPromoStat " + statistic + " " + std::to_string(index));
    }

    // This line has no service prefix, so expected lists must name it as plain "create".
    void create() override { note("create"); }

    std::vector<std::string> taken() {
        std::lock_guard<std::mutex> guard(mutex);
        std::vector<std::string> out;
        // The swap empties the log while the lock is held: no line is lost or returned twice, and
        // the next call yields just what was written since.
        out.swap(log);
        return out;
    }

    int banners = 0;
    bool promoDue = false;
    NetworkingDelegate* delegate = nullptr;
    // Called with each call's line as it is written down.
    std::function<void(const std::string&)> onNote;

  private:
    void note(const std::string& line) {
        {
            // The inner block ends the lock before onNote runs. The mutex is not recursive, so a
            // callback that used taken() or made another service call would otherwise block on its
            // own thread.
            std::lock_guard<std::mutex> guard(mutex);
            log.push_back(line);
        }
        // Runs on the thread that made the call, after the line is stored, so the callback already
        // finds it in the log.
        if (onNote) onNote(line);
    }
    // The last two parts of a path: enough to tell the user folder from the data.
    static std::string tail(const std::string& path) {
        const size_t last = path.rfind('/');
        // A slash at position 0 has to stop here, because last - 1 would wrap around and the next
        // search would start from the end again. "/a.txt" therefore comes back whole.
        if (last == std::string::npos || last == 0) return path;
        const size_t before = path.rfind('/', last - 1);
        // "/data/shop/items.xml" becomes "shop/items.xml"; "shop/items.xml" has no second slash
        // and is returned as it is.
        return before == std::string::npos ? path : path.substr(before + 1);
    }

    std::mutex mutex;
    std::vector<std::string> log;
};

// The Linux device with the operations that leave the process written down instead.
class RecordingDevice : public LinuxDevice {
  public:
    void quit() override { calls.push_back("quit"); }
    void openURL(const std::string& link) override { calls.push_back("openURL " + link); }
    void openLink(const std::string& link) override { calls.push_back("openLink " + link); }
    void sendMail(const std::string& to, const std::string& subject, const std::string& body) override {
        // The three parts are joined with bars, as in "sendMail to|subject|body", so an empty part
        // still shows as a gap.
        calls.push_back("sendMail " + to + "|" + subject + "|" + body);
    }
    void rateGame() override { calls.push_back("rateGame"); }
    bool hasRemoteNotifications() override { return remote; }

    // Has no lock, unlike the log of the services, so calls must not come from several threads at
    // once.
    std::vector<std::string> calls;
    bool remote = false;
};
