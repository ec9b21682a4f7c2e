#include "ui/widgets/DynamicImage.h"

#include <tinyxml.h>

#include "foundation/StringStringProperty.h"
#include "foundation/XmlValues.h"
#include "game/Game.h"
#include "game/GameFlow.h"
#include "ui/UiHost.h"

void DynamicImage::load(const std::string& file, const TiXmlElement* element) {
    JImage::load(file, element);
    if (element == nullptr) return;
    defaultImageName_ = getImageName();
    if (element->Attribute("property") != nullptr) propertyKey_ = getXmlString(element, "property", "");
}

void DynamicImage::loadOwnResources(bool async) {
    std::string name = defaultImageName_;
    if (!propertyKey_.empty()) {
        GameFlow* flow = uiHost().getGameFlow();
        if (Game* game = flow != nullptr ? flow->currentGame() : nullptr)
            name = getString(*game, propertyKey_, defaultImageName_);
    }
    setImageName(name);
    JImage::loadOwnResources(async);
}
