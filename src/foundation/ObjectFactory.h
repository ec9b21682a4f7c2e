#pragma once

#include <map>
#include <memory>
#include <mutex>
#include <new>
#include <string>
#include <type_traits>

#include "foundation/Noncopyable.h"

namespace im {

// Root of every class the object factory makes. It need not be a class's first base: the
// factory converts to the asked type with the run-time type test.
class FactoryObject {
  public:
    virtual ~FactoryObject() = default;
};

}  // namespace im

// Process-wide map from a class name to the function that makes an object of that class. Data
// files, saves and the title name classes by text and get their objects here.
//
// Names match whatever their case ("button" finds "Button"); all kinds of objects share the one
// namespace. Registering a name that is present replaces its creator. Registration is locked and
// may run on any thread; lookups may run from several threads at once. Creators run outside the
// lock, so a constructor may itself create objects by name.
class ObjectFactory : public Noncopyable {
  public:
    // Makes one new object of its class with the default constructor, or gives null when memory
    // runs out. The caller owns the object.
    using Creator = im::FactoryObject* (*)();

    // The one factory, made empty at the first call and never destroyed.
    static ObjectFactory* instance();

    // The creator of class C. There is one per class, so every name registered for C shares it.
    template <class C>
    static im::FactoryObject* make() {
        static_assert(std::is_base_of_v<im::FactoryObject, C>,
                      "factory classes derive from im::FactoryObject");
        return new (std::nothrow) C();
    }

    // Makes creator the one of name: adds the entry or replaces the creator of the entry there.
    void registerCreator(const std::string& name, Creator creator);

    template <class C>
    void registerClass(const std::string& name) {
        registerCreator(name, &make<C>);
    }

    // A new object of the class registered under name, when that class is a T; null for an unknown
    // name, a creator that gives none, or an object that is not a T (which is deleted at once).
    // The caller owns the result.
    template <class T>
    T* create(const std::string& name) const {
        static_assert(std::has_virtual_destructor_v<T>, "callers delete what they get through T");
        std::unique_ptr<im::FactoryObject> object(createObject(name));
        T* typed = dynamic_cast<T*>(object.get());
        if (typed == nullptr) return nullptr;
        object.release();
        return typed;
    }

    // As create, but a plain T made with its default constructor when create gives null.
    template <class T>
    T* createOrDefault(const std::string& name) const {
        if (T* typed = create<T>(name)) return typed;
        return new T();
    }

    // The routines that register the names of the interface, the games, the screens, the
    // effectors, the goods and the screen-switch animations. The Application runs them when it is
    // made, in this order; each registers its names once per process, so running one again
    // changes nothing. They live with the program's top floor (src/app/), which hands each group
    // to every subsystem's own registration function in turn.
    enum class Group { kWidgets, kGames, kLayouts, kEffectors, kCommodities, kLayoutSwitchAnimations };
    static void registerWidgets();
    static void registerGames();
    static void registerLayouts();
    static void registerEffectors();
    static void registerCommodities();
    static void registerLayoutSwitchAnimations();

    // Registers a name during static initialisation of the module that owns the class:
    //     static const ObjectFactory::Registration reg("WinSplash", &ObjectFactory::make<WinSplash>);
    struct Registration {
        Registration(const std::string& name, Creator creator) {
            ObjectFactory::instance()->registerCreator(name, creator);
        }
    };

  private:
    // Orders and matches names as strcasecmp does in the C locale (ASCII letters folded to lower
    // case), without depending on the process locale.
    struct NameLess {
        bool operator()(const std::string& a, const std::string& b) const;
    };

    ObjectFactory() = default;

    im::FactoryObject* createObject(const std::string& name) const;

    mutable std::mutex mutex_;
    std::map<std::string, Creator, NameLess> creators_;
};

// Registers Class under name the first time this statement runs in the process. Running the
// enclosing routine again registers nothing, so it neither adds nor restores anything.
#define IM_REGISTER_CLASS(name, Class)                                                               \
    do {                                                                                             \
        [[maybe_unused]] static const bool imClassRegistered =                                       \
            (ObjectFactory::instance()->registerCreator((name), &ObjectFactory::make<Class>), true); \
    } while (false)
