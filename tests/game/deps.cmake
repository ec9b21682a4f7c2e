# The data checker of tools/datacheck is tested here and built as the program zentri-check-data.
set(_datacheck_dir ${PROJECT_SOURCE_DIR}/tools/datacheck)
target_sources(${_target} PRIVATE ${_datacheck_dir}/GameDataChecker.cpp)
target_include_directories(${_target} PRIVATE ${PROJECT_SOURCE_DIR}/tools)
if(NOT TARGET zentri-check-data)
  add_executable(zentri-check-data ${_datacheck_dir}/main.cpp ${_datacheck_dir}/GameDataChecker.cpp)
  target_include_directories(zentri-check-data PRIVATE ${PROJECT_SOURCE_DIR}/tools)
  target_link_libraries(zentri-check-data PRIVATE "$<LINK_LIBRARY:WHOLE_ARCHIVE,zentri>")
endif()
