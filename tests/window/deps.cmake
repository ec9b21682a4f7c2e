# Each test opens a real window under a private Xvfb; one starts the program itself.
set(_needs_display ON)
target_compile_definitions(${_target} PRIVATE ZENTRI_GAME_BINARY="$<TARGET_FILE:zentri-alto>")
add_dependencies(${_target} zentri-alto)
# The random-input test sends its events through the XTest extension.
target_link_libraries(${_target} PRIVATE X11::Xtst)
# The online test talks to stand-in servers started in the test.
target_link_libraries(${_target} PRIVATE zentri_standins)
