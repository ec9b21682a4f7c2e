#pragma once

#include <functional>
#include <string>

// Looks up the string stored under a dotted key path ("universe.za") in an XML property list.
// Only "dict" and "string" values are understood; everything else answers empty text.
class PlistReader {
  public:
    // Reads a whole file into the text; false when it cannot.
    using FileReader = std::function<bool(const std::string& fileName, std::string& text)>;

    explicit PlistReader(FileReader reader);
    virtual ~PlistReader();

    // The text of the "string" element under the key path; empty text on any failure.
    virtual std::string getValue(const std::string& fileName, const std::string& keyPath);

    // The same lookup in a property list already read into memory.
    static std::string findValue(const std::string& document, const std::string& keyPath);

  private:
    FileReader reader;
};
