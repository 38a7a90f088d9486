// nixorapp: the NIXOR application form.
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "kit/kit.h"
#include "backends/sdl/sdl_device.h"
#include "backends/speech/system_speech.h"
#include "app/shell/startup.h"
#include "host/console_output.h"
#include "host/desktop_notice.h"
#include "host/folders.h"
#include "host/printable.h"
#include "host/process_setup.h"
#include "host/quit_signals.h"

namespace {

constexpr const char* kUsage =
    "usage: nixorapp [-S] [--dir[=PATH]] [--fullscreen] [--scale=N] [--square-pixels] [--help] "
    "[--show-answers] [--speak[=no-echo]] [--no-speak] [--version]";

// The folders as the user's system names them: the ones enter_user_folder() takes there.
#ifdef _WIN32
constexpr const char* kDirHelp =
    "  --dir             work in Documents\\NIXOR (without a Documents folder, in\n"
    "                    NIXOR in your profile folder), made on first use\n";
constexpr const char* kFilesHelp =
    "Answers are appended to NIXOR.APP in the current folder; the title picture is\n"
    "read from NIXORAPP.OVL there, or else from beside nixorapp.exe. Started from\n"
    "Explorer the current folder is that of nixorapp.exe. At the end the program\n"
    "prints the whole path of NIXOR.APP in the console it was started from.\n";
#else
constexpr const char* kDirHelp =
    "  --dir             work in NIXOR in the documents folder (or ~/NIXOR), made\n"
    "                    on first use; the desktop menu starts the program so\n";
constexpr const char* kFilesHelp =
    "Answers are appended to NIXOR.APP in the current directory; the title picture\n"
    "is read from NIXORAPP.OVL there, or else from the installed copy. At the end\n"
    "the program prints the whole path of NIXOR.APP.\n";
#endif

void print_help() {
  std::printf(
      "%s\n\n"
      "  -S, /S            silence the beeps\n"
      "  --dir=PATH        work in the folder PATH\n"
      "%s"
      "  --fullscreen      start in fullscreen (Alt+Enter toggles it)\n"
      "  --scale=N         window size as a whole multiple of the screen, 1 to 8\n"
      "  --square-pixels   square pixels with whole-number scaling, instead of the\n"
      "                    4:3 picture of an EGA monitor\n"
      "  --show-answers    open the folder that --dir works in, where the answers\n"
      "                    are, in the file manager, and end\n"
      "  --speak           say the menu, the questions and what is typed through\n"
      "                    the system's speech service (also when the desktop's\n"
      "                    screen reader is on)\n"
      "  --speak=no-echo   the same without saying each typed character\n"
      "  --no-speak        never speak, whatever the desktop's setting\n"
      "  --help            show this help\n"
      "  --version         show the version\n\n"
      "%s",
      kUsage, kDirHelp, kFilesHelp);
}

// How long the closing lines may wait for a standard output that does not take them (a
// terminal stopped with Ctrl+S, a pipe nobody reads) before the program ends anyway.
constexpr uint32_t kClosingOutputWaitMs = 1000;

// The desktop entry's "Show my answers": the folder that the menu's --dir works in, made
// when it is not there yet (the same folder the next run from the menu takes), opened in the
// file manager. A desktop entry cannot name the documents folder itself.
int show_answers() {
  const nixor::Result<std::string> folder = nixor::enter_user_folder();
  if (!folder) {
    std::fprintf(stderr, "nixorapp: no folder for the answers: %s\n", folder.error().text().c_str());
    (void)nixor::notify_desktop("NIXOR Application", "No folder for the answers: " + folder.error().text());
    return 1;
  }
  std::printf("%s\n", nixor::printable(nixor::answers_file_path()).c_str());
  if (const nixor::Result<void> shown = nixor::show_folder(*folder); !shown) {
    std::fprintf(stderr, "nixorapp: cannot open %s: %s\n", nixor::printable(*folder).c_str(),
                 shown.error().text().c_str());
    return 1;
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  nixor::prepare_process();
  nixor::watch_quit_signals();
  std::vector<std::string> args(argv, argv + argc);
  nixor::ScreenOptions options;
  options.sound = !nixor::sound_switch_given(args);
  const std::string* dir_option = nullptr;
  for (std::size_t i = 1; i < args.size(); ++i) {
    const std::string& a = args[i];
    if (a == "--help") {
      print_help();
      return 0;
    }
    if (a == "--version") {
      std::printf("nixorapp %s\n", NIXOR_VERSION);
      return 0;
    }
    if (a == "--show-answers") return show_answers();
    if (a == "--dir" || a.rfind("--dir=", 0) == 0) {
      // Where only one folder keeps the answers, the run goes on there rather than not at
      // all: a link to the page with ?--dir must not cost the applicant the form.
      const std::string refused = nixor::folder_choice_refused();
      if (refused.empty()) {
        dir_option = &a;
      } else {
        std::fprintf(stderr, "nixorapp: %s ignored: %s\n", nixor::printable(a).c_str(), refused.c_str());
      }
    } else if (nixor::is_speech_switch(a)) {
      // Read whole below, by speech_switches.
    } else if (a == "--fullscreen") {
      options.fullscreen = true;
    } else if (a == "--quit-after-first-frame") {
      options.quit_after_first_frame = true;
    } else if (a == "--square-pixels") {
      options.square_pixels = true;
    } else if (a.rfind("--scale=", 0) == 0) {
      const std::string value = a.substr(8);
      if (value.size() != 1 || value[0] < '1' || value[0] > '8') {
        std::fprintf(stderr, "%s\n", kUsage);
        return 2;
      }
      options.scale = value[0] - '0';
    } else if (a.rfind("--", 0) == 0) {
      // A misspelt option of ours costs a warning, not the run: the DOS program took every
      // argument it did not know without a word, and a user who typed --fulscreen still
      // wants the form.
      std::fprintf(stderr, "nixorapp: unknown option %s ignored\n", nixor::printable(a).c_str());
    }
  }
  // Into the folder before anything is read or written there; the last --dir counts.
  std::string no_folder_reason;
  if (dir_option != nullptr && *dir_option == "--dir") {
    // The desktop menu's command. There nobody sees standard error or the exit status, so a
    // user folder that cannot be used costs the run only its answers: the window opens, each
    // form is refused with the beep, the reason is the message at the end and, where the
    // desktop has notifications, on the screen at once.
    const nixor::Result<std::string> folder = nixor::enter_user_folder();
    if (!folder) {
      no_folder_reason = folder.error().text();
      // Not sent (no notify-send): the window's refusals and the closing message remain.
      (void)nixor::notify_desktop("NIXOR Application",
                                  "Your answers cannot be saved: " + no_folder_reason);
    }
  } else if (dir_option != nullptr) {
    // A folder the user typed: a mistake they can see and mend at once.
    const std::string folder = dir_option->substr(6);
    if (const nixor::Result<void> entered = nixor::enter_folder(folder); !entered) {
      std::fprintf(stderr, "nixorapp: cannot enter the folder '%s': %s\n",
                   nixor::printable(folder).c_str(), entered.error().text().c_str());
      return 2;
    }
  }
  // Speech, when asked for or when the desktop's screen reader is on. The service outlives the
  // device: at its end it hands the closing lines to the speech server.
  std::unique_ptr<nixor::Speech> speech;
  const nixor::SpeechSwitches speech_switches = nixor::speech_switches(args);
  if (speech_switches.wanted == nixor::SpeechWanted::on ||
      (speech_switches.wanted == nixor::SpeechWanted::as_desktop &&
       nixor::desktop_screen_reader_on())) {
    nixor::Result<std::unique_ptr<nixor::Speech>> opened = nixor::open_system_speech();
    if (opened) {
      speech = std::move(opened).value();
      options.speech = speech.get();
    } else {
      std::fprintf(stderr, "nixorapp: no speech: %s\n", opened.error().text().c_str());
    }
  }
  // The backend is chosen here and nowhere else: the kit and the program see only the
  // services of the device seam (kit/device.h).
  int status = 0;
  {
    nixor::SdlDevice device(options);
    nixor::Kit kit(device);
    kit.console.set_writer(&nixor::console_output);
    status = nixor::run_program(kit, args, no_folder_reason);
  }
  // After the credit lines of a run that ended without a message, the whole path of the file,
  // for a user who started the program from the desktop menu and never chose its folder.
  if (status == 0) {
    if (const std::string path = nixor::answers_file_path(); !path.empty())
      nixor::console_output("Your answers: " + nixor::printable(path) + "\n");
  }
  nixor::finish_console_output(kClosingOutputWaitMs);
  return status;
}
