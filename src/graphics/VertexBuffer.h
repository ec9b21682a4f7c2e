#pragma once

#include <cstdint>

class ofBaseHasTexture;

// One vertex as the arrays are drawn from: position in the current drawing coordinates, an unused
// third coordinate (0), colour bytes red, green, blue, alpha, texture coordinates in image pixels.
struct Vertex {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
    uint8_t r = 0;
    uint8_t g = 0;
    uint8_t b = 0;
    uint8_t a = 0;
    float u = 0.0f;
    float v = 0.0f;
};
static_assert(sizeof(Vertex) == 24, "vertices are drawn with a stride of 24 bytes");

// A triangle with the image whose texture it uses (may be null) and its batch mode.
struct VertexTriangle {
    Vertex vertices[3];
    ofBaseHasTexture* image = nullptr;
    int32_t mode = 0;
};

// A quad of corners 0, 1, 2, 3, drawn as the triangles (0, 1, 3) and (3, 2, 1).
struct VertexQuad {
    Vertex vertices[4];
    ofBaseHasTexture* image = nullptr;
    int32_t mode = 0;
};

// Batches textured, coloured triangles and draws each batch with one call: a change of image or
// mode, a full buffer and flush draw what is pending. Drawing thread only.
class VertexBuffer {
  public:
    virtual ~VertexBuffer() = default;
    virtual void addTriangle(const VertexTriangle& triangle) = 0;
    virtual void addQuad(const VertexQuad& quad) = 0;
    virtual void flush() = 0;
};
