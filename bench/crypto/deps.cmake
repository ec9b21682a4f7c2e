# OpenSSL's libcrypto is the peer the benchmarks compare against; the game does not link it.
find_package(OpenSSL REQUIRED)
target_link_libraries(bench_${_name} PRIVATE OpenSSL::Crypto)
