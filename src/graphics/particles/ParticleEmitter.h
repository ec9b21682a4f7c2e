#pragma once

#include <cstdint>
#include <list>
#include <memory>
#include <string>
#include <vector>

#include "graphics/particles/ParticleSystemAPI.h"

class ParticleEmitter;
class ParticleSystem;
class TiXmlElement;

struct ParticleVec2 {
    float x = 0.0f;
    float y = 0.0f;
};

struct ParticleColour {
    float r = 0.0f;
    float g = 0.0f;
    float b = 0.0f;
    float a = 0.0f;
};

// An open outline particles bounce off or die on: consecutive points form the edges, the last is
// not joined back to the first. Points are in the system's frame.
struct CollisionPolygon {
    std::vector<ParticleVec2> points;
};

// True when the segments p-q and a-b share a point, both ends included; parallel segments never hit.
bool segmentsIntersect(ParticleVec2 p, ParticleVec2 q, ParticleVec2 a, ParticleVec2 b);

// One live particle of an emitter.
struct Particle {
    bool alive = false;
    float life = 0.0f;
    float age = 0.0f;
    float x = 0.0f;
    float y = 0.0f;
    float size = 0.0f;
    float sizeSpeed = 0.0f;
    float frame = 0.0f;
    ParticleColour colour;
    ParticleColour ramp1;
    ParticleColour ramp2;
    ParticleVec2 direction;
    float speed = 0.0f;
    float acceleration = 0.0f;
    float rotationSpeed = 0.0f;
    float rotation = 0.0f;
    float gravityVelocity = 0.0f;
    ParticleVec2 bounce;
    ParticleEmitter* emitter = nullptr;

    // Birth: draws its random numbers from the project generator in a fixed order.
    void spawn(ParticleEmitter& e);
    // One step of dt seconds; origin is the emitter's origin.
    void update(float dt, ParticleVec2 origin);
    void draw(ParticleSystemAPI& api, ParticleVec2 origin);
};

// Where a mask spawns particles, relative to the emitter, in design units.
struct ParticleMaskPoint {
    int32_t x = 0;
    int32_t y = 0;
};

// What a particle file says of one emitter, with the values an emitter holds before its file is read.
struct ParticleEmitterDefinition {
    std::string name = "Emitter";
    int32_t maxParticles = 1000;
    float timeForGenerate = 0.01f;
    int32_t numGenerateParticle = 3;
    float minLifeTime = 2.0f;
    float maxLifeTime = 3.0f;
    int32_t partType = 1;  // 0 plain square, 1 sprite, 2 sprite strip
    float posX = 0.0f;
    float posY = 0.0f;
    float startSize0 = 8.0f;
    float startSize1 = 32.0f;
    float endSize = 4.0f;
    int32_t typeResp = 0;  // spawn area: 0 rectangle, 1 disc, 2 mask
    float quadRespSizeX = 5.0f;
    float quadRespSizeY = 5.0f;
    float sphereRespRad = 100.0f;
    std::string respMaskName;
    std::vector<ParticleMaskPoint> maskPoints;
    std::string spriteName = "data/particles/gfx_spot_01.png";
    int32_t numAnimFrame = 0;
    float animSpeed = 8.0f;
    bool bRndStartFrame = false;
    int32_t blendType = 2;  // 0 alpha, 1 additive, 2 one pass of each
    ParticleColour color1{1.0f, 0.5f, 0.2f, 0.0f};
    ParticleColour color2{0.5f, 0.35f, 0.35f, 1.0f};
    ParticleColour color3{0.0f, 0.2f, 0.5f, 0.0f};
    float dtColor = 0.5f;
    float dtAlpha = 0.3f;
    float startAngleMove0 = 80.0f * 3.14f / 180.0f;
    float startAngleMove1 = 20.0f * 3.14f / 180.0f;
    float startSpeed0 = 10.0f;
    float startSpeed1 = 20.0f;
    float acceleration0 = 0.2f;
    float acceleration1 = 0.3f;
    int32_t posType = 1;  // 0 particles follow the emitter, 1 they stay where they were born
    float speedRotation = 0.0f;
    bool bRotateMoveVector = false;
    float gravityForce = 0.0f;
    float windDirX = 1.0f;
    float windDirY = 0.0f;
    float windForce = 0.0f;
    std::vector<CollisionPolygon> collisionPolygons;
    bool bDestroyForCollision = false;
};

// One source of particles: its definition (read from a particle file) and its live particles.
class ParticleEmitter : public ParticleEmitterDefinition {
  public:
    // The most particles one emitter keeps alive, whatever its file asks.
    static constexpr int32_t kParticleLimit = 10000;

    // An emitter with the initial definition, owned by system.
    explicit ParticleEmitter(ParticleSystem* system);
    ~ParticleEmitter();
    ParticleEmitter(const ParticleEmitter&) = delete;
    ParticleEmitter& operator=(const ParticleEmitter&) = delete;

    // Null when the element lacks one of its four sections.
    static ParticleEmitter* createFromXml(const TiXmlElement* element, ParticleSystemAPI* api,
                                          ParticleSystem* system);
    // The definition, mask points and outlines; the sprite loaded again; no particles; generating.
    ParticleEmitter* clone(ParticleSystemAPI* api, ParticleSystem* system) const;

    // Loads the sprite; a strip of square frames gives its frame count, no picture plain squares.
    void setSprite(ParticleSystemAPI* api, const std::string& spriteName);
    // Spawn points from the picture's pixels that have any non-zero byte.
    void setMask(ParticleSystemAPI* api, const std::string& respMaskName);
    void clearMask() { maskPoints.clear(); }
    void moveCollisionPolygons(float dx, float dy);

    void update(float dt);
    void draw(ParticleSystemAPI& api);
    void clearParticles() { particles.clear(); }
    // Where particles are placed from: the emitter position in the system for posType 0, else (0, 0).
    ParticleVec2 origin() const;

    std::unique_ptr<ParticleSystemAPI::Image> sprite;
    ParticleSystem* owner = nullptr;

    std::list<Particle> particles;  // oldest first
    float accumulator = 0.0f;       // seconds since the last burst check that fired
    bool generating = true;
};
