# The drawn frame runs the program on the bundled data (read from the source folder) in a window:
# run it with scripts/with-xvfb.
target_compile_definitions(bench_${_name} PRIVATE ZENTRI_SOURCE_DIR="${PROJECT_SOURCE_DIR}")
# The whole library, as in the tests: the title's parts register themselves.
set_property(TARGET bench_${_name} PROPERTY LINK_LIBRARIES ${ZENTRI_WHOLE_LIBRARY}
                                                           benchmark::benchmark)
