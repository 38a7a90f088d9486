#pragma once
// The form frame shared by all nine forms, the question step and the line editor. A form is
// data (FormLayout in the catalogue: what it asks, writes and puts back); one routine runs
// them all.
#include <cstdint>

#include "app/forms/catalogue.h"
#include "app/shell/program.h"

namespace nixor {

// How a run of the frame ended.
enum class FormOutcome {
  completed,     // every question answered and written, panel removed
  no_buffer,     // the off-screen buffer could not be made: nothing shown or written
  file_failed,   // NIXOR.APP could not be opened or written (p.s.app_file_error says why)
};

// Runs one form in the frame: saves the screen, shows the panel, runs the body, puts the
// screen back. Tune 1 sounds when the form could not start or had to stop.
FormOutcome run_form(Program& p, const FormLayout& form);

// The line editor: reads key bytes into `buffer` until Enter or Ctrl+N, at most
// `max_length` characters, echoing each on row y from the text column.
void edit_line(Program& p, char* buffer, int16_t max_length, int16_t y);

// Panel geometry.
inline constexpr int16_t kPanelRight = 494;
inline constexpr int16_t kPanelBottom = 299;
inline constexpr int16_t kTextColumn = 4;
inline constexpr int16_t kLineStep = 8;
inline constexpr int16_t kFirstRowCounter = 4;

}  // namespace nixor
