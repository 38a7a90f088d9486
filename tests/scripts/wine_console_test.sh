#!/usr/bin/env bash
# The two Windows programs from the zip on the command line under Wine, against the Linux
# build:
#   - the --help of each speaks of the folders as Windows names them (Documents\NIXOR), not
#     of a Linux home (~/NIXOR);
#   - nixorapp-read.exe writes to a pipe the very bytes the Linux reader writes, in every
#     form (text, JSON, CSV with and without the byte order mark), for a NIXOR.APP typed
#     into the Linux program with letters beyond ASCII;
#   - on a console (Wine's, on a terminal made by script(1)) its text shows those letters,
#     not their UTF-8 bytes read in the console's code page ("Ã©" or "├⌐" for "é"), and
#     so does its message for a file name with such a letter.
# Needs a Wine prefix and WINE (scripts/with-wine).
#   wine_console_test.sh UNPACKED_DIR LINUX_BUILD_DIR
set -euo pipefail
win=${1:?usage: wine_console_test.sh UNPACKED_DIR LINUX_BUILD_DIR}
linux=${2:?usage: wine_console_test.sh UNPACKED_DIR LINUX_BUILD_DIR}
root=$(cd "$(dirname "$0")/../.." && pwd)
: "${WINE:?WINE is not set (scripts/with-wine sets it)}"
work=$(mktemp -d "${TMPDIR:-/tmp}/nixor-wine-console.XXXXXX")
trap 'rm -rf "$work"' EXIT
failures=0 passed=0
pass() { passed=$((passed + 1)); }
fail() { echo "wine console test: $*" >&2; failures=$((failures + 1)); }

# --help: the Windows folder named, no Linux one.
for exe in nixorapp.exe nixorapp-read.exe; do
  help=$(cd "$work" && "$WINE" "$win/$exe" --help </dev/null | tr -d '\r')
  if [[ $help != *'Documents\NIXOR'* ]]; then
    fail "$exe --help names no Documents\\NIXOR folder:"$'\n'"$help"
  elif [[ $help == *'~/'* || $help == *'desktop menu'* ]]; then
    fail "$exe --help speaks of Linux folders or menus:"$'\n'"$help"
  else
    pass
  fi
done

# A NIXOR.APP typed into the Linux program: the composer form after the universal one, with
# é, ë, ö, ä, ü, ß and ∩ (code page 437's 82, 89, 94, 84, 81, E1, EF) in its answers.
mkdir "$work/typed"
cp "$root/assets/NIXORAPP.OVL" "$work/typed/"
{
  echo 'wait 100'  # the menu is up
  echo 'keys C'
  for answer in 'Caf\x82' 'Zo\x89' 'R\x94hrig' '\x84\x94\x81\xe1' 'Na\xefve' 2 3 4 5 6 7 \
                8 9 10 11 12; do
    echo "keys $answer\\r"
  done
  echo 'keys q'
} | (cd "$work/typed" && "$linux/tools/headless_run/nixor_headless_run" -S >/dev/null)
words=(Café Zoë Röhrig äöüß Na∩ve)
for w in "${words[@]}"; do
  "$linux/src/read/nixorapp-read" "$work/typed/NIXOR.APP" | grep -qF "$w" ||
    { fail "the typed file does not hold $w"; }
done

# The same bytes through a pipe as from the Linux reader.
for options in "" "--json" "--csv" "--csv --no-bom"; do
  # shellcheck disable=SC2086
  (cd "$work/typed" && "$linux/src/read/nixorapp-read" $options NIXOR.APP > "$work/linux.out")
  # shellcheck disable=SC2086
  (cd "$work/typed" && "$WINE" "$win/nixorapp-read.exe" $options NIXOR.APP > "$work/windows.out" \
     </dev/null) || { fail "nixorapp-read.exe $options NIXOR.APP failed ($?)"; continue; }
  if cmp -s "$work/linux.out" "$work/windows.out"; then
    pass
  else
    fail "nixorapp-read.exe ${options:-(text)} differs from the Linux reader: $(cmp "$work/linux.out" "$work/windows.out" 2>&1 | head -n 1)"
    diff <(od -c "$work/linux.out") <(od -c "$work/windows.out") | head -n 8 >&2 || true
  fi
done

# On a console. Wine's console draws on the terminal with escape sequences and moves the
# cursor over blanks instead of writing them, so only the words are compared.
on_console() {
  (cd "$work/typed" && LANG=C.UTF-8 script -qec "$(printf '%q ' "$WINE" "$win/nixorapp-read.exe" "$@")" \
     /dev/null </dev/null | sed 's/\x1b\[[0-9;?]*[A-Za-z]//g' | tr -d '\r')
}
shown=$(on_console NIXOR.APP || true)
missing=()
for w in "${words[@]}"; do [[ $shown == *"$w"* ]] || missing+=("$w"); done
if ((${#missing[@]} == 0)); then
  pass
else
  fail "the console shows no ${missing[*]}:"$'\n'"$(grep -E 'Handle|First' <<<"$shown" || echo "$shown" | head -n 20)"
fi
shown=$(on_console Ésaü.APP || true)
if [[ $shown == *'Ésaü.APP'* ]]; then pass; else fail "the console's message misspells Ésaü.APP: $shown"; fi

echo "wine console test: $passed passed, $failures failed"
((failures == 0))
