#pragma once
#include <string>
#include <vector>

#include "kit/kit.h"
#include "app/shell/program.h"

namespace nixor {

// Reads the switches of args[1..]: an argument beginning with "-" or "/" is a switch named by
// its second character, upper-cased; only "S" does anything: it silences the tunes.
void scan_switches(SharedState& s, const std::vector<std::string>& args);
// Whether args[1..] hold the sound switch, by the rule above: what scan_switches reads, for a
// backend that is to open no sound device at all in a run without tunes.
bool sound_switch_given(const std::vector<std::string>& args);

// The speech switches. "--speak" turns speech on; "--speak=no-echo" too, without the echo of
// each typed character; "--no-speak" turns it off, before or after the others, and whatever
// the desktop's screen reader setting says. Without any of them the desktop's setting decides.
enum class SpeechWanted : uint8_t { as_desktop, on, off };
struct SpeechSwitches {
  SpeechWanted wanted = SpeechWanted::as_desktop;
  bool echo = true;
};
SpeechSwitches speech_switches(const std::vector<std::string>& args);
// Whether `arg` is one of those switches.
bool is_speech_switch(const std::string& arg);

// The display check and the switch to graphics that begin every run: the flags of a fresh
// start, the EGA display chosen, its width and the 320 rows the program works with, video
// mode 1. True when the screen is up; otherwise the result word holds why not.
bool start_graphics(Program& p);

// Menu initialisation: sound set-up, black screen, title picture, the seven buttons.
// Returns the result word.
int16_t init_menu(Program& p);

// Formats the exit message into s.message_buffer; returns whether there is one to print.
bool exit_report(SharedState& s);

// The whole run, from the switches to the exit report. Returns the exit status: 0 after a
// normal run that printed no message, 1 when an exit message was printed. A run given a
// `no_folder_reason` (none of the user's own folders could hold NIXOR.APP) still shows its
// window and menu; every form is refused with the beep, and the reason is the exit message.
int run_program(Kit& kit, const std::vector<std::string>& args,
                const std::string& no_folder_reason = {});

// The lines printed at a normal exit, as UTF-8 with "\n" line ends.
extern const char* const kCreditLines;

}  // namespace nixor
