# kit_add_library(<name> SOURCES ...)
# One of the kit's shared libraries: versioned, hidden by default, headers addressed from the
# repository root (<devscout/...>, <skyrest/...>), and <NAME>_BUILDING defined while it is compiled.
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
  set_property(GLOBAL APPEND PROPERTY KIT_LIBRARIES ${name})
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
