#!/usr/bin/env bash
# The layers keep to their folders (docs/ARCHITECTURE.md): SDL is seen only by
# src/backends/sdl/; an operating system's headers only by its folder of the host layer
# (posix/, windows/, web/), with emscripten.h also in the SDL backend's browser code
# (src/backends/sdl/web/); the presentation library (src/backends/present/) by neither; and
# no layer includes one above it. Each include out of place is reported with its file, line
# and header; the exit status is 1 when there is one.
#
#   check_layers.sh SRC_DIR
set -euo pipefail
src=${1:?usage: check_layers.sh SRC_DIR}
src=${src%/}
fail=0

# Every include in the sources, one a line as FILE:LINE:HEADER, FILE relative to SRC_DIR and
# HEADER with its brackets or quotes; an include in a comment is no include.
includes=$(grep -rnE '^[[:space:]]*#[[:space:]]*include[[:space:]]*[<"]' "$src" \
             --include='*.c' --include='*.cc' --include='*.cpp' --include='*.h' --include='*.hpp' |
           sed -E "s|^$src/||; s/^([^:]*:[0-9]+:)[^<\"]*([<\"][^>\"]*[>\"]).*/\\1\\2/" || true)

# scan MODE WHAT HEADERS DIR...: reports as WHAT each include of a header that matches the
# extended regular expression HEADERS (the whole name between the brackets or quotes, in any
# case, as Windows' file systems take it) in a file outside the folders DIR (MODE only_in) or
# inside them (MODE not_in). Each DIR is relative to SRC_DIR and ends in / (or names a file).
scan() {
  local mode=$1 what=$2 headers=$3
  shift 3
  local hit rel header inside dir
  shopt -s nocasematch
  while IFS= read -r hit; do
    header=${hit#*:*:}
    [[ $header =~ ^[\<\"]($headers)[\>\"]$ ]] || continue
    rel=${hit%%:*}
    inside=0
    for dir in "$@"; do
      [[ $rel == "$dir"* ]] && inside=1
    done
    if [ "$mode" = only_in ] && ((inside)); then continue; fi
    if [ "$mode" = not_in ] && ! ((inside)); then continue; fi
    echo "layer check: src/${hit%:*}: includes $header: $what"
    fail=1
  done <<<"$includes"
  shopt -u nocasematch
}

sdl='SDL[^/]*\.h|SDL2/.*'
# POSIX's headers, with the C ones the host layer takes its signals and clocks from (signal.h,
# csignal, time.h): the kit and the program have <chrono> and need no signal. emscripten's
# libc is POSIX too: the browser's host layer is posix/ but for the few files of web/, which
# may include them as well.
posix='unistd\.h|fcntl\.h|poll\.h|pwd\.h|grp\.h|dirent\.h|pthread\.h|sched\.h|semaphore\.h|signal\.h'
posix+='|csignal|time\.h|termios\.h|dlfcn\.h|spawn\.h|syslog\.h|libgen\.h|glob\.h|fnmatch\.h|utime\.h'
posix+='|netdb\.h|sys/.*|netinet/.*|arpa/.*'
windows='windows\.h|windef\.h|winbase\.h|winnt\.h|winuser\.h|winerror\.h|winreg\.h|winsock2?\.h|ws2tcpip\.h'
windows+='|shlobj\.h|shellapi\.h|shlwapi\.h|knownfolders\.h|objbase\.h|combaseapi\.h|mmsystem\.h'
windows+='|versionhelpers\.h|io\.h|direct\.h|process\.h|conio\.h|tchar\.h|sapi\.h'
emscripten='emscripten\.h|emscripten/.*'

scan only_in "SDL headers belong in src/backends/sdl/" "$sdl" backends/sdl/
scan only_in "POSIX headers belong in src/host/posix/ (or src/host/web/)" "$posix" host/posix/ host/web/
scan only_in "Windows headers belong in src/host/windows/" "$windows" host/windows/
web_sdl=backends/sdl/web/
# shellcheck disable=SC2086
scan only_in "emscripten's headers belong in src/host/web/ or src/backends/sdl/web/" "$emscripten" \
  host/web/ $web_sdl

# The layers' own headers.
scan not_in "the kit includes no layer above it" '(backends|host|app|read)/.*' kit/
scan not_in "the program and the host layer include no backend" 'backends/.*' app/ host/
scan not_in "the presentation library includes nothing but the kit and itself" \
  '(backends/(sdl|headless)|host|app|read)/.*' backends/present/

# The catalogue is plain data for any program that reads or writes NIXOR.APP.
catalogue=("$src/app/forms/catalogue.h" "$src/app/forms/logo.h" "$src/app/applications.h")
hits=$(grep -nHE '#include' "${catalogue[@]}" |
       grep -vE '#include *<[a-z_]+>|#include *"app/(forms/catalogue|forms/logo|applications)\.h"' || true)
if [ -n "$hits" ]; then
  while IFS= read -r hit; do
    echo "layer check: ${hit#"$src"/}: the catalogue includes only the standard library and itself"
  done <<<"$hits"
  fail=1
fi
exit $fail
