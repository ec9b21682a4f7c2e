#pragma once

#include <cstddef>
#include <vector>

#include "graphics/VertexBuffer.h"

// The vertex buffer over OpenGL client-side arrays. Its capacity is fixed at construction; a
// primitive with more vertices than the whole capacity is refused (and logged).
class OGLVertexBuffer : public VertexBuffer {
  public:
    explicit OGLVertexBuffer(size_t capacity);
    ~OGLVertexBuffer() override = default;

    void addTriangle(const VertexTriangle& triangle) override;
    void addQuad(const VertexQuad& quad) override;
    void flush() override;

    size_t getCapacity() const { return vertices.size(); }
    uint32_t getCount() const { return count; }
    const Vertex* getVertices() const { return vertices.data(); }

  private:
    // Adds n vertices (3 or 6) taken from the array in order.
    void add(const Vertex* source, uint32_t n, ofBaseHasTexture* image, int32_t mode);

    std::vector<Vertex> vertices;
    uint32_t count = 0;
    ofBaseHasTexture* currentImage = nullptr;
    int32_t currentMode = 0;
};
