#pragma once

#include <memory>
#include <string>
#include <vector>

#include "foundation/ICondition.h"
#include "ui/widgets/Widget.h"

// Publishes the results of game conditions as its own properties at every refresh, before its
// children are refreshed, so that their "show_if" conditions and property texts follow the
// player's progress. Draws nothing itself.
//
// XML: "Condition" children, each with "class" (a condition kind of the object factory, loaded
// from the same element), "name" (the property), "value" and "value_false". An element whose
// class is unknown or that has no name is dropped.
//
// Per check, at refresh: name + "_str" is the progress text. With a value, name is value while the
// condition is met, else value_false, or removed when value_false is empty; without a value, name
// is the progress text too.
class ConditionCheckerWidget : public Widget {
  public:
    struct Check {
        std::unique_ptr<ICondition> condition;
        std::string name;
        std::string value;
        std::string valueFalse;
    };

    ConditionCheckerWidget() = default;

    void load(const std::string& file, const TiXmlElement* element) override;
    void refresh() override;

    const std::vector<Check>& getChecks() const { return checks_; }

  private:
    std::vector<Check> checks_;
};
