# Tests that talk to an X server: each runs under a private Xvfb.
set(_needs_display ON)
