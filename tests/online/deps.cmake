target_link_libraries(${_target} PRIVATE zentri_standins)
