#pragma once

// The window the drawn-frame benchmarks draw in.
#include <GL/glew.h>
// GLEW must come before the other OpenGL headers.
#include <GL/freeglut.h>

#include <cstdlib>
#include <string>

// Opens a double-buffered window of that size with an OpenGL 2.1 compatibility context, titled by
// the program's name; false, with nothing opened, without a display.
inline bool openGlWindow(const char* program, int width, int height) {
    if (getenv("DISPLAY") == nullptr) return false;
    int argc = 1;
    std::string name = program;
    char* argv[] = {name.data(), nullptr};
    glutInit(&argc, argv);
    glutInitContextVersion(2, 1);
    glutInitContextProfile(GLUT_COMPATIBILITY_PROFILE);
    glutInitDisplayMode(GLUT_RGBA | GLUT_DOUBLE);
    glutInitWindowSize(width, height);
    glutCreateWindow(program);
    glewInit();
    return true;
}
