#pragma once
// The title picture's file: the kit's PCX loader fed from a file of the host's.
#include <cstdint>
#include <functional>

#include "host/result.h"
#include "kit/graphics.h"
#include "kit/pcx.h"

namespace nixor {

// The kit operation: loads the PCX file `file_name` (resolved against the current
// directory) into a new buffer. Only a regular file is read; it is opened without blocking,
// so a FIFO or a device of that name is refused at once. Only the header and the bytes the
// decoding needs are read, in chunks, and the file is closed on every path.
// `keep_going` is asked now and then during a long decoding (PcxSource::keep_going); when it
// answers false the load stops with pcx_stopped. Empty: the load never stops early.
// On success `desc` is the live buffer of the picture; on failure the Error's kit_status() is
// the kit's code of the cause (kit/pcx.h), and no buffer remains allocated.
Result<void> load_pcx_file(Graphics& gfx, int16_t memory_kind, const char* file_name,
                           BufferDescriptor& desc, int16_t display_type,
                           const std::function<bool()>& keep_going = {});

}  // namespace nixor
