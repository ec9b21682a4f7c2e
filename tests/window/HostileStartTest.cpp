// The real program started where things are not as they should be: no image set for its screen, a
// desktop that never gives its window the focus, a per-user folder it may read but not write; and
// what the desktop learns of its window.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "app/SavedProgress.h"
#include "platform/linux/LinuxDevice.h"

#include <tinyxml.h>

// X11 last: its macros clash with names above.
#include <FreeImage.h>
#include <X11/Xlib.h>

#include "ProgramDriver.h"
#include "X11TestSupport.h"

namespace fs = std::filesystem;

namespace {

const char* const kTitle = "Zentri Alto: Ember Vault";

std::string bytesOf(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// The bytes of every file under the folder, by path.
std::map<std::string, std::string> filesUnder(const fs::path& folder) {
    std::map<std::string, std::string> files;
    for (const auto& entry : fs::recursive_directory_iterator(folder))
        if (entry.is_regular_file()) files[entry.path().string()] = bytesOf(entry.path());
    return files;
}

// A fresh scratch folder for one test, removed afterwards.
struct Scratch {
    explicit Scratch(const std::string& tag)
        : path(fs::temp_directory_path() / ("zentri-hostile-" + tag + "-" + std::to_string(getpid()))) {
        fs::remove_all(path);
        fs::create_directories(path);
    }
    // What a test made read-only is made writable again first; links are left alone.
    ~Scratch() {
        std::error_code ec;
        for (auto it = fs::recursive_directory_iterator(path, ec); !ec && it != fs::recursive_directory_iterator();
             it.increment(ec))
            if (!it->is_symlink(ec))
                fs::permissions(it->path(), fs::perms::owner_all, fs::perm_options::add, ec);
        fs::remove_all(path, ec);
    }
    fs::path path;
};

// The text of a key in a language of the bundled data; empty when it is not there.
std::string bundledText(const std::string& language, const std::string& key) {
    TiXmlDocument document((fs::path(ZENTRI_DATA_DIR) / "localization" / language / "interface.xml").string());
    if (!document.LoadFile() || document.RootElement() == nullptr) return "";
    for (const TiXmlElement* e = document.RootElement()->FirstChildElement("String"); e != nullptr;
         e = e->NextSiblingElement("String"))
        if (e->Attribute("name") != nullptr && key == e->Attribute("name")) return e->GetText() ? e->GetText() : "";
    return "";
}

// Whether a label of the screen shows the text, however it is broken into lines.
bool showsText(const ShownScreen& shown, const std::string& text) {
    auto squeezed = [](std::string t) {
        std::erase(t, ' ');
        return t;
    };
    for (const ShownWidget& w : shown.widgets)
        if (w.kind == "label" && squeezed(w.what) == squeezed(text)) return true;
    return false;
}

// The colour of a screenshot's pixel, counted from the top; false when unreadable.
bool pixelAt(const fs::path& shot, unsigned x, unsigned y, RGBQUAD& colour) {
    FIBITMAP* image = FreeImage_Load(FIF_PNG, shot.c_str(), PNG_DEFAULT);
    if (image == nullptr) return false;
    const bool ok = y < FreeImage_GetHeight(image) &&
                    FreeImage_GetPixelColor(image, x, FreeImage_GetHeight(image) - 1 - y, &colour);
    FreeImage_Unload(image);
    return ok;
}

// Whether the screenshot shows the picture at every point, within a small rounding difference.
bool showsPicture(const fs::path& shot, const fs::path& picture, const std::vector<std::pair<unsigned, unsigned>>& points) {
    for (const auto& [x, y] : points) {
        RGBQUAD a{}, b{};
        if (!pixelAt(shot, x, y, a) || !pixelAt(picture, x, y, b)) return false;
        auto near = [](int u, int v) { return std::abs(u - v) <= 3; };
        if (!near(a.rgbRed, b.rgbRed) || !near(a.rgbGreen, b.rgbGreen) || !near(a.rgbBlue, b.rgbBlue)) return false;
    }
    return true;
}

// Without an image set for its screen shape the program cannot draw: it says what is missing on
// standard error and ends with 1, before any window shows.
TEST(HostileStart, NoImageSetOfTheScreenShapeEndsWithTheMessage) {
    struct Case {
        const char* what;
        // The image sets the data folder keeps (links to the bundled ones).
        std::vector<const char*> sets;
    };
    for (const Case& c : {Case{"no image sets at all", {}}, Case{"only the set of another shape", {"1024x768"}}}) {
        SCOPED_TRACE(c.what);
        Scratch scratch("images");
        const fs::path data = scratch.path / "data";
        fs::create_directories(data);
        for (const auto& entry : fs::directory_iterator(ZENTRI_DATA_DIR))
            if (entry.path().filename() != "resolution") fs::create_directory_symlink(entry.path(), data / entry.path().filename());
        if (!c.sets.empty()) fs::create_directories(data / "resolution");
        for (const char* set : c.sets)
            fs::create_directory_symlink(fs::path(ZENTRI_DATA_DIR) / "resolution" / set, data / "resolution" / set);
        const fs::path errors = scratch.path / "errors.txt";
        RunningProgram program({"XDG_DATA_HOME=" + (scratch.path / "home").string(), "ZENTRI_TEST_WINDOW=1366x768"},
                               scratch.path.string(), errors.string());
        ASSERT_GT(program.pid, 0);
        int status = 0;
        std::string printed;
        ASSERT_TRUE(program.finish(status, printed, std::chrono::seconds(90))) << "it runs on without pictures";
        ASSERT_TRUE(WIFEXITED(status));
        EXPECT_EQ(WEXITSTATUS(status), 1);
        const std::string said = bytesOf(errors);
        EXPECT_NE(said.find("cannot start: no image set"), std::string::npos) << said;
        EXPECT_NE(said.find("of the screen shape 1366x768 in " + (data / "resolution").string()), std::string::npos)
            << said;
    }
}

// A desktop that never focuses the new window (the focus stays on another one): the splash and
// then the main menu are drawn all the same.
TEST(HostileStart, AWindowThatNeverHasTheFocusShowsTheSplashAndTheMenu) {
    Scratch scratch("unfocused");
    ASSERT_TRUE(holdNamedPlayer(scratch.path / "home" / "Hollin" / "ZentriAltoHOG", "Ada"));
    Display* display = XOpenDisplay(nullptr);
    ASSERT_NE(display, nullptr);
    const Window decoy = XCreateSimpleWindow(display, DefaultRootWindow(display), 0, 0, 40, 40, 0, 0, 0);
    XMapWindow(display, decoy);
    XSync(display, False);
    ASSERT_TRUE(waitFor(
        [&] {
            XWindowAttributes a{};
            return XGetWindowAttributes(display, decoy, &a) && a.map_state == IsViewable;
        },
        std::chrono::seconds(10)));
    XSetInputFocus(display, decoy, RevertToParent, CurrentTime);
    XSync(display, False);

    const fs::path splash = scratch.path / "splash.png";
    ProgramDriver driver(scratch.path, "1366x768", {"ZENTRI_TEST_SHOTS=3:" + splash.string()});
    ASSERT_GT(driver.program().pid, 0);
    ASSERT_TRUE(driver.waitForScreen("MainMenu", std::chrono::seconds(120))) << "no menu without the focus";
    const fs::path menu = scratch.path / "menu.png";
    ASSERT_TRUE(driver.shot(menu));
    Window focus = 0;
    int revert = 0;
    XGetInputFocus(display, &focus, &revert);
    EXPECT_EQ(focus, decoy) << "the focus moved to the game after all";

    const Window window = findWindowNamed(display, kTitle);
    ASSERT_NE(window, 0u);
    sendCloseRequest(display, window);
    int status = 0;
    std::string printed;
    const bool ended = driver.program().finish(status, printed, std::chrono::seconds(60));
    // Back to the desktop's default, where the focus follows the pointer.
    XSetInputFocus(display, PointerRoot, RevertToPointerRoot, CurrentTime);
    XDestroyWindow(display, decoy);
    XCloseDisplay(display);
    ASSERT_TRUE(ended);
    EXPECT_EQ(printed.find("focus: visible"), std::string::npos) << printed;

    // The whole screen (the game starts full screen) shows a start-up picture, then the menu.
    const fs::path pictures = fs::path(ZENTRI_DATA_DIR) / "resolution" / "1366x768";
    const std::vector<std::pair<unsigned, unsigned>> logo{{20, 20}, {683, 384}, {683, 500}, {600, 330}, {1340, 740}};
    EXPECT_TRUE(showsPicture(splash, pictures / "splash" / "splash_1.png", logo) ||
                showsPicture(splash, pictures / "splash" / "splash_2.png", logo))
        << splash;
    EXPECT_TRUE(showsPicture(menu, pictures / "menu" / "background.png", {{20, 20}, {683, 60}, {1340, 740}})) << menu;
}

// Desktops group the window by its class and find its process by _NET_WM_PID, as xprop shows them.
TEST(HostileStart, TheWindowCarriesItsClassAndItsProcess) {
    Scratch scratch("class");
    ProgramDriver driver(scratch.path, "1366x768");
    ASSERT_GT(driver.program().pid, 0);
    Display* display = XOpenDisplay(nullptr);
    ASSERT_NE(display, nullptr);
    Window window = 0;
    ASSERT_TRUE(waitFor([&] { return (window = findWindowNamed(display, kTitle)) != 0; }, std::chrono::seconds(60)));
    XCloseDisplay(display);
    const fs::path properties = scratch.path / "xprop.txt";
    const std::string command = "xprop -id " + std::to_string(window) + " WM_CLASS _NET_WM_PID > " + properties.string();
    ASSERT_EQ(std::system(command.c_str()), 0);
    const std::string shown = bytesOf(properties);
    EXPECT_NE(shown.find("WM_CLASS(STRING) = \"zentri-alto\", \"zentri-alto\""), std::string::npos) << shown;
    EXPECT_NE(shown.find("_NET_WM_PID(CARDINAL) = " + std::to_string(driver.program().pid) + "\n"), std::string::npos)
        << shown;
}

// A per-user folder that can be read but not written: the progress in it shows, the box says that
// nothing of this run is kept, and this run's writes go to the temporary folder only.
TEST(HostileStart, AReadOnlyFolderIsReadAndThisRunWritesBesideIt) {
    Scratch scratch("readonly");
    // The superuser writes anywhere, so the program then runs as another user, for whom the folder is
    // read-only; that user must reach the program, its library, its data and the scratch folder.
    const std::vector<std::string> otherUser = {"setpriv", "--reuid=65534", "--regid=65534", "--clear-groups"};
    const bool asSuperuser = ::geteuid() == 0;
    if (asSuperuser) {
        const fs::path binary = ZENTRI_GAME_BINARY;
        const std::vector<std::pair<std::string, fs::path>> needed = {
            {"-x", binary},
            {"-r", fs::path(ZENTRI_DATA_DIR) / "localization" / "de" / "interface.xml"},
            {"-x", scratch.path}};
        for (const auto& [test, path] : needed) {
            std::vector<std::string> check = otherUser;
            check.insert(check.end(), {"test", test, path.string()});
            if (runTool(check) != 0)
                GTEST_SKIP() << "user 65534 cannot reach " << path
                             << ": a folder above it is closed to other users (clone into a folder others may enter)";
        }
    }
    const fs::path profiles = scratch.path / "home" / "Hollin" / "ZentriAltoHOG";
    ASSERT_TRUE(holdNamedPlayer(profiles, "Ada"));
    {
        // A first run leaves Ada's settings; then her language becomes German.
        ProgramDriver first(scratch.path, "1366x768");
        ASSERT_TRUE(first.waitForScreen("MainMenu", std::chrono::seconds(120)));
        Display* display = XOpenDisplay(nullptr);
        ASSERT_NE(display, nullptr);
        sendCloseRequest(display, findWindowNamed(display, kTitle));
        XCloseDisplay(display);
        int status = 0;
        std::string printed;
        ASSERT_TRUE(first.program().finish(status, printed, std::chrono::seconds(60)));
    }
    LinuxDevice device;
    const fs::path config = profiles / "Ada" / "config.txt";
    std::string settings;
    ASSERT_TRUE(device.loadFile(config.string(), settings));
    const size_t language = settings.find("\noptions_language ");
    if (language != std::string::npos) settings.erase(language, settings.find('\n', language + 1) - language);
    settings += "\noptions_language DE\n";
    ASSERT_TRUE(device.saveFile(config.string(), settings));

    // Readable by everyone, written by nobody.
    std::vector<std::string> launcher;
    const fs::path tmp = scratch.path / "tmp";
    fs::create_directories(tmp);
    fs::permissions(tmp, fs::perms::all | fs::perms::sticky_bit);
    fs::create_directories(scratch.path / "control");
    fs::permissions(scratch.path / "control", fs::perms::all);
    for (const auto& entry : fs::recursive_directory_iterator(scratch.path / "home")) {
        const fs::perms readable = entry.is_directory() ? fs::perms::owner_read | fs::perms::owner_exec |
                                                              fs::perms::group_read | fs::perms::group_exec |
                                                              fs::perms::others_read | fs::perms::others_exec
                                                        : fs::perms::owner_read | fs::perms::group_read |
                                                              fs::perms::others_read;
        fs::permissions(entry.path(), readable | (asSuperuser ? fs::perms::owner_write : fs::perms::none));
    }
    if (asSuperuser) launcher = otherUser;
    const auto before = filesUnder(scratch.path / "home");

    ProgramDriver driver(scratch.path, "1366x768", {"TMPDIR=" + tmp.string()}, launcher);
    ASSERT_GT(driver.program().pid, 0);
    ASSERT_TRUE(driver.waitForScreen("MainMenu", std::chrono::seconds(120)));
    const std::string play = bundledText("de", "MAIN_MENU_PLAY");
    const std::string notKept = bundledText("de", "MESSAGEBOX_PROGRESS_NOT_KEPT");
    ASSERT_FALSE(play.empty());
    ShownScreen shown;
    EXPECT_TRUE(driver.waitForState(
        [&](const ShownScreen& s) { return showsText(s, notKept); }, std::chrono::seconds(60), &shown))
        << "no box says that progress is not kept";
    EXPECT_TRUE(showsText(shown, play)) << "the menu is not in the player's language";
    EXPECT_FALSE(ProgramDriver::showsDialog(shown, "EnterName")) << "the player's name is asked again";
    // Kept beside the test for a person to look at; the program writes it as the other user.
    const fs::path shots = fs::current_path() / "program-shots" / "read-only-folder";
    fs::create_directories(shots);
    fs::permissions(shots, fs::perms::all);
    EXPECT_TRUE(driver.shot(shots / "menu.png"));

    Display* display = XOpenDisplay(nullptr);
    ASSERT_NE(display, nullptr);
    sendCloseRequest(display, findWindowNamed(display, kTitle));
    XCloseDisplay(display);
    int status = 0;
    std::string printed;
    ASSERT_TRUE(driver.program().finish(status, printed, std::chrono::seconds(60)));
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);

    EXPECT_TRUE(filesUnder(scratch.path / "home") == before) << "the read-only folder was changed";
    const fs::path kept = tmp / ("zentri-alto-" + std::to_string(asSuperuser ? 65534 : ::geteuid())) / "temp";
    std::string written;
    ASSERT_TRUE(device.loadFile((kept / "Ada" / "config.txt").string(), written)) << kept;
    EXPECT_NE(written.find("\noptions_language DE"), std::string::npos) << written;
    std::string players;
    ASSERT_TRUE(device.loadFile((kept / "profile.json").string(), players));
    EXPECT_NE(players.find("\"active\" : \"Ada\""), std::string::npos) << players;
}

}  // namespace
