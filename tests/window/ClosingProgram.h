#pragma once

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <chrono>
#include <string>

#include "ProgramDriver.h"
#include "X11TestSupport.h"

// Closes the program's window as a window manager does and expects a clean end (exit status 0);
// what the program printed goes to printed when it is given.
inline void closeProgramWindow(Display* display, ProgramDriver& driver, std::string* printed = nullptr) {
    const Window window = findWindowNamed(display, "Zentri Alto: Ember Vault");
    ASSERT_NE(window, 0u);
    sendCloseRequest(display, window);
    int status = 0;
    std::string output;
    ASSERT_TRUE(driver.program().finish(status, output, std::chrono::seconds(60))) << "still running after the close";
    ASSERT_TRUE(WIFEXITED(status)) << "ended by signal " << (WIFSIGNALED(status) ? WTERMSIG(status) : 0);
    EXPECT_EQ(WEXITSTATUS(status), 0);
    if (printed != nullptr) *printed = output;
}
