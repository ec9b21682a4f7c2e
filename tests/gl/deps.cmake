# Tests that draw with OpenGL: each runs under a private Xvfb with Mesa's software renderer.
set(_needs_display ON)
