/*
 * Simulates and draws particles: an emitter gives birth to them in bursts, moves them each step,
 * removes the dead and draws the rest. A particle takes its random starting values and rates of
 * change from the emitter's definition in spawn, but reads wind, gravity, colour targets and
 * outlines from it again on every update. Its position is relative to the emitter's origin, which
 * the emitter passes to both update and draw. Particles point back to their emitter, so they must
 * not outlive it.
 */
#include "graphics/particles/ParticleEmitter.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

#include "foundation/Random.h"
#include "graphics/particles/ParticleSystem.h"

namespace {

constexpr float kTwoPi = 6.28318530717958647692f;

// r: a fresh number 0 to 1 of the project generator.
float random01() {
    return static_cast<float>(zentriRand() / 32767.0);
}

// The integer part, kept inside the int range (0 for a value that is not a number).
int32_t wholePart(double value) {
    if (std::isnan(value)) return 0;
    if (value >= static_cast<double>(std::numeric_limits<int32_t>::max()))
        return std::numeric_limits<int32_t>::max();
    if (value <= static_cast<double>(std::numeric_limits<int32_t>::min()))
        return std::numeric_limits<int32_t>::min();
    return static_cast<int32_t>(value);
}

// Callers form the sum in 64 bits first, so it cannot overflow before it is clamped.
int32_t clampToInt(int64_t value) {
    return static_cast<int32_t>(
        std::clamp<int64_t>(value, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
}

// value moved by step, not past target in the step's direction.
float approach(float value, float step, float target) {
    // An infinite step simply lands on the target, and a zero step leaves the value alone. For
    // example 0.9 moved by 0.2 towards 1 gives 1.
    value += step;
    if (step < 0.0f && value < target) return target;
    if (step > 0.0f && value > target) return target;
    return value;
}

float cross(ParticleVec2 a, ParticleVec2 b) {
    return a.x * b.y - a.y * b.x;
}

ParticleVec2 minus(ParticleVec2 a, ParticleVec2 b) {
    return {a.x - b.x, a.y - b.y};
}

// The vector must not be zero, since the length is a divisor.
ParticleVec2 unit(ParticleVec2 v) {
    const float length = std::sqrt(v.x * v.x + v.y * v.y);
    return {v.x / length, v.y / length};
}

}  // namespace

bool segmentsIntersect(ParticleVec2 p, ParticleVec2 q, ParticleVec2 a, ParticleVec2 b) {
    // Solves p + t*d = a + u*e with cross products. For p (0, 0), q (4, 0), a (1, -1), b (1, 3)
    // the denominator is 16 and t and u are both 0.25, which is the point (1, 0).
    const ParticleVec2 d = minus(q, p);
    const ParticleVec2 e = minus(b, a);
    const float denominator = cross(d, e);
    if (denominator == 0.0f || !std::isfinite(denominator)) return false;
    const ParticleVec2 ap = minus(a, p);
    const float t = cross(ap, e) / denominator;  // along p -> q
    const float u = cross(ap, d) / denominator;  // along a -> b
    return t >= 0.0f && t <= 1.0f && u >= 0.0f && u <= 1.0f;
}

// --- Particle -----------------------------------------------------------------------------------

void Particle::spawn(ParticleEmitter& e) {
    emitter = &e;
    alive = true;
    // The random draws come from one shared sequence, so adding, removing or reordering any of
    // them changes the values of everything drawn after it.
    life = e.minLifeTime + (e.maxLifeTime - e.minLifeTime) * random01();
    // A life that never ends would keep a finished effect on screen for good.
    if (!std::isfinite(life)) life = 0.0f;
    age = 0.0f;

    x = 0.0f;
    y = 0.0f;
    switch (e.typeResp) {
        case 0: {
            const int nx = zentriRand();
            // The fraction runs from about -0.5 to 0.5, so quadRespSizeX is the full width: a size
            // of 5 spawns between -2.5 and 2.5.
            x = 2.0f * e.quadRespSizeX * static_cast<float>((nx - 16383) / 32767.0) * 0.5f;
            const int ny = zentriRand();
            y = 2.0f * e.quadRespSizeY * static_cast<float>((ny - 16383) / 32767.0) * 0.5f;
            break;
        }
        case 1: {
            const float angle = random01() * 3.14f * 2.0f;
            // The radius itself is uniform, not the area, so particles gather more densely towards
            // the centre of the disc.
            const float radius = random01() * e.sphereRespRad;
            x = std::cos(angle) * radius;
            y = std::sin(angle) * radius;
            break;
        }
        case 2:
            if (!e.maskPoints.empty()) {
                const auto count = static_cast<int64_t>(e.maskPoints.size());
                // random01 can return exactly 1, which with four points would give index 4; the
                // clamp brings it back to 3. With no mask points the particle starts at the
                // emitter's centre.
                const int64_t index =
                    std::clamp<int64_t>(wholePart(random01() * static_cast<double>(count)), 0, count - 1);
                x = static_cast<float>(e.maskPoints[static_cast<size_t>(index)].x);
                y = static_cast<float>(e.maskPoints[static_cast<size_t>(index)].y);
            }
            break;
        default:
            break;
    }
    // The emitter position is baked in at birth here because origin() returns (0, 0) for this
    // type; adding it in both places would count it twice.
    if (e.posType == 1) {
        const float ox = e.owner != nullptr ? e.owner->originX : 0.0f;
        const float oy = e.owner != nullptr ? e.owner->originY : 0.0f;
        x += ox + e.posX;
        y += oy + e.posY;
    }

    size = e.startSize0 + (e.startSize1 - e.startSize0) * random01();
    // Spreads the change over the whole life: from 20 to 4 in 2 seconds is -8 per second. A life
    // of 0 makes this and the ramps meaningless, but such a particle is removed by the update that
    // follows its birth.
    sizeSpeed = (e.endSize - size) / life;

    frame = e.bRndStartFrame ? random01() * static_cast<float>(e.numAnimFrame) : 0.0f;

    colour = e.color1;
    // Each ramp is a change per second across its part of the life. With life 2 and dtColor 0.5
    // the first part lasts 1 second, so red going from 1 to 0.5 changes by -0.5 per second. A
    // zero-length part divides by zero but is never used: at dtColor 0 update starts in the second
    // ramp, and at 1 the particle dies before reaching it.
    const float before = e.dtColor * life;
    const float after = (1.0f - e.dtColor) * life;
    const float beforeAlpha = e.dtAlpha * life;
    const float afterAlpha = (1.0f - e.dtAlpha) * life;
    ramp1 = {(e.color2.r - e.color1.r) / before, (e.color2.g - e.color1.g) / before,
             (e.color2.b - e.color1.b) / before, (e.color2.a - e.color1.a) / beforeAlpha};
    ramp2 = {(e.color3.r - e.color2.r) / after, (e.color3.g - e.color2.g) / after,
             (e.color3.b - e.color2.b) / after, (e.color3.a - e.color2.a) / afterAlpha};

    // startAngleMove1 is the width of the spread, not its end: the defaults give 80 to 100
    // degrees. Speed and acceleration work the same way, unlike startSize1 and maxLifeTime, which
    // are upper ends. The sine is negated because y grows downwards, so 90 degrees points up.
    const float a = e.startAngleMove0 + random01() * e.startAngleMove1;
    direction = unit({std::cos(a), -std::sin(a)});

    speed = e.startSpeed0 + random01() * e.startSpeed1;
    acceleration = e.acceleration0 + random01() * e.acceleration1;

    rotationSpeed = e.speedRotation;
    rotation = 0.0f;
    gravityVelocity = 0.0f;
    bounce = {};
}

void Particle::update(float dt, ParticleVec2 origin) {
    age += dt;
    if (age >= life) {
        alive = false;
        return;
    }
    const ParticleEmitter& e = *emitter;
    // Kept from before the move, because the collision test needs the whole path of this step.
    const ParticleVec2 previous{origin.x + x, origin.y + y};

    if (age >= e.dtColor * life) {
        colour.r = approach(colour.r, ramp2.r * dt, e.color3.r);
        colour.g = approach(colour.g, ramp2.g * dt, e.color3.g);
        colour.b = approach(colour.b, ramp2.b * dt, e.color3.b);
    } else {
        colour.r = approach(colour.r, ramp1.r * dt, e.color2.r);
        colour.g = approach(colour.g, ramp1.g * dt, e.color2.g);
        colour.b = approach(colour.b, ramp1.b * dt, e.color2.b);
    }
    if (age >= e.dtAlpha * life) {
        colour.a = approach(colour.a, ramp2.a * dt, e.color3.a);
    } else {
        colour.a = approach(colour.a, ramp1.a * dt, e.color2.a);
    }

    frame += e.animSpeed * dt;
    size = approach(size, sizeSpeed * dt, e.endSize);

    // The position moves with the velocities of the previous step, which are raised only
    // afterwards. With gravityForce 1 and dt 0.1 the first step adds no fall but leaves a velocity
    // of 1, so the second falls by 0.1.
    x += direction.x * speed * dt;
    y += direction.y * speed * dt;
    x += e.windDirX * e.windForce * dt;
    y += e.windDirY * e.windForce * dt;
    y += gravityVelocity * dt;
    gravityVelocity += 10.0f * e.gravityForce * dt;
    speed += 100.0f * acceleration * dt;

    const float turn = rotationSpeed * dt;
    // Kept within one turn, so a long spin never loses its precision.
    rotation = std::fmod(rotation - turn, kTwoPi);
    if (!std::isfinite(rotation)) rotation = 0.0f;
    if (e.bRotateMoveVector) {
        const float c = std::cos(turn);
        const float s = std::sin(turn);
        // Normalising again after each turn stops rounding errors from slowly changing the length,
        // which would alter the particle's speed.
        direction = unit({c * direction.x - s * direction.y, s * direction.x + c * direction.y});
    }

    if (!e.bDestroyForCollision) {
        x += bounce.x * dt;
        y += bounce.y * dt;
        // The bounce fades by 5 percent per update, whatever dt is, so its reach depends on how
        // often update is called.
        bounce = {bounce.x * 0.95f, bounce.y * 0.95f};
    }

    if (e.collisionPolygons.empty()) return;
    const ParticleVec2 current{origin.x + x, origin.y + y};
    for (const CollisionPolygon& outline : e.collisionPolygons) {
        // Written as i + 1 < size so that an outline with no points or one has no edges; size() -
        // 1 would wrap round for an empty one.
        for (size_t i = 0; i + 1 < outline.points.size(); ++i) {
            const ParticleVec2 a = outline.points[i];
            const ParticleVec2 b = outline.points[i + 1];
            if (!segmentsIntersect(previous, current, a, b)) continue;
            // Returns the particle to where the step began, so it does not end up across the edge.
            // The remaining edges are still tested against the same path, and the last one hit
            // decides the bounce.
            x = previous.x - origin.x;
            y = previous.y - origin.y;
            if (e.bDestroyForCollision) {
                alive = false;
                continue;
            }
            // A hit requires a non-zero cross product, so neither the edge nor the motion has zero
            // length and the divisions below are defined.
            const ParticleVec2 edge = unit(minus(a, b));
            const ParticleVec2 motion = minus(current, previous);
            const float length = std::sqrt(motion.x * motion.x + motion.y * motion.y);
            const ParticleVec2 m{motion.x / length, motion.y / length};
            // Mirrors the motion about the edge as 2(edge.m)edge - m, so the direction of the edge
            // does not matter. Along edge (1, 0), motion (0.6, 0.8) becomes (0.6, -0.8).
            const float k = 2.0f * (edge.x * m.x + edge.y * m.y);
            const ParticleVec2 reflected = unit({k * edge.x - m.x, k * edge.y - m.y});
            // Three quarters of the step's actual speed is kept: 3 units in 0.1 seconds rebound at
            // 22.5 units per second.
            const float bounceSpeed = std::fabs(0.75f * length / dt);
            bounce = {reflected.x * bounceSpeed, reflected.y * bounceSpeed};
            // The old movement ends here, leaving the bounce, the wind and whatever gravity and
            // acceleration build up again.
            gravityVelocity = 0.0f;
            speed = 0.0f;
        }
    }
}

void Particle::draw(ParticleSystemAPI& api, ParticleVec2 origin) {
    const ParticleEmitter& e = *emitter;
    const int px = toNearestInt(x + origin.x);
    const int py = toNearestInt(origin.y + y);
    const int s = toNearestInt(size);
    // Must precede the draw call, which uses the colour current at that moment.
    api.setColor(colour.r, colour.g, colour.b, colour.a);
    if (e.partType == 0 || e.sprite == nullptr) {
        // drawRect wants the top-left corner while the image calls want the centre, hence the
        // half-size shift: at px 100 and size 5 the left edge is 98.
        api.drawRect(clampToInt(int64_t{px} - s / 2), clampToInt(int64_t{py} - s / 2), s, s);
        return;
    }
    const int32_t h = e.sprite->getHeight();
    int source[4] = {0, 0, h, h};
    if (e.partType == 2) {
        int32_t f = wholePart(frame);
        // Past the last frame the animation restarts at 0 instead of keeping the remainder. This
        // changes the particle while drawing, so the restart happens only for particles that are
        // drawn.
        if (f >= e.numAnimFrame) {
            frame = 0.0f;
            f = 0;
        }
        // Frames are squares as wide as the strip is high: frame 3 of a strip 32 high starts at
        // 96.
        source[0] = clampToInt(int64_t{f} * h);
    }
    if (rotation == 0.0f) {
        const int destination[4] = {px, py, s, s};
        api.drawImage(e.sprite.get(), destination, source);
    } else {
        api.drawImageRotated(e.sprite.get(), px, py, rotation, size / static_cast<float>(h), source);
    }
}

// --- ParticleEmitter ----------------------------------------------------------------------------

ParticleEmitter::ParticleEmitter(ParticleSystem* system) : owner(system) {}

ParticleEmitter::~ParticleEmitter() = default;

ParticleVec2 ParticleEmitter::origin() const {
    if (posType != 0) return {};
    const float ox = owner != nullptr ? owner->originX : 0.0f;
    const float oy = owner != nullptr ? owner->originY : 0.0f;
    return {posX + ox, posY + oy};
}

void ParticleEmitter::update(float dt) {
    const ParticleVec2 o = origin();
    accumulator += dt;
    if (timeForGenerate <= accumulator && generating) {
        // Reset to zero, not reduced by the interval, so an update makes at most one burst: with
        // an interval of 0.01 and dt 0.033 there is one, not three. The wait starts again even if
        // there was no room.
        accumulator = 0.0f;
        const int64_t room = std::min(maxParticles, kParticleLimit);
        const int64_t burst = numGenerateParticle;
        // A burst is born whole or not at all: with a limit of 1000 and 999 alive, a burst of 3
        // adds nothing.
        if (burst > 0 && static_cast<int64_t>(particles.size()) + burst <= room) {
            for (int64_t i = 0; i < burst; ++i) {
                particles.emplace_back();
                particles.back().spawn(*this);
            }
        }
    }
    // Newborn particles are in this pass too, so they age by the full dt at once.
    for (auto it = particles.begin(); it != particles.end();) {
        it->update(dt, o);
        if (it->alive) {
            ++it;
        } else {
            it = particles.erase(it);
        }
    }
}

void ParticleEmitter::draw(ParticleSystemAPI& api) {
    const ParticleVec2 o = origin();
    auto drawAll = [&] {
        for (Particle& p : particles) p.draw(api, o);
    };
    switch (blendType) {
        // The mode is set before the particles are drawn and returned to alpha afterwards, which
        // in the batching API also flushes the additive sprites while their mode still holds.
        case 1:
            api.setBlendMode(1);
            drawAll();
            api.setBlendMode(0);
            break;
        case 2:
            // Every particle is drawn twice, first the whole alpha pass and then the additive pass
            // on top.
            api.setBlendMode(0);
            drawAll();
            api.setBlendMode(1);
            drawAll();
            api.setBlendMode(0);
            break;
        default:
            api.setBlendMode(0);
            drawAll();
            break;
    }
}

void ParticleEmitter::moveCollisionPolygons(float dx, float dy) {
    // Only the outlines shift; live particles stay put and meet the new edges on their next
    // update.
    for (CollisionPolygon& outline : collisionPolygons) {
        for (ParticleVec2& p : outline.points) {
            p.x += dx;
            p.y += dy;
        }
    }
}
