/*
 * Gives the platform tests scratch folders, raw file access, fixtures and doubles for the services
 * a device is handed. ScratchFolder makes the paths that readBytes and writeBytes take; these use
 * plain streams, so a test can inspect or damage a file without going through the code it tests.
 * Some doubles hold simple state, such as MapSettings and RecordingNotices, while the gmock
 * classes answer false, zero or null until a test sets an action.
 */
#pragma once

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>

#include "platform/DeviceServices.h"

// A fresh folder under the system's temporary folder, removed afterwards.
class ScratchFolder {
  public:
    ScratchFolder() {
        std::string pattern = (std::filesystem::temp_directory_path() / "zentri-platform-XXXXXX").string();
        // mkdtemp writes the chosen name over the six X characters in place, so it needs a
        // writable buffer and not a constant.
        path = ::mkdtemp(pattern.data());
    }
    ~ScratchFolder() {
        // With an error code remove_all reports trouble instead of throwing a file system error,
        // which would end the program if it left a destructor.
        std::error_code ec;
        std::filesystem::remove_all(path, ec);
    }
    // Only joins the names: folders in between are not created, and an absolute name would replace
    // the scratch folder.
    std::string file(const std::string& name) const { return (path / name).string(); }

    std::filesystem::path path;
};

// A missing file reads as empty text, just as an empty file does. A test that has to tell them
// apart must also ask whether the file exists.
inline std::string readBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// Replaces the old content, in a folder that must already exist. The stream is closed on return,
// so a read right afterwards sees the bytes.
inline void writeBytes(const std::string& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
}

// A wrong name gives empty text, not an error.
inline std::string fixture(const std::string& name) {
    return readBytes(std::string(ZENTRI_FIXTURES_DIR) + "/platform/" + name);
}

// Settings held in a map.
class MapSettings : public DeviceSettings {
  public:
    std::string getString(const std::string& key, const std::string& fallback) const override {
        // The fallback is for absent keys only: a key set to empty text answers that empty text.
        auto found = values.find(key);
        return found == values.end() ? fallback : found->second;
    }
    bool getBool(const std::string& key, bool fallback) const override {
        auto found = values.find(key);
        // Only "1" counts as true, in step with setBool; a stored "true" would read as false.
        return found == values.end() ? fallback : found->second == "1";
    }
    void setBool(const std::string& key, bool value) override { values[key] = value ? "1" : "0"; }

    std::map<std::string, std::string> values;
};

class MockWindow : public DeviceWindow {
  public:
    MOCK_METHOD(void, setWindowTitle, (const std::string&), (override));
    MOCK_METHOD(void, minimizeWindow, (), (override));
    MOCK_METHOD(void, restoreWindow, (), (override));
    MOCK_METHOD(void, leaveMainLoop, (), (override));
    MOCK_METHOD(void, toggleFullscreen, (), (override));
    MOCK_METHOD(bool, isFullscreenWindow, (), (const, override));
};

class MockFocus : public DeviceFocusHandler {
  public:
    MOCK_METHOD(void, onFocusLost, (), (override));
    MOCK_METHOD(void, onFocusGained, (), (override));
};

// Keeps the text keys in the order they were told, so a test can compare the whole sequence.
class RecordingNotices : public DeviceNotices {
  public:
    void tell(const std::string& textKey) override { told.push_back(textKey); }
    std::vector<std::string> told;
};

class MockSocial : public DeviceSocial {
  public:
    MOCK_METHOD(bool, isLoggedIn, (const std::string&), (override));
    MOCK_METHOD(void, openLoginWindow, (const std::string&, const std::string&, SocialLoginHandler*),
                (override));
};

class MockGraphics : public DeviceGraphics {
  public:
    MOCK_METHOD(OGLVertexBuffer*, newVertexBuffer, (int), (override));
    MOCK_METHOD(int, loadImage, (ofImage&, const std::string&, bool), (override));
    MOCK_METHOD(int, screenWidth, (), (const, override));
    MOCK_METHOD(int, screenHeight, (), (const, override));
};

class MockWebStore : public DeviceWebStore {
  public:
    MOCK_METHOD(bool, holdsProductData, (), (const, override));
    MOCK_METHOD(void, requestProducts,
                (std::vector<InAppStoreRecord>&, std::recursive_mutex&, std::function<void()>), (override));
    MOCK_METHOD(void, buyProduct, (const std::string&), (override));
    MOCK_METHOD(void, addReceipt, (const std::string&, const std::string&), (override));
};

class FakeHandler : public SocialLoginHandler {
  public:
    // Within the initialisers the names in parentheses mean the parameters, so each one is moved
    // into the member of the same name.
    FakeHandler(std::string network, std::string url = {})
        : network(std::move(network)), url(std::move(url)) {}
    std::string getNetworkName() const override { return network; }
    // Answers for "url" alone; another name gives empty text.
    std::string getParameter(const std::string& name) const override { return name == "url" ? url : ""; }

    std::string network;
    std::string url;
};
