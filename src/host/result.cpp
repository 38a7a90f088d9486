/*
 * Gives a kit failure its wording for the user, so that an Error built from a bare status carries
 * both the text and the status.
 */
#include "host/result.h"

namespace nixor {

// Filling status_ is what sets this apart from an Error made from text alone, whose kit_status()
// is empty.
Error::Error(Status status) : text_(kit_status_text(status)), status_(status) {}

// Because of the default, a status added without a case here still compiles and shows only its
// number.
std::string kit_status_text(Status status) {
  switch (status) {
    case Status::pcx_cannot_open:
      return "cannot be opened";
    case Status::pcx_not_regular:
      return "not an ordinary file";
    case Status::pcx_read_failed:
      return "cannot be read";
    case Status::pcx_short_header:
      return "shorter than a PCX header";
    case Status::pcx_not_pcx:
      return "not a PCX picture";
    case Status::pcx_unsupported:
      return "a PCX picture of a kind not shown (1 bit per pixel in 1 to 4 planes only)";
    case Status::pcx_bad_header:
      return "a PCX header without planes or with an empty window";
    case Status::pcx_stopped:
      return "loading stopped";
    default:
      return "kit status " + std::to_string(code(status));
  }
}

}  // namespace nixor
