/*
 * Keeps the layout's picture name at load time and, on every resource load, settles afresh which
 * name the base class will use.
 */
#include "ui/widgets/DynamicImage.h"

#include <tinyxml.h>

#include "foundation/XmlValues.h"
#include "ui/UiHost.h"

void DynamicImage::load(const std::string& file, const TiXmlElement* element) {
    JImage::load(file, element);
    if (element == nullptr) return;
    defaultImageName_ = getImageName();
    if (element->Attribute("property") != nullptr) propertyKey_ = getXmlString(element, "property", "");
}

void DynamicImage::loadOwnResources(bool async) {
    const std::string name = propertyKey_.empty()
                                 ? defaultImageName_
                                 : uiHost().getCurrentGameString(propertyKey_, defaultImageName_);
    // Set before the base call, so that the load works with this name.
    setImageName(name);
    JImage::loadOwnResources(async);
}
