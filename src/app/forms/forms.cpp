// The form runner: the forms of the chosen application, from the application table.
#include "app/forms/forms.h"

#include "app/applications.h"
#include "app/forms/form_frame.h"

namespace nixor {

bool run_application(Program& p, int16_t type) {
  if (type < 0 || type >= kApplicationTypeCount) return false;
  bool completed = true;
  // Each form stands on its own: one whose buffer cannot be made is skipped and the next
  // runs. Once NIXOR.APP refuses the answers, though, the application stops, so that nobody
  // types two more pages into a full disk.
  for (const FormLayout& form : kApplications[static_cast<std::size_t>(type)].forms) {
    const FormOutcome outcome = run_form(p, form);
    if (outcome != FormOutcome::completed) completed = false;
    if (outcome == FormOutcome::file_failed) break;
  }
  return completed;
}

}  // namespace nixor
