# The configuration tests check the enciphered values against OpenSSL's AES.
find_package(OpenSSL REQUIRED)
target_link_libraries(${_target} PRIVATE OpenSSL::Crypto)
