# The data checker of tools/datacheck is tested here.
target_link_libraries(${_target} PRIVATE zentri_datacheck)
