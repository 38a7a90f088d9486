#!/usr/bin/env bash
# The README's command for trying the program under a virtual X server, run as written with
# the built program in place of build/nixorapp, ended after its first frame: the program finds
# the display every time (the server is listening before it starts).
#   readme_xvfb_test.sh SOURCE_DIR NIXORAPP
set -euo pipefail
root=${1:?usage: readme_xvfb_test.sh SOURCE_DIR NIXORAPP}
binary=$(realpath "${2:?usage: readme_xvfb_test.sh SOURCE_DIR NIXORAPP}")
command=$(grep -m 1 -E '^    xvfb-run .*build/nixorapp' "$root/README.md" || true)
[ -n "$command" ] || { echo "FAIL: the README has no xvfb-run command for build/nixorapp" >&2; exit 1; }
command=${command#    }
command=${command/build\/nixorapp/$binary}
dir=$(mktemp -d "${TMPDIR:-/tmp}/nixor-readme.XXXXXX")
trap 'rm -rf "$dir"' EXIT
cd "$dir"
for run in 1 2 3; do
  out=$(eval "$command --quit-after-first-frame" 2>&1) || { echo "FAIL: run $run: $out" >&2; exit 1; }
  if [[ $out == *"EGA or VGA"* || $out != *"NIXOR Application Form"* ]]; then
    echo "FAIL: run $run did not find the display: $out" >&2
    exit 1
  fi
done
echo "README's xvfb-run command: 3 runs found the display"
