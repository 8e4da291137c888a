# arm64 Linux with Debian's cross compiler (g++-aarch64-linux-gnu) over the
# arm64 -dev packages installed beside the host's (multiarch). The programs it
# builds run on this machine under qemu-user, which the build uses for its own
# tools and ctest for the tests. scripts/device-check installs all of it.
#   cmake --preset arm64
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR aarch64)
set(BRISK_TARGET_TRIPLET aarch64-linux-gnu)

set(CMAKE_C_COMPILER ${BRISK_TARGET_TRIPLET}-gcc)
set(CMAKE_CXX_COMPILER ${BRISK_TARGET_TRIPLET}-g++)

# Multiarch keeps arm64 libraries in /usr/lib/aarch64-linux-gnu and shares
# /usr/include; this makes CMake's searches look in the arm64 folders.
set(CMAKE_LIBRARY_ARCHITECTURE ${BRISK_TARGET_TRIPLET})
# pkg-config must read the arm64 .pc files only, never the host's.
set(ENV{PKG_CONFIG_LIBDIR} "/usr/lib/${BRISK_TARGET_TRIPLET}/pkgconfig:/usr/share/pkgconfig")
set(ENV{PKG_CONFIG_PATH} "")

# Runs the arm64 programs here: the resource index at build time, the test
# discovery and the tests. -L points the emulated loader at /, where
# multiarch put the arm64 libraries.
find_program(BRISK_QEMU_AARCH64 qemu-aarch64-static qemu-aarch64)
if(BRISK_QEMU_AARCH64)
  set(CMAKE_CROSSCOMPILING_EMULATOR "${BRISK_QEMU_AARCH64};-L;/")
endif()
