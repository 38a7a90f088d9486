#include "host/process_setup.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>

namespace nixor {

void prepare_process() {
  // open() takes the lowest free descriptor, so each closed one of 0, 1 and 2 is filled in
  // order. Without this, a program started with ">&-" has its X connection on descriptor 1
  // and writes its console output into the X protocol stream (the server then drops the
  // connection or the program hangs), and with "2>&-" Xlib's messages land in NIXOR.APP.
  for (int fd = 0; fd <= 2; ++fd) {
    if (::fcntl(fd, F_GETFD) != -1 || errno != EBADF) continue;
    const int opened = ::open("/dev/null", O_RDWR);
    if (opened >= 0 && opened != fd) {
      // Only when a lower one could not be opened; never leave a stray descriptor.
      ::close(opened);
    }
  }
  // A reader that has gone (nixorapp | head -n 1) would otherwise kill the program with
  // SIGPIPE at the next console write, before the answer just finished reached the file; a
  // file-size limit (ulimit -f) would kill it with SIGXFSZ half-way through a line. Ignored,
  // both come back as the write's error (EPIPE, EFBIG), which the writers handle.
  ::signal(SIGPIPE, SIG_IGN);
  ::signal(SIGXFSZ, SIG_IGN);
}

}  // namespace nixor
