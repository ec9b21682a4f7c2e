#pragma once

#include <cstdint>
#include <string>

#include "foundation/ISerializable.h"

// An element as an episode defines it. The game keeps its running count in `count`.
class LogicElementInfo : public ISerializable {
  public:
    LogicElementInfo() = default;
    LogicElementInfo(const LogicElementInfo&) = default;
    LogicElementInfo& operator=(const LogicElementInfo&) = default;
    ~LogicElementInfo() override = default;

    // Fills element: the attributes "name", "tags" and "jsondata" (always written), then the
    // children "Adult", "Quest", "AsLast" ("1" or "0") and "Group" (no text when the group is
    // empty). `count` is not written. True.
    bool saveXml(TiXmlElement* element) override;
    // Reads the same form: missing attributes give empty texts; a flag child is true when its text
    // reads as a non-zero decimal integer. `count` stays as it is. True.
    bool loadXml(TiXmlElement* element) override;

    uint32_t count = 0;
    bool Adult = false;
    bool Quest = false;
    std::string name;
    std::string group;
    std::string tags;
    std::string jsondata;
    bool AsLast = false;
};
