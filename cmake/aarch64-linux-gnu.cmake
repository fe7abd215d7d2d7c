# Cross-building for 64-bit ARM Linux on a Debian machine, with Debian's
# cross compiler and the arm64 libraries installed beside the native ones
# (multiarch: they live in /usr/lib/aarch64-linux-gnu). `make cross-arm64`
# installs both and uses this file:
#   cmake -S . -B build-arm64 -DCMAKE_TOOLCHAIN_FILE=cmake/aarch64-linux-gnu.cmake
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR aarch64)
set(CMAKE_LIBRARY_ARCHITECTURE aarch64-linux-gnu)

set(CMAKE_C_COMPILER aarch64-linux-gnu-gcc)
set(CMAKE_CXX_COMPILER aarch64-linux-gnu-g++)

# The triplet's pkg-config reads only the arm64 .pc files, so SDL's flags
# and libraries are the arm64 ones.
set(PKG_CONFIG_EXECUTABLE aarch64-linux-gnu-pkg-config CACHE FILEPATH "pkg-config for arm64")

# Programs (compilers, validators) run on the build machine; libraries,
# headers and CMake packages (GoogleTest) are looked up for the target, in
# the multiarch folders of the build machine's own root.
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)

# CTest, and GoogleTest's discovery of test names at build time, run the
# arm64 programs through the user-mode emulator. It uses the multiarch
# arm64 C library and loader (/lib/ld-linux-aarch64.so.1, which the arm64
# SDL packages bring), so it needs no QEMU_LD_PREFIX: pointing that at the
# cross compiler's own copy of the C library would mix two builds of it.
find_program(ESCAPE_QEMU_AARCH64 qemu-aarch64 REQUIRED)
set(CMAKE_CROSSCOMPILING_EMULATOR ${ESCAPE_QEMU_AARCH64})
