/*
 * Registers the class under "ElementImage" when the program's statics are constructed, and extends
 * the base class's loading.
 */
#include "menus/TeaserElementImage.h"

#include <tinyxml.h>

#include "foundation/ObjectFactory.h"

namespace {

const ObjectFactory::Registration registration("ElementImage", &ObjectFactory::make<TeaserElementImage>);

}  // namespace

void TeaserElementImage::load(const std::string& file, const TiXmlElement* element) {
    ElementImage::load(file, element);
    if (element == nullptr) return;
    if (const char* name = element->Attribute("element")) setElementName(name);
    // Read without a size, it keeps its frame's.
    const ofRectangle& rect = getRect();
    // Both sides must be zero for this: a size of 0 by 50 stays as read.
    if (rect.width == 0.0f && rect.height == 0.0f)
        setRect(ofRectangle(rect.x, rect.y, frameLayer().textureRect.width, frameLayer().textureRect.height));
}
