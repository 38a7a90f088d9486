#pragma once
// The title picture's file: the kit's PCX loader fed from a file of the host's.
#include <cstdint>

#include "kit/graphics.h"
#include "kit/pcx.h"

namespace nixor {

// The kit operation: loads the PCX file `file_name` (resolved against the current
// directory) into a new buffer. Only a regular file is read; it is opened without blocking,
// so a FIFO or a device of that name is refused at once. Only the header and the bytes the
// decoding needs are read, in chunks, and the file is closed on every path.
int16_t load_pcx_file(Graphics& gfx, int16_t memory_kind, const char* file_name,
                      BufferDescriptor& desc, int16_t display_type);

}  // namespace nixor
