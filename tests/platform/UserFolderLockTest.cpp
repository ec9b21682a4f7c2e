/*
 * Checks that a UserFolderLock gives a folder to one holder at a time and that release or
 * destruction frees it. Both competing locks live in one process, so the exclusion must work
 * between objects too.
 */
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>

#include <filesystem>
#include <memory>
#include <string>

#include "PlatformTestSupport.h"
#include "platform/linux/UserFolderLock.h"

extern char** environ;

namespace {

TEST(UserFolderLock, OneHolderAtATimeUntilItLetsGo) {
    ScratchFolder folder;
    UserFolderLock first;
    UserFolderLock second;
    ASSERT_EQ(first.acquire(folder.path.string()), UserFolderLock::Result::Acquired);
    EXPECT_TRUE(first.held());
    EXPECT_TRUE(std::filesystem::exists(folder.path / UserFolderLock::kFileName));

    EXPECT_EQ(second.acquire(folder.path.string()), UserFolderLock::Result::HeldElsewhere);
    EXPECT_FALSE(second.held());

    first.release();
    EXPECT_EQ(second.acquire(folder.path.string()), UserFolderLock::Result::Acquired);
    EXPECT_EQ(first.acquire(folder.path.string()), UserFolderLock::Result::HeldElsewhere);

    UserFolderLock nowhere;
    // A missing folder is reported apart from one that is held, so callers can tell the two cases.
    EXPECT_EQ(nowhere.acquire((folder.path / "missing").string()), UserFolderLock::Result::Unavailable);
    EXPECT_FALSE(nowhere.held());
}

// A program the holder starts (a link opener, say) may outlive it: it must not keep the folder.
TEST(UserFolderLock, AProgramTheHolderStartedDoesNotKeepTheLock) {
    ScratchFolder folder;
    auto holder = std::make_unique<UserFolderLock>();
    ASSERT_EQ(holder->acquire(folder.path.string()), UserFolderLock::Result::Acquired);
    // posix_spawnp wants writable argument strings, hence arrays instead of literals.
    char sleep[] = "sleep";
    char seconds[] = "30";
    char* argv[] = {sleep, seconds, nullptr};
    pid_t child = 0;
    ASSERT_EQ(posix_spawnp(&child, "sleep", nullptr, nullptr, argv, environ), 0);

    // The child sleeps on for 30 seconds, so a lock it had inherited would still block the next
    // acquire.
    holder.reset();
    UserFolderLock next;
    EXPECT_EQ(next.acquire(folder.path.string()), UserFolderLock::Result::Acquired);

    kill(child, SIGKILL);
    // Collects the killed child so that none is left behind.
    waitpid(child, nullptr, 0);
}

}  // namespace
