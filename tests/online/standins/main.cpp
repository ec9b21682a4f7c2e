// zentri-stand-ins: the stand-in game server on this machine, for playing the game online without
// the real services. It listens on 127.0.0.1 only and answers with the fixtures' dummy values; its
// start answer lists the fixtures' banner pictures, which it serves under "/banners/". The social
// networks' stand-ins let a player connect: their login pages send the browser straight back to
// the game.
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <thread>

#include "online/standins/GameServerHandler.h"
#include "online/standins/PaymentStandIn.h"
#include "online/standins/PictureHandler.h"
#include "online/standins/SocialHandlers.h"
#include "online/standins/StandInServer.h"

namespace {

volatile std::sig_atomic_t stopRequested = 0;

void onSignal(int) {
    stopRequested = 1;
}

const char kDummySalt[] = "Dummy0Salt1For2T";
const char kDummyCredentials[] = "Dummy0Basic1Credentials2For3Test";
// The game's own Facebook application id (its default settings); the rest are dummies.
const char kFacebookAppId[] = "482916037514268";
const char kDummyFacebookSecret[] = "Dummy0Client1Secret2";
const char kDummyConsumerKey[] = "Dummy0Consumer1Key";
const char kDummyConsumerSecret[] = "Dummy0Consumer1Secret2";

std::string readBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

}  // namespace

int main(int argc, char** argv) {
    std::string settingsPath;
    std::string configText = "price_unlock_quest 40\n";
    std::string reward = "0";
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--settings" && i + 1 < argc) settingsPath = argv[++i];
        else if (arg == "--reward" && i + 1 < argc) reward = argv[++i];
        else if (arg == "--config" && i + 1 < argc) {
            std::ifstream in(argv[++i]);
            configText.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        } else {
            std::fprintf(stderr,
                         "usage: zentri-stand-ins [--settings FILE] [--config FILE] [--reward TOTAL]\n"
                         "  --settings FILE  writes online settings that name this server\n"
                         "  --config FILE    the configuration text get_config answers\n"
                         "  --reward TOTAL   the reward total the server reports\n");
            return 2;
        }
    }
    standins::GameServerHandler game(kDummySalt);
    game.setConfigText(configText);
    game.setRewardTotal(reward);
    // The payment provider's merchant interface and pay station, and the game server's receipt poll.
    standins::PaymentStandIn payment(kDummyCredentials, "100001", "200002");
    payment.setItems(standins::PaymentStandIn::sampleItems());
    game.setReceiptPoll([&payment](const standins::RecordedRequest& request) { return payment.poll(request); });
    standins::StandInServer merchant([&payment](const standins::RecordedRequest& request) {
        return request.path.rfind("/paystation", 0) == 0 ? payment.payStation()(request) : payment.merchant()(request);
    });
    standins::FacebookHandler facebook(kFacebookAppId, kDummyFacebookSecret);
    standins::StandInServer facebookServer(facebook.handler());
    standins::MicroblogHandler microblog(kDummyConsumerKey, kDummyConsumerSecret, "zentrialto");
    standins::StandInServer microblogServer(microblog.handler());
    standins::PictureHandler pictures;
    const auto serveGame = game.handler();
    const auto servePictures = pictures.handler();
    standins::StandInServer server([&](const standins::RecordedRequest& request) {
        return request.path.rfind("/banners/", 0) == 0 ? servePictures(request) : serveGame(request);
    });
    const std::string base = server.baseUrl() + "/zentrialto/stats.php";
    std::string banners = "<Banners>";
    for (const char* id : {"first", "second"}) {
        const std::string path = std::string("/banners/") + id + ".png";
        const std::string bytes = readBytes(std::string(ZENTRI_BANNER_PICTURES) + "/" + id + ".png");
        if (bytes.empty()) {
            std::fprintf(stderr, "zentri-stand-ins: no banner picture %s.png in %s\n", id, ZENTRI_BANNER_PICTURES);
            continue;
        }
        pictures.setPicture(path, bytes);
        banners += std::string("<Banner id=\"") + id + "\" image=\"" + server.baseUrl() + path + "\" link=\"" +
                   server.baseUrl() + "/zentri-alto\"/>";
    }
    game.setBannerList(banners + "</Banners>");
    if (!settingsPath.empty()) {
        std::ofstream out(settingsPath);
        out << "server_base_url " << base << "\nsignature_salt " << kDummySalt << "\nsocial_app_page_url "
            << server.baseUrl() << "/zentri-alto\nmerchant_api_base_url " << merchant.baseUrl()
            << "/merchant/\nmerchant_id 100001\nmerchant_project_id 200002\nmerchant_credentials "
            << kDummyCredentials << "\npay_station_url " << merchant.baseUrl() << "/paystation/?access_token=\n"
            << "offer_wall_url " << server.baseUrl() << "/dispatch/0123456789abcdef0123456789abcdef\n"
            << "facebook_login_url " << facebookServer.baseUrl() << "\nfacebook_graph_url " << facebookServer.baseUrl()
            << "\nfacebook_client_secret " << kDummyFacebookSecret << "\ntwitter_api_url " << microblogServer.baseUrl()
            << "\ntwitter_consumer_key " << kDummyConsumerKey << "\ntwitter_consumer_secret " << kDummyConsumerSecret
            << "\n";
        if (!out) {
            std::fprintf(stderr, "zentri-stand-ins: cannot write %s\n", settingsPath.c_str());
            return 1;
        }
    }
    std::printf("zentri-stand-ins: game server at %s, payments at %s, Facebook at %s, the microblog at %s (Ctrl-C ends it)\n",
                base.c_str(), merchant.baseUrl().c_str(), facebookServer.baseUrl().c_str(),
                microblogServer.baseUrl().c_str());
    std::fflush(stdout);
    std::signal(SIGINT, onSignal);
    std::signal(SIGTERM, onSignal);
    size_t told = 0;
    while (!stopRequested) {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        const auto requests = server.requests();
        for (; told < requests.size(); ++told) {
            const auto& params = requests[told].params;
            const auto cmd = params.find("cmd");
            const auto event = params.find("event");
            std::printf("%s%s%s\n", cmd != params.end() ? cmd->second.c_str() : requests[told].path.c_str(),
                        event != params.end() ? " " : "", event != params.end() ? event->second.c_str() : "");
        }
        std::fflush(stdout);
    }
    return 0;
}
