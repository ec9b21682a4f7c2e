// The stand-ins program as a person starts it to play against it: the settings it writes let the
// game's own social code connect to both networks, each login page sending the browser back to
// the game at once.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "SocialRig.h"
#include "foundation/OnlineSettings.h"
#include "online/social/FaceBookHandler.h"
#include "online/social/SocialNetworks.h"
#include "online/social/TwitterHandler.h"

// POSIX leaves the declaration of environ to the program; it is passed on so the child gets this
// process's environment.
extern char** environ;

using namespace socialtest;
namespace fs = std::filesystem;

namespace {

// zentri-stand-ins running with its settings written to a scratch folder; stopped at the end.
class RunningStandIns {
  public:
    RunningStandIns() : folder_(fs::temp_directory_path() / ("zentri-stand-ins-" + std::to_string(getpid()))) {
        fs::remove_all(folder_);
        fs::create_directories(folder_);
        // posix_spawn takes pointers to writable characters, so the arguments are kept in named
        // strings that live until the call is over.
        std::string program = ZENTRI_STAND_INS_BINARY;
        std::string flag = "--settings";
        std::string file = settingsFile().string();
        char* argv[] = {program.data(), flag.data(), file.data(), nullptr};
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        const std::string printed = (folder_ / "printed.txt").string();
        // Descriptor 1 is the child's standard output. It goes to a file that settings() can poll
        // without blocking, as reading from a pipe might.
        posix_spawn_file_actions_addopen(&actions, 1, printed.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        // posix_spawn does not search the PATH, so the program must be given as a path. A failed
        // start sets the id to 0, which makes settings() return at once and the destructor skip
        // the kill.
        if (posix_spawn(&pid_, argv[0], &actions, nullptr, argv, environ) != 0) pid_ = 0;
        posix_spawn_file_actions_destroy(&actions);
    }
    ~RunningStandIns() {
        if (pid_ > 0) {
            kill(pid_, SIGTERM);
            // Waiting after the signal reaps the child and makes sure it no longer writes into the
            // folder that is removed next.
            waitpid(pid_, nullptr, 0);
        }
        fs::remove_all(folder_);
    }
    fs::path settingsFile() const { return folder_ / "online.conf"; }
    // The settings once the program says it is serving; empty when it did not within the limit.
    std::string settings() const {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        while (pid_ > 0 && std::chrono::steady_clock::now() < deadline) {
            std::ifstream in(folder_ / "printed.txt");
            std::stringstream said;
            said << in.rdbuf();
            // The printed line is the sign of readiness. The mere presence of the settings file
            // would not do, as it could be found half written or before the program serves.
            if (said.str().find("Ctrl-C ends it") != std::string::npos) {
                std::ifstream file(settingsFile());
                std::stringstream text;
                text << file.rdbuf();
                return text.str();
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        return "";
    }

  private:
    fs::path folder_;
    pid_t pid_ = 0;
};

}  // namespace

TEST(StandInsProgram, ItsSettingsLetAPlayerConnectToEitherSocialNetwork) {
    RunningStandIns standIns;
    const std::string text = standIns.settings();
    ASSERT_FALSE(text.empty()) << "the stand-ins did not start";
    const OnlineSettings settings = OnlineSettings::fromText(text);
    // rfind with position 0 matches only at the start, so it tests for a prefix. Checked before
    // connecting, it makes sure the requests go to loopback and not to the real networks.
    for (const char* key : {SocialNetworks::kFacebookLoginUrl, SocialNetworks::kFacebookGraphUrl,
                            SocialNetworks::kTwitterApiUrl})
        EXPECT_EQ(settings.get(key).rfind("http://127.0.0.1:", 0), 0u) << key << " " << settings.get(key);

    for (const std::string network : {"facebook", "twitter"}) {
        SCOPED_TRACE(network);
        // A fresh rig for each network, so the opened addresses and the configuration of the first
        // login cannot make the second one pass.
        SocialRig rig;
        // As the game's social networks read the settings.
        SocialServices s = socialServices();
        s.facebookLoginUrl = settings.get(SocialNetworks::kFacebookLoginUrl);
        s.facebookGraphUrl = settings.get(SocialNetworks::kFacebookGraphUrl);
        s.facebookClientSecret = settings.get(SocialNetworks::kFacebookClientSecret);
        s.twitterApiUrl = settings.get(SocialNetworks::kTwitterApiUrl);
        s.twitterConsumerKey = settings.get(SocialNetworks::kTwitterConsumerKey);
        s.twitterConsumerSecret = settings.get(SocialNetworks::kTwitterConsumerSecret);
        // s is a copy of what the rig has set, with the network addresses and keys filled in. It
        // takes effect only when set again, and that has to happen before the connect.
        setSocialServices(s);
        // The game's own defaults name its accounts.
        rig.config.setString(FaceBookHandler::kAppIdKey, "482916037514268");
        rig.config.setString(TwitterHandler::kAccountKey, "https://twitter.example/zentrialto");
        Results results;
        connectSocialNetwork(SocialRequestQueue::instance(), network, results.callback());
        // Longer than the rig's login timeout of 20 seconds, so a login that runs out of time can
        // still report its own failure here.
        ASSERT_TRUE(results.waitFor(1, std::chrono::seconds(30)));
        // The result may arrive before the handler has ended. results is declared after rig and is
        // destroyed first, so the work that could call back into it should be over by then.
        ASSERT_TRUE(waitForIdleQueue());
        ASSERT_TRUE(rig.http.waitIdle(std::chrono::seconds(10)));
        const auto all = results.all();
        ASSERT_FALSE(all.empty());
        EXPECT_FALSE(all.front().failed) << all.front().message;
        EXPECT_TRUE(isSocialNetworkConnected(network));
        ASSERT_FALSE(rig.browser.opened().empty());
        EXPECT_EQ(rig.browser.opened().front().rfind("http://127.0.0.1:", 0), 0u) << rig.browser.opened().front();
    }
}
