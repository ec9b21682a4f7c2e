#include <gtest/gtest.h>

#include <set>
#include <thread>
#include <vector>

#include "foundation/Random.h"

namespace {

TEST(RandomTest, StaysWithinFifteenBitsAndReachesBothEnds) {
    zentriSeed(3);
    int low = kZentriRandMax;
    int high = 0;
    for (int i = 0; i < 200000; ++i) {
        int r = zentriRand();
        ASSERT_GE(r, 0);
        ASSERT_LE(r, kZentriRandMax);
        low = std::min(low, r);
        high = std::max(high, r);
    }
    EXPECT_LT(low, 10);
    EXPECT_GT(high, kZentriRandMax - 10);
}

TEST(RandomTest, ASeedRepeatsItsSequence) {
    auto draw = [](unsigned seed) {
        zentriSeed(seed);
        std::vector<int> values;
        for (int i = 0; i < 50; ++i) values.push_back(zentriRand());
        return values;
    };
    EXPECT_EQ(draw(9), draw(9));
    EXPECT_NE(draw(9), draw(10));
    std::set<int> distinct;
    for (int v : draw(9)) distinct.insert(v);
    EXPECT_GT(distinct.size(), 40u);
}

TEST(RandomConcurrency, ThreadsShareOneSequenceWithoutLosingDraws) {
    zentriSeed(5);
    std::vector<int> expected;
    for (int i = 0; i < 4000; ++i) expected.push_back(zentriRand());
    std::multiset<int> wanted(expected.begin(), expected.end());

    zentriSeed(5);
    std::vector<std::vector<int>> drawn(4);
    std::vector<std::thread> threads;
    for (auto& list : drawn) {
        threads.emplace_back([&list] {
            for (int i = 0; i < 1000; ++i) list.push_back(zentriRand());
        });
    }
    for (auto& t : threads) t.join();
    std::multiset<int> got;
    for (auto& list : drawn) got.insert(list.begin(), list.end());
    EXPECT_EQ(got, wanted);
}

}  // namespace
