#pragma once

#include <gtest/gtest.h>
#include <tinyxml.h>

#include <memory>
#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "foundation/XmlValues.h"
#include "ui/effects/Effector.h"

// What the probes did, kept outside them so it can be read after they are deleted.
struct EffectorLog {
    struct Probe {
        std::vector<float> applied;
        std::vector<double> elapsedAtApply;
    };
    std::map<std::string, Probe> probes;
    // Events in order: "A apply", "A finished", "A draw", "A deleted", "delegate A".
    std::vector<std::string> events;

    void note(const std::string& label, const std::string& what) { events.push_back(label + " " + what); }
    bool saw(const std::string& event) const {
        for (const std::string& e : events) {
            if (e == event) return true;
        }
        return false;
    }
};

// Ends once its time past the delay reaches its duration, as the time-based effectors do, or, with
// endsAtOne, once it applies the value 1.
class ProbeEffector : public Effector {
  public:
    ProbeEffector(const std::string& label, double durationMs, EffectorLog* log, bool endsAtOne = false)
        : Effector(durationMs), log_(log), endsAtOne_(endsAtOne) {
        name_ = label;
    }
    ~ProbeEffector() override { log_->note(name_, "deleted"); }

    void draw() override { log_->note(name_, "draw"); }

    // Runs after "finished" is noted, before the delegate is told.
    std::function<void()> whenFinished;

  protected:
    void apply(float value) override {
        log_->note(name_, "apply");
        log_->probes[name_].applied.push_back(value);
        log_->probes[name_].elapsedAtApply.push_back(getElapsed());
        if (endsAtOne_ ? value >= 1.0f : getElapsedAfterDelay() >= getDuration()) finished_ = true;
    }
    void onFinished() override {
        log_->note(name_, "finished");
        if (whenFinished) whenFinished();
    }

  private:
    EffectorLog* log_;
    bool endsAtOne_;
};

// Notes "delegate <name>" and then runs an optional action.
class RecordingDelegate : public EffectorDelegate {
  public:
    explicit RecordingDelegate(EffectorLog* log, std::function<void()> action = {})
        : log_(log), action_(std::move(action)) {}
    void effectorFinished(Effector* effector) override {
        log_->events.push_back("delegate " + effector->getName());
        if (action_) action_();
    }

  private:
    EffectorLog* log_;
    std::function<void()> action_;
};

// Advances an effector by one step of dtMs.
inline void stepEffector(Effector& effector, double dtMs) {
    effector.update(dtMs);
}

// An effector of class T read from the root element of xml.
template <class T>
std::unique_ptr<T> effectorFromXml(const std::string& xml) {
    TiXmlDocument document;
    EXPECT_TRUE(parseXmlDocument(&document, xml)) << xml;
    auto effector = std::make_unique<T>();
    effector->loadXml(document.RootElement());
    return effector;
}

// Probe effectors that write into one log, for the container tests.
class ProbeFixture : public ::testing::Test {
  protected:
    ProbeEffector* probe(const std::string& label, double durationMs) {
        return new ProbeEffector(label, durationMs, &log_);
    }
    void step(Effector& effector, double dtMs) { effector.update(dtMs); }
    const EffectorLog::Probe& record(const std::string& label) { return log_.probes[label]; }

    EffectorLog log_;
};
