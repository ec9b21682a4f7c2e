#pragma once

class TiXmlElement;

// An object that writes itself into an XML element and reads itself back from one.
class ISerializable {
  public:
    virtual ~ISerializable() = default;
    // Writes the object as children of element; true on success.
    virtual bool saveXml(TiXmlElement* element) = 0;
    // Reads the object from the children of element; true on success.
    virtual bool loadXml(TiXmlElement* element) = 0;
};
