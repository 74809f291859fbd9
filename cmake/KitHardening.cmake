# Debian's default hardening for the kit's libraries: the flags dpkg-buildflags gives with every
# hardening feature on (stack protector, fortified sources, format checks, full RELRO and
# BIND_NOW), taken from dpkg-buildflags itself so they follow what the system's packages use.
# Optimisation and debug flags stay with the build type, the path mapping with KitPathMap.cmake.
# Sanitizer builds go without: fortified sources hide faults from the sanitizers' own checks.
option(KIT_HARDENING "Build the libraries with Debian's hardening flags (from dpkg-buildflags)" ON)

set(KIT_HARDENING_COMPILE_FLAGS "")
set(KIT_HARDENING_LINK_FLAGS "")
if(KIT_HARDENING AND NOT KIT_SANITIZE)
  find_program(DPKG_BUILDFLAGS dpkg-buildflags)
  if(NOT DPKG_BUILDFLAGS)
    message(FATAL_ERROR "KIT_HARDENING needs dpkg-buildflags (Debian package dpkg-dev); "
                        "install it or configure with -DKIT_HARDENING=OFF")
  endif()
  function(_kit_buildflags kind out)
    execute_process(COMMAND ${CMAKE_COMMAND} -E env DEB_BUILD_MAINT_OPTIONS=hardening=+all
                            ${DPKG_BUILDFLAGS} --get ${kind}
      OUTPUT_VARIABLE flags OUTPUT_STRIP_TRAILING_WHITESPACE RESULT_VARIABLE status)
    if(NOT status EQUAL 0)
      message(FATAL_ERROR "dpkg-buildflags --get ${kind} failed")
    endif()
    separate_arguments(flags UNIX_COMMAND "${flags}")
    set(${out} "${flags}" PARENT_SCOPE)
  endfunction()
  _kit_buildflags(CPPFLAGS cppflags)
  _kit_buildflags(CXXFLAGS cxxflags)
  _kit_buildflags(LDFLAGS ldflags)
  foreach(flag IN LISTS cppflags cxxflags)
    if(flag MATCHES "^-D_FORTIFY_SOURCE=")
      # Fortified sources need optimisation; a Debug build would only warn about it.
      list(APPEND KIT_HARDENING_COMPILE_FLAGS "$<$<NOT:$<CONFIG:Debug>>:${flag}>")
    elseif(flag MATCHES "^-fstack-protector|^-fstack-clash-protection|^-fcf-protection|^-Wformat|^-Werror=format-security")
      list(APPEND KIT_HARDENING_COMPILE_FLAGS "${flag}")
    endif()
  endforeach()
  foreach(flag IN LISTS ldflags)
    if(flag MATCHES "^-Wl,-z,(relro|now)$")
      list(APPEND KIT_HARDENING_LINK_FLAGS "${flag}")
    endif()
  endforeach()
  list(REMOVE_DUPLICATES KIT_HARDENING_COMPILE_FLAGS)
  message(STATUS "Hardening of the libraries: ${KIT_HARDENING_COMPILE_FLAGS} ${KIT_HARDENING_LINK_FLAGS}")
endif()

# kit_harden(<target>): the hardening flags on a library target (or the objects it is made of).
function(kit_harden target)
  target_compile_options(${target} PRIVATE ${KIT_HARDENING_COMPILE_FLAGS})
  get_target_property(type ${target} TYPE)
  if(NOT type STREQUAL "OBJECT_LIBRARY")
    target_link_options(${target} PRIVATE ${KIT_HARDENING_LINK_FLAGS})
  endif()
endfunction()
