# Tests that draw with OpenGL: each runs under a private Xvfb with Mesa's software renderer.
set(_needs_display ON)
# The display rule adds the label "gl", which is this folder's name already; a second label would
# be split from its list when the test properties are written, and the environment (leak detection
# off) would be lost with it.
set(_labels "")
