#pragma once
// The question catalogue: the nine forms and every question they ask, as data. A prompt is
// drawn on the panel, a label starts the answer's line in NIXOR.APP; both are the program's
// own texts, kept byte for byte with their odd blanks and missing colons ("Phreaks :  ",
// "Progs Can Produce in Month "), because applicants' files have always looked like that.
//
// This header and logo.h need nothing but the standard library, so that a second program
// (a reader of NIXOR.APP, say) can take the banners, labels and forms from here unchanged.
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "app/forms/logo.h"

namespace nixor {

struct Question {
  const char* prompt;
  const char* label;
  int16_t max_length;  // characters the line editor accepts, 1 to 80
};

inline constexpr int16_t kLongAnswer = 80;

// Section banners: 28 hyphens, the title, 23 hyphens.
inline constexpr std::string_view kBannerLead = "----------------------------";
inline constexpr std::string_view kBannerTail = "-----------------------";

// A section's banner line, without its line end.
inline std::string banner_line(std::string_view title) {
  std::string line(kBannerLead);
  line.append(title);
  line.append(kBannerTail);
  return line;
}

inline constexpr std::string_view kIntroductionLine = " Application to hook up with NIXOR";

inline constexpr Question kUniversalQuestions[] = {
    {"Enter your Handle : ", "Handle : ", 25},
    {"Enter your First Name : ", "First Name : ", kLongAnswer},
    {"Enter your Years BBSing : ", "Years BBSing : ", kLongAnswer},
    {"Enter your Baud Rate : ", "Baud Rate : ", kLongAnswer},
    {"Do you call ELiTE? : ", "Calls ELiTE : ", kLongAnswer},
    {"Do you Phreak : ", "Phreaks :  ", kLongAnswer},
    {"Do you Hack : ", "Hacks :  ", kLongAnswer},
    {"What Previous Groups Have You Been In?  : ", "Previous Groups : ", kLongAnswer},
    {"Do You Run A Board : ", "Runs a Board : ", kLongAnswer},
    {"How Many Days A Week Can You Access Your Computer : ",
     "Amount of time can Access Computer : ", kLongAnswer},
    {"Can You Call Out LD At Least Twice A Month : ", "Calls LD : ", kLongAnswer},
};

inline constexpr Question kVgaQuestions[] = {
    {"Which Style Do You Paint In : ", "Style Paints in : ", kLongAnswer},
    {"How Long Have You Been Painting : ", "Years Painting : ", kLongAnswer},
    {"How Many VGA/GIF's Can You Produce In A Month : ", "VGAz/GIFz Can Produce in Month ",
     kLongAnswer},
    {"Whats The Average Size of Your VGA/GIF's? : ", "Avg. VGA/GIF Size : ", kLongAnswer},
    {"From 1 to 10, What Do You Rate Yourself : ", "Self-Rating : ", kLongAnswer},
};

inline constexpr Question kComposerQuestions[] = {
    {"Which Style Music Do You Compose (i.e. MOD,669)? :", "Style of Music Composes : ",
     kLongAnswer},
    {"How Long Have You Been Composing  : ", "Composing Since : ", kLongAnswer},
    {"How Many Peices Can You Produce In A Month? : ", "Peices Producible in a Month : ",
     kLongAnswer},
    {"Whats The Average Size of Your Peices  : ", "Avg. Peice Size : ", kLongAnswer},
    {"From 1 to 10, What Do You Rate Yourself : ", "Self-Rating : ", kLongAnswer},
};

inline constexpr Question kArtistQuestions[] = {
    {"How Many Years have you been making Ansis : ", "Years Making Ansis : ", kLongAnswer},
    {"How many ansis have you produced :", "Ansis Produced : ", kLongAnswer},
    {"How Many Ansi's Can You Produce In A Month :", "Amount of ansis producible in a month : ",
     kLongAnswer},
    {"What's The Average Size of Your Ansi's : ", "Avg. Ansi Size : ", kLongAnswer},
    {"From 1 to 10, What Do You Rate Yourself : ", "Self Rating : ", kLongAnswer},
};

inline constexpr Question kCoderQuestions[] = {
    {"Which Languages Do You Code In : ", "Languages Capable of Prog'n in : ", kLongAnswer},
    {"How Long Have You Been Coding : ", "Years Coding : ", kLongAnswer},
    {"How Many Programs Can You Produce In A Month : ", "Progs Can Produce in Month ",
     kLongAnswer},
    {"Whats The Average Size of Your Programs : ", "Avg. Prog Size : ", kLongAnswer},
    {"From 1 to 10, What Do You Rate Yourself : ", "Self-Rating : ", kLongAnswer},
};

// The courier form. Its boards are asked in three parts each and written as one line: the
// board prompt itself starts the line, the phone number and the NUP follow after a blank.
inline constexpr Question kCourierFirst = {"How Long Have You Been Couriering?  : ",
                                           "Years Couriering : ", kLongAnswer};
// Drawn as it is stored: the final line feed shows as the font's glyph 10 after the colon.
inline constexpr const char* kCourierHeadingPrompt = "Three of the best boards you call :\n";
inline constexpr std::string_view kCourierHeadingLine = "Three of the best boards you call :";
inline constexpr std::string_view kCourierColumnLine = "Name              Number          NUP";
struct Board {
  Question name;   // label = the prompt: the board line starts with it
  Question phone;  // label " "
  Question nup;    // label " ", then the line end
};
inline constexpr Board kCourierBoards[] = {
    {{"BOARD [1] : ", "BOARD [1] : ", 20}, {"PHONE NUMBER [1] : ", " ", 13}, {"NUP [1] : ", " ", 15}},
    {{"BOARD [2] : ", "BOARD [2] : ", 20}, {"PHONE NUMBER [2] : ", " ", 13}, {"NUP [2] : ", " ", 15}},
    {{"BOARD [3] : ", "BOARD [3] : ", 20}, {"PHONE NUMBER [3] : ", " ", 13}, {"NUP [3] : ", " ", 15}},
};
inline constexpr Question kCourierLast[] = {
    {"How Many Boards Can You Route In A Month? : ", "Boards can route in a month : ",
     kLongAnswer},
    {"Can You Upload At Least 500k Packs LD? : ", "Can upload 500k Packs LD : ", kLongAnswer},
};

// The distribution site's three pages; from the third question of page 1 on, the prompt is
// also the label.
inline constexpr Question kDistPage1Questions[] = {
    {"Board Name : ", "Name : ", kLongAnswer},
    {"Board Number : ", "Number : ", kLongAnswer},
    {"Baud Rate : ", "Baud Rate : ", kLongAnswer},
    {"Lowest Baud Rate Accepted : ", "Lowest Baud Rate Accepted : ", kLongAnswer},
    {"Meggage : ", "Meggage : ", kLongAnswer},
    {"Average Activity (%) : ", "Average Activity (%) : ", kLongAnswer},
    {"Number of Users : ", "Number of Users : ", kLongAnswer},
    {"Percentage of LD Users : ", "Percentage of LD Users : ", kLongAnswer},
};

inline constexpr Question kDistPage2Questions[] = {
    {"Local Lockout? : ", "Local Lockout? : ", kLongAnswer},
    {"Local Blacklist? : ", "Local Blacklist? : ", kLongAnswer},
    {"Affiliations : ", "Affiliations : ", kLongAnswer},
    {"Previous Affiliations : ", "Previous Affiliations : ", kLongAnswer},
    {"Current Nets : ", "Current Nets : ", kLongAnswer},
};

inline constexpr Question kDistPage3Questions[] = {
    {"Previous Nets : ", "Previous Nets : ", kLongAnswer},
    {"Years Up : ", "Years Up : ", kLongAnswer},
    {"Board Software : ", "Board Software : ", kLongAnswer},
    {"Elite? : ", "Elite? : ", kLongAnswer},
    {"PHACVT? : ", "PHACVT? : ", kLongAnswer},
    {"Artwork? : ", "Artwork? : ", kLongAnswer},
    {"Are You Willing To Give Nixor Couriers Leech Access? : ",
     "Are You Willing To Give Nixor Couriers Leech Access? : ", kLongAnswer},
    {"Is Your Board Stable, And Staying Up For At Least 3 Months? : ",
     "Is Your Board Stable, And Staying Up For At Least 3 Months? : ", kLongAnswer},
    {"Does Your Board Have An Anti-Virus Scanner or A Tape Backup? : ",
     "Does Your Board Have An Anti-Virus Scanner or A Tape Backup? : ", kLongAnswer},
    {"How Many SysOps/CoSysOps Does Your Board Have? : ",
     "How Many SysOps/CoSysOps Does Your Board Have? : ", kLongAnswer},
};

// The forms. One frame runs them all (form_frame.h); a form says what it asks, what it
// writes first and what it puts back on the screen at the end.

// Whether the universal form comes first.
enum class UniversalSection : uint8_t {
  asked_first,   // runs the universal form first while this run has not written its section
  not_asked,     // continues a section already begun (distribution-site pages 2 and 3)
  is_this_form,  // the universal form itself: its last answer marks the section written
};

// The text a form writes right after it opens NIXOR.APP.
enum class Opening : uint8_t {
  heading_block,  // logo, introduction line, empty line, universal banner
  banner,         // the section banner with `title`
  none,
};

// What the body asks between its opening and its end.
enum class BodyKind : uint8_t {
  questions,       // `questions`, one answer line each
  courier_boards,  // kCourierFirst, the board table heading, kCourierBoards, kCourierLast
};

// What the frame puts back at the end: the whole saved area, or only the panel rectangle
// (page 2 of the distribution site, whose long answers therefore stay beside the panel).
enum class CopyBack : uint8_t { whole_area, panel_only };

struct FormLayout {
  UniversalSection universal;
  Opening opening;
  std::string_view title;  // the banner's title; the universal banner's in the heading block
  BodyKind body;
  std::span<const Question> questions;  // when body is questions
  CopyBack copy_back;
};

// The universal form: never chosen from the menu, run by the forms that open a section.
inline constexpr FormLayout kUniversalForm = {.universal = UniversalSection::is_this_form,
                                              .opening = Opening::heading_block,
                                              .title = "UNIVERSAL INFORMATION",
                                              .body = BodyKind::questions,
                                              .questions = kUniversalQuestions,
                                              .copy_back = CopyBack::whole_area};

// A form that opens a section of its own under a banner, after the universal form.
constexpr FormLayout section_form(std::string_view title, std::span<const Question> questions,
                                  BodyKind body = BodyKind::questions) {
  return {.universal = UniversalSection::asked_first,
          .opening = Opening::banner,
          .title = title,
          .body = body,
          .questions = questions,
          .copy_back = CopyBack::whole_area};
}

inline constexpr FormLayout kVgaForm = section_form("VGA APPLICATION", kVgaQuestions);
inline constexpr FormLayout kComposerForm =
    section_form("COMPOSER APPLICATION", kComposerQuestions);
inline constexpr FormLayout kArtistForm = section_form("ARTIST APPLICATION", kArtistQuestions);
inline constexpr FormLayout kCoderForm = section_form("CODER APPLICATION", kCoderQuestions);
inline constexpr FormLayout kCourierForm =
    section_form("COURIER APPLICATION", {}, BodyKind::courier_boards);
// The distribution site's three pages, run one after the other. Pages 2 and 3 continue
// page 1's section: no banner, no universal form of their own.
inline constexpr FormLayout kDistSitePages[] = {
    section_form("DIST SITE APPLICATION", kDistPage1Questions),
    {.universal = UniversalSection::not_asked,
     .opening = Opening::none,
     .title = {},
     .body = BodyKind::questions,
     .questions = kDistPage2Questions,
     .copy_back = CopyBack::panel_only},
    {.universal = UniversalSection::not_asked,
     .opening = Opening::none,
     .title = {},
     .body = BodyKind::questions,
     .questions = kDistPage3Questions,
     .copy_back = CopyBack::whole_area},
};

}  // namespace nixor
