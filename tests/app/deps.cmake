# The program itself, started without a display.
target_compile_definitions(${_target} PRIVATE ZENTRI_GAME_BINARY="$<TARGET_FILE:zentri-alto>")
add_dependencies(${_target} zentri-alto)
target_link_libraries(${_target} PRIVATE zentri_standins)
