// "data/inapp.xml" over any bytes: the action widget reads it and is asked for the picture of
// every element name it holds, and a bank sale is filled from it.
#include <tinyxml.h>

#include <cstdint>
#include <cstdlib>
#include <string>

#include "foundation/ObjectFactory.h"
#include "foundation/XmlValues.h"
#include "shop/ActionNotification.h"
#include "ui/MemoryUiHost.h"
#include "ui/dialogs/JMessageBox.h"

namespace {

// Serves the pictures file and the bank layout from memory. Resource paths come back unchanged, so
// the names used as keys in the files map are also the names looked up, and a message box is
// handed back as it came, without being filled.
class Host : public MemoryUiHost {
  public:
    std::string getResourcePath(const std::string& name) const override { return name; }
    JMessageBox* fillMessageBox(JMessageBox* box, DialogDelegate*, std::intptr_t, const std::string&,
                                const std::string&, const std::string&) override {
        return box;
    }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    ObjectFactory::registerWidgets();
    const std::string input(reinterpret_cast<const char*>(data), size);
    Host host;
    UiHost* previous = setUiHost(&host);
    host.files[ActionNotification::kPicturesFile] = input;
    host.files[ActionNotification::kBankLayout] =
        "<Dialog name=\"b\"><Widget name=\"bag\"/><Widget name=\"slot_0\"/><Text name=\"old_price\"/></Dialog>";
    {
        ActionNotification widget;
        widget.refresh();
        TiXmlDocument document;
        // The same bytes are parsed a second time here, only to learn the element names to ask
        // for. Without a root element just the empty name at the end is tried.
        if (parseXmlDocument(&document, input) && document.RootElement() != nullptr) {
            int count = 0;
            // Only the root's direct child elements count, and the limit of 64 bounds the time a
            // long input can take.
            for (const TiXmlElement* product = document.RootElement()->FirstChildElement();
                 product != nullptr && count < 64; product = product->NextSiblingElement(), ++count) {
                (void)widget.productPicture(product->Value());
                // The bank box is touched only after the sale was accepted.
                if (widget.postSale(2, product->Value(), "{\"id\":\"x\",\"what\":\"y\",\"bonus\":\"z\"}")) {
                    widget.bankBox()->refresh();
                    widget.onDialogShow(widget.bankBox(), 2);
                }
            }
        }
        (void)widget.productPicture("");
    }
    setUiHost(previous);
    return 0;
}
