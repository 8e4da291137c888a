# jni.h for a cross build, which speaks JNI to a VM it is handed (Android) or
# none at all (arm64 under emulation), and so needs the headers only.
#
# Android: the NDK's own jni.h, which stands alone.
# Linux on another CPU: the JDK's headers from this machine. They are the
# interface's declarations and nothing of the JDK's CPU: OpenJDK ships one
# jni_md.h for every Linux CPU, whose types follow the compiler's data model.
# That is checked, not assumed: the target's compiler must find in them the
# sizes and signs that JNI fixes for its types, or the configure stops.
if(ANDROID)
  find_package(JNI REQUIRED)
  return()
endif()

file(GLOB brisk_jdk_includes LIST_DIRECTORIES true /usr/lib/jvm/java-*-openjdk-*/include)
find_path(BRISK_JNI_INCLUDE_DIR jni.h
  HINTS "$ENV{JAVA_HOME}/include" ${brisk_jdk_includes}
  NO_DEFAULT_PATH NO_CMAKE_FIND_ROOT_PATH)
if(NOT BRISK_JNI_INCLUDE_DIR OR NOT EXISTS "${BRISK_JNI_INCLUDE_DIR}/linux/jni_md.h")
  message(FATAL_ERROR "No JDK headers (jni.h, linux/jni_md.h) under JAVA_HOME or /usr/lib/jvm; "
                      "scripts/setup installs openjdk-17-jdk-headless")
endif()
set(JNI_INCLUDE_DIRS "${BRISK_JNI_INCLUDE_DIR}" "${BRISK_JNI_INCLUDE_DIR}/linux")

include(CheckCXXSourceCompiles)
include(CMakePushCheckState)
cmake_push_check_state(RESET)
set(CMAKE_REQUIRED_INCLUDES ${JNI_INCLUDE_DIRS})
set(CMAKE_TRY_COMPILE_TARGET_TYPE STATIC_LIBRARY)
check_cxx_source_compiles([=[
#include <jni.h>
#include <type_traits>
static_assert(sizeof(jboolean) == 1 && std::is_unsigned_v<jboolean>);
static_assert(sizeof(jbyte) == 1 && std::is_signed_v<jbyte>);
static_assert(sizeof(jchar) == 2 && std::is_unsigned_v<jchar>);
static_assert(sizeof(jshort) == 2 && std::is_signed_v<jshort>);
static_assert(sizeof(jint) == 4 && std::is_signed_v<jint>);
static_assert(sizeof(jlong) == 8 && std::is_signed_v<jlong>);
static_assert(sizeof(jfloat) == 4 && sizeof(jdouble) == 8);
static_assert(sizeof(jobject) == sizeof(void*) && sizeof(jsize) == sizeof(jint));
int main() { return 0; }
]=] BRISK_JNI_HEADERS_FIT_TARGET)
cmake_pop_check_state()
if(NOT BRISK_JNI_HEADERS_FIT_TARGET)
  message(FATAL_ERROR "The JNI headers in ${BRISK_JNI_INCLUDE_DIR} do not give ${CMAKE_SYSTEM_PROCESSOR} "
                      "the sizes and signs JNI fixes for its types (see CMakeFiles/CMakeError.log)")
endif()
