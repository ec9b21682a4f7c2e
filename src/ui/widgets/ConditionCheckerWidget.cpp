/*
 * Builds named checks from XML once and turns their current results into widget properties at each
 * refresh. The properties are written before the base refresh runs, because that is when the
 * children read them.
 */
#include "ui/widgets/ConditionCheckerWidget.h"

#include <tinyxml.h>

#include "foundation/ObjectFactory.h"

namespace {

std::string attribute(const TiXmlElement* element, const char* name) {
    const char* text = element->Attribute(name);
    return text != nullptr ? text : "";
}

}  // namespace

void ConditionCheckerWidget::load(const std::string& file, const TiXmlElement* element) {
    Widget::load(file, element);
    if (element == nullptr) return;
    for (const TiXmlElement* c = element->FirstChildElement("Condition"); c != nullptr;
         c = c->NextSiblingElement("Condition")) {
        Check check;
        check.name = attribute(c, "name");
        if (check.name.empty()) continue;
        check.condition.reset(ObjectFactory::instance()->create<ICondition>(attribute(c, "class")));
        // A class that gives no condition is dropped here, so refresh can use the pointer of each
        // stored check without testing it.
        if (check.condition == nullptr) continue;
        check.condition->load(c);
        check.value = attribute(c, "value");
        check.valueFalse = attribute(c, "value_false");
        checks_.push_back(std::move(check));
    }
}

void ConditionCheckerWidget::refresh() {
    for (const Check& check : checks_) {
        const std::string progress = check.condition->progressText();
        setProperty(check.name + "_str", progress);
        // Without "value" the condition is never asked whether it is met, and "value_false" has no
        // effect.
        if (check.value.empty()) {
            setProperty(check.name, progress);
        } else if (check.condition->isMet()) {
            setProperty(check.name, check.value);
        } else if (!check.valueFalse.empty()) {
            setProperty(check.name, check.valueFalse);
        } else {
            // Removing the property keeps a value published while the condition was met from
            // outliving it.
            removeProperty(check.name);
        }
    }
    Widget::refresh();
}
