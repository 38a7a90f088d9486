#pragma once
// What the process must put right about its surroundings before anything else runs.
namespace nixor {

// Call first in main(), before anything opens a file or starts a thread:
// - the standard input, output and error that the process was started without (closed
//   descriptors or handles) are opened on the null device, so that no file the program
//   opens later (the window system's connection, NIXOR.APP) takes their place and receives
//   the program's console output or a library's messages;
// - writing to a pipe whose reader has gone, or past the size limit a user set for files,
//   makes that write fail with an error instead of ending the process, so that the answer
//   being saved is taken back whole and the reason reported, never lost to a signal.
void prepare_process();

}  // namespace nixor
