# The drawn frames use the bundled pictures and the test helpers that load them.
target_compile_definitions(bench_${_name} PRIVATE ZENTRI_DATA_DIR="${PROJECT_SOURCE_DIR}/data")
target_include_directories(bench_${_name} PRIVATE ${PROJECT_SOURCE_DIR}/tests)
