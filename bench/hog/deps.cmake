# The scene is read from the bundled data.
target_compile_definitions(bench_${_name} PRIVATE ZENTRI_DATA_DIR="${PROJECT_SOURCE_DIR}/data")
