#pragma once
// Other processes, for tests that run the real binary or need a process of their own (another
// user, a lower file size limit): fork, exec and wait, so POSIX only.
#include <sys/types.h>

#include <cstdio>
#include <string>
#include <utility>
#include <vector>

namespace nixor::test {

// A child process with its standard output and error captured to files.
class Process {
 public:
  // Starts argv[0] with argv in `cwd`, with `env` added to (or, for an empty value, removed
  // from) the environment. With `stdout_fd` given, the child's standard output is that
  // descriptor instead of the capture file (out() is then empty); with `stdin_fd`, its
  // standard input is that descriptor instead of /dev/null.
  Process(const std::vector<std::string>& argv, const std::string& cwd,
          const std::vector<std::pair<std::string, std::string>>& env, int stdout_fd = -1,
          int stdin_fd = -1);
  ~Process();
  Process(const Process&) = delete;
  Process& operator=(const Process&) = delete;

  pid_t pid() const { return pid_; }
  bool running();
  // Waits for the exit; the status, or -1 when it did not end in time (it is then killed).
  int wait(int timeout_ms);
  void signal(int sig);
  std::string out() const;
  std::string err() const;

 private:
  pid_t pid_ = -1;
  int status_ = -1;
  bool reaped_ = false;
  std::string out_path_, err_path_;
};

// Runs a shell command; returns its exit status and fills `output` with its stdout.
int run_command(const std::string& command, std::string* output = nullptr);

// fork(), _exit() and waitpid() for in_child, kept out of this header's includes.
pid_t fork_child();
[[noreturn]] void exit_child(int code);
int wait_for_child(pid_t pid);  // the exit code, or -1 when the child did not exit

// Runs f() in a forked copy of the test and gives f's result as the child's exit code (98
// when f threw). What the child changes (its user, its limits) stays in the child, and so do
// its gtest failures: f reports through its result.
template <class F>
int in_child(F&& f) {
  std::fflush(nullptr);
  const pid_t pid = fork_child();
  if (pid == 0) {
    int code = 99;
    try {
      code = f();
    } catch (...) {
      code = 98;
    }
    exit_child(code);
  }
  return wait_for_child(pid);
}

}  // namespace nixor::test
