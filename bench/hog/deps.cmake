# The scene is read from the bundled data.
target_compile_definitions(bench_${_name} PRIVATE ZENTRI_DATA_DIR="${PROJECT_SOURCE_DIR}/data")
# The drawn frame counts its GL calls with the tests' recording backend.
target_include_directories(bench_${_name} PRIVATE ${PROJECT_SOURCE_DIR}/tests)
