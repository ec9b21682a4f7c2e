/*
 * Plants a known save set in a scratch folder, restores an archive over it and compares a snapshot
 * of the files below that folder with the set that should be there. A bad archive must give
 * Refused and a failed write Failed, both with the old set intact, while Restored lays the
 * archive's saves over the old ones except for the names kept local. The kill test ends a forked
 * child at successive steps and lets recoverSaveFolder mend the folder in the parent. The loops
 * that restore rebuild the folder first, so no round sees what an earlier one left.
 */
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

#include "game/GameServices.h"
#include "game/SaveFolderRestore.h"
#include "online/standins/TableStoreHandler.h"

namespace fs = std::filesystem;
using standins::TableStoreHandler;

namespace {

using Files = std::map<std::string, std::string>;

// A scratch folder holding the user folder "user" and nothing else.
class RestoreFolder : public ::testing::Test {
  protected:
    void SetUp() override {
        // The process id and the test name give parallel runs and different tests separate
        // folders.
        root_ = fs::temp_directory_path() /
                ("restore-" + std::to_string(::getpid()) + "-" +
                 ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // Leftovers of a killed run with the same process id would otherwise turn up in
        // everything().
        fs::remove_all(root_);
        fs::create_directories(user());
    }
    void TearDown() override { fs::remove_all(root_); }

    std::string user() const { return (root_ / "user").string(); }

    void plant(const Files& files) {
        // The stream is a temporary, so each file is closed and flushed before the next is opened.
        // The user folder has to exist already.
        for (const auto& [name, text] : files) std::ofstream(fs::path(user()) / name, std::ios::binary) << text;
    }
    // Every file below the scratch folder, by its path relative to the user folder.
    Files everything() const {
        // The walk starts at root_ and not at the user folder, so a file that escaped appears as
        // ../name and breaks the comparison, as does a staging file left behind.
        Files found;
        for (const auto& entry : fs::recursive_directory_iterator(root_)) {
            // A link counts even when its target is missing; it is then recorded with empty text.
            // Plain directories leave no trace in the snapshot.
            if (!entry.is_regular_file() && !entry.is_symlink()) continue;
            std::ifstream in(entry.path(), std::ios::binary);
            std::stringstream text;
            text << in.rdbuf();
            found[entry.path().lexically_relative(user()).string()] = text.str();
        }
        return found;
    }
    RestoreResult restore(const std::string& archive, const RestoreStepHook& hook = {}) {
        DeviceSaveFileStore files;
        return restoreSaveFolder(reinterpret_cast<const uint8_t*>(archive.data()), archive.size(), files, user(),
                                 hook);
    }

    fs::path root_;
};

// The purchase has status 2 here and status 1 in cloudArchive(), so a money file taken from the
// archive would be noticed. notes.xml is not in the archive and has to survive a restore.
const Files kOld = {
    {"game.xml", "<Game v=\"old\"/>"},
    {"profile.json", "{\"v\":\"old\"}"},
    {"purchases.xml", "<Purchases><Purchase name=\"inapp1\" receipt=\"r1\" status=\"2\"/></Purchases>"},
    {"notes.xml", "<Notes/>"},
};

// Three of the six entries are money files. statistics.xml and xsollo.xml have no local
// counterpart in kOld, so a restore must not create them either.
std::string cloudArchive() {
    return TableStoreHandler::zipOf({
        {"game.xml", "<Game v=\"new\"/>"},
        {"profile.json", "{\"v\":\"new\"}"},
        {"extra.xml", "<Extra/>"},
        {"purchases.xml", "<Purchases><Purchase name=\"inapp1\" receipt=\"r1\" status=\"1\"/></Purchases>"},
        {"statistics.xml", "<Queue/>"},
        {"xsollo.xml", "{\"not_approved\":{\"r9\":\"inapp2\"}}"},
    });
}

// The old set with the archive's save files over it; the money files stay local.
Files newSet() {
    // Two of the four old files are replaced and extra.xml is added, which makes five.
    Files files = kOld;
    files["game.xml"] = "<Game v=\"new\"/>";
    files["profile.json"] = "{\"v\":\"new\"}";
    files["extra.xml"] = "<Extra/>";
    return files;
}

}  // namespace

TEST(SaveNames, RestorableAndKeptLocal) {
    struct Case {
        const char* name;
        bool restorable;
    };
    // Inner dots, dashes, underscores and digits are fine, as in a-b_c.1.xml. Separators of either
    // kind, a colon, a space, a double dot, a leading dot and an empty name are refused, and the
    // ending must be the last one: x.json.txt fails.
    const Case cases[] = {
        {"game.xml", true},     {"profile.json", true}, {"a-b_c.1.xml", true}, {".xml", false},
        {"x.json.txt", false},  {"config.txt", false},  {"../escape.xml", false}, {"/abs.xml", false},
        {"sub/inner.xml", false}, {"sub\\inner.xml", false}, {"a..b.xml", false}, {".hidden.xml", false},
        {"c:game.xml", false},  {"spa ce.xml", false},  {"", false},           {"sub/", false},
    };
    for (const Case& c : cases) EXPECT_EQ(isRestorableSaveName(c.name), c.restorable) << c.name;
    for (const char* name : {"purchases.xml", "xsollo.xml", "statistics.xml"}) EXPECT_TRUE(isKeptLocalSave(name));
    EXPECT_FALSE(isKeptLocalSave("game.xml"));
}

TEST_F(RestoreFolder, ReplacesTheSavesAndKeepsTheMoneyFilesLocal) {
    plant(kOld);
    EXPECT_EQ(restore(cloudArchive()), RestoreResult::Restored);
    EXPECT_EQ(everything(), newSet());
}

// A copy with any entry that could not be restored is refused whole: the other entries are not
// restored either, and the local saves stay as they were.
TEST_F(RestoreFolder, ACopyWithAnEntryThatCannotBeRestoredIsRefusedWhole) {
    // Each entry is packed between two good ones, so code that writes as it reads would already
    // have replaced game.xml when it met the bad name. The absolute path under root_ lies where
    // everything() would see it.
    const std::vector<TableStoreHandler::ZipEntry> unrestorable = {
        {"../escape.txt", "escaped"},
        {"../escape.xml", "<Escape/>"},
        {(root_ / "absolute.xml").string(), "<Absolute/>"},
        {"/tmp/absolute.json", "{}"},
        {"sub/", ""},
        {"sub/inner.xml", "<Inner/>"},
        {"..\\back.xml", "<Back/>"},
        {"picture.png", "png"},
    };
    for (const auto& entry : unrestorable) {
        fs::remove_all(root_);
        fs::create_directories(user());
        plant(kOld);
        const std::string archive =
            TableStoreHandler::zipOf({{"game.xml", "<Game v=\"new\"/>"}, entry, {"extra.xml", "<Extra/>"}});
        EXPECT_EQ(restore(archive), RestoreResult::Refused) << entry.name;
        EXPECT_EQ(everything(), kOld) << entry.name;
    }
}

TEST_F(RestoreFolder, RefusedArchivesChangeNothing) {
    std::vector<TableStoreHandler::ZipEntry> tooMany;
    // The names and texts are acceptable one by one, which leaves the count of 300 as the reason
    // to refuse.
    for (int i = 0; i < 300; ++i) tooMany.push_back({"f" + std::to_string(i) + ".xml", "<F/>"});
    // A zip keeps its directory at the end, so the first 60 bytes hold the start of an entry but
    // no directory.
    const std::string damaged = cloudArchive().substr(0, 60);
    struct Case {
        const char* what;
        std::string archive;
    };
    // In the case of the broken game.xml a good extra.xml comes first, so all entries have to be
    // checked before any is written. The repeated name is spelled ./game.xml, which differs as
    // text but means the same file.
    const Case cases[] = {
        {"a link", TableStoreHandler::zipOf({{"game.xml", "<Game v=\"new\"/>"}, {"link.xml", "../outside.xml", true}})},
        {"a name twice", TableStoreHandler::zipOf({{"game.xml", "<Game v=\"new\"/>"}, {"./game.xml", "<Game/>"}})},
        {"a file that does not parse", TableStoreHandler::zipOf({{"extra.xml", "<Extra/>"}, {"game.xml", "<Game"}})},
        {"a json file that does not parse", TableStoreHandler::zipOf({{"profile.json", "{\"v\":"}})},
        {"too many entries", TableStoreHandler::zipOf(tooMany)},
        {"a cut archive", damaged},
        {"no archive", "just some bytes"},
    };
    for (const Case& c : cases) {
        fs::remove_all(root_);
        fs::create_directories(user());
        plant(kOld);
        EXPECT_EQ(restore(c.archive), RestoreResult::Refused) << c.what;
        EXPECT_EQ(everything(), kOld) << c.what;
    }
}

// The device's store, one file by one, failing to write one name or writing every file changed.
class FlakyFiles : public DeviceSaveFileStore {
  public:
    bool saveFile(const std::string& path, const std::string& text) override {
        // Only the last part of the path is compared, so the failure strikes whichever folder the
        // file is being staged in. An empty name switches it off.
        if (!failing.empty() && fs::path(path).filename() == failing) return false;
        return DeviceSaveFileStore::saveFile(path, changed ? text + " " : text);
    }
    // Names the base class's batch write to bypass the one of the device store, because the faults
    // are built into the single-file saveFile above.
    bool saveFiles(const std::vector<std::pair<std::string, std::string>>& files) override {
        return SaveFileStore::saveFiles(files);
    }
    std::string failing;
    bool changed = false;
};

TEST_F(RestoreFolder, AStagingThatIsNotWrittenWholeChangesNothing) {
    struct Case {
        const char* what;
        std::string failing;
        bool changed;
    };
    const Case cases[] = {
        {"the first file fails", "game.xml", false},
        {"a later file fails", "profile.json", false},
        {"the files read back changed", "", true},
    };
    for (const Case& c : cases) {
        fs::remove_all(root_);
        fs::create_directories(user());
        plant(kOld);
        FlakyFiles files;
        files.failing = c.failing;
        files.changed = c.changed;
        const std::string archive = cloudArchive();
        // The archive itself is good, so the answer must be Failed and not Refused.
        EXPECT_EQ(restoreSaveFolder(reinterpret_cast<const uint8_t*>(archive.data()), archive.size(), files, user()),
                  RestoreResult::Failed)
            << c.what;
        EXPECT_EQ(everything(), kOld) << c.what << ": the staging is gone and the old set stays";
    }
}

TEST_F(RestoreFolder, AKillAtAnyStepLeavesOneWholeSetAfterRecovery) {
    int crashes = 0;
    bool finished = false;
    // Round n kills the child at step n. The first round whose child exits by itself has passed
    // the last step and ends the loop; 64 only bounds it. With steps 0 to 5, rounds 0 to 5 are
    // killed and round 6 finishes.
    for (int stop = 0; stop < 64 && !finished; ++stop) {
        fs::remove_all(root_);
        fs::create_directories(user());
        plant(kOld);
        const std::string archive = cloudArchive();
        const pid_t child = ::fork();
        ASSERT_NE(child, -1);
        // SIGKILL cannot be caught and runs no destructors, so the folder stays exactly as it was
        // at that step. A child that gets through leaves by _exit, or it would go on with the test
        // and remove the folder the parent is about to inspect.
        if (child == 0) {
            restore(archive, [stop](int step) {
                if (step == stop) ::raise(SIGKILL);
            });
            ::_exit(0);
        }
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        finished = WIFEXITED(status);
        if (!finished) {
            // Any other ending, such as a crash inside the restore, must not pass for a planned
            // kill.
            ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << stop;
            ++crashes;
        }
        // The next start mends the folder.
        ASSERT_TRUE(recoverSaveFolder(user())) << stop;
        const Files after = everything();
        // Step 0 comes before the swap begins: a kill there keeps the old set.
        if (stop == 0) EXPECT_EQ(after, kOld);
        else EXPECT_EQ(after, newSet()) << "killed at step " << stop;
    }
    EXPECT_TRUE(finished);
    // Guards against a hook that is hardly called, with which the loop would finish early and
    // prove little.
    EXPECT_GE(crashes, 5);
}

TEST_F(RestoreFolder, RecoveryOfACleanFolderChangesNothing) {
    plant(kOld);
    EXPECT_TRUE(recoverSaveFolder(user()));
    EXPECT_EQ(everything(), kOld);
}
