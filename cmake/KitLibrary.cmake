# kit_add_library(<name> SOURCES ...)
# One of the kit's shared libraries: versioned, hidden by default, headers addressed from the
# repository root (<devscout/...>, <skyrest/...>), <NAME>_BUILDING defined while it is compiled,
# C++20 required of its users, hardened, and exporting exactly the names of its export list.
function(kit_add_library name)
  cmake_parse_arguments(ARG "" "" "SOURCES" ${ARGN})
  add_library(${name} SHARED ${ARG_SOURCES})
  add_library(velmorin::${name} ALIAS ${name})
  string(TOUPPER "${name}" upper)
  target_compile_definitions(${name} PRIVATE ${upper}_BUILDING)
  target_include_directories(${name} PUBLIC
    $<BUILD_INTERFACE:${PROJECT_SOURCE_DIR}>
    $<INSTALL_INTERFACE:${CMAKE_INSTALL_INCLUDEDIR}/velmorin>)
  target_compile_options(${name} PRIVATE -Wall -Wextra)
  set_target_properties(${name} PROPERTIES
    VERSION ${PROJECT_VERSION}
    SOVERSION ${PROJECT_VERSION_MAJOR}
    EXPORT_NAME ${name})
  target_compile_features(${name} PUBLIC cxx_std_20)
  kit_harden(${name})
  kit_stay_loaded(${name})
  set(objects "")
  foreach(source IN LISTS ARG_SOURCES)
    if(source MATCHES "^\\$<TARGET_OBJECTS:")
      list(APPEND objects "${source}")
    endif()
  endforeach()
  kit_export_listed_names(${name} ${objects})
  set_property(GLOBAL APPEND PROPERTY KIT_LIBRARIES ${name})
endfunction()

# kit_export_listed_names(<library> [<extra objects>...])
# The library's version script is written from its export list (tests/link/symbols/<name>.txt,
# which the symbol test reads too) right before each link: the listed names under one version
# node VELMORIN_<NAME>_<major>, everything else local.
function(kit_export_listed_names target)
  set(list "${PROJECT_SOURCE_DIR}/tests/link/symbols/${target}.txt")
  if(NOT EXISTS "${list}")
    message(FATAL_ERROR "${target}: no export list ${list}")
  endif()
  string(TOUPPER "${target}" upper)
  set(map "${CMAKE_CURRENT_BINARY_DIR}/${target}.map")
  set(scripts "${PROJECT_SOURCE_DIR}/cmake/kit_version_script.py" "${PROJECT_SOURCE_DIR}/cmake/kit_exports.py")
  add_custom_command(TARGET ${target} PRE_LINK
    COMMAND "${Python3_EXECUTABLE}" "${PROJECT_SOURCE_DIR}/cmake/kit_version_script.py" "${list}"
            "VELMORIN_${upper}_${PROJECT_VERSION_MAJOR}" "${map}" "$<TARGET_OBJECTS:${target}>" ${ARGN}
    COMMAND_EXPAND_LISTS VERBATIM)
  target_link_options(${target} PRIVATE "LINKER:--version-script=${map}")
  set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS "${list}" ${scripts})
endfunction()

# kit_use_common(<target> <piece> ...)
# Compiles pieces of common/ into <target>: they cross between the libraries as shared source,
# never as a library of their own.
function(kit_use_common target)
  foreach(piece IN LISTS ARGN)
    if(NOT DEFINED KIT_COMMON_${piece})
      message(FATAL_ERROR "kit_use_common: unknown piece '${piece}'")
    endif()
    target_sources(${target} PRIVATE ${KIT_COMMON_${piece}})
  endforeach()
endfunction()

# kit_public_headers(<library> <header>...)
# The headers a host includes, by path from the repository root: the library's public file set,
# installed under include/velmorin with the same paths, and the only headers that are installed.
function(kit_public_headers target)
  list(TRANSFORM ARGN PREPEND "${PROJECT_SOURCE_DIR}/")
  target_sources(${target} PUBLIC FILE_SET HEADERS BASE_DIRS "${PROJECT_SOURCE_DIR}" FILES ${ARGN})
endfunction()

# kit_bound_from_process(<library> [KIT <kit library>...] SYSTEM <imported target>...
#                        PKGCONFIG <module>...)
# Libraries the kit library binds from the process instead of naming them: the host loads them
# first. Whoever links the library (in the build tree or through the installed package) gets
# exactly these named among its own needed libraries, also under --as-needed, without --as-needed
# being turned off for anything else on its link line. PKGCONFIG names Debian's pkg-config
# modules of the SYSTEM libraries, for the library's .pc file.
function(kit_bound_from_process target)
  cmake_parse_arguments(ARG "" "" "KIT;SYSTEM;PKGCONFIG" ${ARGN})
  set(build "")
  set(install "")
  # In the host's loading order: the system libraries, then the kit's.
  foreach(lib IN LISTS ARG_SYSTEM)
    list(APPEND build "$<TARGET_LINKER_FILE:${lib}>")
    list(APPEND install "$<TARGET_LINKER_FILE:${lib}>")
  endforeach()
  foreach(lib IN LISTS ARG_KIT)
    list(APPEND build "$<TARGET_LINKER_FILE:${lib}>")
    list(APPEND install "$<TARGET_LINKER_FILE:velmorin::${lib}>")
  endforeach()
  list(JOIN build "," build)
  list(JOIN install "," install)
  # One option each, so that neither a second library's scope nor de-duplication can split it.
  target_link_options(${target} INTERFACE
    "$<BUILD_INTERFACE:LINKER:--push-state,--no-as-needed,${build},--pop-state>"
    "$<INSTALL_INTERFACE:LINKER:--push-state,--no-as-needed,${install},--pop-state>")
  # The kit libraries also as link items, for their usage requirements and run paths; the system
  # ones so in the build tree only, where tests use their headers.
  set(system_in_build_tree ${ARG_SYSTEM})
  list(TRANSFORM system_in_build_tree REPLACE "^(.+)$" "$<BUILD_INTERFACE:\\1>")
  target_link_libraries(${target} INTERFACE ${ARG_KIT} ${system_in_build_tree})
  set_target_properties(${target} PROPERTIES KIT_BOUND_KIT "${ARG_KIT}" KIT_BOUND_PKGCONFIG "${ARG_PKGCONFIG}")
endfunction()

# kit_link_logger(<library>)
# The library names libtracekit; a host never calls it. In the build tree, tests and benchmarks
# compile the library's private headers and so link the logger too; through the installed
# package a host's linker is only told where libtracekit lies, to check the library's references.
function(kit_link_logger target)
  target_link_libraries(${target} PRIVATE tracekit INTERFACE $<BUILD_INTERFACE:tracekit>)
  target_link_options(${target} INTERFACE
    "$<INSTALL_INTERFACE:LINKER:-rpath-link,$<TARGET_FILE_DIR:velmorin::tracekit>>")
endfunction()

# kit_stay_loaded(<library>)
# The kit's libraries keep state for the life of the process (worker threads, the logger's
# names, objects made once and never destroyed), so unloading one would leave threads running in
# unmapped code and leak what it made. They are never unloaded, also after a dlclose.
function(kit_stay_loaded target)
  target_link_options(${target} PRIVATE "LINKER:-z,nodelete")
endfunction()
