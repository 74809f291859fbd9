# Install tree: versioned libraries, headers, an exported CMake package and pkg-config files.
include(CMakePackageConfigHelpers)

get_property(kit_libraries GLOBAL PROPERTY KIT_LIBRARIES)
install(TARGETS ${kit_libraries} kit_curl_headers kit_openssl_headers
  EXPORT VelmorinKitTargets
  LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR}
  INCLUDES DESTINATION ${CMAKE_INSTALL_INCLUDEDIR}/velmorin)

foreach(dir common devscout skyrest skypush devlink)
  install(DIRECTORY ${PROJECT_SOURCE_DIR}/${dir}/ DESTINATION ${CMAKE_INSTALL_INCLUDEDIR}/velmorin/${dir}
    FILES_MATCHING PATTERN "*.h" PATTERN "*.hpp")
endforeach()
install(DIRECTORY ${PROJECT_SOURCE_DIR}/platform/tracekit/include/ DESTINATION ${CMAKE_INSTALL_INCLUDEDIR}/velmorin)

install(EXPORT VelmorinKitTargets NAMESPACE velmorin:: DESTINATION ${CMAKE_INSTALL_LIBDIR}/cmake/VelmorinKit)
configure_package_config_file(${PROJECT_SOURCE_DIR}/cmake/VelmorinKitConfig.cmake.in
  ${PROJECT_BINARY_DIR}/VelmorinKitConfig.cmake
  INSTALL_DESTINATION ${CMAKE_INSTALL_LIBDIR}/cmake/VelmorinKit)
write_basic_package_version_file(${PROJECT_BINARY_DIR}/VelmorinKitConfigVersion.cmake
  COMPATIBILITY SameMajorVersion)
install(FILES ${PROJECT_BINARY_DIR}/VelmorinKitConfig.cmake ${PROJECT_BINARY_DIR}/VelmorinKitConfigVersion.cmake
  DESTINATION ${CMAKE_INSTALL_LIBDIR}/cmake/VelmorinKit)

# pkg-config: the libraries that libskyrest and libskypush bind from the process are listed as
# their Libs so a plain pkg-config link line loads them too.
set(kit_pc_extra_devscout "")
set(kit_pc_extra_skyrest "-ldevscout -lcurl -lssl -lcrypto")
set(kit_pc_extra_skypush "-lcrypto")
set(kit_pc_extra_devlink "")
set(kit_pc_extra_tracekit "")
foreach(lib IN LISTS kit_libraries)
  set(KIT_PC_NAME ${lib})
  set(KIT_PC_EXTRA "${kit_pc_extra_${lib}}")
  configure_file(${PROJECT_SOURCE_DIR}/cmake/kit.pc.in ${PROJECT_BINARY_DIR}/pkgconfig/velmorin-${lib}.pc @ONLY)
  install(FILES ${PROJECT_BINARY_DIR}/pkgconfig/velmorin-${lib}.pc DESTINATION ${CMAKE_INSTALL_LIBDIR}/pkgconfig)
endforeach()
