// A page has no signals: closing the tab ends the program with the page, and every finished
// answer is already in the page's storage (web/durable.cpp).
#include "host/quit_signals.h"

namespace nixor {

void watch_quit_signals() {}

bool quit_signal_arrived() { return false; }

void set_quit_waker(void (*wake)()) { (void)wake; }

}  // namespace nixor
