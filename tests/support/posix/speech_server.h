#pragma once
// A private speech-dispatcher for a test: its own configuration, socket and runtime folder,
// and one output module, speech-dispatcher's generic one, whose "synthesiser" is a command
// that appends each text it is given to a file, one line each. A program reaches it through
// SPEECHD_ADDRESS; with XDG_CONFIG_HOME at config_home() a client that would start a server
// of its own (autospawn) is refused one, so no server outlives the test.
#include <sys/types.h>

#include <string>
#include <vector>

namespace nixor::test {

class SpeechServer {
 public:
  explicit SpeechServer(const std::string& dir);  // all it makes lives in dir
  ~SpeechServer();
  SpeechServer(const SpeechServer&) = delete;
  SpeechServer& operator=(const SpeechServer&) = delete;

  // Whether speech-dispatcher and its generic module are installed.
  static bool installed();
  // Starts the server (again, after stop() or a kill); true once it takes connections.
  bool start();
  // Ends it as a user's session would (SIGTERM), or as `sig` says, and reaps it for SIGTERM
  // and SIGKILL.
  void stop(int sig = 15);
  pid_t pid() const { return pid_; }

  std::string address() const { return "unix_socket:" + socket_; }  // for SPEECHD_ADDRESS
  const std::string& config_home() const { return config_home_; }   // for XDG_CONFIG_HOME
  // Every text said so far, in order.
  std::vector<std::string> said() const;

 private:
  std::string dir_, socket_, config_home_, said_path_;
  pid_t pid_ = -1;
};

}  // namespace nixor::test
