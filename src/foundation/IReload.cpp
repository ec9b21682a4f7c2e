#include "foundation/IReload.h"

#include <algorithm>
#include <cstddef>
#include <mutex>
#include <vector>

#include "foundation/InFlightCalls.h"

namespace {

struct Registry {
    // A running reloadAll: `next` is the index of the object it visits next.
    struct Walk : InFlightCalls::Frame {
        std::size_t next = 0;
    };

    std::mutex mutex;
    std::vector<IReload*> objects;
    InFlightCalls calls;
};

// Made on first use and never destroyed, so objects destroyed at exit still find it.
Registry& registry() {
    static Registry* const instance = new Registry();
    return *instance;
}

}  // namespace

IReload::~IReload() {
    unregisterInstance(this);
}

void IReload::registerInstance(IReload* object) {
    if (!object) {
        return;
    }
    Registry& r = registry();
    std::lock_guard lock(r.mutex);
    if (std::find(r.objects.begin(), r.objects.end(), object) == r.objects.end()) {
        r.objects.push_back(object);
    }
}

void IReload::unregisterInstance(IReload* object) {
    Registry& r = registry();
    std::unique_lock lock(r.mutex);
    auto pos = std::find(r.objects.begin(), r.objects.end(), object);
    if (pos == r.objects.end()) {
        return;
    }
    const auto index = static_cast<std::size_t>(pos - r.objects.begin());
    r.objects.erase(pos);
    // Walks that have passed the removed place move back by one, so each goes on with the object
    // that followed it.
    for (InFlightCalls::Frame* f = r.calls.first(); f; f = f->next) {
        auto* walk = static_cast<Registry::Walk*>(f);
        if (index < walk->next) {
            --walk->next;
        }
    }
    r.calls.waitUntilIdle(lock, object);
}

void IReload::reloadAll() {
    Registry& r = registry();
    Registry::Walk walk;
    std::unique_lock lock(r.mutex);
    r.calls.link(walk);
    struct End {
        Registry& r;
        Registry::Walk& walk;
        std::unique_lock<std::mutex>& lock;
        ~End() {
            if (!lock.owns_lock()) {
                lock.lock();
            }
            r.calls.unlink(walk);
        }
    } end{r, walk, lock};

    while (walk.next < r.objects.size()) {
        IReload* object = r.objects[walk.next];
        ++walk.next;
        walk.current.store(object, std::memory_order_relaxed);
        lock.unlock();
        object->reload();
        lock.lock();
        walk.current.store(nullptr, std::memory_order_relaxed);
    }
}
