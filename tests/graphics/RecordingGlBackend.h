/*
 * Stands in for GL in tests and keeps what it was sent, so results can be checked without a
 * context. Calls that change state or draw go into one ordered log, while the state that later
 * calls depend on, such as the bound texture, the client arrays, the unpack row length and the
 * pending error, is tracked beside it. drawArrays and texSubImage2D use that state to copy the
 * caller's data at the moment of the call. Reading the log or the draws first flushes the quad
 * batch, which calls back into this object. One mutex guards the record and the tracked state.
 */
#pragma once

#include <cstring>
#include <deque>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "kit/GlBackend.h"
#include "kit/QuadBatch.h"

// A GL backend that draws nothing: it records every call (reading them ends the frame), hands out texture
// names, can be told to answer the next texture allocations with an error, and copies out the arrays of each
// draw.
class RecordingGlBackend : public GlBackend {
  public:
    struct Call {
        std::string name;
        // Enums and integers are widened to double, which holds 32-bit values exactly. Data
        // pointers are left out: vertexPointer, for instance, records just size and stride.
        std::vector<double> args;
    };
    // What one drawArrays call drew: the vertex, texture-coordinate and colour arrays it read.
    struct Draw {
        GLenum mode = 0;
        GLsizei count = 0;
        // The name last given to bindTexture, for whatever target; it is filled in even for draws
        // that use no texture coordinates.
        GLuint boundTexture = 0;
        std::vector<float> positions;  // vertexSize floats per vertex
        // Taken from the last vertexPointer call, so it can be set while positions is empty
        // because the vertex array was disabled.
        int vertexSize = 0;
        std::vector<float> texCoords;        // 2 per vertex, when enabled
        std::vector<unsigned char> colours;  // 4 per vertex, when enabled
    };
    struct Upload {
        GLint x = 0, y = 0;
        GLsizei width = 0, height = 0;
        GLenum format = 0;
        // Rows packed without gaps: width times channels bytes each, whatever the row length of
        // the source was.
        std::vector<unsigned char> bytes;
    };

    // Runs after the members are initialised, so calls can arrive as soon as the backend is
    // installed.
    RecordingGlBackend() { previous_ = ofSetGlBackend(this); }
    // Puts back the backend found at construction, or none if that was this very object. Nested
    // backends must be destroyed in reverse order, or a dead one would be installed again.
    ~RecordingGlBackend() override { ofSetGlBackend(previous_ == this ? nullptr : previous_); }

    // Calls of that name, in order.
    std::vector<Call> calls(const std::string& name) const {
        // Must come before the lock: flushing calls drawArrays and others on this object, which
        // take the same non-recursive mutex and would deadlock. The other readers that settle keep
        // this order too.
        settle();
        std::lock_guard<std::mutex> guard(mutex_);
        std::vector<Call> out;
        for (const Call& c : log_)
            if (c.name == name) out.push_back(c);
        return out;
    }
    // Every call in order, with its arguments.
    std::vector<Call> log() const {
        settle();
        std::lock_guard<std::mutex> guard(mutex_);
        return log_;
    }
    // The names of the calls made on another thread than the one that made this backend (the
    // context's thread).
    std::vector<std::string> foreignCalls() const {
        // Does not settle, so calls that queued quads have yet to make are not covered.
        std::lock_guard<std::mutex> guard(mutex_);
        return foreign_;
    }
    size_t callCount() const {
        settle();
        std::lock_guard<std::mutex> guard(mutex_);
        return log_.size();
    }
    std::vector<std::string> callNames() const {
        settle();
        std::lock_guard<std::mutex> guard(mutex_);
        std::vector<std::string> out;
        for (const Call& c : log_) out.push_back(c.name);
        return out;
    }
    std::vector<Draw> draws() const {
        settle();
        std::lock_guard<std::mutex> guard(mutex_);
        return draws_;
    }
    std::vector<Upload> uploads() const {
        std::lock_guard<std::mutex> guard(mutex_);
        return uploads_;
    }
    // Forgets what was recorded but not the state: live names, the bound texture, row length,
    // pending error and foreign calls remain. Quads still queued are not flushed, so they will
    // show up in the new record.
    void reset() {
        std::lock_guard<std::mutex> guard(mutex_);
        log_.clear();
        draws_.clear();
        uploads_.clear();
    }
    // The next texture allocations answer these errors, one each.
    void failNextAllocations(std::deque<GLenum> errors) {
        std::lock_guard<std::mutex> guard(mutex_);
        // Replaces errors left over from an earlier call; an empty list cancels them.
        allocationErrors_ = std::move(errors);
    }
    void refuseAllAllocations(bool refuse) {
        std::lock_guard<std::mutex> guard(mutex_);
        // Takes precedence over the listed errors, which are not used up while this is on.
        refuseAll_ = refuse;
    }
    // As when the context was replaced: no name names a texture any more.
    void loseAllTextures() {
        std::lock_guard<std::mutex> guard(mutex_);
        // Names handed out later still count on from the last one, so they cannot match a lost
        // name.
        live_.clear();
    }
    size_t liveTextures() const {
        std::lock_guard<std::mutex> guard(mutex_);
        return live_.size();
    }

    void enable(GLenum cap) override { record("enable", {double(cap)}); }
    void disable(GLenum cap) override { record("disable", {double(cap)}); }
    void scissor(GLint x, GLint y, GLsizei w, GLsizei h) override {
        record("scissor", {double(x), double(y), double(w), double(h)});
    }
    void flush() override { record("flush", {}); }
    // What getString answers for GL_EXTENSIONS.
    std::string extensions;
    std::string getString(GLenum name) override { return name == GL_EXTENSIONS ? extensions : std::string(); }
    GLenum getError() override {
        std::lock_guard<std::mutex> guard(mutex_);
        // Reading clears the error, as in GL. One error is held at a time, so a second failure
        // before the read replaces the first.
        GLenum e = error_;
        error_ = GL_NO_ERROR;
        return e;
    }
    void color4f(GLfloat r, GLfloat g, GLfloat b, GLfloat a) override { record("color4f", {r, g, b, a}); }
    void blendFunc(GLenum s, GLenum d) override { record("blendFunc", {double(s), double(d)}); }
    void pushAttrib(GLbitfield mask) override { record("pushAttrib", {double(mask)}); }
    void popAttrib() override { record("popAttrib", {}); }
    void matrixMode(GLenum mode) override { record("matrixMode", {double(mode)}); }
    void loadIdentity() override { record("loadIdentity", {}); }
    void pushMatrix() override { record("pushMatrix", {}); }
    void popMatrix() override { record("popMatrix", {}); }
    void translatef(GLfloat x, GLfloat y, GLfloat z) override { record("translatef", {x, y, z}); }
    void scalef(GLfloat x, GLfloat y, GLfloat z) override { record("scalef", {x, y, z}); }
    void rotatef(GLfloat d, GLfloat x, GLfloat y, GLfloat z) override { record("rotatef", {d, x, y, z}); }
    // Copies the 16 values at once, so the caller's array need not outlive the call.
    void multMatrixf(const GLfloat* m) override { record("multMatrixf", std::vector<double>(m, m + 16)); }
    void ortho(GLdouble l, GLdouble r, GLdouble b, GLdouble t, GLdouble n, GLdouble f) override {
        record("ortho", {l, r, b, t, n, f});
    }
    void viewport(GLint x, GLint y, GLsizei w, GLsizei h) override {
        record("viewport", {double(x), double(y), double(w), double(h)});
    }

    GLuint genTexture() override {
        std::lock_guard<std::mutex> guard(mutex_);
        // Uses logCall rather than record because the lock is already held and has to cover the
        // state change below as well. The other methods that track state do the same.
        logCall({"genTexture", {}});
        // Increments first, so names start at 1; 0 is GL's name for no texture.
        GLuint name = ++nextName_;
        live_.insert(name);
        return name;
    }
    void deleteTexture(GLuint name) override {
        std::lock_guard<std::mutex> guard(mutex_);
        logCall({"deleteTexture", {double(name)}});
        live_.erase(name);
    }
    GLboolean isTexture(GLuint name) override {
        std::lock_guard<std::mutex> guard(mutex_);
        return live_.count(name) ? GL_TRUE : GL_FALSE;
    }
    void bindTexture(GLenum target, GLuint name) override {
        std::lock_guard<std::mutex> guard(mutex_);
        logCall({"bindTexture", {double(target), double(name)}});
        bound_ = name;
    }
    void texParameteri(GLenum t, GLenum n, GLint v) override {
        record("texParameteri", {double(t), double(n), double(v)});
    }
    void texEnvi(GLenum t, GLenum n, GLint v) override {
        record("texEnvi", {double(t), double(n), double(v)});
    }
    void pixelStorei(GLenum n, GLint v) override { record("pixelStorei", {double(n), double(v)}); }
    void texImage2D(GLenum target, GLint internalFormat, GLsizei w, GLsizei h, GLenum format, GLenum,
                    const void*) override {
        std::lock_guard<std::mutex> guard(mutex_);
        // The pixel pointer is not looked at, so initial contents passed here appear in neither
        // the log nor the uploads.
        logCall(
            {"texImage2D", {double(target), double(internalFormat), double(w), double(h), double(format)}});
        // The call is logged even when it fails, and the failure shows through getError alone. A
        // successful allocation leaves an earlier unread error in place.
        if (refuseAll_) {
            error_ = GL_INVALID_OPERATION;
        } else if (!allocationErrors_.empty()) {
            error_ = allocationErrors_.front();
            allocationErrors_.pop_front();
        }
    }
    void texSubImage2D(GLenum target, GLint x, GLint y, GLsizei w, GLsizei h, GLenum format, GLenum,
                       const void* data) override {
        std::lock_guard<std::mutex> guard(mutex_);
        logCall(
            {"texSubImage2D", {double(target), double(x), double(y), double(w), double(h), double(format)}});
        Upload u{x, y, w, h, format, {}};
        // One byte per channel is assumed, since the type argument is ignored; formats not named
        // here count as one channel.
        size_t channels = format == GL_RGBA ? 4 : format == GL_RGB ? 3 : format == GL_LUMINANCE_ALPHA ? 2 : 1;
        // A row length of 0 means rows as wide as the upload. For a 2-pixel-wide RGBA upload from
        // rows of 8 pixels, row 1 starts at byte 32 and 8 bytes are taken from it.
        size_t rowLength = rowLength_ > 0 ? size_t(rowLength_) : size_t(w);
        const auto* bytes = static_cast<const unsigned char*>(data);
        for (GLsizei row = 0; row < h; ++row) {
            const unsigned char* start = bytes + row * rowLength * channels;
            u.bytes.insert(u.bytes.end(), start, start + size_t(w) * channels);
        }
        uploads_.push_back(std::move(u));
    }
    void enableClientState(GLenum a) override {
        std::lock_guard<std::mutex> guard(mutex_);
        logCall({"enableClientState", {double(a)}});
        clientStates_.insert(a);
    }
    void disableClientState(GLenum a) override {
        std::lock_guard<std::mutex> guard(mutex_);
        logCall({"disableClientState", {double(a)}});
        clientStates_.erase(a);
    }
    void vertexPointer(GLint size, GLenum, GLsizei stride, const void* p) override {
        std::lock_guard<std::mutex> guard(mutex_);
        logCall({"vertexPointer", {double(size), double(stride)}});
        // Keeps the address and not the data, as GL does; the array has to stay valid until the
        // draw that reads it.
        vertex_ = {size, stride, p};
    }
    void texCoordPointer(GLint size, GLenum, GLsizei stride, const void* p) override {
        std::lock_guard<std::mutex> guard(mutex_);
        logCall({"texCoordPointer", {double(size), double(stride)}});
        texCoord_ = {size, stride, p};
    }
    void colorPointer(GLint size, GLenum, GLsizei stride, const void* p) override {
        std::lock_guard<std::mutex> guard(mutex_);
        logCall({"colorPointer", {double(size), double(stride)}});
        colour_ = {size, stride, p};
    }
    void drawArrays(GLenum mode, GLint first, GLsizei count) override {
        std::lock_guard<std::mutex> guard(mutex_);
        logCall({"drawArrays", {double(mode), double(first), double(count)}});
        Draw d;
        d.mode = mode;
        d.count = count;
        d.boundTexture = bound_;
        d.vertexSize = vertex_.size;
        // Starts at first, so index 0 of the copied arrays is the draw's first vertex and not the
        // start of the caller's array.
        for (GLsizei i = first; i < first + count; ++i) {
            // Disabled arrays are not read: their pointers may be left over from an earlier draw
            // whose data is gone.
            if (clientStates_.count(GL_VERTEX_ARRAY)) copyFloats(vertex_, i, d.positions);
            if (clientStates_.count(GL_TEXTURE_COORD_ARRAY)) copyFloats(texCoord_, i, d.texCoords);
            if (clientStates_.count(GL_COLOR_ARRAY)) {
                // Stride is in bytes, and 0 means packed; with one byte per component, that equals
                // the component count.
                size_t stride = colour_.stride ? size_t(colour_.stride) : size_t(colour_.size);
                const auto* p = static_cast<const unsigned char*>(colour_.pointer) + i * stride;
                d.colours.insert(d.colours.end(), p, p + colour_.size);
            }
        }
        draws_.push_back(std::move(d));
    }

  private:
    // What is read is what the frame has drawn by its end: quads still queued are drawn first.
    void settle() const {
        // Flushes only while this backend is installed; otherwise the queued quads would be drawn
        // into a different one.
        if (&ofGetGlBackend() == this) flushQuadBatch();
    }
    struct Pointer {
        GLint size = 0;
        GLsizei stride = 0;
        const void* pointer = nullptr;
    };
    static void copyFloats(const Pointer& p, GLsizei i, std::vector<float>& out) {
        // A stride of 0 means packed floats, so 3 components give 12 bytes. With a stride of 20,
        // vertex 2 starts at byte 40.
        size_t stride = p.stride ? size_t(p.stride) : size_t(p.size) * sizeof(float);
        const auto* base = static_cast<const unsigned char*>(p.pointer) + i * stride;
        for (GLint k = 0; k < p.size; ++k) {
            float f;
            // Copied bytewise because an interleaved array gives no guarantee that base is aligned
            // for a float.
            std::memcpy(&f, base + k * sizeof(float), sizeof f);
            out.push_back(f);
        }
    }
    void record(const char* name, std::vector<double> args) {
        std::lock_guard<std::mutex> guard(mutex_);
        // pixelStorei arrives through here, so the row length used by texSubImage2D is picked up
        // at this point, before args is moved away below.
        if (std::strcmp(name, "pixelStorei") == 0 && args[0] == GL_UNPACK_ROW_LENGTH)
            rowLength_ = GLint(args[1]);
        logCall({name, std::move(args)});
    }
    // With mutex_ held.
    void logCall(Call call) {
        // Comes before the push below, which moves the name out of call.
        if (std::this_thread::get_id() != owner_) foreign_.push_back(call.name);
        log_.push_back(std::move(call));
    }

    // Mutable so that the const readers can lock it.
    mutable std::mutex mutex_;
    std::vector<Call> log_;
    // Fixed at construction, so the backend has to be created on the thread that is meant to make
    // the GL calls.
    const std::thread::id owner_ = std::this_thread::get_id();
    std::vector<std::string> foreign_;
    std::vector<Draw> draws_;
    std::vector<Upload> uploads_;
    std::deque<GLenum> allocationErrors_;
    bool refuseAll_ = false;
    GLenum error_ = GL_NO_ERROR;
    GLuint nextName_ = 0;
    GLuint bound_ = 0;
    GLint rowLength_ = 0;
    std::set<GLuint> live_;
    std::set<GLenum> clientStates_;
    Pointer vertex_, texCoord_, colour_;
    GlBackend* previous_ = nullptr;
};
