# The skeleton benchmark reads the sample figure's atlas from data/ and opens a window: run it
# with scripts/with-xvfb.
target_compile_definitions(bench_${_name} PRIVATE ZENTRI_DATA_DIR="${PROJECT_SOURCE_DIR}/data")
