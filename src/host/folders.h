#pragma once
// The folders the program works with: the one it runs in, the user's own folder that the
// desktop entry starts it in, and the installed data beside the executable.
#include <string>

namespace nixor {

// "" where the program may be sent to another folder (--dir); otherwise why it may not. In
// the browser NIXOR.APP is kept only in the page's stored folder, the current directory at
// start (web/durable.cpp): in any other folder it would live in memory and go with the page.
std::string folder_choice_refused();

// Changes the current directory to `path`. Returns "" when done, otherwise the system's
// reason ("No such file or directory", "Not a directory", ...).
std::string enter_folder(const std::string& path);

// The user's own folder for NIXOR.APP: NIXOR in the documents folder (XDG_DOCUMENTS_DIR from
// the environment, else from $XDG_CONFIG_HOME/user-dirs.dirs), or ~/NIXOR when there is no
// documents folder or it is the home folder itself (which is how xdg-user-dirs marks one as
// unused). Made, readable by its owner only, when it does not exist; its parents are never
// made. Returns its path, or "" with `error` saying why.
std::string user_folder(std::string& error);

// The file to read for the data file `name`: `name` itself (in the current directory) when
// there is an entry of that name there, of whatever kind, so that a user's own file, or an
// odd one, is what the program sees; otherwise the installed copy in the data folder beside
// `executable` (NIXOR_DATA_FROM_BIN, e.g. ../share/nixorapp) when it exists; otherwise `name`.
std::string data_file(const std::string& name, const std::string& executable);
// The same for the running program.
std::string data_file(const std::string& name);

}  // namespace nixor
