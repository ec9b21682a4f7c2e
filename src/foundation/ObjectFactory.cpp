/*
 * Maps names to creators behind one lock: registerCreator writes the table, createObject looks a
 * name up and runs what it finds, and NameLess makes both ignore ASCII case.
 */
#include "foundation/ObjectFactory.h"

#include <algorithm>

namespace {

unsigned char foldCase(char c) {
    auto u = static_cast<unsigned char>(c);
    return (u >= 'A' && u <= 'Z') ? static_cast<unsigned char>(u - 'A' + 'a') : u;
}

}  // namespace

bool ObjectFactory::NameLess::operator()(const std::string& a, const std::string& b) const {
    const size_t common = std::min(a.size(), b.size());
    for (size_t i = 0; i < common; ++i) {
        const unsigned char ca = foldCase(a[i]);
        const unsigned char cb = foldCase(b[i]);
        if (ca != cb) return ca < cb;
    }
    // When the common part ties, the shorter name sorts first; "Button" and "button" are
    // equivalent and so share one entry.
    return a.size() < b.size();
}

ObjectFactory* ObjectFactory::instance() {
    static ObjectFactory* const factory = new ObjectFactory();
    return factory;
}

void ObjectFactory::registerCreator(const std::string& name, Creator creator) {
    std::lock_guard<std::mutex> lock(mutex_);
    creators_[name] = creator;
}

im::FactoryObject* ObjectFactory::createObject(const std::string& name) const {
    // Copied out under the lock and called after its release: mutex_ is not recursive, so a
    // constructor that creates by name would otherwise deadlock.
    Creator creator = nullptr;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        const auto found = creators_.find(name);
        if (found == creators_.end()) return nullptr;
        creator = found->second;
    }
    return creator != nullptr ? creator() : nullptr;
}
