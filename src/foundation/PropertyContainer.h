#pragma once

#include <map>

#include "foundation/ISerializable.h"

// A bag of named values kept in ascending name order. The access operations are implemented here
// once; subclasses add only the XML form.
template <class Name, class Value>
class PropertyContainer : public ISerializable {
  public:
    using Map = std::map<Name, Value>;

    ~PropertyContainer() override { properties_.clear(); }

    virtual bool hasProperty(const Name& name) const final {
        return properties_.find(name) != properties_.end();
    }

    // The stored value; a missing name is first inserted with an empty value.
    virtual Value& getProperty(const Name& name) final { return properties_[name]; }

    virtual void setProperty(const Name& name, const Value& value) final {
        if (hasProperty(name)) {
            getProperty(name) = value;
        } else {
            addProperty(name, value);
        }
    }

    virtual void addProperty(const Name& name, const Value& value) final { properties_[name] = value; }

    virtual void removeProperty(const Name& name) final { properties_.erase(name); }

    virtual void clearProperties() final { properties_.clear(); }

    // Read-only view for code that must not insert names.
    const Value* findProperty(const Name& name) const {
        auto it = properties_.find(name);
        return it == properties_.end() ? nullptr : &it->second;
    }
    const Map& getProperties() const { return properties_; }

  private:
    Map properties_;
};
