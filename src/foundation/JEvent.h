#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "foundation/EventDispatcher.h"

class JsonDocument;

// An event whose payload is a JSON document that it parses at construction and owns; `userData`
// points to the same document. Listeners must not keep the document after onEvent returns.
class JEvent : public Event {
  public:
    // An empty text is read as "{}", so the event always carries a document (null only when it
    // could not be allocated). A text that does not parse leaves the document without a root.
    JEvent(std::string name, std::string_view json, const void* sender = nullptr);
    ~JEvent() override;

    JsonDocument* document() const { return document_.get(); }

  private:
    std::unique_ptr<JsonDocument> document_;
};
