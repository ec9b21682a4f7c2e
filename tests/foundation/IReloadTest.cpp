/*
 * Tests the registry of reloadable objects: order, duplicates, null, and changes made while
 * reloadAll is walking it. Manager registers itself on construction and appends its name to a log
 * shared by the test, so the log shows the order of the calls, and an optional action changes the
 * registry from inside reload.
 */
#include "foundation/IReload.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

struct Manager : IReload {
    Manager(std::string name, std::vector<std::string>& log) : name(std::move(name)), log(log) {
        registerInstance(this);
    }
    void reload() override {
        log.push_back(name);
        if (action) {
            // Moved to a local first, because the action may delete this object and would
            // otherwise destroy the function while it runs.
            auto run = std::move(action);
            run();
        }
    }
    std::string name;
    std::vector<std::string>& log;
    std::function<void()> action;
};

TEST(IReloadTest, EmptyRegistryDoesNothing) {
    IReload::reloadAll();
    SUCCEED();
}

TEST(IReloadTest, ReloadsInRegistrationOrderOncePerObject) {
    std::vector<std::string> log;
    Manager a("A", log), c("C", log);
    auto b = std::make_unique<Manager>("B", log);
    // c was registered before b; removing and adding it again puts it last, and the second add and
    // the null change nothing.
    IReload::unregisterInstance(&c);
    IReload::registerInstance(&c);
    IReload::registerInstance(&c);
    IReload::registerInstance(nullptr);
    IReload::reloadAll();
    EXPECT_EQ(log, (std::vector<std::string>{"A", "B", "C"}));

    log.clear();
    // Destroying the object is enough to take it out of the registry.
    b.reset();
    IReload::reloadAll();
    EXPECT_EQ(log, (std::vector<std::string>{"A", "C"}));
}

TEST(IReloadTest, WalkSurvivesRemovalAndAddition) {
    std::vector<std::string> log;
    Manager a("A", log);
    auto* b = new Manager("B", log);
    Manager c("C", log);
    auto* d = new Manager("D", log);
    std::unique_ptr<Manager> late;
    // B destroys itself and D (ahead), C registers a new object (reloaded by the same walk).
    b->action = [&] {
        delete d;
        delete b;
    };
    c.action = [&] { late = std::make_unique<Manager>("late", log); };
    IReload::reloadAll();
    EXPECT_EQ(log, (std::vector<std::string>{"A", "B", "C", "late"}));

    log.clear();
    // A removes itself, then C (already ahead of it) still follows.
    a.action = [&] { IReload::unregisterInstance(&a); };
    IReload::reloadAll();
    EXPECT_EQ(log, (std::vector<std::string>{"A", "C", "late"}));
}

}  // namespace
