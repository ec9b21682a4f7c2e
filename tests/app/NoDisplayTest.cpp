/*
 * Starts the game binary as a child process without a usable display and checks that it ends by
 * itself with status 1 and a readable message. The helper builds the child's environment, collects
 * its standard error through a pipe and returns the raw wait status, which the test takes apart
 * with the wait macros.
 */
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <string>
#include <vector>

extern char** environ;

namespace {

// Runs the program with the environment less DISPLAY plus extra; answers its exit status and
// what it wrote to standard error.
int runWithoutDisplay(const std::vector<std::string>& extra, std::string& errors) {
    std::vector<std::string> env;
    for (char** e = environ; *e; ++e) {
        // Matching at position 0 only drops the variable itself; a name that merely ends in
        // DISPLAY stays.
        if (std::string(*e).rfind("DISPLAY=", 0) != 0) env.emplace_back(*e);
    }
    env.insert(env.end(), extra.begin(), extra.end());
    std::vector<char*> envp;
    // These pointers lead into env's strings, so env must not change from here until the spawn.
    for (auto& e : env) envp.push_back(e.data());
    envp.push_back(nullptr);

    int pipeFds[2];
    if (pipe(pipeFds) != 0) return -1;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipeFds[1], 2);
    posix_spawn_file_actions_addclose(&actions, pipeFds[0]);
    std::string program = ZENTRI_GAME_BINARY;
    char* argv[] = {program.data(), nullptr};
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, program.c_str(), &actions, nullptr, argv, envp.data());
    posix_spawn_file_actions_destroy(&actions);
    // While the parent still holds a write end, read never reports the end and the loop below
    // would hang.
    close(pipeFds[1]);
    if (spawned != 0) {
        close(pipeFds[0]);
        return -1;
    }
    char buffer[512];
    ssize_t n = 0;
    while ((n = read(pipeFds[0], buffer, sizeof buffer)) > 0) errors.append(buffer, static_cast<size_t>(n));
    close(pipeFds[0]);
    int status = 0;
    // Waiting comes after the pipe is drained, since a child blocked on a full pipe would never
    // exit.
    waitpid(pid, &status, 0);
    return status;
}

TEST(NoDisplay, TheProgramSaysSoAndEndsWithAnError) {
    const std::vector<std::vector<std::string>> environments = {{}, {"DISPLAY=:4711"}};
    for (const auto& extra : environments) {
        std::string errors;
        const int status = runWithoutDisplay(extra, errors);
        ASSERT_TRUE(WIFEXITED(status)) << "the program did not end by itself";
        EXPECT_EQ(WEXITSTATUS(status), 1);
        EXPECT_NE(errors.find("needs a graphical desktop"), std::string::npos) << errors;
        EXPECT_EQ(errors.find("freeglut"), std::string::npos) << errors;
    }
}

}  // namespace
