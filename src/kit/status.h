#pragma once
// The one vocabulary of the kit's results: every operation of the drawing layer, the mouse,
// the speaker and the PCX loader answers with one of these, 0 for success and negative for a
// failure. code() gives the signed 16-bit number that the program stores in its result word.
//
// The values are those the program was built against wherever the program's behaviour
// depends on them: -6 selects the exit message "EGA or VGA 16-color required ...", any other
// code left in the result word at the end is printed by "Error: [%d] ...", and -5000 (no sound
// device) is what the sound set-up leaves when it fails. No two results share a value, so a
// code left in the result word names its cause; code() below lists every result as a case,
// so that the compiler refuses a value given twice and (-Wswitch with -Werror) one left out.
//
// Two values were once shared by the loader and the speaker, -5001 and -5002. The loader kept
// them: the title routine stores what the load returns in the result word, and a missing
// title file (-5001) is the common case. The speaker's two moved to -5010 and -5011: neither
// ever reaches the result word, since the program ignores what play returns and always names
// device 0.
#include <cstdint>

namespace nixor {

enum class Status : int16_t {
  ok = 0,

  // Display types, video modes, drawing and off-screen buffers.
  no_display = -6,          // no valid display type selected, or a buffer of another pixel format
  wrong_mode = -7,          // the screen is not in the selected display type's graphics mode
  bad_memory_kind = -24,    // buffer memory kind other than 0
  cannot_release = -25,     // the buffer's memory cannot be released
  no_memory = -26,          // not enough memory, a store of 1 MiB or more, or a bad display type
  not_live = -28,           // a descriptor that is not a live buffer
  no_description = -999,    // the display type has no description
  bad_font = -4000,         // font number not 2, 3 or 6
  bad_fill_pattern = -4001, // fill pattern outside 0 to 11
  bad_justify = -4005,      // justification value not 1, 2 or 4

  // The mouse.
  no_mouse_driver = -4002,  // no mouse driver installed
  no_mouse = -4003,         // the driver's reset reports no mouse
  bad_shape = -4004,        // pointer shape outside 0 to 9

  // The speaker (sound set-up, play, sound removal).
  no_sound_device = -5000,   // set-up: the machine has no sound output (no audio device)
  sound_not_set_up = -5010,  // play: the sound set-up has not succeeded
  bad_sound_device = -5011,  // set-up or removal: a device number other than 0 (the speaker)

  // The PCX loader, besides the buffer codes of create_buffer (-24, -26, -6).
  pcx_cannot_open = -5001,   // no such file, or it cannot be opened
  pcx_not_regular = -5002,   // a directory, FIFO or device of that name
  pcx_read_failed = -5003,   // the system reported a read error
  pcx_short_header = -5004,  // fewer than 128 bytes
  pcx_not_pcx = -5005,       // first byte not 10
  pcx_unsupported = -5006,   // bits per pixel not 1, or more than 4 planes
  pcx_bad_header = -5007,    // zero planes, or an empty window
  pcx_stopped = -5008,       // the caller asked the loader to stop (the program is ending)
};

// The number stored in the result word.
constexpr int16_t code(Status s) {
  switch (s) {
    case Status::ok:
    case Status::no_display:
    case Status::wrong_mode:
    case Status::bad_memory_kind:
    case Status::cannot_release:
    case Status::no_memory:
    case Status::not_live:
    case Status::no_description:
    case Status::bad_font:
    case Status::bad_fill_pattern:
    case Status::bad_justify:
    case Status::no_mouse_driver:
    case Status::no_mouse:
    case Status::bad_shape:
    case Status::no_sound_device:
    case Status::sound_not_set_up:
    case Status::bad_sound_device:
    case Status::pcx_cannot_open:
    case Status::pcx_not_regular:
    case Status::pcx_read_failed:
    case Status::pcx_short_header:
    case Status::pcx_not_pcx:
    case Status::pcx_unsupported:
    case Status::pcx_bad_header:
    case Status::pcx_stopped:
      break;
  }
  return static_cast<int16_t>(s);
}

}  // namespace nixor
