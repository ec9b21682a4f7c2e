/*
 * Checks that a singleton is built on first use, returned unchanged afterwards and kept apart per
 * class. A file-wide counter raised in a private constructor shows how many objects were made,
 * while static assertions settle copying and emptiness at compile time. The first test needs that
 * counter at zero, so nothing in the process may ask for that manager earlier.
 */
#include <gtest/gtest.h>

#include <type_traits>

#include "foundation/Noncopyable.h"
#include "foundation/Singleton.h"

namespace {

int countedConstructions = 0;

// A manager in the usual shape: Singleton of itself first, then an interface, private constructor.
class Listener {
  public:
    virtual ~Listener() = default;
    virtual int id() const = 0;
};

class CountedManager : public Singleton<CountedManager>, public Listener {
  public:
    int id() const override { return 7; }
    int value = 0;

  private:
    // Needed because the base class builds the object and the constructor is private.
    friend class Singleton<CountedManager>;
    CountedManager() { ++countedConstructions; }
};

class OtherManager : public Singleton<OtherManager> {};
class ThirdManager : public Singleton<ThirdManager> {};

static_assert(!std::is_copy_constructible_v<Noncopyable>);
static_assert(!std::is_copy_assignable_v<Noncopyable>);
static_assert(!std::is_copy_constructible_v<CountedManager>);
static_assert(!std::is_copy_assignable_v<CountedManager>);
// An empty base holds no per-object data, so whatever keeps the instance has to live outside the
// object.
static_assert(std::is_empty_v<Noncopyable> && std::is_empty_v<Singleton<OtherManager>>);

}  // namespace

TEST(SingletonTest, FirstCallMakesTheObjectAndLaterCallsReturnIt) {
    EXPECT_EQ(countedConstructions, 0);  // nothing is made before the first use
    CountedManager* first = CountedManager::instance();
    ASSERT_NE(first, nullptr);
    first->value = 42;
    CountedManager* second = CountedManager::instance();
    EXPECT_EQ(first, second);
    EXPECT_EQ(second->value, 42);
    EXPECT_EQ(countedConstructions, 1);
    EXPECT_EQ(static_cast<Listener*>(second)->id(), 7);
}

TEST(SingletonTest, EachClassHasItsOwnInstance) {
    void* third = ThirdManager::instance();
    void* other = OtherManager::instance();
    EXPECT_NE(third, other);
    EXPECT_EQ(OtherManager::instance(), other);
}
