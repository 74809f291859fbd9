# Everything compiled names its files relative to the repository, as Debian's reproducible
# builds do (dpkg-buildflags' fixfilepath: -ffile-prefix-map=<source root>=.): __FILE__ in the
# source locations of log records reads ./skyrest/..., and the debug information names
# ./skyrest/... and ./build/<name> instead of the build machine's folders, so no library carries
# the path it was built in. The build folders inside the repository are mapped with it.
#
# ccache with a base_dir hands the compiler the same files as paths relative to the build
# folder (../../skyrest/...); the second map gives those the same names.
set(KIT_PATH_MAP_FLAGS "-ffile-prefix-map=${PROJECT_SOURCE_DIR}=.")
file(RELATIVE_PATH kit_source_from_build "${PROJECT_BINARY_DIR}" "${PROJECT_SOURCE_DIR}")
string(REGEX REPLACE "/$" "" kit_source_from_build "${kit_source_from_build}")
if(kit_source_from_build)
  list(APPEND KIT_PATH_MAP_FLAGS "-ffile-prefix-map=${kit_source_from_build}=.")
endif()
add_compile_options(${KIT_PATH_MAP_FLAGS})
