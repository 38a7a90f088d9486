#pragma once
// Status codes of the graphics-kit stand-in. Every operation answers with one of these,
// 0 for success and negative for a failure; the values are those the program was built
// against and are stored as signed 16-bit numbers in the program's result word.
#include <cstdint>

namespace nixor {

enum class Status : int16_t {
  ok = 0,
  no_display = -6,          // no valid display type selected, or a buffer of another pixel format
  wrong_mode = -7,          // the screen is not in the selected display type's graphics mode
  bad_memory_kind = -24,    // buffer memory kind other than 0
  cannot_release = -25,     // the buffer's memory cannot be released
  no_memory = -26,          // not enough memory, a store of 1 MiB or more, or a bad display type
  not_live = -28,           // a descriptor that is not a live buffer
  no_description = -999,    // the display type has no description
  bad_font = -4000,         // font number not 2, 3 or 6
  bad_fill_pattern = -4001, // fill pattern outside 0 to 11
  no_mouse_driver = -4002,  // no mouse driver installed
  no_mouse = -4003,         // the driver's reset reports no mouse
  bad_shape = -4004,        // pointer shape outside 0 to 9
  bad_justify = -4005,      // justification value not 1, 2 or 4
};

constexpr int16_t code(Status s) { return static_cast<int16_t>(s); }

}  // namespace nixor
