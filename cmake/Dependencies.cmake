# Every library comes from Debian's -dev packages; scripts/setup installs them.
find_package(PkgConfig REQUIRED)
find_package(Threads REQUIRED)
find_package(OpenSSL REQUIRED)
find_package(fmt REQUIRED)
find_package(nlohmann_json 3.11 REQUIRED)
find_package(CURL REQUIRED)
find_package(Freetype REQUIRED)
find_package(SDL2 REQUIRED)
if(ANDROID)
  # The phone's GL is GLES 3.0 from the NDK (platform/render/gl_api.h takes its headers).
  find_library(BRISK_GLES3_LIBRARY GLESv3 REQUIRED)
  add_library(OpenGL::GL INTERFACE IMPORTED)
  target_link_libraries(OpenGL::GL INTERFACE ${BRISK_GLES3_LIBRARY})
else()
  find_package(OpenGL REQUIRED)
endif()
find_package(Bullet REQUIRED)
pkg_check_modules(PCRE2 REQUIRED IMPORTED_TARGET libpcre2-8)
pkg_check_modules(OPENAL REQUIRED IMPORTED_TARGET openal)
pkg_check_modules(SNDFILE REQUIRED IMPORTED_TARGET sndfile)
# FriBidi only checks the text shaper in tests and benchmarks.
pkg_check_modules(FRIBIDI IMPORTED_TARGET fribidi)
if(BRISK_TESTS)
  find_package(GTest REQUIRED)
endif()
if(BRISK_BENCH)
  find_package(benchmark REQUIRED)
endif()

add_library(brisk_bullet INTERFACE)
target_include_directories(brisk_bullet SYSTEM INTERFACE ${BULLET_INCLUDE_DIRS})
target_link_libraries(brisk_bullet INTERFACE ${BULLET_LIBRARIES})
target_compile_definitions(brisk_bullet INTERFACE ${BULLET_DEFINITIONS})

add_library(brisk_stb INTERFACE)
target_include_directories(brisk_stb SYSTEM INTERFACE /usr/include/stb)

# Java: the platform's native boundary is JNI over the JDK's libjvm, and the
# desktop plugin is Java built by javac. libjvm is opened at run time (a
# machine without a JDK runs without the plugin), so only its path and jni.h
# are taken from here; the JDK is the one javac belongs to.
find_package(Java 11 REQUIRED COMPONENTS Development)
include(UseJava)
if(NOT DEFINED JAVA_HOME AND NOT DEFINED ENV{JAVA_HOME})
  file(REAL_PATH "${Java_JAVAC_EXECUTABLE}" brisk_javac)
  get_filename_component(brisk_jdk "${brisk_javac}" DIRECTORY)
  get_filename_component(JAVA_HOME "${brisk_jdk}" DIRECTORY)
endif()
find_package(JNI REQUIRED COMPONENTS JVM)
# Class files any JDK from 11 on can load.
set(CMAKE_JAVA_COMPILE_FLAGS --release 11 -Xlint:all -Werror -XDstringConcat=inline)
# EGL, beside libGL: the display binds it for GLES contexts. FindOpenGL pairs
# EGL only with libOpenGL, which not every machine has.
find_library(BRISK_EGL_LIBRARY EGL REQUIRED)
add_library(brisk_egl INTERFACE)
target_link_libraries(brisk_egl INTERFACE ${BRISK_EGL_LIBRARY})
