# The start-up time is measured on the program itself.
target_compile_definitions(bench_${_name} PRIVATE ZENTRI_GAME_BINARY="$<TARGET_FILE:zentri-alto>")
add_dependencies(bench_${_name} zentri-alto)
