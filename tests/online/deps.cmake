target_link_libraries(${_target} PRIVATE zentri_standins)
# The stand-ins program, as a person starts it.
target_compile_definitions(${_target} PRIVATE ZENTRI_STAND_INS_BINARY="$<TARGET_FILE:zentri-stand-ins>")
add_dependencies(${_target} zentri-stand-ins)
