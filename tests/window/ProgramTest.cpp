#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "app/SavedProgress.h"
#include "foundation/XmlValues.h"
#include "graphics/ScreenScaler.h"
#include "platform/linux/LinuxDevice.h"

#include <tinyxml.h>

// X11 last: its macros clash with names above.
#include <FreeImage.h>
#include <X11/Xlib.h>

#include "ProgramDriver.h"
#include "X11TestSupport.h"

namespace fs = std::filesystem;

namespace {

// Whether the screenshot's pixel equals the picture's, within a small rounding difference.
bool samePixel(const fs::path& shot, const fs::path& picture, unsigned x, unsigned y) {
    FIBITMAP* a = FreeImage_Load(FIF_PNG, shot.c_str(), PNG_DEFAULT);
    FIBITMAP* b = FreeImage_Load(FIF_PNG, picture.c_str(), PNG_DEFAULT);
    RGBQUAD pa{}, pb{};
    const unsigned height = a != nullptr ? FreeImage_GetHeight(a) : 0;
    const bool read = a != nullptr && b != nullptr && FreeImage_GetHeight(b) == height &&
                      FreeImage_GetPixelColor(a, x, height - 1 - y, &pa) &&
                      FreeImage_GetPixelColor(b, x, height - 1 - y, &pb);
    if (a != nullptr) FreeImage_Unload(a);
    if (b != nullptr) FreeImage_Unload(b);
    auto near = [](int u, int v) { return std::abs(u - v) <= 3; };
    return read && near(pa.rgbRed, pb.rgbRed) && near(pa.rgbGreen, pb.rgbGreen) && near(pa.rgbBlue, pb.rgbBlue);
}

void expectSamePixels(const fs::path& shot, const fs::path& picture,
                      const std::vector<std::pair<unsigned, unsigned>>& points) {
    FIBITMAP* image = FreeImage_Load(FIF_PNG, shot.c_str(), PNG_DEFAULT);
    ASSERT_NE(image, nullptr) << shot;
    EXPECT_EQ(FreeImage_GetWidth(image), 1366u);
    EXPECT_EQ(FreeImage_GetHeight(image), 768u);
    FreeImage_Unload(image);
    for (const auto& [x, y] : points) EXPECT_TRUE(samePixel(shot, picture, x, y)) << shot << " at " << x << "," << y;
}

TEST(Program, OpensItsWindowDrawsFramesAndClosesCleanly) {
    const fs::path scratch = fs::temp_directory_path() / ("zentri-program-" + std::to_string(getpid()));
    fs::remove_all(scratch);
    fs::create_directories(scratch);
    // A player who has given a name: the first start's question does not cover the menu.
    ASSERT_TRUE(holdNamedPlayer(scratch / "Hollin" / "ZentriAltoHOG", "Ada"));
    const fs::path splash = scratch / "splash.png";
    const fs::path menu = scratch / "menu.png";
    // Frame 3 falls in the start-up pictures (a quarter second each: the first, or the second when frames
    // come slowly); by frame 900 (15 s at 60 frames a second, later when frames come slower) both
    // pictures, the start and the splash's time-out are over and the main menu shows.
    RunningProgram program({"XDG_DATA_HOME=" + scratch.string(),
                            "ZENTRI_TEST_SHOTS=3:" + splash.string() + ",900:" + menu.string()});
    ASSERT_GT(program.pid, 0);
    ASSERT_TRUE(waitFor([&] { return fs::exists(menu) && fs::file_size(menu) > 0; }, std::chrono::seconds(90)));

    Display* display = XOpenDisplay(nullptr);
    ASSERT_NE(display, nullptr);
    Window window = 0;
    ASSERT_TRUE(waitFor([&] { return (window = findWindowNamed(display, "Zentri Alto: Ember Vault")) != 0; },
                        std::chrono::seconds(10)));
    sendCloseRequest(display, window);
    XCloseDisplay(display);

    int status = 0;
    std::string printed;
    ASSERT_TRUE(program.finish(status, printed, std::chrono::seconds(30))) << "still running after the close";
    ASSERT_TRUE(WIFEXITED(status)) << "ended by signal " << (WIFSIGNALED(status) ? WTERMSIG(status) : 0);
    EXPECT_EQ(WEXITSTATUS(status), 0);
    // A close while focused runs the focus-lost path first; no thread of the program outlives it.
    const auto visible = printed.find("focus: visible [0]");
    const auto lost = printed.find("focus: lost [1]");
    EXPECT_NE(visible, std::string::npos) << printed;
    EXPECT_NE(lost, std::string::npos) << printed;
    EXPECT_NE(printed.find("threads at exit: 1\n"), std::string::npos) << printed;

    // The whole screen (the game starts full screen) shows the pictures of the 1366x768 image set
    // as they are: the first start-up picture, then the menu's backdrop where nothing covers it.
    const fs::path pictures = fs::path(ZENTRI_DATA_DIR) / "resolution" / "1366x768";
    const std::vector<std::pair<unsigned, unsigned>> open{{20, 20}, {683, 60}, {1340, 740}, {60, 700}, {683, 640}};
    const std::vector<std::pair<unsigned, unsigned>> logo{{20, 20}, {683, 384}, {683, 500}, {600, 330}, {1340, 740}};
    const fs::path first = pictures / "splash" / "splash_1.png";
    const fs::path second = pictures / "splash" / "splash_2.png";
    const bool showsFirst = std::all_of(logo.begin(), logo.end(), [&](const auto& p) { return samePixel(splash, first, p.first, p.second); });
    expectSamePixels(splash, showsFirst ? first : second, logo);
    expectSamePixels(menu, pictures / "menu" / "background.png", open);
    // The menu is not the backdrop alone: its panel and buttons cover the middle.
    EXPECT_FALSE(samePixel(menu, pictures / "menu" / "background.png", 362, 499));
    // The window mode it started with was stored in the configuration of the player, whose folder
    // the player list in the per-user folder names.
    LinuxDevice device;
    std::string saved;
    ASSERT_TRUE(
        device.loadFile((scratch / "Hollin" / "ZentriAltoHOG" / "Ada" / "config.txt").string(), saved));
    EXPECT_NE(saved.find("Windowed 0"), std::string::npos) << saved;
    std::string players;
    ASSERT_TRUE(device.loadFile((scratch / "Hollin" / "ZentriAltoHOG" / "profile.json").string(), players));
    EXPECT_NE(players.find("\"active\" : \"Ada\""), std::string::npos) << players;
    fs::remove_all(scratch);
}

// A start in full screen (no window mode kept) on screens of several sizes, each under a display
// of its own: the image set is the one for the screen, not for the first window.
TEST(Program, AFullScreenStartChoosesTheImageSetForTheScreen) {
    struct Case {
        const char* screen;
        const char* set;
    };
    for (const Case c : {Case{"2560x1440x24", "2732x1536"}, Case{"1366x768x24", "1366x768"},
                         Case{"1024x768x24", "1024x768"}}) {
        const fs::path scratch = fs::temp_directory_path() / ("zentri-set-" + std::to_string(getpid()));
        RunningProgram program({"XVFB_SCREEN=" + std::string(c.screen), "ZENTRI_TEST_FRAMES=20",
                                "XDG_DATA_HOME=" + scratch.string()},
                               "", "", {std::string(ZENTRI_SOURCE_DIR) + "/scripts/with-xvfb"});
        ASSERT_GT(program.pid, 0);
        int status = 0;
        std::string printed;
        ASSERT_TRUE(program.finish(status, printed, std::chrono::seconds(60))) << c.screen;
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << c.screen << "\n" << printed;
        EXPECT_NE(printed.find(std::string("image set: ") + c.set + "\n"), std::string::npos)
            << c.screen << "\n" << printed;
        fs::remove_all(scratch);
    }
}

TEST(Program, AFrameLimitEndsItWithoutAFocusLoss) {
    RunningProgram program({"ZENTRI_TEST_FRAMES=3", "XDG_DATA_HOME=" + fs::temp_directory_path().string() +
                                                        "/zentri-limit-" + std::to_string(getpid())});
    ASSERT_GT(program.pid, 0);
    int status = 0;
    std::string printed;
    ASSERT_TRUE(program.finish(status, printed, std::chrono::seconds(30)));
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    EXPECT_EQ(printed.find("focus: lost"), std::string::npos) << printed;
    EXPECT_NE(printed.find("threads at exit: 1\n"), std::string::npos) << printed;
    fs::remove_all(fs::temp_directory_path() / ("zentri-limit-" + std::to_string(getpid())));
}

TEST(Program, PlaysTheSampleMusicThroughTheSoundDevice) {
    const fs::path scratch = fs::temp_directory_path() / ("zentri-music-" + std::to_string(getpid()));
    fs::create_directories(scratch);
    const fs::path mix = scratch / "mix.wav";
    {
        std::ofstream conf(scratch / "alsoft.conf");
        conf << "[general]\ndrivers = wave\nsample-type = int16\n[wave]\nfile = " << mix.string() << "\n";
    }
    // Run from the source tree, where the bundled data lies.
    RunningProgram program({"ZENTRI_TEST_FRAMES=420", "ALSOFT_CONF=" + (scratch / "alsoft.conf").string(),
                            "XDG_DATA_HOME=" + (scratch / "home").string()},
                           ZENTRI_SOURCE_DIR);
    ASSERT_GT(program.pid, 0);
    int status = 0;
    std::string printed;
    ASSERT_TRUE(program.finish(status, printed, std::chrono::seconds(90)));
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << printed;

    // 16-bit samples after the 44-byte header; the menu music must be in the mix.
    std::ifstream in(mix, std::ios::binary);
    std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    ASSERT_GT(bytes.size(), 44u + 22050u) << "the sound device wrote (almost) nothing";
    double sum = 0.0;
    size_t count = 0;
    for (size_t i = 44; i + 1 < bytes.size(); i += 2) {
        const auto sample =
            static_cast<int16_t>(static_cast<uint8_t>(bytes[i]) | (static_cast<uint8_t>(bytes[i + 1]) << 8));
        sum += static_cast<double>(sample) * sample;
        ++count;
    }
    EXPECT_GT(std::sqrt(sum / static_cast<double>(count)), 300.0) << "the mix is silent";
    fs::remove_all(scratch);
}

// --- a message box over the main menu, clicked with real X11 input -----------------------------------

// The design rectangle of the named element of a layout file of the 1366x768 shape, offset by the
// positions of its ancestors; empty when it is not there.
ofRectangle designRect(const std::string& file, const std::string& name) {
    TiXmlDocument document((fs::path(ZENTRI_DATA_DIR) / "aspect" / "1366x768" / file).string());
    if (!document.LoadFile()) return {};
    struct Walk {
        static bool find(const TiXmlElement* e, const std::string& name, float x, float y, ofRectangle& out) {
            x += getXmlFloat(e, "x", 0.0f);
            y += getXmlFloat(e, "y", 0.0f);
            if (getXmlString(e, "name") == name) {
                out = {x, y, getXmlFloat(e, "width", 0.0f), getXmlFloat(e, "height", 0.0f)};
                return true;
            }
            for (const TiXmlElement* c = e->FirstChildElement(); c != nullptr; c = c->NextSiblingElement())
                if (find(c, name, x, y, out)) return true;
            return false;
        }
    };
    ofRectangle found;
    Walk::find(document.RootElement(), name, 0.0f, 0.0f, found);
    return found;
}

// Clicks the middle of a design rectangle in the window, placed as the game places its design area
// in the window: fit scale and letterbox offsets.
bool clickDesign(Display* display, Window window, const ofRectangle& design) {
    XWindowAttributes attributes{};
    if (!XGetWindowAttributes(display, window, &attributes)) return false;
    ScreenScaler scaler;
    scaler.designWidth = 1366;
    scaler.designHeight = 768;
    scaler.screenWidth = static_cast<uint32_t>(attributes.width);
    scaler.screenHeight = static_cast<uint32_t>(attributes.height);
    scaler.update();
    const ofRectangle pixels = scaler.designToScreenRect(design);
    const int x = static_cast<int>(pixels.x + pixels.width / 2);
    const int y = static_cast<int>(pixels.y + pixels.height / 2);
    return runTool({"xdotool", "mousemove", "--window", std::to_string(window), std::to_string(x),
                    std::to_string(y), "click", "1"}) == 0;
}

// The colour of a screenshot's pixel, counted from the top; false when unreadable.
bool readPixel(const fs::path& shot, unsigned x, unsigned y, RGBQUAD& colour) {
    FIBITMAP* image = FreeImage_Load(FIF_PNG, shot.c_str(), PNG_DEFAULT);
    if (image == nullptr) return false;
    const bool ok = FreeImage_GetPixelColor(image, x, FreeImage_GetHeight(image) - 1 - y, &colour);
    FreeImage_Unload(image);
    return ok;
}

// No pixel of the screenshot lets anything show through.
bool opaque(const fs::path& shot) {
    FIBITMAP* image = FreeImage_Load(FIF_PNG, shot.c_str(), PNG_DEFAULT);
    if (image == nullptr) return false;
    const bool solid = FreeImage_GetBPP(image) == 24 || !FreeImage_IsTransparent(image);
    FreeImage_Unload(image);
    return solid;
}

int brightness(const RGBQUAD& c) {
    return c.rgbRed + c.rgbGreen + c.rgbBlue;
}

TEST(Program, TheExitQuestionOverTheMenuAnswersClicksNoKeepsTheGameAndYesEndsIt) {
    const fs::path scratch = fs::temp_directory_path() / ("zentri-exitbox-" + std::to_string(getpid()));
    fs::remove_all(scratch);
    fs::create_directories(scratch);
    // A player who has given a name: the first start's question does not come first.
    ASSERT_TRUE(holdNamedPlayer(scratch / "Hollin" / "ZentriAltoHOG", "Ada"));
    // The screenshots of the steps stay beside the test for a person to look at.
    const fs::path shots = fs::current_path() / "program-shots" / "exit-question";
    fs::remove_all(shots);
    fs::create_directories(shots);
    const fs::path menu = shots / "menu.png";
    const fs::path asked = shots / "asked.png";
    const fs::path stayed = shots / "stayed.png";
    const fs::path askedAgain = shots / "asked_again.png";
    // About five seconds apart at 60 frames a second: the menu, the box after Quit, the menu again
    // after No, the box after the second Quit.
    RunningProgram program({"XDG_DATA_HOME=" + scratch.string(),
                            "ZENTRI_TEST_SHOTS=900:" + menu.string() + ",1200:" + asked.string() +
                                ",1500:" + stayed.string() + ",1800:" + askedAgain.string()});
    ASSERT_GT(program.pid, 0);
    // Written and whole: the program may still be writing it when it first appears.
    auto written = [](const fs::path& shot) {
        return waitFor(
            [&] {
                RGBQUAD corner{};
                return fs::exists(shot) && fs::file_size(shot) > 0 && readPixel(shot, 0, 0, corner);
            },
            std::chrono::seconds(90));
    };
    ASSERT_TRUE(written(menu));
    Display* display = XOpenDisplay(nullptr);
    ASSERT_NE(display, nullptr);
    Window window = 0;
    ASSERT_TRUE(waitFor([&] { return (window = findWindowNamed(display, "Zentri Alto: Ember Vault")) != 0; },
                        std::chrono::seconds(10)));

    // Where the menu's Quit button and the box's buttons are, from the layout files.
    const ofRectangle quit = designRect("main_menu.xml", "quit");
    const ofRectangle box = designRect("message_box/message_box.xml", "MessageBox");
    const ofRectangle yes = designRect("message_box/message_box.xml", "left");
    const ofRectangle no = designRect("message_box/message_box.xml", "right");
    ASSERT_GT(quit.width, 0.0f);
    ASSERT_GT(box.width, 0.0f);
    ASSERT_GT(yes.width, 0.0f);
    ASSERT_GT(no.width, 0.0f);

    ASSERT_TRUE(clickDesign(display, window, quit));
    ASSERT_TRUE(written(asked));
    // The box stands over a dimmed menu: outside it the backdrop darkens the screen, inside its panel
    // covers the menu.
    RGBQUAD before{}, after{};
    const auto outside = std::make_pair(20u, 20u);
    ASSERT_TRUE(readPixel(menu, outside.first, outside.second, before));
    ASSERT_TRUE(readPixel(asked, outside.first, outside.second, after));
    EXPECT_LT(brightness(after) * 10, brightness(before) * 6) << "the backdrop dims the menu";
    EXPECT_TRUE(opaque(asked)) << "a screenshot is opaque, as the window is";
    const unsigned inX = static_cast<unsigned>(box.x + box.width / 2);
    const unsigned inY = static_cast<unsigned>(box.y + 30);
    EXPECT_FALSE(samePixel(asked, menu, inX, inY)) << "the box's panel covers the menu";
    EXPECT_FALSE(
        samePixel(asked, menu, static_cast<unsigned>(yes.x + 20), static_cast<unsigned>(yes.y + 40)));

    ASSERT_TRUE(clickDesign(display, window, no));
    ASSERT_TRUE(written(stayed)) << "No ends nothing";
    expectSamePixels(stayed, menu, {{20, 20}, {inX, inY}, {683, 60}});
    int status = 0;
    EXPECT_EQ(waitpid(program.pid, &status, WNOHANG), 0) << "still running";

    ASSERT_TRUE(clickDesign(display, window, quit));
    ASSERT_TRUE(written(askedAgain));
    EXPECT_FALSE(samePixel(askedAgain, menu, inX, inY)) << "asked again";
    ASSERT_TRUE(clickDesign(display, window, yes));
    XCloseDisplay(display);

    std::string printed;
    ASSERT_TRUE(program.finish(status, printed, std::chrono::seconds(30))) << "Yes did not end the game";
    ASSERT_TRUE(WIFEXITED(status)) << "ended by signal " << (WIFSIGNALED(status) ? WTERMSIG(status) : 0);
    EXPECT_EQ(WEXITSTATUS(status), 0);
    EXPECT_NE(printed.find("threads at exit: 1\n"), std::string::npos) << printed;
    fs::remove_all(scratch);
}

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

// Two copies of the game on one per-user folder would write the same saves: the second start says
// so on standard error, before any window, and ends with 0 having written nothing.
TEST(Program, ASecondStartOnAFolderInUseSaysSoAndWritesNothing) {
    const fs::path scratch = fs::temp_directory_path() / ("zentri-twice-" + std::to_string(getpid()));
    fs::remove_all(scratch);
    const fs::path profiles = scratch / "home" / "Hollin" / "ZentriAltoHOG";
    ASSERT_TRUE(holdNamedPlayer(profiles, "Ada"));
    ProgramDriver first(scratch, "1366x768");
    ASSERT_GT(first.program().pid, 0);
    ASSERT_TRUE(first.waitForScreen("MainMenu", std::chrono::seconds(90)));
    // Held still, the first copy writes nothing while the second starts.
    ASSERT_EQ(kill(first.program().pid, SIGSTOP), 0);
    const auto before = filesUnder(profiles);

    const fs::path errors = scratch / "second-errors.txt";
    RunningProgram second({"XDG_DATA_HOME=" + (scratch / "home").string()}, "", errors.string());
    ASSERT_GT(second.pid, 0);
    int status = 0;
    std::string printed;
    const bool ended = second.finish(status, printed, std::chrono::seconds(30));
    kill(first.program().pid, SIGCONT);
    ASSERT_TRUE(ended) << "the second copy runs beside the first";
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    const std::string said = bytesOf(errors);
    EXPECT_NE(said.find("is running already"), std::string::npos) << said;
    EXPECT_NE(said.find(profiles.string()), std::string::npos) << said;
    EXPECT_TRUE(filesUnder(profiles) == before) << "the second copy changed the saves";

    // The first copy goes on and ends as usual, its saves whole.
    Display* display = XOpenDisplay(nullptr);
    ASSERT_NE(display, nullptr);
    const Window window = findWindowNamed(display, "Zentri Alto: Ember Vault");
    ASSERT_NE(window, 0u);
    sendCloseRequest(display, window);
    XCloseDisplay(display);
    ASSERT_TRUE(first.program().finish(status, printed, std::chrono::seconds(60)));
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    EXPECT_EQ(unreadableSaves(profiles), "");
    std::string players;
    ASSERT_TRUE(LinuxDevice().loadFile((profiles / "profile.json").string(), players));
    EXPECT_NE(players.find("\"active\" : \"Ada\""), std::string::npos) << players;
    EXPECT_TRUE(fs::exists(profiles / "Ada" / "config.txt"));
    fs::remove_all(scratch);
}

// The lock of a copy that was killed goes with it: the next start runs.
TEST(Program, AKilledCopyDoesNotBlockTheNextStart) {
    const fs::path scratch = fs::temp_directory_path() / ("zentri-killed-" + std::to_string(getpid()));
    fs::remove_all(scratch);
    ASSERT_TRUE(holdNamedPlayer(scratch / "home" / "Hollin" / "ZentriAltoHOG", "Ada"));
    {
        ProgramDriver killed(scratch, "1366x768");
        ASSERT_GT(killed.program().pid, 0);
        ASSERT_TRUE(killed.waitForScreen("MainMenu", std::chrono::seconds(90)));
        ASSERT_EQ(kill(killed.program().pid, SIGKILL), 0);
        waitpid(killed.program().pid, nullptr, 0);
        killed.program().pid = 0;
    }
    ProgramDriver next(scratch, "1366x768");
    ASSERT_GT(next.program().pid, 0);
    EXPECT_TRUE(next.waitForScreen("MainMenu", std::chrono::seconds(90))) << "the next start did not run";
    fs::remove_all(scratch);
}

TEST(Program, TellsTestsWhatItsScreenShowsAndTakesShotsOnRequest) {
    const fs::path scratch = fs::temp_directory_path() / ("zentri-control-" + std::to_string(getpid()));
    fs::remove_all(scratch);
    // A player who has given a name: the first start's question does not cover the menu.
    ASSERT_TRUE(holdNamedPlayer(scratch / "home" / "Hollin" / "ZentriAltoHOG", "Ada"));
    ProgramDriver driver(scratch, "1366x768");
    ASSERT_GT(driver.program().pid, 0);
    ASSERT_TRUE(driver.waitForScreen("MainMenu", std::chrono::seconds(90)));
    ShownScreen shown;
    ASSERT_TRUE(driver.waitForState([](const ShownScreen& s) { return s.find("button", "quit").has_value(); },
                                    std::chrono::seconds(10), &shown));
    // The buttons stand where the menu's layout file puts them.
    const ofRectangle quit = designRect("main_menu.xml", "quit");
    const ShownWidget shownQuit = *shown.find("button", "quit");
    EXPECT_FLOAT_EQ(shownQuit.rect.x, quit.x);
    EXPECT_FLOAT_EQ(shownQuit.rect.y, quit.y);
    EXPECT_FLOAT_EQ(shownQuit.rect.width, quit.width);
    const fs::path shot = scratch / "menu.png";
    ASSERT_TRUE(driver.shot(shot));
    expectSamePixels(shot, fs::path(ZENTRI_DATA_DIR) / "resolution" / "1366x768" / "menu" / "background.png",
                     {{20, 20}, {683, 60}});
    // Clicked through the description: the exit question opens as a dialog.
    ASSERT_TRUE(driver.click(shownQuit));
    EXPECT_TRUE(driver.waitForState([](const ShownScreen& s) { return !s.all("dialog").empty(); },
                                    std::chrono::seconds(20)));
    kill(driver.program().pid, SIGTERM);
    fs::remove_all(scratch);
}

}  // namespace
