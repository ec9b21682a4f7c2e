#pragma once

#include <tinyxml.h>

#include <string>
#include <vector>

#include "datacheck/GameDataChecker.h"
#include "foundation/FileTextReader.h"
#include "foundation/XmlValues.h"

namespace datacheck {

// Loads an XML file. A file that cannot be read or parsed adds one problem, "the <what> cannot be
// read", with the parser's line and reason when there is a parse error, and gives false.
inline bool loadChecked(TiXmlDocument& document, const std::string& path, const FileTextReader& reader,
                        const std::string& what, std::vector<Problem>& problems) {
    std::string text;
    if (path.empty() || !reader || !reader(path, text)) {
        problems.push_back(Problem{path, 0, "the " + what + " cannot be read"});
        return false;
    }
    if (parseXmlDocument(&document, text) && document.RootElement() != nullptr) return true;
    std::string reason = document.Error() ? document.ErrorDesc() : "no root element";
    problems.push_back(Problem{path, document.Error() ? document.ErrorRow() : 0,
                               "the " + what + " cannot be read: " + reason});
    return false;
}

}  // namespace datacheck
