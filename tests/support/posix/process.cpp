/*
 * Runs child processes with fork and exec, captures their output in temporary files and turns
 * their wait status into an exit code. A Process is reaped once: running() polls without blocking
 * and, at the exit, stores the code and sets reaped_, which the other methods rely on before they
 * touch the pid again. The free functions at the end block until their command or child is done.
 */
#include "support/posix/process.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>

#include "support/files.h"
#include "support/wait.h"

namespace nixor::test {

Process::Process(const std::vector<std::string>& argv, const std::string& cwd,
                 const std::vector<std::pair<std::string, std::string>>& env, int stdout_fd,
                 int stdin_fd) {
  char out_tmpl[] = "/tmp/nixor-out-XXXXXX";
  char err_tmpl[] = "/tmp/nixor-err-XXXXXX";
  int out_fd = mkstemp(out_tmpl);
  int err_fd = mkstemp(err_tmpl);
  out_path_ = out_tmpl;
  err_path_ = err_tmpl;
  pid_ = fork();
  if (pid_ == 0) {
    // _exit rather than exit, so that the stdio buffers and atexit handlers copied by fork do not
    // run a second time in the child.
    if (chdir(cwd.c_str()) != 0) _exit(126);
    // Under the sanitizers, the libraries that SDL loads and unloads at run time (X11, D-Bus)
    // leave small allocations behind that the leak checker cannot attribute; the program's
    // own memory is checked by the in-process tests.
    setenv("ASAN_OPTIONS", "detect_leaks=0", 1);
    for (const auto& [name, value] : env) {
      if (value.empty()) unsetenv(name.c_str());
      else setenv(name.c_str(), value.c_str(), 1);
    }
    dup2(stdin_fd >= 0 ? stdin_fd : open("/dev/null", O_RDONLY), 0);
    dup2(stdout_fd >= 0 ? stdout_fd : out_fd, 1);
    dup2(err_fd, 2);
    std::vector<char*> args;
    for (const auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    execv(args[0], args.data());
    _exit(127);
  }
  close(out_fd);
  close(err_fd);
}

Process::~Process() {
  if (pid_ > 0 && !reaped_) {
    kill(pid_, SIGKILL);
    waitpid(pid_, nullptr, 0);
  }
  std::remove(out_path_.c_str());
  std::remove(err_path_.c_str());
}

bool Process::running() {
  if (reaped_) return false;
  int st = 0;
  pid_t r = waitpid(pid_, &st, WNOHANG);
  if (r == pid_) {
    reaped_ = true;
    // A death by signal becomes 128 plus the signal's number, as a shell reports it: SIGKILL (9)
    // gives 137.
    status_ = WIFEXITED(st) ? WEXITSTATUS(st) : 128 + WTERMSIG(st);
    return false;
  }
  return true;
}

int Process::wait(int timeout_ms) {
  if (eventually([this] { return !running(); }, timeout_ms)) return status_;
  kill(pid_, SIGKILL);
  waitpid(pid_, nullptr, 0);
  reaped_ = true;
  return -1;
}

void Process::signal(int sig) {
  // Once the child is reaped, the system may give its pid to another process, so nothing is sent
  // then.
  if (!reaped_) kill(pid_, sig);
}

std::string Process::out() const { return read_file(out_path_); }
std::string Process::err() const { return read_file(err_path_); }

int run_command(const std::string& command, std::string* output) {
  FILE* pipe = popen(command.c_str(), "r");
  if (pipe == nullptr) return -1;
  std::string text;
  char buf[4096];
  std::size_t n;
  while ((n = fread(buf, 1, sizeof buf, pipe)) > 0) text.append(buf, n);
  // The output is read to its end first: a command that fills the pipe would otherwise block while
  // pclose waits for it.
  int st = pclose(pipe);
  if (output != nullptr) *output = text;
  return WIFEXITED(st) ? WEXITSTATUS(st) : -1;
}

pid_t fork_child() { return fork(); }

void exit_child(int code) { _exit(code); }

int wait_for_child(pid_t pid) {
  int status = 0;
  if (waitpid(pid, &status, 0) != pid) return -1;
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

}  // namespace nixor::test
