# Cross build for 32-bit ARM Linux with hardware floating point (Debian's armhf: the 32-bit
# systems of the Raspberry Pi) with Debian's cross compiler (crossbuild-essential-armhf),
# against the armhf libraries installed beside the build machine's own (libsdl2-dev:armhf).
set(NIXOR_CROSS_TRIPLE arm-linux-gnueabihf)
set(CMAKE_SYSTEM_PROCESSOR arm)
set(NIXOR_CROSS_QEMU qemu-arm-static)
# off_t and time_t are 32 bits on armhf unless asked otherwise: NIXOR.APP may grow past 2 GiB
# and 4 GiB, and the clock goes past 2038. -Wno-psabi: GCC notes at every std::vector of a small
# struct passed by value that GCC 7.1 changed how it is passed; everything here is built by
# one compiler.
set(CMAKE_C_FLAGS_INIT "-D_FILE_OFFSET_BITS=64 -D_TIME_BITS=64")
set(CMAKE_CXX_FLAGS_INIT "-D_FILE_OFFSET_BITS=64 -D_TIME_BITS=64 -Wno-psabi")
include(${CMAKE_CURRENT_LIST_DIR}/debian-cross.cmake)
