# The install tree as a Debian host expects it: the versioned libraries (component Runtime);
# the headers a host includes, the CMake package and relocatable pkg-config files (component
# Development). A runtime/-dev split installs the two components into their packages.
include(CMakePackageConfigHelpers)

set(kit_cmake_dir "${CMAKE_INSTALL_LIBDIR}/cmake/VelmorinKit")
get_property(kit_libraries GLOBAL PROPERTY KIT_LIBRARIES)

# A build holding the generated test TLS material or test signing constants works against the
# test stand-ins only; installing it would hand those secrets to every host. The option lets a
# test tree be installed on purpose (the install tests set it for their own run).
option(KIT_INSTALL_TEST_SECRETS
  "Allow installing a build whose TLS material or signing constants are the generated test ones" OFF)
get_property(kit_test_secrets GLOBAL PROPERTY KIT_TEST_SECRETS)
if(kit_test_secrets)
  list(JOIN kit_test_secrets "\n  " kit_test_secrets_text)
  install(CODE "
    if(NOT DEFINED KIT_INSTALL_TEST_SECRETS)
      set(KIT_INSTALL_TEST_SECRETS ${KIT_INSTALL_TEST_SECRETS})
    endif()
    if(NOT KIT_INSTALL_TEST_SECRETS)
      message(FATAL_ERROR \"Refusing to install a build with test secrets:\\n  ${kit_test_secrets_text}\\n\"
                          \"Provision them and configure again, or set KIT_INSTALL_TEST_SECRETS=ON to install a test build.\")
    endif()" ALL_COMPONENTS)
endif()

foreach(lib IN LISTS kit_libraries)
  get_target_property(headers ${lib} HEADER_SETS)
  set(header_rule "")
  if(headers)
    set(header_rule FILE_SET HEADERS DESTINATION "${CMAKE_INSTALL_INCLUDEDIR}/velmorin" COMPONENT Development)
  endif()
  install(TARGETS ${lib} EXPORT VelmorinKit-${lib}
    LIBRARY DESTINATION "${CMAKE_INSTALL_LIBDIR}" COMPONENT Runtime NAMELINK_COMPONENT Development
    ${header_rule})
  install(EXPORT VelmorinKit-${lib} NAMESPACE velmorin:: FILE VelmorinKit-${lib}-targets.cmake
    DESTINATION "${kit_cmake_dir}" COMPONENT Development)
endforeach()

configure_package_config_file("${PROJECT_SOURCE_DIR}/cmake/VelmorinKitConfig.cmake.in"
  "${PROJECT_BINARY_DIR}/VelmorinKitConfig.cmake" INSTALL_DESTINATION "${kit_cmake_dir}")
write_basic_package_version_file("${PROJECT_BINARY_DIR}/VelmorinKitConfigVersion.cmake"
  COMPATIBILITY SameMajorVersion)
install(FILES "${PROJECT_BINARY_DIR}/VelmorinKitConfig.cmake" "${PROJECT_BINARY_DIR}/VelmorinKitConfigVersion.cmake"
  DESTINATION "${kit_cmake_dir}" COMPONENT Development)

# pkg-config: paths relative to the .pc file itself, so that a tree installed with --prefix or
# moved afterwards still points at itself. The libraries a kit library binds from the process
# come from Debian's own .pc files (Requires.private) and are linked in one scope that keeps them
# needed under --as-needed and leaves --as-needed alone for everything else.
find_package(PkgConfig REQUIRED)
set(kit_pc_dir "${CMAKE_INSTALL_LIBDIR}/pkgconfig")
file(RELATIVE_PATH kit_pc_up "/prefix/${kit_pc_dir}" "/prefix")
string(REGEX REPLACE "/$" "" kit_pc_up "${kit_pc_up}")
set(KIT_PC_PREFIX "\${pcfiledir}/${kit_pc_up}")
function(kit_pc_path out path)
  if(IS_ABSOLUTE "${path}")
    set(${out} "${path}" PARENT_SCOPE)
  else()
    set(${out} "\${prefix}/${path}" PARENT_SCOPE)
  endif()
endfunction()
kit_pc_path(KIT_PC_LIBDIR "${CMAKE_INSTALL_LIBDIR}")
kit_pc_path(KIT_PC_INCLUDEDIR "${CMAKE_INSTALL_INCLUDEDIR}/velmorin")

foreach(lib IN LISTS kit_libraries)
  get_target_property(headers ${lib} HEADER_SETS)
  if(NOT headers)
    continue()  # libtracekit: loaded by the kit's libraries, nothing for a host to compile against
  endif()
  get_target_property(bound_kit ${lib} KIT_BOUND_KIT)
  get_target_property(bound_modules ${lib} KIT_BOUND_PKGCONFIG)
  set(KIT_PC_NAME ${lib})
  set(KIT_PC_REQUIRES_PRIVATE "")
  set(KIT_PC_BOUND "")
  if(bound_modules)
    execute_process(COMMAND "${PKG_CONFIG_EXECUTABLE}" --libs ${bound_modules}
      OUTPUT_VARIABLE module_libs OUTPUT_STRIP_TRAILING_WHITESPACE RESULT_VARIABLE status)
    if(NOT status EQUAL 0)
      message(FATAL_ERROR "pkg-config found no ${bound_modules}")
    endif()
    separate_arguments(module_libs UNIX_COMMAND "${module_libs}")
    set(bound ${module_libs})
    foreach(item IN LISTS bound_kit)
      list(APPEND bound "-l${item}")
    endforeach()
    list(JOIN bound "," bound)
    list(JOIN bound_modules " " KIT_PC_REQUIRES_PRIVATE)
    set(KIT_PC_REQUIRES_PRIVATE "Requires.private: ${KIT_PC_REQUIRES_PRIVATE}")
    set(KIT_PC_BOUND "-Wl,--push-state,--no-as-needed,${bound},--pop-state ")
  endif()
  set(KIT_PC_LINK_PATH "")
  get_target_property(links ${lib} LINK_LIBRARIES)
  if(tracekit IN_LIST links)
    # libtracekit is named by the library; the linker looks for it beside the library.
    set(KIT_PC_LINK_PATH " -Wl,-rpath-link,\${libdir}")
  endif()
  configure_file("${PROJECT_SOURCE_DIR}/cmake/kit.pc.in" "${PROJECT_BINARY_DIR}/pkgconfig/velmorin-${lib}.pc" @ONLY)
  install(FILES "${PROJECT_BINARY_DIR}/pkgconfig/velmorin-${lib}.pc" DESTINATION "${kit_pc_dir}" COMPONENT Development)
endforeach()
