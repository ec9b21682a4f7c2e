#pragma once

// Managers rebuilt from their files when the saves under them change as a whole. Each derived
// constructor enters the object with registerInstance(this); the destructor takes it out.
//
// The registry is locked: any thread may register and unregister while reloadAll runs. reloadAll
// calls `reload` with the lock released; an object unregistered (or destroyed) on another thread
// is not reloaded after that, and the removal returns only when its `reload` on another thread has
// returned. An object destroyed on another thread than the one that reloads unregisters itself
// in its own destructor, before its parts are gone.
class IReload {
  public:
    virtual ~IReload();
    virtual void reload() = 0;

    static void registerInstance(IReload* object);
    static void unregisterInstance(IReload* object);
    static void reloadAll();

  protected:
    IReload() = default;
    IReload(const IReload&) = default;
    IReload& operator=(const IReload&) = default;
};
