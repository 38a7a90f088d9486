#!/usr/bin/env bash
# The layer check catches what it is there for: on a copy of the sources, each include planted
# out of its place fails the check with the file and the header named, each one in its place
# passes, and so does the copy as it is.
#
#   check_layers_test.sh SRC_DIR
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
src=${1:?usage: check_layers_test.sh SRC_DIR}
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
cp -r "$src" "$tmp/src"
failures=0

check() { bash "$here/check_layers.sh" "$tmp/src" 2>&1; }

if ! out=$(check); then
  echo "FAIL: the unchanged copy does not pass:"
  echo "$out"
  exit 1
fi

# plant EXPECT FILE LINE: FILE (under src/, made for the case) holds LINE; EXPECT is "refused"
# (the check fails and names FILE, the line and the header) or "allowed" (FILE is not named).
plant() {
  local expect=$1 file=$2 line=$3 out status=0 header
  mkdir -p "$(dirname "$tmp/src/$file")"
  printf '#pragma once\n%s\n' "$line" >"$tmp/src/$file"
  out=$(check) || status=$?
  rm -f "$tmp/src/$file"
  header=$(sed -E 's/^[^<"]*([<"][^>"]*[>"]).*/\1/' <<<"$line")
  if [ "$expect" = refused ]; then
    if [ "$status" -ne 1 ] || ! grep -qF "src/$file:2: includes $header:" <<<"$out"; then
      echo "FAIL: '$line' in src/$file was not refused by name (status $status):"
      echo "$out"
      failures=$((failures + 1))
    fi
  elif grep -qF "src/$file:" <<<"$out"; then
    echo "FAIL: '$line' in src/$file was refused:"
    echo "$out"
    failures=$((failures + 1))
  fi
}

# OS headers outside their host folder, in any spelling.
plant refused kit/planted.cpp '#include <unistd.h>'
plant refused app/shell/planted.cpp '#include <poll.h>'
plant refused host/planted.cpp '#include <pwd.h>'
plant refused read/planted.h '#include <dirent.h>'
plant refused planted.cpp '#include <sys/mman.h>'
plant refused kit/planted.h '  #  include   <Windows.h>'
plant refused backends/sdl/planted.cpp '#include <pthread.h>'
plant refused backends/headless/planted.cpp '#include <signal.h>'
plant refused host/windows/planted.cpp '#include <fcntl.h>'
plant refused host/posix/planted.cpp '#include <windows.h>'
plant refused host/posix/planted.h '#include <shlobj.h>'
# emscripten's header outside the browser folders.
plant refused host/posix/planted.cpp '#include <emscripten.h>'
plant refused app/planted.cpp '#include "emscripten.h"'
mkdir -p "$tmp/src/backends/sdl/web"  # once the backend's browser folder is there, only it
plant refused backends/sdl/planted.cpp '#include <emscripten.h>'
plant allowed backends/sdl/web/planted.cpp '#include <emscripten.h>'
plant refused backends/sdl/web/planted.cpp '#include <unistd.h>'
rmdir "$tmp/src/backends/sdl/web" 2>/dev/null || true
# SDL outside its backend.
plant refused kit/planted.cpp '#include <SDL.h>'
plant refused backends/headless/planted.h '#include "SDL_events.h"'
plant refused app/planted.cpp '#include <SDL2/SDL.h>'
# The presentation library: no SDL, no OS header, no other backend or layer above.
plant refused backends/present/planted.cpp '#include <SDL.h>'
plant refused backends/present/planted.cpp '#include <sys/mman.h>'
plant refused backends/present/planted.cpp '#include <windows.h>'
plant refused backends/present/planted.cpp '#include "backends/sdl/window_presenter.h"'
plant refused backends/present/planted.cpp '#include "host/clock.h"'
plant allowed backends/present/planted.cpp '#include "kit/device.h"'
plant allowed backends/present/planted.cpp '#include <cstdint>'
# The layers' own headers.
plant refused kit/planted.cpp '#include "app/shell/shared_state.h"'
plant refused app/planted.cpp '#include "backends/headless/headless_device.h"'
plant refused host/posix/planted.cpp '#include "backends/sdl/sdl_device.h"'
# Each in its place, and an include that is only a comment.
plant allowed host/posix/planted.cpp '#include <unistd.h>'
plant allowed host/web/planted.cpp '#include <unistd.h>'
plant allowed host/web/planted.cpp '#include <emscripten.h>'
plant allowed host/windows/planted.cpp '#include <windows.h>'
plant allowed backends/sdl/planted.cpp '#include <SDL.h>'
plant allowed kit/planted.cpp '// #include <unistd.h> is what the host layer does'

if [ "$failures" -ne 0 ]; then
  echo "$failures planted includes judged wrongly"
  exit 1
fi
echo "every planted include judged rightly"
