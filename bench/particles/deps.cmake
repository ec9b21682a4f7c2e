# The particle benchmark reads the sample sprite from data/; it draws through a backend that
# draws nothing, so it needs no display.
target_compile_definitions(bench_${_name} PRIVATE ZENTRI_DATA_DIR="${PROJECT_SOURCE_DIR}/data")
