// The nine forms as data, and which of them each application type runs.
#include "app/forms/forms.h"

#include "app/forms/form_frame.h"

namespace nixor {

namespace {

constexpr FormLayout talent_form(std::string_view title, std::span<const Question> questions) {
  return {.universal_first = true,
          .opening = Opening::banner,
          .title = title,
          .questions = questions,
          .courier = false,
          .sets_universal_flag = false,
          .copy_back = CopyBack::whole_area};
}

constexpr FormLayout kVgaForm = talent_form("VGA APPLICATION", kVgaQuestions);
constexpr FormLayout kComposerForm = talent_form("COMPOSER APPLICATION", kComposerQuestions);
constexpr FormLayout kArtistForm = talent_form("ARTIST APPLICATION", kArtistQuestions);
constexpr FormLayout kCoderForm = talent_form("CODER APPLICATION", kCoderQuestions);
constexpr FormLayout kCourierForm = {.universal_first = true,
                                   .opening = Opening::banner,
                                   .title = "COURIER APPLICATION",
                                   .questions = {},
                                   .courier = true,
                                   .sets_universal_flag = false,
                                   .copy_back = CopyBack::whole_area};
constexpr FormLayout kDistPage1 = talent_form("DIST SITE APPLICATION", kDistPage1Questions);
// Pages 2 and 3 continue page 1's section: no banner, no universal form of their own.
constexpr FormLayout kDistPage2 = {.universal_first = false,
                                 .opening = Opening::none,
                                 .title = {},
                                 .questions = kDistPage2Questions,
                                 .courier = false,
                                 .sets_universal_flag = false,
                                 .copy_back = CopyBack::panel_only};
constexpr FormLayout kDistPage3 = {.universal_first = false,
                                 .opening = Opening::none,
                                 .title = {},
                                 .questions = kDistPage3Questions,
                                 .courier = false,
                                 .sets_universal_flag = false,
                                 .copy_back = CopyBack::whole_area};

}  // namespace

void run_application(Program& p, int16_t type) {
  switch (type) {
    case 0: run_form(p, kVgaForm); break;
    case 1: run_form(p, kComposerForm); break;
    case 2: run_form(p, kArtistForm); break;
    case 3: run_form(p, kCourierForm); break;
    case 4: run_form(p, kCoderForm); break;
    case 5:
      // Each page stands on its own: one whose buffer cannot be made is skipped and the
      // next runs. Once NIXOR.APP refuses the answers, though, the application stops, so
      // that nobody types two more pages into a full disk.
      for (const FormLayout* page : {&kDistPage1, &kDistPage2, &kDistPage3}) {
        if (run_form(p, *page) == FormOutcome::file_failed) break;
      }
      break;
    default: break;
  }
}

}  // namespace nixor
