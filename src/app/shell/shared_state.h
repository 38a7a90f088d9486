#pragma once
// Every value the program's parts share, in one place, living for the whole run. A fresh
// SharedState is a fresh start, so each test begins from the values at start-up.
#include <array>
#include <cstdint>
#include <string>

#include "app/applications.h"

namespace nixor {

struct MenuButton {
  int16_t x = 0;  // left column
  int16_t y = 0;  // top row
};

struct SharedState {
  // Start-up and shutdown.
  int16_t sound_flag = 1;          // 1: tunes sound; the S switch clears it
  int16_t display_type = 3;        // -1 after a failed display check
  int16_t screen_width = 0;        // 640 once the display is known
  int16_t screen_height = 0;       // 320, not 350: the menu layout and the saved area use it
  int16_t memory_kind = 0;         // 0, conventional memory
  int16_t result_word = 0;         // status of the last stored kit or sound call
  int16_t sound_ready_flag = 0;    // the sound set-up succeeded
  int16_t mouse_present_flag = 0;  // a mouse is in use
  int16_t universal_section_flag = 0;  // the universal section was written in this run
  int16_t quit_flag = 0;
  std::string message_buffer;      // the exit message

  // Menu and input loop.
  std::array<MenuButton, std::size(kApplications)> buttons{};  // by application type
  int16_t press_count = 0, press_x = 0, press_y = 0;
  uint8_t last_key = 0;
  int16_t pointer_x = -1, pointer_y = -1, pointer_shape = -1;  // as the pointer update last saw

  // Forms.
  char answer_buffer[81] = {};
  std::string output_line;
  // Why NIXOR.APP could not be written, empty while it could; reported at exit.
  std::string app_file_error;
  // Why the run has no folder to keep NIXOR.APP in (none of the user's own could be made or
  // entered), empty when the current directory holds it: every form is then refused with it.
  std::string no_folder_reason;
};

}  // namespace nixor
