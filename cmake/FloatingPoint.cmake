# Floating point the same on every CPU the game runs on. The game is
# deterministic (a level, a seed and the same taps give the same run), and a
# phone's arm64 CPU must play a level as the x86-64 desktop does. Compilers
# fuse a*b+c into one multiply-add where the CPU has one (always on arm64,
# never on baseline x86-64), rounding once instead of twice, and the two runs
# drift apart; fast-math lets them reorder sums as well. So every build
# rounds each operation as written.
set(BRISK_FLOAT_FLAGS -ffp-contract=off -fno-fast-math)
add_compile_options(${BRISK_FLOAT_FLAGS})

# Flags that would undo it, from the command line or a toolchain file.
foreach(flags CMAKE_C_FLAGS CMAKE_CXX_FLAGS CMAKE_C_FLAGS_${CMAKE_BUILD_TYPE} CMAKE_CXX_FLAGS_${CMAKE_BUILD_TYPE})
  string(TOUPPER "${flags}" flags)
  if("${${flags}}" MATCHES "-ffast-math|-Ofast|-ffp-contract=(fast|on)|-funsafe-math-optimizations|-fassociative-math")
    message(FATAL_ERROR "${flags} has \"${CMAKE_MATCH_0}\": the game's results would differ between CPUs; "
                        "drop it (every build rounds each floating-point operation as written)")
  endif()
endforeach()
