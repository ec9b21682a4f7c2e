#include "kit/FrameRecorder.h"

#include <algorithm>
#include <cstring>
#include <tuple>
#include <utility>

namespace {

enum Op : uint8_t {
    kNote,
    kEnable,
    kDisable,
    kScissor,
    kFlush,
    kColor,
    kBlendFunc,
    kPushAttrib,
    kPopAttrib,
    kMatrixMode,
    kLoadIdentity,
    kPushMatrix,
    kPopMatrix,
    kTranslate,
    kScale,
    kRotate,
    kMultMatrix,
    kOrtho,
    kViewport,
    kBindTexture,
    kTexParameter,
    kTexEnv,
    kPixelStore,
    kEnableClientState,
    kDisableClientState,
    kDrawArrays,
};

size_t sizeOfType(GLenum type) {
    switch (type) {
        case GL_BYTE:
        case GL_UNSIGNED_BYTE:
            return 1;
        case GL_SHORT:
        case GL_UNSIGNED_SHORT:
            return 2;
        case GL_DOUBLE:
            return 8;
        default:
            return 4;
    }
}

// Reads back what put() wrote.
class Reader {
  public:
    explicit Reader(const std::vector<uint8_t>& bytes) : bytes(bytes) {}
    bool done() const { return at >= bytes.size(); }
    template <typename T>
    T get() {
        T value;
        std::memcpy(&value, bytes.data() + at, sizeof value);
        at += sizeof value;
        return value;
    }
    void skip(size_t size) { at += size; }
    // Array data starts at a multiple of 8 from the start of the frame.
    const uint8_t* take(size_t size) {
        at = (at + 7) & ~size_t{7};
        const uint8_t* data = bytes.data() + at;
        at += size;
        return data;
    }

  private:
    const std::vector<uint8_t>& bytes;
    size_t at = 0;
};

}  // namespace

template <typename... Args>
void FrameRecorder::put(uint8_t op, const Args&... args) {
    // Between frames and in the prologue calls only pass.
    if (state == State::Idle) return;
    current.push_back(op);
    (putBytes(&args, sizeof args), ...);
}

void FrameRecorder::putBytes(const void* data, size_t size) {
    const auto* bytes = static_cast<const uint8_t*>(data);
    current.insert(current.end(), bytes, bytes + size);
}

void FrameRecorder::Frame::clear() {
    calls.clear();
    textures.clear();
    header.clear();
    start.clear();
    keys.clear();
    keyEnds.clear();
    areas.clear();
    areasKnown = false;
}

void FrameRecorder::begin(GlBackend& backend, std::function<void()> before, int width, int height, bool screen) {
    target = &backend;
    prologue = std::move(before);
    currentFrame.clear();
    frameWidth = width;
    frameHeight = height;
    tracked.reset(width, height, screen);
    currentFrame.areasKnown = screen && width > 0 && height > 0;
    tracked.appendKey(currentFrame.start, false);
    currentFrame.scissorOnAtStart = tracked.scissorOn();
    currentFrame.scissorBoxAtStart = tracked.scissorBoxNow();
    currentFrame.textures.push_back(tracked.boundTextureNow());
    vertices = texCoords = colours = ClientArray{};
    state = State::Deferred;
}

void FrameRecorder::note(const void* data, size_t size) {
    const auto* bytes = static_cast<const uint8_t*>(data);
    currentFrame.header.insert(currentFrame.header.end(), bytes, bytes + size);
}

void FrameRecorder::goLive() {
    if (state != State::Deferred) return;
    state = State::Idle;
    if (prologue) prologue();
    replay(currentFrame, nullptr);
    state = State::Live;
    partial = false;
}

bool FrameRecorder::end(bool force, bool kept) {
    if (state == State::Deferred) {
        const bool same = !force && currentFrame.header == previousFrame.header &&
                          currentFrame.start == previousFrame.start && current == previousFrame.calls;
        PixelRect area;
        const long whole = static_cast<long>(frameWidth) * frameHeight;
        if (same) {
            // Nothing to draw.
        } else if (!force && kept && currentFrame.header == previousFrame.header &&
                   difference(currentFrame, previousFrame, area) && area.area() * 5 < whole * 3) {
            drawPartly(area);
        } else {
            goLive();
        }
    }
    const bool drawn = state == State::Live;
    state = State::Idle;
    std::swap(currentFrame, previousFrame);
    return drawn;
}

void FrameRecorder::drawPartly(const PixelRect& area) {
    GlBackend& gl = *target;
    state = State::Idle;
    gl.enable(GL_SCISSOR_TEST);
    gl.scissor(area.x0, area.y0, area.x1 - area.x0, area.y1 - area.y0);
    if (prologue) prologue();
    replay(currentFrame, &area);
    // The scissor as the frame left it.
    if (tracked.scissorOn()) {
        const auto& box = tracked.scissorBoxNow();
        gl.scissor(box[0], box[1], box[2], box[3]);
    } else {
        gl.disable(GL_SCISSOR_TEST);
    }
    state = State::Live;
    partial = true;
    damage = area;
}

bool FrameRecorder::difference(const Frame& now, const Frame& before, PixelRect& out) const {
    if (!now.areasKnown || !before.areasKnown) return false;
    out = PixelRect{};
    const size_t common = std::min(now.keyEnds.size(), before.keyEnds.size());
    for (size_t i = 0; i < common; ++i) {
        const size_t nowStart = i == 0 ? 0 : now.keyEnds[i - 1];
        const size_t beforeStart = i == 0 ? 0 : before.keyEnds[i - 1];
        const size_t nowSize = now.keyEnds[i] - nowStart;
        const size_t beforeSize = before.keyEnds[i] - beforeStart;
        if (nowSize == beforeSize &&
            std::memcmp(now.keys.data() + nowStart, before.keys.data() + beforeStart, nowSize) == 0)
            continue;
        out.unite(now.areas[i]);
        out.unite(before.areas[i]);
    }
    for (size_t i = common; i < now.areas.size(); ++i) out.unite(now.areas[i]);
    for (size_t i = common; i < before.areas.size(); ++i) out.unite(before.areas[i]);
    return true;
}

bool FrameRecorder::lastFrameUsedAnyOf(const std::vector<GLuint>& names) const {
    const std::vector<GLuint>& used = previousFrame.textures;
    return std::any_of(names.begin(), names.end(),
                       [&used](GLuint name) { return std::find(used.begin(), used.end(), name) != used.end(); });
}

void FrameRecorder::drawAgain() {
    if (target == nullptr) return;
    const State was = state;
    state = State::Idle;
    if (prologue) prologue();
    replay(previousFrame, nullptr);
    state = was;
}

FrameRecorder::ClientArray* FrameRecorder::arrayOf(GLenum array) {
    switch (array) {
        case GL_VERTEX_ARRAY:
            return &vertices;
        case GL_TEXTURE_COORD_ARRAY:
            return &texCoords;
        case GL_COLOR_ARRAY:
            return &colours;
        default:
            return nullptr;
    }
}

void FrameRecorder::replay(const Frame& frame, const PixelRect* damage) {
    GlBackend& gl = *target;
    Reader in(frame.calls);
    // Drawing only inside damage: the frame's own scissor box is narrowed to it, and where the frame
    // has none, damage is the box.
    bool scissorOn = frame.scissorOnAtStart;
    std::array<GLint, 4> box = frame.scissorBoxAtStart;
    struct Saved {
        GLbitfield mask;
        bool on;
        std::array<GLint, 4> box;
    };
    std::vector<Saved> saved;
    const auto narrow = [&] {
        PixelRect area = *damage;
        if (scissorOn) area = area.intersection(PixelRect{box[0], box[1], box[0] + box[2], box[1] + box[3]});
        gl.scissor(area.x0, area.y0, area.x1 - area.x0, area.y1 - area.y0);
    };
    while (!in.done()) {
        switch (in.get<uint8_t>()) {
            case kEnable: {
                const auto cap = in.get<GLenum>();
                gl.enable(cap);
                if (damage != nullptr && cap == GL_SCISSOR_TEST) {
                    scissorOn = true;
                    narrow();
                }
                break;
            }
            case kDisable: {
                const auto cap = in.get<GLenum>();
                if (damage != nullptr && cap == GL_SCISSOR_TEST) {
                    scissorOn = false;
                    narrow();
                } else {
                    gl.disable(cap);
                }
                break;
            }
            case kScissor: {
                const auto x = in.get<GLint>();
                const auto y = in.get<GLint>();
                const auto w = in.get<GLsizei>();
                const auto h = in.get<GLsizei>();
                box = {x, y, w, h};
                if (damage != nullptr) {
                    narrow();
                } else {
                    gl.scissor(x, y, w, h);
                }
                break;
            }
            case kFlush:
                gl.flush();
                break;
            case kColor: {
                const auto r = in.get<GLfloat>();
                const auto g = in.get<GLfloat>();
                const auto b = in.get<GLfloat>();
                gl.color4f(r, g, b, in.get<GLfloat>());
                break;
            }
            case kBlendFunc: {
                const auto source = in.get<GLenum>();
                gl.blendFunc(source, in.get<GLenum>());
                break;
            }
            case kPushAttrib: {
                const auto mask = in.get<GLbitfield>();
                gl.pushAttrib(mask);
                saved.push_back(Saved{mask, scissorOn, box});
                break;
            }
            case kPopAttrib:
                gl.popAttrib();
                if (damage != nullptr) {
                    if (!saved.empty()) {
                        const Saved back = saved.back();
                        saved.pop_back();
                        if (back.mask & (GL_SCISSOR_BIT | GL_ENABLE_BIT)) scissorOn = back.on;
                        if (back.mask & GL_SCISSOR_BIT) box = back.box;
                    }
                    gl.enable(GL_SCISSOR_TEST);
                    narrow();
                }
                break;
            case kMatrixMode:
                gl.matrixMode(in.get<GLenum>());
                break;
            case kLoadIdentity:
                gl.loadIdentity();
                break;
            case kPushMatrix:
                gl.pushMatrix();
                break;
            case kPopMatrix:
                gl.popMatrix();
                break;
            case kTranslate: {
                const auto x = in.get<GLfloat>();
                const auto y = in.get<GLfloat>();
                gl.translatef(x, y, in.get<GLfloat>());
                break;
            }
            case kScale: {
                const auto x = in.get<GLfloat>();
                const auto y = in.get<GLfloat>();
                gl.scalef(x, y, in.get<GLfloat>());
                break;
            }
            case kRotate: {
                const auto degrees = in.get<GLfloat>();
                const auto x = in.get<GLfloat>();
                const auto y = in.get<GLfloat>();
                gl.rotatef(degrees, x, y, in.get<GLfloat>());
                break;
            }
            case kMultMatrix: {
                GLfloat matrix[16];
                std::memcpy(matrix, in.take(sizeof matrix), sizeof matrix);
                gl.multMatrixf(matrix);
                break;
            }
            case kOrtho: {
                const auto left = in.get<GLdouble>();
                const auto right = in.get<GLdouble>();
                const auto bottom = in.get<GLdouble>();
                const auto top = in.get<GLdouble>();
                const auto near = in.get<GLdouble>();
                gl.ortho(left, right, bottom, top, near, in.get<GLdouble>());
                break;
            }
            case kViewport: {
                const auto x = in.get<GLint>();
                const auto y = in.get<GLint>();
                const auto w = in.get<GLsizei>();
                gl.viewport(x, y, w, in.get<GLsizei>());
                break;
            }
            case kBindTexture: {
                const auto kind = in.get<GLenum>();
                gl.bindTexture(kind, in.get<GLuint>());
                break;
            }
            case kTexParameter: {
                const auto kind = in.get<GLenum>();
                const auto name = in.get<GLenum>();
                gl.texParameteri(kind, name, in.get<GLint>());
                break;
            }
            case kTexEnv: {
                const auto kind = in.get<GLenum>();
                const auto name = in.get<GLenum>();
                gl.texEnvi(kind, name, in.get<GLint>());
                break;
            }
            case kPixelStore: {
                const auto name = in.get<GLenum>();
                gl.pixelStorei(name, in.get<GLint>());
                break;
            }
            case kEnableClientState:
                gl.enableClientState(in.get<GLenum>());
                break;
            case kDisableClientState:
                gl.disableClientState(in.get<GLenum>());
                break;
            case kDrawArrays: {
                const auto mode = in.get<GLenum>();
                const auto count = in.get<GLsizei>();
                for (GLenum array : {GLenum(GL_VERTEX_ARRAY), GLenum(GL_TEXTURE_COORD_ARRAY), GLenum(GL_COLOR_ARRAY)}) {
                    if (in.get<uint8_t>() == 0) continue;
                    const auto size = in.get<GLint>();
                    const auto type = in.get<GLenum>();
                    const uint8_t* data = in.take(static_cast<size_t>(count) * static_cast<size_t>(size) * sizeOfType(type));
                    if (array == GL_VERTEX_ARRAY) gl.vertexPointer(size, type, 0, data);
                    if (array == GL_TEXTURE_COORD_ARRAY) gl.texCoordPointer(size, type, 0, data);
                    if (array == GL_COLOR_ARRAY) gl.colorPointer(size, type, 0, data);
                }
                gl.drawArrays(mode, 0, count);
                break;
            }
            default:
                return;  // not written by this recorder
        }
    }
}

// --- the calls ---------------------------------------------------------------------------------------

void FrameRecorder::enable(GLenum cap) {
    put(kEnable, cap);
    if (state != State::Idle) tracked.enable(cap, true);
    if (GlBackend* gl = now()) gl->enable(cap);
}

void FrameRecorder::disable(GLenum cap) {
    put(kDisable, cap);
    if (state != State::Idle) tracked.enable(cap, false);
    if (GlBackend* gl = now()) gl->disable(cap);
}

void FrameRecorder::scissor(GLint x, GLint y, GLsizei width, GLsizei height) {
    put(kScissor, x, y, width, height);
    if (state != State::Idle) tracked.scissor(x, y, width, height);
    if (GlBackend* gl = now()) gl->scissor(x, y, width, height);
}

void FrameRecorder::flush() {
    put(kFlush);
    if (GlBackend* gl = now()) gl->flush();
}

GLenum FrameRecorder::getError() {
    return target->getError();
}

std::string FrameRecorder::getString(GLenum name) {
    return target->getString(name);
}

void FrameRecorder::color4f(GLfloat r, GLfloat g, GLfloat b, GLfloat a) {
    put(kColor, r, g, b, a);
    if (state != State::Idle) tracked.color(r, g, b, a);
    if (GlBackend* gl = now()) gl->color4f(r, g, b, a);
}

void FrameRecorder::blendFunc(GLenum source, GLenum destination) {
    put(kBlendFunc, source, destination);
    if (state != State::Idle) tracked.blendFunc(source, destination);
    if (GlBackend* gl = now()) gl->blendFunc(source, destination);
}

void FrameRecorder::pushAttrib(GLbitfield mask) {
    put(kPushAttrib, mask);
    if (state != State::Idle) tracked.pushAttrib(mask);
    if (GlBackend* gl = now()) gl->pushAttrib(mask);
}

void FrameRecorder::popAttrib() {
    put(kPopAttrib);
    if (state != State::Idle) tracked.popAttrib();
    if (GlBackend* gl = now()) gl->popAttrib();
}

void FrameRecorder::matrixMode(GLenum mode) {
    put(kMatrixMode, mode);
    if (state != State::Idle) tracked.matrixMode(mode);
    if (GlBackend* gl = now()) gl->matrixMode(mode);
}

void FrameRecorder::loadIdentity() {
    put(kLoadIdentity);
    if (state != State::Idle) tracked.loadIdentity();
    if (GlBackend* gl = now()) gl->loadIdentity();
}

void FrameRecorder::pushMatrix() {
    put(kPushMatrix);
    if (state != State::Idle) tracked.pushMatrix();
    if (GlBackend* gl = now()) gl->pushMatrix();
}

void FrameRecorder::popMatrix() {
    put(kPopMatrix);
    if (state != State::Idle) tracked.popMatrix();
    if (GlBackend* gl = now()) gl->popMatrix();
}

void FrameRecorder::translatef(GLfloat x, GLfloat y, GLfloat z) {
    put(kTranslate, x, y, z);
    if (state != State::Idle) tracked.translate(x, y, z);
    if (GlBackend* gl = now()) gl->translatef(x, y, z);
}

void FrameRecorder::scalef(GLfloat x, GLfloat y, GLfloat z) {
    put(kScale, x, y, z);
    if (state != State::Idle) tracked.scale(x, y, z);
    if (GlBackend* gl = now()) gl->scalef(x, y, z);
}

void FrameRecorder::rotatef(GLfloat degrees, GLfloat x, GLfloat y, GLfloat z) {
    put(kRotate, degrees, x, y, z);
    if (state != State::Idle) tracked.rotate(degrees, x, y, z);
    if (GlBackend* gl = now()) gl->rotatef(degrees, x, y, z);
}

void FrameRecorder::multMatrixf(const GLfloat* matrix) {
    if (state != State::Idle) {
        put(kMultMatrix);
        current.resize((current.size() + 7) & ~size_t{7});
        putBytes(matrix, 16 * sizeof(GLfloat));
        std::array<float, 16> m;
        std::memcpy(m.data(), matrix, sizeof(float) * 16);
        tracked.multiply(m);
    }
    if (GlBackend* gl = now()) gl->multMatrixf(matrix);
}

void FrameRecorder::ortho(GLdouble left, GLdouble right, GLdouble bottom, GLdouble top, GLdouble near,
                          GLdouble far) {
    put(kOrtho, left, right, bottom, top, near, far);
    if (state != State::Idle) tracked.ortho(left, right, bottom, top, near, far);
    if (GlBackend* gl = now()) gl->ortho(left, right, bottom, top, near, far);
}

void FrameRecorder::viewport(GLint x, GLint y, GLsizei width, GLsizei height) {
    put(kViewport, x, y, width, height);
    if (state != State::Idle) tracked.loseArea();
    if (state != State::Idle) currentFrame.areasKnown = false;
    if (GlBackend* gl = now()) gl->viewport(x, y, width, height);
}

GLuint FrameRecorder::genTexture() {
    return target->genTexture();
}

void FrameRecorder::deleteTexture(GLuint name) {
    // What was drawn with it so far is drawn before it goes.
    goLive();
    target->deleteTexture(name);
}

GLboolean FrameRecorder::isTexture(GLuint name) {
    return target->isTexture(name);
}

void FrameRecorder::bindTexture(GLenum kind, GLuint name) {
    put(kBindTexture, kind, name);
    if (state != State::Idle) {
        std::vector<GLuint>& used = currentFrame.textures;
        if (std::find(used.begin(), used.end(), name) == used.end()) used.push_back(name);
    }
    if (state != State::Idle) tracked.bindTexture(kind, name);
    if (GlBackend* gl = now()) gl->bindTexture(kind, name);
}

void FrameRecorder::texParameteri(GLenum kind, GLenum name, GLint value) {
    put(kTexParameter, kind, name, value);
    if (state != State::Idle) {
        const GLint values[3] = {static_cast<GLint>(kind), static_cast<GLint>(name), value};
        tracked.untracked(values, sizeof values);
    }
    if (GlBackend* gl = now()) gl->texParameteri(kind, name, value);
}

void FrameRecorder::texEnvi(GLenum kind, GLenum name, GLint value) {
    put(kTexEnv, kind, name, value);
    if (state != State::Idle) {
        const GLint values[3] = {static_cast<GLint>(kind), static_cast<GLint>(name), value};
        tracked.untracked(values, sizeof values);
    }
    if (GlBackend* gl = now()) gl->texEnvi(kind, name, value);
}

void FrameRecorder::pixelStorei(GLenum name, GLint value) {
    put(kPixelStore, name, value);
    if (GlBackend* gl = now()) gl->pixelStorei(name, value);
}

void FrameRecorder::texImage2D(GLenum kind, GLint internalFormat, GLsizei width, GLsizei height, GLenum format,
                               GLenum type, const void* data) {
    goLive();
    target->texImage2D(kind, internalFormat, width, height, format, type, data);
}

void FrameRecorder::texSubImage2D(GLenum kind, GLint x, GLint y, GLsizei width, GLsizei height, GLenum format,
                                  GLenum type, const void* data) {
    goLive();
    target->texSubImage2D(kind, x, y, width, height, format, type, data);
}

void FrameRecorder::enableClientState(GLenum array) {
    if (ClientArray* a = arrayOf(array)) a->enabled = true;
    put(kEnableClientState, array);
    if (GlBackend* gl = now()) gl->enableClientState(array);
}

void FrameRecorder::disableClientState(GLenum array) {
    if (ClientArray* a = arrayOf(array)) a->enabled = false;
    put(kDisableClientState, array);
    if (GlBackend* gl = now()) gl->disableClientState(array);
}

// Where the arrays point is not part of the frame: what they hold is, when it is drawn.
void FrameRecorder::vertexPointer(GLint size, GLenum type, GLsizei stride, const void* pointer) {
    vertices = ClientArray{vertices.enabled, size, type, stride, pointer};
    if (GlBackend* gl = now()) gl->vertexPointer(size, type, stride, pointer);
}

void FrameRecorder::texCoordPointer(GLint size, GLenum type, GLsizei stride, const void* pointer) {
    texCoords = ClientArray{texCoords.enabled, size, type, stride, pointer};
    if (GlBackend* gl = now()) gl->texCoordPointer(size, type, stride, pointer);
}

void FrameRecorder::colorPointer(GLint size, GLenum type, GLsizei stride, const void* pointer) {
    colours = ClientArray{colours.enabled, size, type, stride, pointer};
    if (GlBackend* gl = now()) gl->colorPointer(size, type, stride, pointer);
}

void FrameRecorder::drawArrays(GLenum mode, GLint first, GLsizei count) {
    if (count < 0) count = 0;
    if (state != State::Idle) {
        const size_t start = current.size();
        put(kDrawArrays, mode, count);
        size_t positions = 0;
        size_t lastColour = 0;
        size_t colourSize = 0;
        for (const ClientArray* array : {&vertices, &texCoords, &colours}) {
            const bool used = array->enabled && array->pointer != nullptr;
            current.push_back(static_cast<uint8_t>(used ? 1 : 0));
            if (!used) continue;
            putBytes(&array->size, sizeof array->size);
            putBytes(&array->type, sizeof array->type);
            const size_t element = static_cast<size_t>(array->size) * sizeOfType(array->type);
            const size_t stride = array->stride != 0 ? static_cast<size_t>(array->stride) : element;
            current.resize((current.size() + 7) & ~size_t{7});
            const size_t at = current.size();
            const auto* source = static_cast<const uint8_t*>(array->pointer) + static_cast<size_t>(first) * stride;
            for (GLsizei i = 0; i < count; ++i) putBytes(source + static_cast<size_t>(i) * stride, element);
            if (array == &vertices) positions = at;
            if (array == &colours && count > 0) {
                colourSize = element;
                lastColour = current.size() - element;
            }
        }
        // What the draw depends on, and where it draws.
        Frame& frame = currentFrame;
        tracked.appendKey(frame.keys, colourSize != 0);
        frame.keys.insert(frame.keys.end(), current.begin() + static_cast<std::ptrdiff_t>(start), current.end());
        frame.keyEnds.push_back(frame.keys.size());
        PixelRect area;
        if (positions == 0 || !tracked.area(current.data() + positions, vertices.size, vertices.type, count, area))
            frame.areasKnown = false;
        frame.areas.push_back(area);
        if (colourSize != 0) tracked.colourArrayDrawn(current.data() + lastColour, colourSize);
    }
    if (GlBackend* gl = now()) gl->drawArrays(mode, first, count);
}
