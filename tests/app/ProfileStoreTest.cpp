/*
 * Checks on real folders how a ProfileStore loads, rebuilds, edits and saves the player list in
 * profile.json. A typical test lays out files under a scratch root, builds a store over a
 * FolderProfileHost, and compares the store's names and active profile with the host's user
 * folder, its counters and the files on disk. The list is read while the store is being built, and
 * the host's user folder at that moment becomes the root, so both must be prepared first. The two
 * concurrency tests use a whole Application instead, with a worker thread building paths while the
 * main thread saves or switches players.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "ProfileTestSupport.h"
#include "app/Application.h"
#include "foundation/EventDispatcher.h"
#include "foundation/EventNames.h"
#include "foundation/JsonDocument.h"
#include "platform/FileAccess.h"

namespace fs = std::filesystem;

namespace {

// Keeps the store's own order, so comparing the result with a vector checks the order of the
// players as well as who is listed.
std::vector<std::string> names(const ProfileStore& store) {
    std::vector<std::string> result;
    for (const auto& user : store.getUsers()) result.push_back(user->getName());
    return result;
}

// What a saved list holds on disk. hasActive is kept apart from active so that a test can tell a
// list without an active entry from one that names somebody.
struct SavedList {
    std::string active;
    bool hasActive = false;
    std::vector<std::string> users;
};

// Parses the file afresh instead of asking the store, so a test sees what was written and not what
// the store still holds in memory.
SavedList readList(const fs::path& file) {
    JsonDocument document(readText(file));
    SavedList list;
    const JsonNode active = document.find("active");
    list.hasActive = !active.isNull();
    list.active = active.asString();
    const JsonNode users = document.find("users");
    for (int32_t i = 0; i < users.size(); ++i) list.users.push_back(users.at(i).asString());
    return list;
}

// Records the profiles announced as active. The dispatcher is given the bare this pointer, so the
// destructor has to take the listener out again before the object is gone.
class ActiveUserListener : public EventListener {
  public:
    ActiveUserListener() { EventDispatcher::instance()->addListener(event_names::kEChangeActiveUser, this); }
    ~ActiveUserListener() override { EventDispatcher::instance()->removeListenerFromAll(this); }
    bool onEvent(Event* event) override {
        // The cast is unchecked and relies on this event carrying a Profile in userData. Repeated
        // announcements are kept, so the length of seen tells how often the event was sent.
        seen.push_back(static_cast<Profile*>(event->userData));
        return false;
    }
    // Not owned: the pointers are good for comparison while the store that made the profiles is
    // alive.
    std::vector<Profile*> seen;
};

class ProfileStoreTest : public ::testing::Test {
  protected:
    void writeList(const std::string& json) { writeText(scratch.path / "profile.json", json); }
    // Must stay declared above host, whose initializer calls scratch.str(). Members are built in
    // declaration order and destroyed in reverse, so the folder also outlives the host.
    ProfileScratch scratch;
    FolderProfileHost host{scratch.str()};
};

TEST_F(ProfileStoreTest, FirstStartMakesTheDefaultProfileActiveAndWritesTheList) {
    // Registered before the store is built, because the default profile is activated inside the
    // store's constructor and a later listener would miss the event.
    ActiveUserListener listener;
    ProfileStore store(host);

    EXPECT_EQ(names(store), std::vector<std::string>{"default"});
    ASSERT_NE(store.getActive(), nullptr);
    EXPECT_EQ(store.getActive()->getName(), "default");
    EXPECT_TRUE(fs::is_directory(scratch.path / "default"));
    EXPECT_EQ(host.userFolder, scratch.str("default"));
    // The whole text is compared, spaces included, so a change in the layout of the list fails
    // here even if it still parses to the same data.
    EXPECT_EQ(readText(scratch.path / "profile.json"),
              R"({ "active" : "default", "users" : [ "default" ] })");
    // One entry exactly: the first start announces the active profile once, with the same pointer
    // that getActive() returns.
    EXPECT_EQ(listener.seen, std::vector<Profile*>{store.getActive()});
    EXPECT_EQ(host.activations, 1);
}

TEST_F(ProfileStoreTest, WithoutAUserFolderNothingIsReadOrWrittenAtTheFilesystemRoot) {
    // Emptied before the store is built, as the store takes its root from the host during
    // construction.
    host.userFolder = "";
    ProfileStore store(host);
    store.addUser("ann");
    store.setActive("ann");

    // save() has to report failure by itself here. FolderProfileHost would count a write even if
    // it led nowhere, so the zero in saves shows that the host was not asked at all.
    EXPECT_FALSE(store.save());
    EXPECT_EQ(host.saves, 0);
    EXPECT_EQ(store.getActive(), nullptr);
    EXPECT_EQ(host.userFolder, "");
}

TEST_F(ProfileStoreTest, ReadsTheListInOrderWithoutWritingItBack) {
    writeList(R"({"active":"bob","users":["alice","","bob",7]})");
    ProfileStore store(host);

    // Of the four entries the empty name and the number 7 are dropped; alice and bob keep their
    // places.
    EXPECT_EQ(names(store), (std::vector<std::string>{"alice", "bob"}));
    ASSERT_NE(store.getActive(), nullptr);
    EXPECT_EQ(store.getActive()->getName(), "bob");
    EXPECT_EQ(host.userFolder, scratch.str("bob"));
    EXPECT_EQ(host.saves, 0);
}

// alice is listed but has no folder on disk, so there is no listed player to fall back on and
// nobody becomes active. With a folder present the outcome differs, as
// AListThatLeavesNobodyActiveTakesTheListedPlayerWrittenLast shows.
TEST_F(ProfileStoreTest, ListsThatNameNoActiveProfileLeaveTheRootAsUserFolder) {
    struct Case {
        const char* json;
        std::vector<std::string> users;
    };
    const std::vector<Case> cases = {
        {R"({"users":["alice"]})", {"alice"}},  // "default" is not listed
        {R"({"active":"carol","users":["alice"]})", {"alice"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.json);
        writeList(c.json);
        // The fixture's host serves both rows, so its folder and counter are put back before the
        // next store reads its root from it.
        host.userFolder = scratch.str();
        host.saves = 0;
        ProfileStore store(host);
        EXPECT_EQ(names(store), c.users);
        EXPECT_EQ(store.getActive(), nullptr);
        EXPECT_EQ(host.userFolder, scratch.str());
        EXPECT_EQ(host.saves, 0);
    }
}

// The players' folders as a start finds them, each last written that many hours ago.
void makeFolders(const fs::path& root, const std::vector<std::pair<std::string, int>>& folders) {
    for (const auto& [name, hours] : folders) {
        const fs::path file = root / name / "config.txt";
        writeText(file, "options_sound 0");
        const auto when = fs::file_time_type::clock::now() - std::chrono::hours(hours);
        fs::last_write_time(file, when);
        // The folder's time is set last because creating config.txt inside it would move that time
        // to now. File and folder share one time, so the age of a player does not depend on which
        // of the two is looked at.
        fs::last_write_time(root / name, when);
    }
}

// A list that does not read as one is kept aside and made again from the players' folders, the
// one written last active; without any folder it is a first start.
TEST_F(ProfileStoreTest, ADamagedListIsSetAsideAndMadeAgainFromThePlayersFolders) {
    const std::string whole = R"({ "active" : "Ann", "users" : [ "default", "Ann", "Bob" ] })";
    // A fixed seed gives the same 200 bytes on each run, so a failure can be repeated.
    std::mt19937 random(3);
    std::string noise;
    for (int i = 0; i < 200; ++i) noise += static_cast<char>(random() & 0xFF);
    struct Case {
        const char* what;
        std::string bytes;
        bool folders;
        std::vector<std::string> users;
        const char* active;
    };
    // The whole list is 59 characters long, so the half keeps 29 and ends just after the colon
    // that follows "users": the active name is still readable, the players are not. The row "not a
    // list" is valid JSON with an array at the top, which counts as damaged too.
    const std::vector<Case> cases = {
        {"empty", "", true, {"default", "Ann", "Bob"}, "Ann"},
        {"random bytes", noise, true, {"default", "Ann", "Bob"}, "Ann"},
        {"cut in half", whole.substr(0, whole.size() / 2), true, {"default", "Ann", "Bob"}, "Ann"},
        {"not a list", R"(["Ann"])", true, {"default", "Ann", "Bob"}, "Ann"},
        {"no folder to make it from", "{ this is not json", false, {"default"}, "default"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ProfileScratch root;
        FolderProfileHost folders{root.str()};
        if (c.folders) {
            // Ann, written 1 hour ago, is newer than Bob at 5 and default at 30, so she is
            // expected to be active. default still comes first in the rebuilt list although it is
            // the oldest.
            makeFolders(root.path, {{"default", 30}, {"Ann", 1}, {"Bob", 5}});
            // Neither a plain file nor a link nor a name that cannot be a profile is a player.
            writeText(root.path / "stray.txt", "x");
            // The link leads to Bob's real folder, so a scan that followed links would find a
            // fourth player called "link".
            fs::create_directory_symlink(root.path / "Bob", root.path / "link");
            fs::create_directory(root.path / "two words");
        }
        writeText(root.path / "profile.json", c.bytes);

        ProfileStore store(folders);

        EXPECT_EQ(names(store), c.users);
        ASSERT_NE(store.getActive(), nullptr);
        EXPECT_EQ(store.getActive()->getName(), c.active);
        EXPECT_EQ(folders.userFolder, root.str(c.active));
        // The bytes must survive unchanged under the new name, so that whatever could be read in
        // the old list is not lost by the rebuilding.
        EXPECT_EQ(readText(root.path / "profile.json.damaged"), c.bytes);
        // Nothing here calls save(): a rebuilt list is written during construction, unlike a list
        // that was read whole.
        const SavedList saved = readList(root.path / "profile.json");
        EXPECT_EQ(saved.active, c.active);
        EXPECT_EQ(saved.users, c.users);
        if (c.folders) EXPECT_EQ(readText(root.path / "Ann" / "config.txt"), "options_sound 0");
    }
}

// A list that the save reader refuses (a pipe, a folder or a file larger than a player list may be)
// is set aside by the reader and made again from the player folders, as a damaged one is.
TEST_F(ProfileStoreTest, AListTheReaderRefusesIsMadeAgainFromThePlayersFolders) {
    // Swaps the plain reading of FolderProfileHost for readSave, so the refusal comes from the
    // real reader while saving and setting aside stay on the simple host.
    class SaveReaderHost : public FolderProfileHost {
      public:
        using FolderProfileHost::FolderProfileHost;
        bool loadFile(const std::string& path, std::string& text) override { return fileaccess::readSave(path, text); }
    };
    for (const char* kind : {"pipe", "folder", "large"}) {
        SCOPED_TRACE(kind);
        ProfileScratch root;
        SaveReaderHost folders{root.str()};
        makeFolders(root.path, {{"default", 30}, {"Ann", 1}, {"Bob", 5}});
        const fs::path list = root.path / "profile.json";
        // Opening a pipe that has no writer normally blocks, so a reader that opened it like a
        // plain file could hang the test instead of failing it.
        if (std::string(kind) == "pipe") ASSERT_EQ(mkfifo(list.c_str(), 0600), 0);
        if (std::string(kind) == "folder") fs::create_directory(list);
        // 1 MiB plus one byte, 1,048,577 spaces in all. The size alone decides; the content is not
        // reached.
        if (std::string(kind) == "large") writeText(list, std::string((size_t{1} << 20) + 1, ' '));

        ProfileStore store(folders);

        EXPECT_EQ(names(store), (std::vector<std::string>{"default", "Ann", "Bob"}));
        ASSERT_NE(store.getActive(), nullptr);
        EXPECT_EQ(store.getActive()->getName(), "Ann");
        // Only presence is checked, since a pipe or a folder has no text to compare.
        // symlink_status looks at the entry itself.
        EXPECT_TRUE(fs::exists(fs::symlink_status(root.path / "profile.json.damaged")));
        // Reading the list back also shows that a regular file has taken the place of the pipe or
        // folder.
        EXPECT_EQ(readList(list).users, (std::vector<std::string>{"default", "Ann", "Bob"}));
    }
    fileaccess::takeSetAsideFiles();
}

// A whole list that leaves nobody active, while a listed player has a folder, makes the one of
// those written last active: the saves go into a player's folder, not into the root.
TEST_F(ProfileStoreTest, AListThatLeavesNobodyActiveTakesTheListedPlayerWrittenLast) {
    for (const char* list :
         {R"({"active":"carol","users":["alice","bob"]})", R"({"users":["alice","bob"]})"}) {
        SCOPED_TRACE(list);
        ProfileScratch root;
        FolderProfileHost folders{root.str()};
        // zed has the newest folder but is in neither list, so choosing by time alone would pick
        // the wrong player. Among the listed ones bob, at 2 hours, beats alice at 9.
        makeFolders(root.path, {{"alice", 9}, {"bob", 2}, {"zed", 1}});
        writeText(root.path / "profile.json", list);

        ProfileStore store(folders);

        EXPECT_EQ(names(store), (std::vector<std::string>{"alice", "bob"})) << "unlisted folders stay out";
        ASSERT_NE(store.getActive(), nullptr);
        EXPECT_EQ(store.getActive()->getName(), "bob");
        EXPECT_EQ(folders.userFolder, root.str("bob"));
        // The choice is made in memory: the file keeps its old text until something saves the
        // list.
        EXPECT_EQ(folders.saves, 0);
        EXPECT_FALSE(fs::exists(root.path / "profile.json.damaged"));
    }
}

TEST_F(ProfileStoreTest, AddChooseRenameAndRemoveProfiles) {
    ProfileStore store(host);
    // Possible only after the store exists in the sense of the test: the first start has made
    // "default", and this file then stands for progress that later steps must leave alone.
    writeText(scratch.path / "default" / "game.xml", "first progress");

    store.addUser("alice");
    // A name that is already listed and an empty name are both ignored without an error, so the
    // list ends with two players, not four.
    store.addUser("alice");
    store.addUser("");
    EXPECT_EQ(names(store), (std::vector<std::string>{"default", "alice"}));

    store.setActive("alice");
    EXPECT_EQ(host.userFolder, scratch.str("alice"));
    EXPECT_EQ(store.getActive()->getName(), "alice");
    // A new profile starts empty; the other's saves stay where they are.
    EXPECT_TRUE(fs::is_empty(scratch.path / "alice"));
    EXPECT_EQ(readText(scratch.path / "default" / "game.xml"), "first progress");

    // A profile is renamed by adding the new name and removing the old one.
    store.addUser("alicia");
    // The new name is made active before the old one is removed. In the other order the store
    // would be left with no active profile and the root as user folder.
    store.setActive("alicia");
    store.removeUser("alice");
    EXPECT_EQ(names(store), (std::vector<std::string>{"default", "alicia"}));
    EXPECT_FALSE(fs::exists(scratch.path / "alice"));
    ASSERT_NE(store.getActive(), nullptr);
    EXPECT_EQ(store.getActive()->getName(), "alicia");
    EXPECT_EQ(host.userFolder, scratch.str("alicia")) << "the active profile keeps its folder";

    EXPECT_TRUE(store.save());
    const SavedList saved = readList(scratch.path / "profile.json");
    EXPECT_EQ(saved.active, "alicia");
    EXPECT_EQ(saved.users, (std::vector<std::string>{"default", "alicia"}));
}

TEST_F(ProfileStoreTest, RemovingTheActiveProfileDeletesItsSavesAndLeavesNoneActive) {
    ProfileStore store(host);
    store.addUser("bob");
    store.setActive("bob");
    writeText(scratch.path / "bob" / "config.txt", "options_sound 0");

    // Removing the active profile does not promote another one, even though "default" is still
    // listed; the user folder falls back to the root.
    store.removeUser("bob");
    // A name without a profile is ignored, and the checks below hold as if the call had not been
    // made.
    store.removeUser("nobody");

    EXPECT_EQ(store.getActive(), nullptr);
    EXPECT_FALSE(fs::exists(scratch.path / "bob"));
    EXPECT_EQ(host.userFolder, scratch.str());
    EXPECT_TRUE(fs::is_directory(scratch.path / "default"));
    // Saving works without an active profile. The entry is then left out of the file, which
    // hasActive confirms below.
    EXPECT_TRUE(store.save());
    const SavedList saved = readList(scratch.path / "profile.json");
    EXPECT_FALSE(saved.hasActive);
    EXPECT_EQ(saved.users, std::vector<std::string>{"default"});
}

TEST_F(ProfileStoreTest, TheFirstNamedProfileTakesOverWhatDefaultHolds) {
    ProfileStore store(host);
    writeText(scratch.path / "default" / "main_game_1_save.xml", "<save>fire water</save>");
    writeText(scratch.path / "default" / "artifacts" / "found.json", "[1]");
    writeText(scratch.path / "default" / "config.txt", "options_sound 0");
    ProfileScratch elsewhere;
    writeText(elsewhere.path / "precious.txt", "not a save");
    // The link sits among the saves but leads outside the root. Copying what it points to would
    // bring a foreign file into ann's folder.
    fs::create_symlink(elsewhere.path / "precious.txt", scratch.path / "default" / "link.txt");
    store.addUser("ann");
    // Gives ann a file under a name that "default" also holds, with a different value, so that an
    // overwrite would show.
    writeText(scratch.path / "ann" / "config.txt", "options_sound 1");

    EXPECT_TRUE(store.takeOverDefaultSaves("ann"));
    EXPECT_EQ(host.flushes, 1) << "saves still being written are on disk first";
    EXPECT_EQ(readText(scratch.path / "ann" / "main_game_1_save.xml"), "<save>fire water</save>");
    EXPECT_EQ(readText(scratch.path / "ann" / "artifacts" / "found.json"), "[1]");
    EXPECT_EQ(readText(scratch.path / "ann" / "config.txt"), "options_sound 1") << "a file there is kept";
    // Asked through symlink_status so that a copied link would be noticed as such, whether or not
    // its target can be reached.
    EXPECT_FALSE(fs::exists(fs::symlink_status(scratch.path / "ann" / "link.txt")));
    // Copied, not moved; "default" stays the active profile until the caller switches.
    EXPECT_EQ(readText(scratch.path / "default" / "main_game_1_save.xml"), "<save>fire water</save>");
    EXPECT_EQ(store.getActive()->getName(), "default");
    store.setActive("ann");
    EXPECT_EQ(host.userFolder, scratch.str("ann"));
}

TEST_F(ProfileStoreTest, NothingIsTakenOverUnlessDefaultIsActiveAndHoldsSaves) {
    struct Case {
        const char* what;
        const char* active;
        const char* target;
        bool defaultHoldsSaves;
    };
    // Each row breaks one condition and keeps the others: an empty default folder, a different
    // active profile, a target that was never added, and a target equal to the source.
    const Case cases[] = {
        {"default holds nothing", "default", "ann", false},
        {"another profile is active", "bob", "ann", true},
        {"the name has no profile", "default", "carl", true},
        {"the name is default itself", "default", "default", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ProfileScratch root;
        FolderProfileHost folders{root.str()};
        ProfileStore store(folders);
        if (c.defaultHoldsSaves) writeText(root.path / "default" / "main_game_1_save.xml", "<save/>");
        store.addUser("ann");
        store.addUser("bob");
        store.setActive(c.active);
        EXPECT_FALSE(store.takeOverDefaultSaves(c.target));
        // In the last row source and target are the same folder, where the save rightly exists, so
        // its absence is checked for the other targets only.
        if (std::string(c.target) != "default")
            EXPECT_FALSE(fs::exists(root.path / c.target / "main_game_1_save.xml"));
    }
}

TEST_F(ProfileStoreTest, SavingWritesIntoTheRootAndLeavesTheUserFolderAlone) {
    ProfileStore store(host);
    store.addUser("carol");
    store.setActive("carol");

    EXPECT_TRUE(store.save());

    // The root is the folder the host reported when the store was built, not the one it reports
    // now: the user folder is carol's by this point, yet the list goes beside the player folders.
    EXPECT_EQ(host.lastSavePath, scratch.str("profile.json"));
    EXPECT_FALSE(fs::exists(scratch.path / "carol" / "profile.json"));
    EXPECT_EQ(host.userFolder, scratch.str("carol"));
}

// Names that must never become a path: none is added, whether typed or read from the list, and a
// profile made with one directly neither becomes the user folder nor erases anything.
TEST_F(ProfileStoreTest, HostileNamesNeverReachAPath) {
    // Covers dot names, both kinds of slash, blanks, control bytes, non-ASCII text and a name of
    // 13 characters, which is too long. The name with a zero byte is given its length of 3, as a
    // plain literal would end at the zero and become the acceptable "a".
    const std::vector<std::string> hostile = {
        ".",
        "..",
        "a/b",
        "../x",
        "/tmp",
        "a\\b",
        std::string("a\0b", 3),
        "thirteenchars",
        "two words",
        "tab\tname",
        "bell\x07",
        "del\x7F",
        "caf\xC3\xA9",
    };
    writeText(scratch.path / "default" / "game.xml", "kept");
    // Lies next to the scratch root, where a name that climbs out with ".." would arrive.
    // ProfileScratch does not delete it, so the test does so itself further down.
    const fs::path sibling = scratch.path.parent_path() / (scratch.path.filename().string() + "-sibling");
    writeText(sibling / "kept.txt", "kept");
    ProfileStore store(host);
    for (const std::string& name : hostile) {
        // PrintToString escapes the control and zero bytes, which keeps the trace readable.
        SCOPED_TRACE(::testing::PrintToString(name));
        EXPECT_FALSE(ProfileStore::isValidName(name));
        store.addUser(name);
        EXPECT_EQ(store.findUser(name), nullptr);

        // Built directly to get past the check in addUser: ProfileFolder has to refuse the name on
        // its own, both when activated and when erased.
        ProfileFolder folder(host, scratch.str(), name);
        host.userFolder = scratch.str("default");
        EXPECT_FALSE(folder.activate());
        EXPECT_EQ(host.userFolder, scratch.str("default"));
        folder.erase();
    }
    EXPECT_EQ(names(store), std::vector<std::string>{"default"});
    EXPECT_TRUE(host.removed.empty());
    EXPECT_EQ(readText(scratch.path / "default" / "game.xml"), "kept");
    EXPECT_EQ(readText(sibling / "kept.txt"), "kept");
    fs::remove_all(sibling);

    // Each name in the loop brings its comma and "ok2" closes the array without one, so the text
    // is valid JSON and is read as a list, not rebuilt as a damaged one.
    std::string list = R"({"active":"..","users":[)";
    for (const std::string& name : {"..", ".", "a/b", "../x", "ok"}) list += "\"" + name + "\",";
    list += R"("ok2"]})";
    writeList(list);
    // The loop left the host on default's folder, which the next store would otherwise take as its
    // root.
    host.userFolder = scratch.str();
    ProfileStore fromFile(host);
    EXPECT_EQ(names(fromFile), (std::vector<std::string>{"ok", "ok2"}));
    EXPECT_EQ(fromFile.getActive(), nullptr);
    EXPECT_EQ(host.userFolder, scratch.str());
}

TEST_F(ProfileStoreTest, ALinkPlantedInTheRootIsNeitherUsedNorFollowedWhenErased) {
    ProfileScratch elsewhere;
    writeText(elsewhere.path / "precious.txt", "not a save");
    fs::create_directory_symlink(elsewhere.path, scratch.path / "mallory");
    // default is listed too but has no folder, so once the link is refused no listed player is
    // left to become active.
    writeList(R"({"active":"mallory","users":["default","mallory"]})");

    ProfileStore store(host);
    EXPECT_EQ(store.getActive(), nullptr);
    EXPECT_EQ(host.userFolder, scratch.str());

    // The profile goes, but the host is not even asked to delete the path, so the link stays where
    // it is along with what it leads to.
    store.removeUser("mallory");
    EXPECT_TRUE(host.removed.empty());
    EXPECT_EQ(readText(elsewhere.path / "precious.txt"), "not a save");
    EXPECT_TRUE(fs::is_symlink(scratch.path / "mallory"));
}

// The list is saved on the main thread while other threads keep building save paths from the user
// folder: they must always see the active profile's folder.
TEST(ProfileConcurrency, SavingNeverSwapsTheUserFolderUnderOtherThreads) {
    ProfileScratch scratch;
    Application app;
    // Has to come before createProfiles(), which takes the current user folder as the root of the
    // profiles.
    app.setUserFolder(scratch.str());
    app.createProfiles();
    ProfileStore& store = *app.getProfiles();
    store.addUser("alice");
    store.setActive("alice");
    const std::string expected = scratch.str("alice/stats.json");

    std::atomic<bool> done{false};
    std::atomic<int> wrong{0};
    std::atomic<int> built{0};
    std::thread worker([&] {
        while (!done.load()) {
            if (app.getUserFilePath("stats.json") != expected) ++wrong;
            ++built;
        }
    });
    // At least 300 saves, and more until the worker has built 1000 paths, so the two really
    // overlap even when the thread is slow to start.
    for (int i = 0; i < 300 || built.load() < 1000; ++i) ASSERT_TRUE(store.save());
    done = true;
    worker.join();

    EXPECT_EQ(wrong.load(), 0);
    EXPECT_EQ(readList(scratch.path / "profile.json").active, "alice");
}

}  // namespace

namespace {

// Switching players changes the user folder while other threads build paths: each path they get is
// one whole player's folder.
TEST(ProfileConcurrency, SwitchingPlayersHandsOtherThreadsWholeFolders) {
    ProfileScratch scratch;
    Application app;
    app.setUserFolder(scratch.str());
    app.createProfiles();
    ProfileStore& store = *app.getProfiles();
    store.addUser("alice");
    store.addUser("bob");
    // The worker may run before the first switch, so the paths of default and of the root count as
    // whole folders too. A mixture of two names matches none of the four.
    const std::vector<std::string> allowed = {scratch.str("alice/x.xml"), scratch.str("bob/x.xml"),
                                              scratch.str("default/x.xml"), scratch.str("x.xml")};

    std::atomic<bool> done{false};
    std::atomic<int> wrong{0};
    std::thread worker([&] {
        while (!done.load()) {
            const std::string path = app.getUserFilePath("x.xml");
            if (std::find(allowed.begin(), allowed.end(), path) == allowed.end()) ++wrong;
        }
    });
    // Even rounds choose alice and odd ones bob. The last round is 199, so bob's folder is the one
    // expected at the end.
    for (int i = 0; i < 200; ++i) store.setActive(i % 2 == 0 ? "alice" : "bob");
    done = true;
    worker.join();

    EXPECT_EQ(wrong.load(), 0);
    EXPECT_EQ(app.getUserFolder(), scratch.str("bob"));
}

}  // namespace
