# The folder the tests start the programs from (brisk, brisk-sim, ...). A
# cross build run under an emulator has programs the kernel here cannot start
# (there is no binfmt_misc handler in a container), so the tests start each
# through a two-line script that runs it under the emulator.
set(BRISK_TEST_PROGRAM_DIR "${CMAKE_BINARY_DIR}/bin")
if(CMAKE_CROSSCOMPILING AND CMAKE_CROSSCOMPILING_EMULATOR)
  set(BRISK_TEST_PROGRAM_DIR "${CMAKE_BINARY_DIR}/bin-emulated")
  set(emulator)
  foreach(word IN LISTS CMAKE_CROSSCOMPILING_EMULATOR)
    string(APPEND emulator "'${word}' ")
  endforeach()
  # Every folder below app/ is a program, and the build's own tools.
  file(GLOB programs LIST_DIRECTORIES true RELATIVE "${CMAKE_SOURCE_DIR}/app" "${CMAKE_SOURCE_DIR}/app/*")
  list(APPEND programs resource-index)
  foreach(program IN LISTS programs)
    if(program STREQUAL "CMakeLists.txt")
      continue()
    endif()
    file(CONFIGURE OUTPUT "${BRISK_TEST_PROGRAM_DIR}/${program}"
         CONTENT "#!/bin/sh\nexec ${emulator}'${CMAKE_BINARY_DIR}/bin/${program}' \"$@\"\n" @ONLY)
    file(CHMOD "${BRISK_TEST_PROGRAM_DIR}/${program}"
         PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
  endforeach()
endif()
