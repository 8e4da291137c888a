# The headers nearly every file of the project reads (the standard library's
# containers, fmt, the JSON library under the records): parsed once per
# target instead of once per file, about a fifth of a build's CPU time.
# They only add declarations, so a file still includes what it uses.
set(BRISK_PRECOMPILED_HEADERS <algorithm> <functional> <memory> <string> <string_view> <vector>
    <fmt/format.h> <nlohmann/json.hpp>)
function(brisk_precompile target)
  if(BRISK_PRECOMPILE)
    target_precompile_headers(${target} PRIVATE ${BRISK_PRECOMPILED_HEADERS} ${ARGN})
  endif()
endfunction()

# One library per layer, made of every source file below its folder, so a new
# file joins its layer without editing any list.
function(brisk_layer name folder)
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS
       ${CMAKE_SOURCE_DIR}/${folder}/*.cpp ${CMAKE_SOURCE_DIR}/${folder}/*.c)
  if(sources)
    add_library(${name} STATIC ${sources})
    target_include_directories(${name} PUBLIC ${CMAKE_SOURCE_DIR})
    brisk_precompile(${name})
    if(BRISK_UNITY_LAYERS GREATER 0)
      set_target_properties(${name} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE ${BRISK_UNITY_LAYERS})
      # A file compiled inside a unit is no longer the main file, so GCC would
      # warn about every coroutine frame that holds a file-local type.
      if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
        target_compile_options(${name} PRIVATE -Wno-subobject-linkage)
      endif()
    endif()
  else()
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE ${CMAKE_SOURCE_DIR})
  endif()
endfunction()

function(brisk_link name visibility)
  get_target_property(type ${name} TYPE)
  if(type STREQUAL "INTERFACE_LIBRARY")
    target_link_libraries(${name} INTERFACE ${ARGN})
  else()
    target_link_libraries(${name} ${visibility} ${ARGN})
  endif()
endfunction()

# Links every object of the given layers into `target`, so components and
# templates that register themselves from a static initialiser are present even
# when nothing in the program names their class. The layers still come in as
# ordinary libraries too (for their own dependencies); the archive members are
# then already defined and not pulled twice.
function(brisk_link_whole target)
  set(files)
  foreach(layer ${ARGN})
    get_target_property(type ${layer} TYPE)
    if(type STREQUAL "STATIC_LIBRARY")
      list(APPEND files "$<TARGET_FILE:${layer}>")
      add_dependencies(${target} ${layer})
    endif()
  endforeach()
  if(files)
    target_link_options(${target} PRIVATE "LINKER:--whole-archive" ${files} "LINKER:--no-whole-archive")
  endif()
endfunction()
