#pragma once
// The folders the program works with: the one it runs in, the user's own folder that the
// desktop entry starts it in, and the installed data beside the executable.
#include <string>

#include "host/result.h"

namespace nixor {

// "" where the program may be sent to another folder (--dir); otherwise why it may not. In
// the browser NIXOR.APP is kept only in the page's stored folder, the current directory at
// start (web/durable.cpp): in any other folder it would live in memory and go with the page.
std::string folder_choice_refused();

// Changes the current directory to `path`. The Error is the system's reason ("No such file
// or directory", "Not a directory", ...). On Windows a device name (NUL, CON, PRN, AUX, COM1
// to COM9, LPT1 to LPT9, with or without an extension, alone or at the end of a path) is
// refused as such: the system would take it as a current folder that no file can be made in.
Result<void> enter_folder(const std::string& path);

// Makes and enters the user's own folder for NIXOR.APP: the first of these that can be made
// (or exists), is a folder, may be written in and can be entered, tried in this order:
//   POSIX:   NIXOR in the documents folder (XDG_DOCUMENTS_DIR from the environment, else from
//            $XDG_CONFIG_HOME/user-dirs.dirs; none when it is the home folder itself, which
//            is how xdg-user-dirs marks one as unused, or the root folder), then $HOME/NIXOR,
//            then NIXOR in the home folder of the user's account (the password database's);
//   Windows: NIXOR in the Documents folder, then in the user's profile folder.
// Each is made readable by its owner only when it does not exist; its parents are never
// made. Returns the folder entered; when none can be used, an Error that names each one
// tried and why it failed, its paths printable().
Result<std::string> enter_user_folder();
// The same with `account_home` as the account's home folder (POSIX) or profile folder
// (Windows) instead of the one the system gives; "" for none.
Result<std::string> enter_user_folder(const std::string& account_home);

// The whole path of NIXOR.APP in the current directory, as UTF-8, for the closing lines: a
// user who started the program from the desktop menu works in a folder they never chose.
// "" in the browser, where the page offers the file for download instead.
std::string answers_file_path();

// The file to read for the data file `name`: `name` itself (in the current directory) when
// there is an entry of that name there, of whatever kind, so that a user's own file, or an
// odd one, is what the program sees; otherwise the installed copy in the data folder beside
// `executable` (NIXOR_DATA_FROM_BIN, e.g. ../share/nixorapp) when it exists; otherwise `name`.
std::string data_file(const std::string& name, const std::string& executable);
// The same for the running program.
std::string data_file(const std::string& name);

}  // namespace nixor
