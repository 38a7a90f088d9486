# Cross build for 64-bit ARM Linux (Debian's arm64: a Raspberry Pi 3, 4, 5 or Zero 2 W with a
# 64-bit system) with Debian's cross compiler (crossbuild-essential-arm64), against the arm64
# libraries installed beside the build machine's own (multiarch: libsdl2-dev:arm64).
set(NIXOR_CROSS_TRIPLE aarch64-linux-gnu)
set(CMAKE_SYSTEM_PROCESSOR aarch64)
set(NIXOR_CROSS_QEMU qemu-aarch64-static)
include(${CMAKE_CURRENT_LIST_DIR}/debian-cross.cmake)
