#include "app/shell/startup.h"

#include <cctype>
#include <cstdio>

#include "app/shell/input_loop.h"
#include "app/shell/menu.h"
#include "app/sound/tunes.h"
#include "app/title/title_image.h"

namespace nixor {

// Line 3's two box-drawing characters are code page 437 byte 205, which is U+2550.
const char* const kCreditLines =
    "\n"
    "NIXOR Application Form\n"
    "\u2550 Your answers are kept in NIXOR.APP \u2550\n"
    "\n";

bool sound_switch_given(const std::vector<std::string>& args) {
  for (std::size_t i = 1; i < args.size(); ++i) {
    const std::string& a = args[i];
    if (a.empty() || (a[0] != '-' && a[0] != '/')) continue;
    const char name = a.size() > 1 ? static_cast<char>(std::toupper(static_cast<unsigned char>(a[1]))) : '\0';
    if (name == 'S') return true;
  }
  return false;
}

bool is_speech_switch(const std::string& arg) {
  return arg == "--speak" || arg == "--speak=no-echo" || arg == "--no-speak";
}

SpeechSwitches speech_switches(const std::vector<std::string>& args) {
  SpeechSwitches switches;
  bool off = false;
  for (std::size_t i = 1; i < args.size(); ++i) {
    const std::string& a = args[i];
    if (a == "--no-speak") off = true;
    if (a == "--speak" || a == "--speak=no-echo") switches.wanted = SpeechWanted::on;
    if (a == "--speak=no-echo") switches.echo = false;
  }
  if (off) switches.wanted = SpeechWanted::off;
  return switches;
}

void scan_switches(SharedState& s, const std::vector<std::string>& args) {
  // Every other switch is accepted and does nothing.
  if (sound_switch_given(args)) s.sound_flag = 0;
}

int16_t init_menu(Program& p) {
  p.s.memory_kind = 0;
  p.s.sound_ready_flag = 0;
  p.store(p.kit.speaker.sound_setup(0));
  if (p.s.result_word == 0) p.s.sound_ready_flag = 1;
  p.store(p.kit.gfx.clear_page(0, 0));
  show_title_image(p);
  draw_menu_screen(p);
  p.announcer.menu();
  p.s.pointer_x = p.s.pointer_y = p.s.pointer_shape = -1;
  return p.s.result_word;
}

namespace {

void clean_up(Program& p) {
  if (p.s.sound_ready_flag == 1) p.store(p.kit.speaker.sound_remove(0));
}

}  // namespace

bool exit_report(SharedState& s) {
  if (!s.app_file_error.empty()) {
    s.message_buffer = "Error: cannot write NIXOR.APP: " + s.app_file_error + " ...";
    return true;
  }
  if (s.result_word == 0) return false;
  if (s.result_word == code(Status::no_display)) {
    s.message_buffer = "EGA or VGA 16-color required ...";
  } else {
    char text[32];
    std::snprintf(text, sizeof text, "Error: [%d] ...", s.result_word);
    s.message_buffer = text;
  }
  return true;
}

bool start_graphics(Program& p) {
  SharedState& s = p.s;
  Graphics& g = p.kit.gfx;
  s.universal_section_flag = 0;
  s.mouse_present_flag = 0;
  s.display_type = kEgaDisplayType;
  if (g.check_display_type(s.display_type) != Status::ok) {
    s.display_type = -1;
    p.store(Status::no_display);
    return false;
  }
  DisplayInfo info;
  g.get_display_info(s.display_type, info);
  s.screen_width = info.width_px;
  s.screen_height = 320;
  p.store(g.select_display_type(s.display_type));
  p.store(g.set_video_mode(1));
  return s.result_word == 0;
}

int run_program(Kit& kit, const std::vector<std::string>& args,
                const std::string& no_folder_reason) {
  Program p(kit);
  SharedState& s = p.s;
  Graphics& g = kit.gfx;
  s.sound_flag = 1;
  scan_switches(s, args);
  p.announcer.set_echo(speech_switches(args).echo);
  s.no_folder_reason = no_folder_reason;

  const bool started = start_graphics(p);
  if (started) {
    // Said at the end also when no form was tried: the applicant must learn that the
    // answers could not have been kept, and why.
    s.app_file_error = no_folder_reason;
    kit.screen.set_title("NIXOR Application");
    try {
      p.store(init_menu(p));
      if (s.result_word == 0) run_input_loop(p);
    } catch (const QuitRequest&) {
      // The window was closed or a signal arrived: whatever was open on the way has been
      // closed by its owner; leave as after "Quit".
      if (s.mouse_present_flag == 1) kit.mouse.mouse_stop();
    }
    clean_up(p);
    g.set_video_mode(0);
    kit.screen.close_screen();
    kit.console.write(kCreditLines);
  }

  const bool has_message = exit_report(s);
  p.announcer.closing(started ? kCreditLines : "", has_message ? s.message_buffer : "");
  if (!has_message) return 0;
  // Without a line end, as the DOS program printed it: the cursor stays after the text.
  kit.console.write(s.message_buffer);
  return 1;
}

}  // namespace nixor
