/*
 * Runs pulseaudio and parec as child processes and questions the server through pactl. The
 * constructor leaves ok_ false unless the tools are found and the server answers. A recording
 * travels through a file: start_recording() makes it the recorder's standard output, and
 * stop_recording() ends the recorder and reads the file back as samples. The destructor stops the
 * recorder before the server it is connected to.
 */
#include "support/posix/pulse.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>

#include "support/files.h"
#include "support/posix/process.h"
#include "support/wait.h"

namespace nixor::test {

PulseServer::PulseServer(const std::string& dir) : dir_(dir) {
  const std::string socket = dir_ + "/native";
  server_ = "unix:" + socket;
  // Leaving before the fork keeps pid_ at -1, so the destructor has no process to kill.
  if (run_command("command -v pulseaudio >/dev/null && command -v parec >/dev/null && command -v pactl >/dev/null") != 0) return;
  std::fflush(nullptr);
  pid_ = fork();
  if (pid_ == 0) {
    const int devnull = open("/dev/null", O_RDWR);
    dup2(devnull, 0);
    dup2(devnull, 1);
    dup2(devnull, 2);
    if (chdir(dir_.c_str()) != 0) _exit(126);
    setenv("HOME", dir_.c_str(), 1);
    setenv("XDG_RUNTIME_DIR", dir_.c_str(), 1);
    const std::string sink = "module-null-sink sink_name=nixortest rate=48000";
    const std::string native = "module-native-protocol-unix socket=" + socket + " auth-anonymous=1";
    // -n skips the default start-up script, so just the two modules given with -L are asked for.
    // Without daemonizing, pid_ stays the server's own pid, which the destructor signals; the idle
    // time of -1 keeps the server up between clients.
    execlp("pulseaudio", "pulseaudio", "-n", "--daemonize=no", "--exit-idle-time=-1",
           "--use-pid-file=no", "-L", sink.c_str(), "-L", native.c_str(),
           static_cast<char*>(nullptr));
    _exit(127);
  }
  if (pid_ < 0) return;
  ok_ = eventually([this] { return pactl("info").find("Server Name") != std::string::npos; }, 10000);
}

PulseServer::~PulseServer() {
  stop_recording();
  if (pid_ > 0) {
    kill(pid_, SIGTERM);
    waitpid(pid_, nullptr, 0);
  }
}

std::string PulseServer::pactl(const std::string& args) const {
  std::string out;
  run_command("PULSE_SERVER='" + server_ + "' pactl " + args + " 2>/dev/null", &out);
  return out;
}

int PulseServer::playing_streams() const {
  const std::string list = pactl("list short sink-inputs");
  int n = 0;
  // The short list has one line per stream, so its newlines are the count; empty output gives 0.
  for (char c : list) n += c == '\n';
  return n;
}

int PulseServer::clients_of(const std::string& binary) const {
  const std::string list = pactl("list short clients");
  int n = 0;
  // The tab before and the newline after make the name match as a whole last field: "play" does
  // not count a client called "player".
  for (std::size_t at = list.find("\t" + binary + "\n"); at != std::string::npos;
       at = list.find("\t" + binary + "\n", at + 1)) {
    ++n;
  }
  return n;
}

bool PulseServer::start_recording(const std::string& path, bool settled) {
  recording_path_ = path;
  // Emptied before the recorder starts, so that what a recording before left there does not
  // count as this one's samples.
  write_file(path, "");
  std::fflush(nullptr);
  recorder_ = fork();
  if (recorder_ == 0) {
    const int out = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    dup2(out, 1);
    const int devnull = open("/dev/null", O_RDWR);
    dup2(devnull, 2);
    setenv("PULSE_SERVER", server_.c_str(), 1);
    execlp("parec", "parec", "--device=nixortest.monitor", "--format=s16le", "--rate=48000",
           "--channels=1", "--raw", "--latency-msec=10", static_cast<char*>(nullptr));
    _exit(127);
  }
  if (recorder_ < 0) return false;
  if (!settled) return true;
  // A sink that no client asked for a short latency renders two seconds ahead; a recorder
  // that connects then gets nothing until those have passed, and then the sink keeps pace.
  const auto recorded_ms = [&] { return static_cast<int>(read_file(path).size() / 96); };
  // One millisecond is 96 bytes (48 samples of 2 bytes), so a file of 9600 bytes counts as 100.
  int before = recorded_ms();
  return eventually(
      [&] {
        const int now = recorded_ms();
        // Between two polls the file must grow by 25 to 150 ms of sound: less is a stall, more is
        // a burst. From 200 to 250 passes; from 0 to 50 does not, as the first samples say nothing
        // about the pace yet.
        const bool in_pace = before > 0 && now - before >= 25 && now - before <= 150;
        before = now;
        return in_pace;
      },
      10000);
}

std::vector<int16_t> PulseServer::stop_recording() {
  if (recorder_ <= 0) return {};
  kill(recorder_, SIGINT);
  // The file is read only after the recorder has ended, so that nothing is still being written to
  // it.
  waitpid(recorder_, nullptr, 0);
  recorder_ = -1;
  const std::string bytes = read_file(recording_path_);
  std::vector<int16_t> samples(bytes.size() / 2);
  if (!samples.empty()) std::memcpy(samples.data(), bytes.data(), samples.size() * 2);
  return samples;
}

}  // namespace nixor::test
