/*
 * Builds particle effects from XML and runs them. The first request for a path parses it into a
 * prototype system kept in a process-wide map; that request and later ones get a clone with
 * emitters of its own. An emitter is read section by section over its default values, with sprite
 * and mask loaded on the way. A running system passes update and draw on to its emitters and is
 * finished once they neither generate nor hold particles.
 */
#include "graphics/particles/ParticleSystem.h"

#include <tinyxml.h>

#include <cmath>
#include <map>
#include <memory>

#include "foundation/XmlValues.h"
#include "kit/ofUtils.h"
#include "platform/Device.h"
#include "platform/FileAccess.h"

namespace {

// Templates by path. Never destroyed at exit: their pictures belong to an image cache that may be
// gone by then; the Application clears them while it still has one.
std::map<std::string, std::unique_ptr<ParticleSystem>>& templates() {
    static auto* cache = new std::map<std::string, std::unique_ptr<ParticleSystem>>();
    return *cache;
}

// Without a device the file is read directly. text is emptied first, so nothing old is left in it.
bool readWithDevice(const std::string& path, std::string& text) {
    text.clear();
    if (gDevice != nullptr) return gDevice->readFile(path, text);
    return fileaccess::readWhole(path, text);
}

// A missing or unreadable attribute leaves the field as it was.
void readFloat(const TiXmlElement* section, const char* key, float& field) {
    double value = 0.0;
    if (section->QueryDoubleAttribute(key, &value) == TIXML_SUCCESS) field = static_cast<float>(value);
}

void readInt(const TiXmlElement* section, const char* key, int32_t& field) {
    int value = 0;
    if (section->QueryIntAttribute(key, &value) == TIXML_SUCCESS) field = value;
}

void readBool(const TiXmlElement* section, const char* key, bool& field) {
    int value = 0;
    if (section->QueryIntAttribute(key, &value) == TIXML_SUCCESS) field = value != 0;
}

// Only the values 0 to last; any other number leaves the field as it was.
void readEnum(const TiXmlElement* section, const char* key, int32_t last, int32_t& field) {
    int value = 0;
    if (section->QueryIntAttribute(key, &value) == TIXML_SUCCESS && value >= 0 && value <= last)
        field = value;
}

void readText(const TiXmlElement* section, const char* key, std::string& field) {
    if (const char* value = section->Attribute(key)) field = value;
}

void readColour(const TiXmlElement* section, const std::string& prefix, ParticleColour& colour) {
    readFloat(section, (prefix + "R").c_str(), colour.r);
    readFloat(section, (prefix + "G").c_str(), colour.g);
    readFloat(section, (prefix + "B").c_str(), colour.b);
    readFloat(section, (prefix + "A").c_str(), colour.a);
}

// Pixels from the middle of a mask, in whole design units.
int32_t designOffset(int32_t pixels, float designPerPixel) {
    const double v = static_cast<double>(pixels) * designPerPixel;
    // Written as a negated comparison so that NaN fails it too; casting NaN or a value beyond the
    // int32_t range would be undefined.
    if (!(std::fabs(v) < 2147483647.0)) return 0;
    // The cast drops the fraction towards zero: 3 pixels at 0.5 units each give 1.5 and end as 1,
    // and -3 pixels end as -1.
    return static_cast<int32_t>(v);
}

void readCollisionList(const TiXmlElement* list, const ParticleSystem* system,
                       std::vector<CollisionPolygon>& out) {
    int outlines = 0;
    list->QueryIntAttribute("size", &outlines);
    const float ox = system != nullptr ? system->originX : 0.0f;
    const float oy = system != nullptr ? system->originY : 0.0f;
    // The counts come from the file: walk the children that are there, never past them.
    const TiXmlElement* element = list->FirstChildElement();
    // The smaller of the stated size and the real number of children wins: a size of 5 over 3
    // children reads 3. Without a size attribute the count stays 0 and nothing is read.
    for (int i = 0; i < outlines && element != nullptr; ++i, element = element->NextSiblingElement()) {
        int points = 0;
        element->QueryIntAttribute("size", &points);
        CollisionPolygon outline;
        const TiXmlElement* point = element->FirstChildElement();
        for (int j = 0; j < points && point != nullptr; ++j, point = point->NextSiblingElement()) {
            double x = 0.0;
            double y = 0.0;
            point->QueryDoubleAttribute("x", &x);
            point->QueryDoubleAttribute("y", &y);
            outline.points.push_back({static_cast<float>(x) + ox, static_cast<float>(y) + oy});
        }
        // An outline without points is still added, so users of the list must accept empty ones.
        out.push_back(std::move(outline));
    }
}

}  // namespace

// --- reading an emitter -------------------------------------------------------------------------

ParticleEmitter* ParticleEmitter::createFromXml(const TiXmlElement* element, ParticleSystemAPI* api,
                                                ParticleSystem* system) {
    if (element == nullptr) return nullptr;
    const TiXmlElement* general = element->FirstChildElement("GeneralSettings");
    const TiXmlElement* visual = element->FirstChildElement("VisualParams");
    const TiXmlElement* moving = element->FirstChildElement("MovingAandDynamic");
    const TiXmlElement* physics = element->FirstChildElement("GravityAndPhisic");
    // All four sections are required. One missing drops the emitter, and createFromFile goes on
    // with the next.
    if (general == nullptr || visual == nullptr || moving == nullptr || physics == nullptr) return nullptr;

    auto e = std::make_unique<ParticleEmitter>(system);
    readText(general, "name", e->name);
    readInt(general, "maxParticles", e->maxParticles);
    readFloat(general, "timeForGenerate", e->timeForGenerate);
    readInt(general, "numGenerateParticle", e->numGenerateParticle);
    readFloat(general, "minLifeTime", e->minLifeTime);
    readFloat(general, "maxLifeTime", e->maxLifeTime);

    readEnum(visual, "partType", 2, e->partType);
    readFloat(visual, "posX", e->posX);
    readFloat(visual, "posY", e->posY);
    readFloat(visual, "startSize0", e->startSize0);
    readFloat(visual, "startSize1", e->startSize1);
    readFloat(visual, "endSize", e->endSize);
    readEnum(visual, "typeResp", 2, e->typeResp);
    readFloat(visual, "quadRespSizeX", e->quadRespSizeX);
    readFloat(visual, "quadRespSizeY", e->quadRespSizeY);
    readFloat(visual, "sphereRespRad", e->sphereRespRad);
    readText(visual, "respMaskName", e->respMaskName);
    e->setMask(api, e->respMaskName);
    readText(visual, "spriteName", e->spriteName);
    // Must come after partType is read, because setSprite puts partType back to 0 when it gets no
    // usable picture size.
    e->setSprite(api, e->spriteName);
    // setSprite has just derived a frame count from the picture. Reading the attribute afterwards
    // lets the file override it; the other order would lose the file's number.
    readInt(visual, "numAnimFrame", e->numAnimFrame);
    readFloat(visual, "animSpeed", e->animSpeed);
    readBool(visual, "bRndStartFrame", e->bRndStartFrame);
    readEnum(visual, "blendType", 2, e->blendType);
    readColour(visual, "color1", e->color1);
    readColour(visual, "color2", e->color2);
    readColour(visual, "color3", e->color3);
    readFloat(visual, "dtColor", e->dtColor);
    readFloat(visual, "dtAlpha", e->dtAlpha);

    readFloat(moving, "startAngleMove0", e->startAngleMove0);
    readFloat(moving, "startAngleMove1", e->startAngleMove1);
    readFloat(moving, "startSpeed0", e->startSpeed0);
    readFloat(moving, "startSpeed1", e->startSpeed1);
    readFloat(moving, "acceleration0", e->acceleration0);
    readFloat(moving, "acceleration1", e->acceleration1);
    readEnum(moving, "posType", 1, e->posType);
    readFloat(moving, "speedRotation", e->speedRotation);
    readBool(moving, "bRotateMoveVector", e->bRotateMoveVector);

    readFloat(physics, "gravityForce", e->gravityForce);
    readFloat(physics, "windDirX", e->windDirX);
    readFloat(physics, "windDirY", e->windDirY);
    readFloat(physics, "windForce", e->windForce);
    if (const TiXmlElement* list = physics->FirstChildElement("collisionList"))
        readCollisionList(list, system, e->collisionPolygons);
    readBool(physics, "bDestroyForCollision", e->bDestroyForCollision);
    return e.release();
}

// Copies only the ParticleEmitterDefinition part, then loads a sprite for the copy, since an
// emitter owns its handle. Going through setSprite instead would derive numAnimFrame again and
// lose a count given by the file.
ParticleEmitter* ParticleEmitter::clone(ParticleSystemAPI* api, ParticleSystem* system) const {
    auto* copy = new ParticleEmitter(system);
    static_cast<ParticleEmitterDefinition&>(*copy) = *this;
    if (api != nullptr) copy->sprite.reset(api->loadImage(spriteName, 0));
    return copy;
}

// The picture is taken as a horizontal strip of square frames: 256 wide and 64 high gives 4
// frames. With no handle or a height of 0, partType falls back to 0 and numAnimFrame stays as it
// was.
void ParticleEmitter::setSprite(ParticleSystemAPI* api, const std::string& name) {
    sprite.reset();
    if (api != nullptr) sprite.reset(api->loadImage(name, 0));
    if (sprite != nullptr && sprite->getHeight() != 0) {
        numAnimFrame = sprite->getWidth() / sprite->getHeight();
    } else {
        partType = 0;
    }
}

// Turns a picture into the list of points where it is not blank. The old points go first, so each
// early return leaves the emitter without a mask. The image is freed on return.
void ParticleEmitter::setMask(ParticleSystemAPI* api, const std::string& name) {
    maskPoints.clear();
    if (name.empty() || api == nullptr) return;
    const std::unique_ptr<ParticleSystemAPI::Image> mask(api->loadImage(name, 1));
    if (mask == nullptr) return;
    // The pixel record's own size, whatever folder or variant it came from; each pixel is placed
    // in design units around the picture's middle.
    const int32_t w = mask->getPixelWidth();
    const int32_t h = mask->getPixelHeight();
    const int32_t bytesPerPixel = mask->getBitsPerPixel() / 8;
    if (w <= 0 || h <= 0 || bytesPerPixel <= 0) return;
    const std::vector<uint8_t> pixels = mask->copyPixels();
    const size_t stride = static_cast<size_t>(w) * static_cast<size_t>(bytesPerPixel);
    // copyPixels returns an empty vector when the pixels were freed; without this test the loops
    // below would read past its end.
    if (pixels.size() < stride * static_cast<size_t>(h)) return;
    const float f = mask->getDesignPerPixel();
    // Integer halves: a width of 5 gives columns -2 to 2, a width of 4 gives -2 to 1.
    const int32_t hw = w / 2;
    const int32_t hh = h / 2;
    for (int32_t r = 0; r < h; ++r) {
        const uint8_t* row = pixels.data() + static_cast<size_t>(r) * stride;
        for (int32_t c = 0; c < w; ++c) {
            // Adds up the bytes of all channels, alpha included if there is one, so black with a
            // non-zero alpha byte still counts as a point.
            unsigned sum = 0;
            const uint8_t* pixel = row + static_cast<size_t>(c) * static_cast<size_t>(bytesPerPixel);
            for (int32_t k = 0; k < bytesPerPixel; ++k) sum += pixel[k];
            if (sum == 0) continue;
            maskPoints.push_back({designOffset(c - hw, f), designOffset(r - hh, f)});
        }
    }
}

// --- ParticleSystem -----------------------------------------------------------------------------

ParticleSystem::~ParticleSystem() = default;

// The cache is asked first, so a known path never reaches read, and a changed file shows only
// after clearTemplates. Failures return before anything is stored, so the next request tries
// again.
ParticleSystem* ParticleSystem::createFromFile(const std::string& path, ParticleSystemAPI* api,
                                               const FileTextReader& read) {
    auto& cache = templates();
    const auto found = cache.find(path);
    if (found != cache.end()) return instantiate(*found->second, api);

    std::string text;
    if (!(read ? read(path, text) : readWithDevice(path, text))) {
        ofLog(OF_LOG_ERROR, "the particle file %s cannot be read", path.c_str());
        return nullptr;
    }
    TiXmlDocument document;
    if (!parseXmlDocument(&document, text) || document.RootElement() == nullptr) {
        ofLog(OF_LOG_ERROR, "the particle file %s is not valid XML", path.c_str());
        return nullptr;
    }
    const TiXmlElement* root = document.RootElement();
    auto prototype = std::make_unique<ParticleSystem>();
    int mandatory = 0;
    root->QueryIntAttribute("mandatory", &mandatory);
    prototype->mandatory = mandatory != 0;
    for (const TiXmlElement* child = root->FirstChildElement(); child != nullptr;
         child = child->NextSiblingElement()) {
        if (child->ValueStr() != "ParticleEmitter") continue;
        // The emitter gets the prototype's address. It stays good when the unique_ptr moves into
        // the cache, because the system itself does not move.
        ParticleEmitter* emitter = ParticleEmitter::createFromXml(child, api, prototype.get());
        // A broken emitter is skipped and the rest still load. If none is left the system is
        // empty, and isFinished is true for it from the start.
        if (emitter == nullptr) continue;
        prototype->emitters.emplace_back(emitter);
        emitter->moveCollisionPolygons(prototype->originX, prototype->originY);
    }
    const ParticleSystem& stored = *cache.emplace(path, std::move(prototype)).first->second;
    return instantiate(stored, api);
}

// The caller owns the result. Emitters are cloned in the prototype's order, which draw depends on,
// and are given the new system instead of the prototype.
ParticleSystem* ParticleSystem::instantiate(const ParticleSystem& prototype, ParticleSystemAPI* api) {
    auto* system = new ParticleSystem();
    system->originX = prototype.originX;
    system->originY = prototype.originY;
    system->mandatory = prototype.mandatory;
    for (const auto& emitter : prototype.emitters) system->emitters.emplace_back(emitter->clone(api, system));
    return system;
}

void ParticleSystem::clearTemplates() {
    templates().clear();
}

void ParticleSystem::destroy(ParticleSystem* system) {
    delete system;
}

void ParticleSystem::update(float step) {
    const float dt = step * 0.01f;
    for (const auto& emitter : emitters) emitter->update(dt);
}

void ParticleSystem::draw(ParticleSystemAPI& api) {
    api.beginBatch();
    // Last to first, so the first emitter of the file is drawn last and lies on top.
    for (auto it = emitters.rbegin(); it != emitters.rend(); ++it) (*it)->draw(api);
    api.flush();
    // Leaves the api with alpha blending and an empty queue, whatever blend mode the emitters set.
    api.beginBatch();
}

void ParticleSystem::stop() {
    for (const auto& emitter : emitters) emitter->generating = false;
}

// Both tests are needed: a generating emitter may have no particle between two bursts, and a
// stopped one may still have some alive.
bool ParticleSystem::isFinished() const {
    for (const auto& emitter : emitters)
        if (emitter->generating || !emitter->particles.empty()) return false;
    return true;
}

void ParticleSystem::restart() {
    for (const auto& emitter : emitters) emitter->clearParticles();
}
