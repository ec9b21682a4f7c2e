/*
 * Lets four threads read and write one Config while a fifth merges text into it and saves, then
 * checks the final values and the saved file. The four have keys of their own and also write
 * "shared" together. The mutex in LockedFiles covers its MemoryFiles, so the file store adds no
 * races of its own.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "foundation/Config.h"
#include "foundation/ConfigTestSupport.h"

namespace {

// Files whose operations may come from several threads.
class LockedFiles : public ConfigFiles {
  public:
    bool readFile(const std::string& path, std::string& text) override {
        return inner(&MemoryFiles::readFile, path, text);
    }
    bool loadFile(const std::string& path, std::string& text) override {
        return inner(&MemoryFiles::loadFile, path, text);
    }
    bool saveFile(const std::string& path, const std::string& text) override {
        std::lock_guard<std::mutex> guard(mutex);
        return files.saveFile(path, text);
    }
    bool renameFile(const std::string& from, const std::string& to) override {
        std::lock_guard<std::mutex> guard(mutex);
        return files.renameFile(from, to);
    }
    std::string get(const std::string& path) {
        std::lock_guard<std::mutex> guard(mutex);
        return files.files[path];
    }

  private:
    template <typename Read>
    bool inner(Read read, const std::string& path, std::string& text) {
        std::lock_guard<std::mutex> guard(mutex);
        return (files.*read)(path, text);
    }
    // Must be held for every access to files, including the plain map lookup in get.
    std::mutex mutex;
    MemoryFiles files;
};

}  // namespace

TEST(ConfigConcurrency, TypedAccessFromSeveralThreads) {
    LockedFiles files;
    Config config;
    config.setFiles(&files);
    config.setUserFilePath([] { return std::string("/u/config.txt"); });
    config.setDefaultUInt("shared", 0);

    constexpr int kThreads = 4;
    constexpr uint32_t kRounds = 2000;
    // Holds the threads back until all are created, so that their loops overlap.
    std::atomic<bool> go{false};
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        // t is captured by value because the loop changes it while earlier threads run; the other
        // locals outlive the threads, which are joined below.
        threads.emplace_back([&, t] {
            while (!go) std::this_thread::yield();
            const std::string own = "counter_" + std::to_string(t);
            for (uint32_t i = 1; i <= kRounds; ++i) {
                config.setUInt(own, i);
                EXPECT_EQ(config.getUInt(own), i);
                // The cast comes before the minus because i is unsigned. Each thread's last write
                // is -2000, so the end value does not depend on who finishes last.
                config.setInt("shared", -static_cast<int32_t>(i));
                // The last round, 2000, is even, so the flag ends true.
                config.setBool("flag_" + std::to_string(t), i % 2 == 0);
                (void)config.getIntPair("shared");
                if (i % 100 == 0) {
                    std::vector<std::string> keys;
                    config.listKeys("counter_", keys);
                    // Other threads may not have written their counter yet, so only the upper
                    // bound is certain.
                    EXPECT_LE(keys.size(), static_cast<size_t>(kThreads));
                }
            }
        });
    }
    // The HTTP worker merges server answers and saves meanwhile.
    threads.emplace_back([&] {
        while (!go) std::this_thread::yield();
        for (int i = 0; i < 200; ++i) {
            config.readFile("server_value " + std::to_string(i) + "\nbonus_pack_2 {}\n", true);
            config.save();
        }
    });
    go = true;
    for (std::thread& thread : threads) thread.join();

    for (int t = 0; t < kThreads; ++t) {
        EXPECT_EQ(config.getUInt("counter_" + std::to_string(t)), kRounds);
        EXPECT_TRUE(config.getBool("flag_" + std::to_string(t)));
    }
    EXPECT_EQ(config.getInt("shared"), -static_cast<int32_t>(kRounds));
    EXPECT_EQ(config.getUInt("server_value"), 199u);
    // Saved again after the join, since the worker's last save may come before the last counter
    // values.
    ASSERT_TRUE(config.save());
    EXPECT_NE(files.get("/u/config.txt").find("counter_3 2000\n"), std::string::npos);
}
