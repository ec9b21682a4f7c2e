#pragma once

#include <GL/glew.h>

#include <cstddef>

// Textured quads drawn one after another with the same texture and the same GL state go out as one
// draw. A quad joins the pending batch when its texture matches; any other texture, a colour,
// blend, scissor or projection change, a draw that does not pass through here, and the end of the
// frame flush it first, so what is drawn and its order stay exactly as without batching. Matrix
// changes do not break a batch: each quad is kept in the coordinates of the matrix the batch began
// under. Main (drawing) thread only.

// Queues the quad (x0, y0)-(x1, y1) at depth z, texture coordinates (t0, u0)-(t1, u1), under the
// current model-view matrix.
void queueTexturedQuad(GLenum target, GLuint texture, float x0, float y0, float x1, float y1, float z,
                       float t0, float u0, float t1, float u1);
// Draws what is pending.
void flushQuadBatch();
// Drops what is pending without drawing it (a lost context, a fresh drawing state).
void discardQuadBatch();
std::size_t pendingBatchedQuads();

// The model-view matrix the kit's matrix calls have built (column-major), mirrored here so that
// quads drawn under different matrices can share a batch.
void shadowMatrixPush();
void shadowMatrixPop();
void shadowMatrixIdentity();
// Identity and an empty stack: a fresh drawing state.
void shadowMatrixReset();
void shadowMatrixMultiply(const float* m);
const float* shadowMatrix();
