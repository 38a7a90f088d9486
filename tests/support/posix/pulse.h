#pragma once
// A private PulseAudio server for a test: started with no configuration of its own but a
// null sink (a sound card that plays into nothing, in real time, as a desktop's server
// would), whose monitor can be recorded. Programs reach it through PULSE_SERVER.
#include <sys/types.h>

#include <cstdint>
#include <string>
#include <vector>

namespace nixor::test {

class PulseServer {
 public:
  explicit PulseServer(const std::string& dir);  // its socket and state live in dir
  ~PulseServer();
  PulseServer(const PulseServer&) = delete;
  PulseServer& operator=(const PulseServer&) = delete;

  bool ok() const { return ok_; }
  const std::string& server() const { return server_; }  // the value for PULSE_SERVER
  pid_t pid() const { return pid_; }
  // The streams playing into the sink now (pactl's sink inputs).
  int playing_streams() const;
  // The clients connected now whose program is `binary` (pactl's clients, by their binary).
  int clients_of(const std::string& binary) const;
  // Starts recording the sink's monitor, signed 16-bit mono at 48 kHz, into `path`, and
  // waits until the samples come at the pace of the clock. With `settled` false it does not
  // wait: a sink that no client had asked for a short latency (a recorder stopped just
  // before) may then still be rendering two seconds ahead and play nothing new until those
  // have passed, as an idle null sink does for a program alone on it.
  bool start_recording(const std::string& path, bool settled = true);
  // Stops the recording; the samples it holds.
  std::vector<int16_t> stop_recording();

 private:
  std::string pactl(const std::string& args) const;

  std::string dir_, server_, recording_path_;
  pid_t pid_ = -1, recorder_ = -1;
  bool ok_ = false;
};

}  // namespace nixor::test
