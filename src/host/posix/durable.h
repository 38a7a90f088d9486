#pragma once
// Where the application file's bytes are kept for good. On a POSIX system that is the disk
// (posix/durable.cpp); in a browser it is the page's persistent storage, which the file
// system the program writes to is copied into after each piece (web/durable.cpp).
namespace nixor {

// Whether the application file can be kept at all; when not, an errno value for the reason,
// so that opening it fails as an unwritable file does.
bool storage_usable(int& err);
enum class Durability {
  kept,       // the bytes will survive a power cut or a closed page
  uncertain,  // the disk reported an error; the bytes may still reach it (err says why)
  lost,       // the bytes will not be kept (err says why): the caller takes them back
};
// Makes what has been written to `fd` so far survive a power cut or a closed page.
Durability make_durable(int fd, int& err);

}  // namespace nixor
