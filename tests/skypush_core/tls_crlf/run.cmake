# Writes three PEM-like texts with CR LF line ends, provisions a small build with them through
# skypush/tls_material.cmake, builds it and runs its check.
# cmake -DKIT_SOURCE_DIR=... -DWORK=... -DGENERATOR=... -DCXX=... -P run.cmake
file(REMOVE_RECURSE "${WORK}")
file(MAKE_DIRECTORY "${WORK}")
foreach(name client_cert client_key ca_cert)
  set(line "QUJDREVGR0hJSktMTU5PUFFSU1RVVldYWVphYmNkZWZnaGlqa2xtbm9wcXJzdHV2")
  set(text "-----BEGIN ${name}-----\r\n")
  foreach(i RANGE 5)
    string(APPEND text "${line}\r\n")
  endforeach()
  string(APPEND text "-----END ${name}-----\r\n")
  file(WRITE "${WORK}/${name}.pem" "${text}")
endforeach()
execute_process(
  COMMAND "${CMAKE_COMMAND}" -S "${CMAKE_CURRENT_LIST_DIR}" -B "${WORK}/build" -G "${GENERATOR}"
          "-DCMAKE_CXX_COMPILER=${CXX}" "-DKIT_SOURCE_DIR=${KIT_SOURCE_DIR}"
          "-DSKYPUSH_CLIENT_CERT_PEM=${WORK}/client_cert.pem" "-DSKYPUSH_CLIENT_KEY_PEM=${WORK}/client_key.pem"
          "-DSKYPUSH_CA_CERT_PEM=${WORK}/ca_cert.pem"
  RESULT_VARIABLE configured OUTPUT_QUIET)
if(NOT configured EQUAL 0)
  message(FATAL_ERROR "configuring the provisioned build failed")
endif()
execute_process(COMMAND "${CMAKE_COMMAND}" --build "${WORK}/build" RESULT_VARIABLE built OUTPUT_QUIET)
if(NOT built EQUAL 0)
  message(FATAL_ERROR "building the provisioned build failed")
endif()
execute_process(COMMAND "${WORK}/build/tls_crlf_check" RESULT_VARIABLE checked)
if(NOT checked EQUAL 0)
  message(FATAL_ERROR "the compiled texts do not agree with their sizes and MD5 digests")
endif()
