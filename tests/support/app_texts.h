#pragma once
// What the program writes, spelled out for the tests: CR LF line ends, and the pieces of
// NIXOR.APP written out here from the question tables, so that a typo in the program's
// catalogue shows up.
#include <string>
#include <string_view>
#include <vector>

#include "app/forms/logo.h"
#include "app/shell/startup.h"

namespace nixor::test {

// n line ends, as the console shows one per finished answer.
inline std::string crlf(int n) {
  std::string s;
  for (int i = 0; i < n; ++i) s += "\r\n";
  return s;
}
inline std::string line(std::string_view s) { return std::string(s) + "\r\n"; }

// What the real program prints when a run ends without a message: the credit lines, then the
// whole path of NIXOR.APP in `folder`, where it ran (the headless runs print the credit lines
// alone).
inline std::string closing_lines(const std::string& folder) {
  return std::string(kCreditLines) + "Your answers: " + folder + "/NIXOR.APP\n";
}

inline const std::vector<std::string> kUniversalLabels = {
    "Handle : ", "First Name : ", "Years BBSing : ", "Baud Rate : ", "Calls ELiTE : ",
    "Phreaks :  ", "Hacks :  ", "Previous Groups : ", "Runs a Board : ",
    "Amount of time can Access Computer : ", "Calls LD : "};
inline const std::vector<std::string> kArtistLabels = {
    "Years Making Ansis : ", "Ansis Produced : ", "Amount of ansis producible in a month : ",
    "Avg. Ansi Size : ", "Self Rating : "};
inline const std::vector<std::string> kComposerLabels = {
    "Style of Music Composes : ", "Composing Since : ", "Peices Producible in a Month : ",
    "Avg. Peice Size : ", "Self-Rating : "};
inline const std::vector<std::string> kCoderLabels = {
    "Languages Capable of Prog'n in : ", "Years Coding : ", "Progs Can Produce in Month ",
    "Avg. Prog Size : ", "Self-Rating : "};
inline const std::vector<std::string> kVgaLabels = {
    "Style Paints in : ", "Years Painting : ", "VGAz/GIFz Can Produce in Month ",
    "Avg. VGA/GIF Size : ", "Self-Rating : "};
inline const std::vector<std::string> kDistPage1Labels = {
    "Name : ", "Number : ", "Baud Rate : ", "Lowest Baud Rate Accepted : ", "Meggage : ",
    "Average Activity (%) : ", "Number of Users : ", "Percentage of LD Users : "};
inline const std::vector<std::string> kDistPage2Labels = {
    "Local Lockout? : ", "Local Blacklist? : ", "Affiliations : ", "Previous Affiliations : ",
    "Current Nets : "};
inline const std::vector<std::string> kDistPage3Labels = {
    "Previous Nets : ", "Years Up : ", "Board Software : ", "Elite? : ", "PHACVT? : ",
    "Artwork? : ", "Are You Willing To Give Nixor Couriers Leech Access? : ",
    "Is Your Board Stable, And Staying Up For At Least 3 Months? : ",
    "Does Your Board Have An Anti-Virus Scanner or A Tape Backup? : ",
    "How Many SysOps/CoSysOps Does Your Board Have? : "};

inline std::string banner(std::string_view title) {
  return line("----------------------------" + std::string(title) + "-----------------------");
}

inline std::string heading_block() {
  std::string text;
  for (int i = 0; i < 8; ++i) text += line(kLogoLines[i]);
  text += line("/______________|___RX[NIXOR]_______|________|    ");
  text += line(" Application to hook up with NIXOR");
  text += line("");
  text += line("----------------------------UNIVERSAL INFORMATION-----------------------");
  return text;
}

inline std::string answer_lines(const std::vector<std::string>& labels,
                                const std::vector<std::string>& answers) {
  std::string text;
  for (std::size_t i = 0; i < labels.size(); ++i) text += line(labels[i] + answers.at(i));
  return text;
}

inline std::string universal_section(const std::vector<std::string>& answers) {
  return heading_block() + answer_lines(kUniversalLabels, answers);
}

// n answers "<prefix>1" ... "<prefix>n".
inline std::vector<std::string> numbered(std::string_view prefix, int n) {
  std::vector<std::string> a;
  for (int i = 1; i <= n; ++i) a.push_back(std::string(prefix) + std::to_string(i));
  return a;
}

}  // namespace nixor::test
