/*
 * Checks the range, repeatability and concurrent use of a random generator whose state is shared
 * by the whole process. Tests therefore seed it before drawing.
 */
#include <gtest/gtest.h>

#include <set>
#include <thread>
#include <vector>

#include "foundation/Random.h"

TEST(Random, StaysInTheCRangeAndReachesBothEnds) {
    zentriSeed(1);
    // Both start at the opposite end of the range, so the first draw already sets them.
    int low = kZentriRandMax, high = 0;
    for (int i = 0; i < 200000; ++i) {
        const int r = zentriRand();
        ASSERT_GE(r, 0);
        ASSERT_LE(r, kZentriRandMax);
        low = std::min(low, r);
        high = std::max(high, r);
    }
    EXPECT_LT(low, 10);
    EXPECT_GT(high, kZentriRandMax - 10);
}

TEST(Random, ASeedFixesTheSequence) {
    std::vector<int> first, second, other;
    zentriSeed(12345);
    for (int i = 0; i < 50; ++i) first.push_back(zentriRand());
    zentriSeed(12345);
    for (int i = 0; i < 50; ++i) second.push_back(zentriRand());
    zentriSeed(54321);
    for (int i = 0; i < 50; ++i) other.push_back(zentriRand());
    EXPECT_EQ(first, second);
    EXPECT_NE(first, other);
    // Comparing equal sequences would also pass for a generator stuck on one value; this rules
    // that out.
    EXPECT_GT(std::set<int>(first.begin(), first.end()).size(), 40u);
}

TEST(RandomConcurrency, ThreadsDrawWithoutRacing) {
    zentriSeed(3);
    std::vector<std::thread> threads;
    // Each thread writes only its own element, so the counters need no lock, and they are read
    // after the joins.
    std::vector<int> bad(4, 0);
    for (int t = 0; t < 4; ++t) {
        threads.emplace_back([t, &bad] {
            for (int i = 0; i < 5000; ++i) {
                const int r = zentriRand();
                if (r < 0 || r > kZentriRandMax) ++bad[t];
                // Reseeds at 0, 1000, 2000, 3000 and 4000, while other threads may be drawing.
                if (i % 1000 == 0) zentriSeed(static_cast<unsigned>(i));
            }
        });
    }
    for (std::thread& thread : threads) thread.join();
    EXPECT_EQ(bad, std::vector<int>(4, 0));
}
