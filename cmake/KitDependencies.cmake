# Every dependency comes from Debian's packages (scripts/setup installs them).
find_package(Threads REQUIRED)
# The build writes the libraries' version scripts with it.
find_package(Python3 REQUIRED COMPONENTS Interpreter)
find_package(CURL 7.84 REQUIRED)
find_package(OpenSSL REQUIRED)
# Boost 1.74 has no JSON library: the 1.81 packages are the ones to use.
find_package(Boost 1.81.0 EXACT REQUIRED CONFIG COMPONENTS json)
find_package(fmt REQUIRED)
find_package(nlohmann_json 3 REQUIRED)

find_path(CONCURRENTQUEUE_INCLUDE_DIR concurrentqueue/blockingconcurrentqueue.h REQUIRED)
if(NOT TARGET kit::concurrentqueue)
  add_library(kit_concurrentqueue INTERFACE)
  add_library(kit::concurrentqueue ALIAS kit_concurrentqueue)
  target_include_directories(kit_concurrentqueue INTERFACE "${CONCURRENTQUEUE_INCLUDE_DIR}/concurrentqueue")
endif()

# libskyrest and libskypush bind libcurl and OpenSSL from the process instead of naming them
# (the host loads them first); they only need their headers to compile.
add_library(kit_curl_headers INTERFACE)
target_include_directories(kit_curl_headers INTERFACE ${CURL_INCLUDE_DIRS})
add_library(kit_openssl_headers INTERFACE)
target_include_directories(kit_openssl_headers INTERFACE ${OPENSSL_INCLUDE_DIR})
