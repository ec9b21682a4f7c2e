/*
 * Exercises the desktop device layer: opening links through xdg-open, finding a hardware address,
 * plain files and folders, and SteamDevice and LinuxDevice on top of mocked services. A device
 * gets its collaborators as pointers in DeviceServices, so the tests declare mocks and services
 * before the device that uses them. Tests that need another PATH, XDG_DATA_HOME or TMPDIR change
 * it for the whole process and put it back before they end, because later tests read the same
 * environment.
 */
#include <sys/stat.h>
#include <sys/wait.h>

#include <algorithm>
#include <cerrno>
#include <sstream>
#include <vector>

#include <chrono>
#include <thread>

#include "PlatformTestSupport.h"
#include "foundation/Digest.h"
#include "platform/desktop/SteamDevice.h"
#include "platform/linux/HardwareAddress.h"
#include "platform/linux/LinkLauncher.h"
#include "platform/linux/LinuxDevice.h"

using ::testing::_;
using ::testing::InSequence;
using ::testing::NiceMock;
using ::testing::Return;
using ::testing::StrictMock;

namespace {

namespace fs = std::filesystem;

// Puts a stand-in "xdg-open" first on PATH that writes each argument on a line of its own.
class FakeOpener {
  public:
    FakeOpener() {
        const std::string script = folder.file("xdg-open");
        // Appending lets several openers of one test share the calls file, and the quoted printf
        // writes spaces and shell characters as they came. A link that had been split into two
        // arguments would show as two lines.
        writeBytes(script, "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\" >> \"" +
                               folder.file("calls") + "\"; done\n");
        ::chmod(script.c_str(), 0755);
        const char* path = std::getenv("PATH");
        // Copied into a string because the setenv that follows may invalidate the pointer getenv
        // returned.
        previous = path ? path : "";
        ::setenv("PATH", (folder.path.string() + ":" + previous).c_str(), 1);
    }
    // The destructor body runs before the members are destroyed, so PATH stops naming the scratch
    // folder while that folder still exists.
    ~FakeOpener() { ::setenv("PATH", previous.c_str(), 1); }

    // The arguments the opener received, waiting a little for it to finish.
    std::string calls() {
        // Waits at most 200 times 10 ms, about two seconds, for the file to appear, since the
        // opener is a separate process that may still be starting.
        for (int i = 0; i < 200 && !fs::exists(folder.file("calls")); ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        // The file exists from the moment the first line is begun; this pause gives the remaining
        // lines time to arrive.
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        return readBytes(folder.file("calls"));
    }
    // Looks once without waiting, unlike calls().
    bool called() const { return fs::exists(folder.file("calls")); }

    ScratchFolder folder;
    std::string previous;
};

TEST(LinkLauncherTest, OpensLinkAsOneArgumentWithoutAShell) {
    FakeOpener opener;
    // A shell would split this at the space and the semicolon, run the part in $(...) and strip
    // the quotes. Getting the same text back on a single line shows that none of that happened.
    const std::string link = "https://www.hollin.example/a b;$(touch /tmp/x)&c='d'";
    {
        LinkLauncher launcher;
        EXPECT_TRUE(launcher.open(link));
    }
    EXPECT_EQ(opener.calls(), link + "\n");
}

// An opener that stays until it is released: the launcher answers while it runs, leaves no child
// of ours behind (running or finished), and so neither a later link nor the exit waits for it.
TEST(LinkLauncherTest, AStillRunningOpenerIsNoChildToWaitFor) {
    // Sets up its own script instead of a FakeOpener because the opener has to block: it logs its
    // link, polls for the release file every 0.02 seconds and logs "done" only once that file
    // exists.
    ScratchFolder folder;
    const std::string release = folder.file("release");
    const std::string script = folder.file("xdg-open");
    writeBytes(script, "#!/bin/sh\nprintf '%s\\n' \"$1\" >> \"" + folder.file("calls") +
                           "\"\nwhile [ ! -e \"" + release +
                           "\" ]; do sleep 0.02; done\nprintf 'done\\n' >> \"" + folder.file("calls") +
                           "\"\n");
    ::chmod(script.c_str(), 0755);
    const std::string previous = std::getenv("PATH") ? std::getenv("PATH") : "";
    ::setenv("PATH", (folder.path.string() + ":" + previous).c_str(), 1);
    {
        LinkLauncher launcher;
        EXPECT_TRUE(launcher.open("https://a.example/one"));
        // The release file is written further down, so an open that waited for its opener to end
        // would hang here or in the call before.
        EXPECT_TRUE(launcher.open("https://a.example/two"));
    }
    ::setenv("PATH", previous.c_str(), 1);
    // Cleared so that the ECHILD checked below can only come from this waitpid. With WNOHANG the
    // call would return 0 for a child still running and a process id for a finished one not yet
    // collected; -1 with ECHILD means there is no child of either kind.
    errno = 0;
    EXPECT_EQ(::waitpid(-1, nullptr, WNOHANG), -1);
    EXPECT_EQ(errno, ECHILD);
    // Both openers run on their own until released.
    auto waitLines = [&](long count) {
        std::string calls;
        for (int i = 0; i < 500; ++i) {
            calls = readBytes(folder.file("calls"));
            if (std::count(calls.begin(), calls.end(), '\n') >= count) break;
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return calls;
    };
    // No "done" can be written before the release, so two lines mean that both openers have logged
    // their links and are still alive although the launcher is gone.
    waitLines(2);
    writeBytes(release, "");
    const std::string calls = waitLines(4);
    std::vector<std::string> lines;
    std::istringstream in(calls);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    // The two processes append in no fixed order. Sorting puts both "done" lines ahead of the
    // links.
    std::sort(lines.begin(), lines.end());
    EXPECT_EQ(lines,
              (std::vector<std::string>{"done", "done", "https://a.example/one", "https://a.example/two"}));
}

TEST(LinkLauncherTest, OnlyWebAndMailLinksAreOpened) {
    // The scheme is matched without regard to case, a leading dash must not reach the opener as an
    // option, and a bare "https:" with nothing behind it is not enough.
    const std::pair<const char*, bool> cases[] = {{"http://a.example/", true},
                                                  {"HTTPS://a.example/", true},
                                                  {"mailto:x@y.example", true},
                                                  {"file:///etc/passwd", false},
                                                  {"javascript:alert(1)", false},
                                                  {"-help", false},
                                                  {"", false},
                                                  {"ftp://a.example/", false},
                                                  {"/usr/bin/xterm", false},
                                                  {"https:", false}};
    for (const auto& [link, openable] : cases) EXPECT_EQ(LinkLauncher::isOpenable(link), openable) << link;
    FakeOpener opener;
    {
        LinkLauncher launcher;
        // Here open itself is asked, with an opener ready on PATH, to show that it applies the
        // same rule before starting a program.
        EXPECT_FALSE(launcher.open("file:///etc/passwd"));
    }
    EXPECT_FALSE(opener.called());
}

TEST(SteamDeviceTest, OpenUrlMinimisesThenOpensAndMailLinkIsBuiltAsGiven) {
    FakeOpener opener;
    NiceMock<MockWindow> window;
    NiceMock<MockFocus> focus;
    DeviceServices services;
    services.window = &window;
    services.focus = &focus;
    // Two calls for three requests: the web link and the mail link count, the file link does not.
    // A third call would exceed the expectation and fail even on a nice mock.
    EXPECT_CALL(window, minimizeWindow()).Times(2);
    EXPECT_CALL(focus, onFocusLost()).Times(2);
    {
        SteamDevice device(services);
        device.openURL("https://www.hollin.example/");
        // An empty recipient leaves nothing between "mailto:" and the question mark. Subject and
        // body go in unescaped, so the spaces and the & of the subject appear unchanged in the
        // expected line.
        device.sendMail("", "Hi there & more", "body text");
        device.openURL("file:///etc/passwd");  // refused: neither minimised nor opened
    }
    // The openers run as separate processes, so their lines may come in either order.
    std::vector<std::string> lines;
    std::istringstream in(opener.calls());
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    std::sort(lines.begin(), lines.end());
    EXPECT_EQ(lines, (std::vector<std::string>{"https://www.hollin.example/",
                                               "mailto:?subject=Hi there & more&body=body text"}));
}

// The game steps aside for the browser only when the opener took the link; an opener that is
// missing or fails at once (no browser to hand the link to) leaves the game where it is, with a box
// that says so.
TEST(SteamDeviceTest, TheGameStepsAsideOnlyForAnOpenerThatTookTheLink) {
    struct Case {
        const char* what;
        const char* script;  // the opener first on PATH; null: no opener at all
        // Also decides about the message box: a case either minimises the window and reports the
        // focus loss once each, or shows the box, never both.
        bool stepsAside;
    };
    // An exit status of 0 and an opener that is still running both count as taken. A prompt exit
    // with status 3 and a program that cannot be found both count as failed.
    const Case cases[] = {
        {"an opener that took the link", "#!/bin/sh\nexit 0\n", true},
        {"an opener that is still busy with it", "#!/bin/sh\nsleep 3\n", true},
        {"an opener that finds no browser", "#!/bin/sh\necho 'no method available' >&2\nexit 3\n", false},
        {"no opener on the path", nullptr, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ScratchFolder folder;
        if (c.script != nullptr) {
            writeBytes(folder.file("xdg-open"), c.script);
            ::chmod(folder.file("xdg-open").c_str(), 0755);
        }
        // Taken anew in each round, after the previous round has restored PATH, so the scratch
        // folders do not pile up in it.
        const std::string previous = std::getenv("PATH") ? std::getenv("PATH") : "";
        // Without an opener of its own the path holds nothing that could open a link.
        ::setenv("PATH", c.script != nullptr ? (folder.path.string() + ":" + previous).c_str() : folder.path.c_str(), 1);
        NiceMock<MockWindow> window;
        NiceMock<MockFocus> focus;
        RecordingNotices notices;
        DeviceServices services;
        services.window = &window;
        services.focus = &focus;
        services.notices = &notices;
        // The mocks live inside the loop body, so these counts are verified at the end of each
        // case and reported under its trace.
        EXPECT_CALL(window, minimizeWindow()).Times(c.stepsAside ? 1 : 0);
        EXPECT_CALL(focus, onFocusLost()).Times(c.stepsAside ? 1 : 0);
        {
            SteamDevice device(services);
            device.openURL("https://www.hollin.example/");
        }
        ::setenv("PATH", previous.c_str(), 1);
        EXPECT_EQ(notices.told, c.stepsAside ? std::vector<std::string>{}
                                             : std::vector<std::string>{SteamDevice::kNoBrowserText});
    }
}

TEST(HardwareAddressTest, FirstNonLoopbackInterfaceBySortedName) {
    ScratchFolder net;
    // Makes one folder per interface with an address and a type file, each ending in a newline.
    // The expected addresses have none, so the lookup has to strip it.
    auto add = [&](const std::string& name, const std::string& address, const std::string& type) {
        fs::create_directory(net.path / name);
        writeBytes(net.file(name + "/address"), address + "\n");
        writeBytes(net.file(name + "/type"), type + "\n");
    };
    EXPECT_EQ(findHardwareAddress(net.path.string()), "");
    add("lo", "00:00:00:00:00:00", "772");
    add("zz0", "aa:bb:cc:dd:ee:ff", "1");
    add("dummy", "00:00:00:00:00:00", "1");    // all zero
    add("loop2", "12:34:56:78:9a:bc", "772");  // loopback by type
    add("tun0", "", "65534");                  // no address
    // By name the order is dummy, lo, loop2, tun0, zz0. The first four are passed over for a zero
    // address, a loopback type or an empty address, which leaves zz0. Its letters come back in
    // upper case.
    EXPECT_EQ(findHardwareAddress(net.path.string()), "AA:BB:CC:DD:EE:FF");
    // Added last but sorted ahead of zz0, so the answer changes: the name decides, not the order
    // in which the folders were made.
    add("eth0", "0a:1b:2c:3d:4e:5f", "1");
    EXPECT_EQ(findHardwareAddress(net.path.string()), "0A:1B:2C:3D:4E:5F");
    // A folder that does not exist gives empty text, the same answer as an empty one.
    EXPECT_EQ(findHardwareAddress(net.file("missing")), "");
}

TEST(SteamDeviceTest, UdidIsTheDigestOfTheAddressOrOfTheFallbackText) {
    SteamDevice device;
    // Looked up on the machine that runs the test, so the check holds with or without a usable
    // interface; in the second case the digest is taken from "win32".
    const std::string address = findHardwareAddress();
    EXPECT_EQ(device.getUDID(), md5Hex(address.empty() ? "win32" : address));
    EXPECT_EQ(device.getUDID(), device.getUDID());
}

TEST(SteamDeviceTest, PlainFilesAndFolders) {
    ScratchFolder folder;
    SteamDevice device;
    ASSERT_TRUE(device.saveFile(folder.file("plain.txt"), "plain text"));
    EXPECT_EQ(readBytes(folder.file("plain.txt")), "plain text");  // not enciphered
    std::string text;
    ASSERT_TRUE(device.loadFile(folder.file("plain.txt"), text));
    EXPECT_EQ(text, "plain text");
    EXPECT_TRUE(device.deleteFile(folder.file("plain.txt")));
    // The file is gone by now, and deleting a missing file counts as a failure.
    EXPECT_FALSE(device.deleteFile(folder.file("plain.txt")));

    EXPECT_FALSE(device.createDirectory(""));
    EXPECT_TRUE(device.createDirectory(folder.file("sub")));
    // Only the last folder of a path is created; a missing parent makes the call fail.
    EXPECT_FALSE(device.createDirectory(folder.file("missing/sub")));
    EXPECT_FALSE(device.deleteFile(folder.file("sub")));  // a folder is not a save file
    EXPECT_TRUE(fs::is_directory(folder.file("sub")));
}

TEST(SteamDeviceTest, FolderRemovalNeverFollowsLinksAndReportsFailure) {
    ScratchFolder folder;
    // Both links below point here. If removal followed either of them, keep.txt would disappear,
    // which the last line of the test would notice.
    ScratchFolder outside;
    writeBytes(outside.file("keep.txt"), "keep");
    SteamDevice device;
    fs::create_directories(folder.path / "profile/deep/deeper");
    writeBytes(folder.file("profile/a.xml"), "a");
    writeBytes(folder.file("profile/deep/deeper/b.xml"), "b");
    // One link sits inside the tree to be removed, the other is itself passed as the folder. The
    // first must go as a link without its target being touched, the second must be refused.
    fs::create_directory_symlink(outside.path, folder.path / "profile/link");
    fs::create_directory_symlink(outside.path, folder.path / "alias");

    EXPECT_FALSE(device.removeDirectory(""));
    EXPECT_FALSE(device.removeDirectory(folder.file("alias")));  // a link, not a folder
    EXPECT_TRUE(fs::exists(folder.file("alias")));
    // A plain file is refused, as is a path that does not exist.
    EXPECT_FALSE(device.removeDirectory(folder.file("profile/a.xml")));
    EXPECT_FALSE(device.removeDirectory(folder.file("nothing")));

    EXPECT_TRUE(device.removeDirectory(folder.file("profile")));
    EXPECT_FALSE(fs::exists(folder.file("profile")));
    EXPECT_EQ(readBytes(outside.file("keep.txt")), "keep");
}

// A folder whose entries cannot be removed (an immutable file): the failure is reported.
TEST(SteamDeviceTest, FolderRemovalReportsFailure) {
    ScratchFolder folder;
    SteamDevice device;
    fs::create_directories(folder.path / "locked/inner");
    const std::string file = folder.file("locked/inner/c.xml");
    writeBytes(file, "c");
    // Setting the flag needs privileges and support from the file system, so a failing command
    // skips the test instead of failing it.
    if (::system(("chattr +i '" + file + "' 2>/dev/null").c_str()) != 0) {
        GTEST_SKIP() << "the file system cannot make a file immutable";
    }
    // Both results are kept in variables so that the flag can be cleared before anything is
    // checked. While the flag is set, the scratch folder could not be emptied either.
    const bool removed = device.removeDirectory(folder.file("locked"));
    const bool kept = fs::exists(file);
    ::system(("chattr -i '" + file + "'").c_str());
    EXPECT_FALSE(removed);
    EXPECT_TRUE(kept);
}

TEST(SteamDeviceTest, ClipboardWithoutDisplayStaysInProcess) {
    X11Clipboard clipboard("");
    EXPECT_FALSE(clipboard.usesDisplay());
    EXPECT_EQ(clipboard.getText(), "");
    clipboard.setText("copied");
    EXPECT_EQ(clipboard.getText(), "copied");
    clipboard.setText("");  // empty text leaves the clipboard as it was
    EXPECT_EQ(clipboard.getText(), "copied");
}

TEST(SteamDeviceTest, WindowModeIsStoredAfterASwitch) {
    MapSettings settings;
    NiceMock<MockWindow> window;
    DeviceServices services;
    services.settings = &settings;
    services.window = &window;
    // The title is set by the constructor, so the expectation has to be in place before the device
    // is built.
    EXPECT_CALL(window, setWindowTitle("ZentriAlto"));
    SteamDevice device(services);
    // The settings hold no "Windowed" entry yet, and without one the device reports fullscreen.
    EXPECT_TRUE(device.isFullscreen());
    EXPECT_CALL(window, toggleFullscreen());
    // After the toggle the window is asked which mode it ended up in, and that answer is stored:
    // false becomes "Windowed" = "1". The expectation allows a single call, so the later
    // isFullscreen has to answer without asking the window again.
    EXPECT_CALL(window, isFullscreenWindow()).WillOnce(Return(false));
    device.switchFullscreen();
    EXPECT_EQ(settings.values["Windowed"], "1");
    EXPECT_FALSE(device.isFullscreen());
    EXPECT_CALL(window, leaveMainLoop());
    device.quit();
}

TEST(SteamDeviceTest, MinimiseAndRestoreRunTheFocusHandlers) {
    StrictMock<MockWindow> window;
    StrictMock<MockFocus> focus;
    DeviceServices services;
    services.window = &window;
    services.focus = &focus;
    // Expected before the InSequence object exists, so this call from the constructor is not part
    // of the order checked below.
    EXPECT_CALL(window, setWindowTitle(_));
    SteamDevice device(services);
    // From here on the expectations must be met in the order written: the window changes first,
    // then the focus handler runs, both for minimising and for restoring.
    InSequence order;
    EXPECT_CALL(window, minimizeWindow());
    EXPECT_CALL(focus, onFocusLost());
    EXPECT_CALL(window, restoreWindow());
    EXPECT_CALL(focus, onFocusGained());
    device.minimizeWindow();
    device.restoreWindow();
}

TEST(SteamDeviceTest, SocialLinks) {
    MapSettings settings;
    settings.values["social_net_facebook_account"] = "https://facebook.example/hollin";
    settings.values["social_net_twitter_account"] = "https://twitter.example/hollin";
    DeviceServices services;
    services.settings = &settings;
    SteamDevice device(services);
    EXPECT_EQ(device.getSocialLink("facebook"), "https://facebook.example/hollin");
    EXPECT_EQ(device.getSocialLink("twitter"), "https://twitter.example/hollin");
    // This key is answered by getGiftLink and not from the settings, which have no entry for it.
    EXPECT_EQ(device.getSocialLink("gift_market_link"), device.getGiftLink());
    EXPECT_FALSE(device.getGiftLink().empty());
    EXPECT_EQ(device.getSocialLink("review"), "");
    // A name that stands for no known link comes back unchanged, so callers may pass a complete
    // address.
    EXPECT_EQ(device.getSocialLink("https://other.example/"), "https://other.example/");
}

class Listener : public RemoteImageListener {
  public:
    int onRemoteImage(const std::string& name, bool available) override {
        seen = name + (available ? ":1" : ":0");
        // Differs from the 1 that is returned without a listener, so the test can tell that the
        // listener's own answer was passed on.
        return 7;
    }
    std::string seen;
};

TEST(SteamDeviceTest, RemoteImagesVertexBuffersAndPictures) {
    NiceMock<MockGraphics> graphics;
    DeviceServices services;
    services.graphics = &graphics;
    SteamDevice device(services);
    Listener listener;
    EXPECT_EQ(device.requestRemoteImage("banner", true, nullptr), 1);
    EXPECT_EQ(device.requestRemoteImage("banner", true, &listener), 7);
    EXPECT_EQ(listener.seen, "banner:0");

    // The listener's address merely serves as a recognisable pointer value. The test compares it
    // and never reads through it as a buffer; the image pointer below is made the same way.
    auto* buffer = reinterpret_cast<OGLVertexBuffer*>(&listener);
    EXPECT_CALL(graphics, newVertexBuffer(64)).WillOnce(Return(buffer));
    EXPECT_EQ(device.createVertexBuffer(64), buffer);
    // Size 0 gives null without reaching the graphics mock, whose only expectation is for 64 and
    // would reject another size.
    EXPECT_EQ(device.createVertexBuffer(0), nullptr);

    auto* image = reinterpret_cast<ofImage*>(&listener);
    EXPECT_CALL(graphics, loadImage(_, "a.png", false)).WillOnce(Return(0));
    // The 0 from the graphics mock is passed through. A null image, in the next check, gives 1 and
    // does not reach the mock, whose single expected call is used up by then.
    EXPECT_EQ(device.loadImage("a.png", true, image), 0);
    EXPECT_EQ(device.loadImage("a.png", true, nullptr), 1);
}

TEST(SteamDeviceTest, DebugPricesAndImmediateConfirmation) {
    SteamDevice device;
    // Thirteen records, so that the list runs past position 10: prices go by position, and
    // positions 11 and 12 both get $99.99.
    std::vector<InAppStoreRecord> products(13);
    std::recursive_mutex lock;
    bool done = false;
    // The flag is checked straight after the call, so the callback has to run before
    // requestProducts returns.
    device.requestProducts(products, lock, [&] { done = true; });
    EXPECT_TRUE(done);
    EXPECT_EQ(products[0].price, "$0.99");
    EXPECT_EQ(products[10].price, "$4.99");
    EXPECT_EQ(products[11].price, "$99.99");
    EXPECT_EQ(products[12].price, "$99.99");
    // The confirmation hands on the receipt it was given, whatever its bytes.
    for (const std::string& receipt : {std::string("receipt"), std::string(), std::string("r\0 \n\xff", 5)}) {
        // Collected afresh for each receipt, so a missing or repeated answer shows. The last
        // receipt is built with an explicit length of 5 because a plain C string would end at its
        // zero byte.
        std::vector<std::string> answers;
        device.confirmPurchase(
            receipt, "mana200",
            [&](const std::string& given, const std::string& id, bool ok, const std::string& error) {
                answers.push_back(given + "|" + id + "|" + (ok ? "1" : "0") + "|" + error);
            });
        EXPECT_EQ(answers, (std::vector<std::string>{receipt + "|mana200|1|"}));
    }
}

TEST(LinuxDeviceTest, PurchasesWithoutAStoreAreUnavailableAndNeverConfirmed) {
    LinuxDevice device;
    EXPECT_FALSE(device.hasInApp());
    EXPECT_FALSE(device.hasInAppSupport());
    // 1 is also what the device reports while a web store holds no product data; 0 means that the
    // data is there.
    EXPECT_EQ(device.getProductsState(), 1);
    // Counts purchase and confirm answers together, so an answer through either callback is
    // noticed.
    int answers = 0;
    bool ok = true;
    device.purchaseAnswerCallback = [&](const std::string&, const std::string& id, bool success,
                                        const std::string&) {
        ++answers;
        ok = success;
        EXPECT_EQ(id, "mana200");
    };
    device.confirmAnswerCallback = [&](const std::string&, const std::string&, bool, const std::string&) {
        ++answers;
    };
    bool confirmed = false;
    device.confirmPurchase("", "mana200",
                           [&](const std::string&, const std::string&, bool success, const std::string&) {
                               confirmed = success;
                           });
    // Neither confirming nor finishing may answer anything: the counter is still 0 afterwards and
    // the callback given to confirmPurchase never reported success.
    device.finishPurchase("", "mana200");
    EXPECT_FALSE(confirmed);
    EXPECT_EQ(answers, 0);
    // The attempt to buy is answered once, during the call, with success false. Starting ok as
    // true makes that visible.
    device.buyProduct("mana200", nullptr);
    EXPECT_EQ(answers, 1);
    EXPECT_FALSE(ok);
    std::vector<InAppStoreRecord> products{{"mana200", ""}};
    std::recursive_mutex lock;
    bool done = false;
    // The callback still runs although there is nothing to fetch, so a caller waiting for it is
    // not left hanging.
    device.requestProducts(products, lock, [&] { done = true; });
    EXPECT_TRUE(done);
    EXPECT_EQ(products[0].price, "");  // no debug prices
}

TEST(LinuxDeviceTest, PurchasesGoToTheWebStoreAndItsReceiptChecker) {
    StrictMock<MockWebStore> store;
    DeviceServices services;
    services.webStore = &store;
    LinuxDevice device(services);
    EXPECT_TRUE(device.hasInApp());
    // The mock answers false, then true, and the state follows from 1 to 0, so it is asked for
    // anew on each call.
    EXPECT_CALL(store, holdsProductData()).WillOnce(Return(false)).WillOnce(Return(true));
    EXPECT_EQ(device.getProductsState(), 1);
    EXPECT_EQ(device.getProductsState(), 0);
    EXPECT_CALL(store, buyProduct("mana200"));
    device.buyProduct("mana200", nullptr);
    // confirmPurchase and finishPurchase both end in addReceipt. The store takes the product first
    // and the receipt second, the reverse of the device methods.
    EXPECT_CALL(store, addReceipt("mana200", "receipt-1"));
    EXPECT_CALL(store, addReceipt("mana500", "receipt-2"));
    bool called = false;
    device.confirmPurchase(
        "receipt-1", "mana200",
        [&](const std::string&, const std::string&, bool, const std::string&) { called = true; });
    device.finishPurchase("receipt-2", "mana500");
    // Handing over the receipt gives no verdict yet, so the callback must not have run.
    EXPECT_FALSE(called);
    std::vector<InAppStoreRecord> products;
    std::recursive_mutex lock;
    EXPECT_CALL(store, requestProducts(_, _, _));
    device.requestProducts(products, lock, [] {});
}

// The per-user folder found while XDG_DATA_HOME names dataHome; the variable is put back after.
std::string userFolderWithDataHome(const std::string& dataHome) {
    const char* oldData = std::getenv("XDG_DATA_HOME");
    // Copied before setenv can invalidate the pointer. Whether oldData is null still matters
    // afterwards: a variable that was unset is removed again and not left behind empty.
    const std::string saved = oldData ? oldData : "";
    ::setenv("XDG_DATA_HOME", dataHome.c_str(), 1);
    const std::string folder = LinuxDevice::findUserFolder("ZentriAlto");
    if (oldData) {
        ::setenv("XDG_DATA_HOME", saved.c_str(), 1);
    } else {
        ::unsetenv("XDG_DATA_HOME");
    }
    return folder;
}

TEST(LinuxDeviceTest, UserFolderUnderXdgDataHome) {
    ScratchFolder home;
    const std::string folder = userFolderWithDataHome(home.path.c_str());
    EXPECT_EQ(folder, home.file("Hollin/ZentriAltoHOG"));
    // The scratch folder began empty, so findUserFolder must have created the folder and not just
    // put its path together.
    EXPECT_TRUE(fs::is_directory(folder));
}

TEST(LinuxDeviceTest, UserFolderFallsBackToTemp) {
    ScratchFolder work;
    // With a plain file as the data home, no folder can be created below it, even by the
    // superuser.
    writeBytes(work.file("blocker"), "a file where the folder should go");
    const auto previous = fs::current_path();
    // Moves into the scratch folder so that a "temp" made relative to the current folder would be
    // seen there. The result is noted before moving back, as the relative path means something
    // else afterwards.
    fs::current_path(work.path);
    const std::string folder = userFolderWithDataHome(work.file("blocker").c_str());
    const bool madeHere = fs::exists("temp");
    fs::current_path(previous);
    EXPECT_EQ(folder, LinuxDevice::fallbackUserFolder());
    EXPECT_TRUE(fs::is_directory(folder));
    EXPECT_FALSE(madeHere) << "nothing is written into the current folder";
}

TEST(LinuxDeviceTest, AFolderThatCannotBeWrittenFallsBackToo) {
    if (::geteuid() == 0) GTEST_SKIP() << "the superuser writes into read-only folders";
    ScratchFolder home;
    fs::create_directories(home.file("Hollin/ZentriAltoHOG"));
    fs::permissions(home.file("Hollin/ZentriAltoHOG"), fs::perms::owner_read | fs::perms::owner_exec);
    const std::string folder = userFolderWithDataHome(home.path.c_str());
    // Write access is given back before the check, so that the scratch folder can be cleaned up.
    fs::permissions(home.file("Hollin/ZentriAltoHOG"), fs::perms::owner_all);
    EXPECT_EQ(folder, LinuxDevice::fallbackUserFolder());
}

// A per-user folder that can be read but not written: the fallback in the temporary folder starts
// as a copy of it, with nothing of an earlier run, and keeps the lock of the running copy.
TEST(LinuxDeviceTest, TheFallbackStartsAsACopyOfTheFolderItStandsIn) {
    ScratchFolder work;
    // The temporary folder is the scratch's own while the test runs.
    struct TemporaryFolder {
        explicit TemporaryFolder(const std::string& folder) : had(std::getenv("TMPDIR") != nullptr) {
            if (had) old = std::getenv("TMPDIR");
            ::setenv("TMPDIR", folder.c_str(), 1);
        }
        ~TemporaryFolder() { had ? ::setenv("TMPDIR", old.c_str(), 1) : ::unsetenv("TMPDIR"); }
        // Remembers whether TMPDIR was set at all, because restoring an unset variable means
        // removing it.
        bool had;
        std::string old;
    };
    fs::create_directories(work.file("tmp"));
    // Declared after the scratch folder and therefore destroyed first, so TMPDIR is put back
    // before the folder it names goes away.
    const TemporaryFolder tmp(work.file("tmp"));
    const fs::path fallback = LinuxDevice::fallbackUserFolder();
    // The rest of the test writes to and empties the fallback, so it stops here unless that path
    // starts with the scratch's own temporary folder.
    ASSERT_EQ(fallback.string().rfind(work.file("tmp"), 0), 0u) << fallback;
    // Hides the helper of the same name within this test and adds the creation of parent folders;
    // the :: inside the body reaches the original.
    auto writeBytes = [](const fs::path& path, const std::string& bytes) {
        fs::create_directories(path.parent_path());
        ::writeBytes(path.string(), bytes);
    };

    writeBytes(fallback / "Old" / "main_save.xml", "an earlier run's");
    writeBytes(fallback / "profile.json", "an earlier list");
    writeBytes(fallback / "running.lock", "held");
    writeBytes(work.file("home/profile.json"), "the list");
    writeBytes(work.file("home/Ada/config.txt"), "her settings");
    writeBytes(work.file("home/running.lock"), "theirs");
    writeBytes(work.file("outside/secret.txt"), "not progress");
    // A link in the source must not be copied, neither as a link nor as the contents behind it.
    fs::create_directory_symlink(work.path / "outside", work.path / "home" / "Ada" / "link");

    EXPECT_TRUE(LinuxDevice::startFallbackFrom(work.file("home")));
    EXPECT_EQ(readBytes((fallback / "profile.json").string()), "the list");
    EXPECT_EQ(readBytes((fallback / "Ada" / "config.txt").string()), "her settings");
    EXPECT_EQ(readBytes((fallback / "running.lock").string()), "held");
    EXPECT_FALSE(fs::exists(fallback / "Old"));
    EXPECT_FALSE(fs::exists(fallback / "Ada" / "link"));
    EXPECT_EQ(readBytes(work.file("home/Ada/config.txt")), "her settings") << "the source stays as it was";

    // Nothing to copy: the fallback is only emptied.
    EXPECT_TRUE(LinuxDevice::startFallbackFrom(work.file("nowhere")));
    std::vector<std::string> left;
    for (const auto& entry : fs::directory_iterator(fallback)) left.push_back(entry.path().filename().string());
    EXPECT_EQ(left, std::vector<std::string>{"running.lock"});

    // A parent folder that is a link may lead anywhere: nothing is removed or copied through it.
    const fs::path parent = fallback.parent_path();
    fs::rename(parent, work.path / "elsewhere");
    fs::create_directory_symlink(work.path / "elsewhere", parent);
    // The path now leads through the link, so the file lands in elsewhere/temp. It would be
    // deleted if the fallback were emptied through the link.
    writeBytes(fallback / "kept.txt", "kept");
    EXPECT_FALSE(LinuxDevice::startFallbackFrom(work.file("home")));
    EXPECT_EQ(readBytes(work.file("elsewhere/temp/kept.txt")), "kept");
    EXPECT_FALSE(fs::exists(work.path / "elsewhere" / "temp" / "profile.json"));
}

TEST(LinuxDeviceTest, ListsFolderEntriesInOrder) {
    ScratchFolder folder;
    writeBytes(folder.file("b.xml"), "");
    writeBytes(folder.file("a.xml"), "");
    fs::create_directory(folder.path / "c");
    LinuxDevice device;
    // An entry left by the caller must not survive: the list is replaced on success and emptied on
    // failure.
    std::vector<std::string> names{"stale"};
    EXPECT_TRUE(device.listFiles(folder.path.string(), names));
    EXPECT_EQ(names, (std::vector<std::string>{"a.xml", "b.xml", "c"}));
    EXPECT_FALSE(device.listFiles(folder.file("missing"), names));
    EXPECT_TRUE(names.empty());
}

}  // namespace
