# OpenSSL's libcrypto serves the tests as an independent reference; the game does not link it.
find_package(OpenSSL REQUIRED)
target_link_libraries(${_target} PRIVATE OpenSSL::Crypto)
