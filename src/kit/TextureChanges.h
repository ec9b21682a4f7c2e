#pragma once

#include <vector>

#include <GL/glew.h>

// The names of the textures changed since the last call (allocated, filled, set up or deleted),
// each once; main thread only.
std::vector<GLuint> ofTakeChangedTextures();
