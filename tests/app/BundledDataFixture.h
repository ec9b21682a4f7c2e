// Tests that run the Application on the bundled data, headless: from the source tree's folder
// (the data root is "data"), in a 1366 x 768 window, with a per-user folder of their own in the
// temporary folder, drawing through a backend that records instead of drawing.
#pragma once

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>
#include <utility>

#include "app/Application.h"
#include "app/BundledSetUp.h"
#include "app/FirstPlayerName.h"
#include "app/LinuxZAApp.h"
#include "graphics/RecordingGlBackend.h"
#include "graphics/ScreenScaler.h"

class BundledFolderTest : public ::testing::Test {
  protected:
    // tag names the per-user folder, so suites running side by side keep apart.
    explicit BundledFolderTest(std::string tag) : tag_(std::move(tag)) {}

    void SetUp() override {
        saved = ScreenScaler::instance();
        ScreenScaler& scaler = ScreenScaler::instance();
        scaler.screenWidth = 1366;
        scaler.screenHeight = 768;
        scaler.contentScale = 1.0f;
        user = std::filesystem::temp_directory_path() / ("zentri-" + tag_ + "-" + std::to_string(getpid()));
        std::filesystem::remove_all(user);
        std::filesystem::create_directories(user);
        // The program runs from the folder that holds its data.
        previousFolder = std::filesystem::current_path();
        std::filesystem::current_path(ZENTRI_SOURCE_DIR);
    }
    void TearDown() override {
        ScreenScaler::instance() = saved;
        std::filesystem::current_path(previousFolder);
        std::filesystem::remove_all(user);
    }

    RecordingGlBackend gl;
    ScreenScaler saved;
    std::filesystem::path user;
    std::filesystem::path previousFolder;

  private:
    std::string tag_;
};

// As the program does: the application object makes the device, then the Application sets up and
// starts, and frames run until the main menu is up and the first player has given a name.
class BundledProgramTest : public BundledFolderTest {
  protected:
    using BundledFolderTest::BundledFolderTest;

    void TearDown() override {
        program.reset();
        app = nullptr;
        BundledFolderTest::TearDown();
    }
    // With core, that Application (a test's subclass) instead of a plain one.
    void startOnBundledData(std::unique_ptr<Application> core = nullptr) {
        program.reset();
        setUpOnBundledData(program, app, user.string(), std::move(core));
        ASSERT_EQ(app->startProblem(), "");
        app->startGame();
        // The queued steps get about 14 ms a frame; the main menu comes once they are done.
        for (int i = 0; i < 500 && app->getNavigation().currentName() != "MainMenu"; ++i) {
            double dt = 16.0;
            app->update(dt);
        }
        // The main menu asks the first player's name before anything else.
        if (firstName.empty() || app->getNavigation().currentName() != "MainMenu") return;
        ASSERT_EQ(answerFirstName(*app, firstName,
                                  [this] {
                                      double dt = 16.0;
                                      app->update(dt);
                                  }),
                  "");
    }

    std::unique_ptr<LinuxZAApp> program;
    Application* app = nullptr;
    // The name given at the first start; empty leaves the question open.
    std::string firstName = "Tess";
};
