# Libraries of the browser build, compiled with the WebAssembly toolchain from
# Debian's source packages (scripts/web fetches them into MMC_WEB_DEPENDENCIES
# with hosts/web/fetch-sources). nlohmann-json is headers only: the system's copy.
set(MMC_WEB_DEPENDENCIES "${CMAKE_BINARY_DIR}/deps" CACHE PATH "Unpacked Debian source packages of zlib and pugixml")

file(GLOB MMC_ZLIB_DIR LIST_DIRECTORIES true "${MMC_WEB_DEPENDENCIES}/zlib-*")
file(GLOB MMC_PUGIXML_DIR LIST_DIRECTORIES true "${MMC_WEB_DEPENDENCIES}/pugixml-*")
if(NOT MMC_ZLIB_DIR OR NOT MMC_PUGIXML_DIR)
  message(FATAL_ERROR "The sources of zlib and pugixml are not in ${MMC_WEB_DEPENDENCIES}: "
                      "run hosts/web/fetch-sources ${MMC_WEB_DEPENDENCIES} (scripts/web does)")
endif()
list(GET MMC_ZLIB_DIR 0 MMC_ZLIB_DIR)
list(GET MMC_PUGIXML_DIR 0 MMC_PUGIXML_DIR)

set(MMC_ZLIB_SOURCES adler32 compress crc32 deflate gzclose gzlib gzread gzwrite infback inffast inflate
                     inftrees trees uncompr zutil)
list(TRANSFORM MMC_ZLIB_SOURCES PREPEND "${MMC_ZLIB_DIR}/")
list(TRANSFORM MMC_ZLIB_SOURCES APPEND ".c")
add_library(web_zlib STATIC ${MMC_ZLIB_SOURCES})
target_include_directories(web_zlib SYSTEM PUBLIC ${MMC_ZLIB_DIR})
# Without it zlib's gz functions declare their own lseek and friends.
target_compile_definitions(web_zlib PRIVATE HAVE_UNISTD_H)
target_compile_options(web_zlib PRIVATE -w)
add_library(ZLIB::ZLIB ALIAS web_zlib)

add_library(web_pugixml STATIC "${MMC_PUGIXML_DIR}/src/pugixml.cpp")
target_include_directories(web_pugixml SYSTEM PUBLIC "${MMC_PUGIXML_DIR}/src")
target_compile_options(web_pugixml PRIVATE -w)
add_library(pugixml::pugixml ALIAS web_pugixml)

# Only the json headers, not the rest of the system's include folder.
find_path(MMC_JSON_INCLUDE nlohmann/json.hpp PATHS /usr/include NO_CMAKE_FIND_ROOT_PATH REQUIRED)
file(COPY "${MMC_JSON_INCLUDE}/nlohmann" DESTINATION "${CMAKE_BINARY_DIR}/json-include")
add_library(web_json INTERFACE)
target_include_directories(web_json SYSTEM INTERFACE "${CMAKE_BINARY_DIR}/json-include")
add_library(nlohmann_json::nlohmann_json ALIAS web_json)
