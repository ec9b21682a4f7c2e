# The stand-in servers and the test certificates of the online tests: their library when the
# tests are built, else their sources.
if(TARGET zentri_standins)
  target_link_libraries(bench_${_name} PRIVATE zentri_standins)
else()
  file(GLOB _standin_sources CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/tests/online/standins/*.cpp)
  list(FILTER _standin_sources EXCLUDE REGEX "/main\\.cpp$")
  target_sources(bench_${_name} PRIVATE ${_standin_sources})
  target_include_directories(bench_${_name} PRIVATE ${PROJECT_SOURCE_DIR}/tests)
  target_link_libraries(bench_${_name} PRIVATE Poco::Foundation Poco::Net Poco::NetSSL Poco::Crypto Poco::Util)
endif()
