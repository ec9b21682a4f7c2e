#pragma once

#include <memory>
#include <string>
#include <vector>

#include "foundation/FileTextReader.h"
#include "graphics/particles/ParticleEmitter.h"
#include "graphics/particles/ParticleSystemAPI.h"

// One particle effect: its emitters in file order. Files are parsed once into a cached template;
// every request hands out an independent copy. Main thread only.
class ParticleSystem {
  public:
    ParticleSystem() = default;
    ~ParticleSystem();
    ParticleSystem(const ParticleSystem&) = delete;
    ParticleSystem& operator=(const ParticleSystem&) = delete;

    // A new system of the file at path (the cache key, used unchanged), or null when the file cannot
    // be read or is not XML (logged). read reads the file; without one the device's reader is used.
    static ParticleSystem* createFromFile(const std::string& path, ParticleSystemAPI* api,
                                          const FileTextReader& read = {});
    static ParticleSystem* instantiate(const ParticleSystem& prototype, ParticleSystemAPI* api);
    // Forgets every cached template; systems handed out keep running.
    static void clearTemplates();
    static void destroy(ParticleSystem* system);

    // step in hundredths of a second.
    void update(float step);
    void draw(ParticleSystemAPI& api);
    // No more bursts; live particles finish their lives.
    void stop();
    bool isFinished() const;
    // Every live particle goes; the generating flags stay.
    void restart();

    float originX = 0.0f;
    float originY = 0.0f;
    std::vector<std::unique_ptr<ParticleEmitter>> emitters;
    bool mandatory = false;
};
