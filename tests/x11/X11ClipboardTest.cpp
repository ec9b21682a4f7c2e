#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <thread>

#include "platform/linux/X11Clipboard.h"

namespace {

// Runs only with a display (scripts/with-xvfb); the in-process fallback is tested elsewhere.
TEST(X11ClipboardTest, TextCrossesBetweenTwoClientsThroughTheServer) {
    const char* display = std::getenv("DISPLAY");
    if (!display || !*display) GTEST_SKIP() << "no display";
    X11Clipboard owner;
    X11Clipboard reader;
    ASSERT_TRUE(owner.usesDisplay());
    const std::string text = "Feuer & Wasser \xE2\x86\x92 Dampf";
    owner.setText(text);
    std::string seen;
    for (int i = 0; i < 100 && seen != text; ++i) {
        seen = reader.getText();
        if (seen != text) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    EXPECT_EQ(seen, text);
    reader.setText("second owner");
    std::string back;
    // The first owner learns of the new owner when the server tells it.
    for (int i = 0; i < 100 && back != "second owner"; ++i) {
        back = owner.getText();
        if (back != "second owner") std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    EXPECT_EQ(back, "second owner");
}

}  // namespace
