#include "support/posix/speech_server.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>

#include "support/files.h"
#include "support/wait.h"

namespace nixor::test {

namespace fs = std::filesystem;

SpeechServer::SpeechServer(const std::string& dir)
    : dir_(dir),
      socket_(dir + "/speechd.sock"),
      config_home_(dir + "/config"),
      said_path_(dir + "/said.txt") {
  const fs::path conf = fs::path(config_home_) / "speech-dispatcher";
  fs::create_directories(conf / "modules");
  fs::create_directories(fs::path(dir_) / "log");
  fs::create_directories(fs::path(dir_) / "runtime");
  // No audio reaches a sound card (the module plays nothing), but the module opens the
  // output all the same: ALSA's null device takes it anywhere.
  write_file(conf / "speechd.conf",
             "LogLevel 3\n"
             "LogDir \"" + dir_ + "/log\"\n"
             "DisableAutoSpawn\n"
             "AudioOutputMethod \"alsa\"\n"
             "AudioALSADevice \"null\"\n"
             "DefaultLanguage \"en\"\n"
             "AddModule \"record\" \"sd_generic\" \"record.conf\"\n"
             "DefaultModule \"record\"\n");
  // The module says a message in pieces split at its delimiters, ".;:,!?" unless told: a unit
  // separator, which no text holds, keeps each message one line. The text comes as $DATA,
  // quoted by the module for the shell.
  write_file(conf / "modules" / "record.conf",
             "GenericExecuteSynth \"printf '%s\\\\n' \\'$DATA\\' >> " + said_path_ + "\"\n"
             "GenericDelimiters \"\x1f\"\n"
             "GenericLanguage \"en\" \"en\" \"utf-8\"\n"
             "AddVoice \"en\" \"MALE1\" \"record\"\n"
             "DefaultVoice \"record\"\n");
}

SpeechServer::~SpeechServer() { stop(SIGKILL); }

bool SpeechServer::installed() {
  return fs::exists("/usr/lib/speech-dispatcher-modules/sd_generic") &&
         (fs::exists("/usr/bin/speech-dispatcher") || fs::exists("/bin/speech-dispatcher"));
}

bool SpeechServer::start() {
  std::error_code ignored;
  fs::remove(socket_, ignored);
  std::fflush(nullptr);
  pid_ = fork();
  if (pid_ == 0) {
    const int devnull = open("/dev/null", O_RDWR);
    dup2(devnull, 0);
    dup2(devnull, 1);
    dup2(devnull, 2);
    setenv("XDG_CONFIG_HOME", config_home_.c_str(), 1);
    setenv("XDG_RUNTIME_DIR", (dir_ + "/runtime").c_str(), 1);
    const std::string conf = config_home_ + "/speech-dispatcher";
    const std::string pid_file = dir_ + "/speechd.pid";
    // -s: in the foreground, this process; -t 0: never ends for want of clients.
    execlp("speech-dispatcher", "speech-dispatcher", "-s", "-t", "0", "-c", "unix_socket", "-S",
           socket_.c_str(), "-C", conf.c_str(), "-P", pid_file.c_str(), static_cast<char*>(nullptr));
    _exit(127);
  }
  if (pid_ < 0) return false;
  return eventually([this] { return fs::exists(socket_); }, 10000);
}

void SpeechServer::stop(int sig) {
  if (pid_ <= 0) return;
  kill(pid_, sig);
  if (sig == SIGTERM || sig == SIGKILL) {
    waitpid(pid_, nullptr, 0);
    pid_ = -1;
  }
}

std::vector<std::string> SpeechServer::said() const {
  std::vector<std::string> lines;
  const std::string text = fs::exists(said_path_) ? read_file(said_path_) : std::string();
  std::size_t start = 0;
  for (std::size_t end = text.find('\n'); end != std::string::npos; end = text.find('\n', start)) {
    lines.push_back(text.substr(start, end - start));
    start = end + 1;
  }
  return lines;
}

}  // namespace nixor::test
