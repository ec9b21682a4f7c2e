#pragma once

class TiXmlElement;

// A model object of the hidden-object mode that writes itself into its game's save file and reads
// itself back. The game makes the element; the object adds its own attributes and children.
class IHOGSerialize {
  public:
    virtual ~IHOGSerialize() = default;
    virtual void saveState(TiXmlElement* element) = 0;
    virtual void loadState(TiXmlElement* element) = 0;
};

// The link from a layer to the object it belongs to.
template <class T>
class IHOGLinker {
  public:
    virtual ~IHOGLinker() = default;
    virtual void setLinkedObject(T* object) = 0;
    virtual T* getLinkedObject() const = 0;
};
