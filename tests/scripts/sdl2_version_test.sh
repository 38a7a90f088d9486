#!/usr/bin/env bash
# The SDL2 version that the Windows and browser builds fetch the source of (scripts/deps-cache)
# on a machine with a second dpkg architecture, seen through a dpkg-query and a dpkg on PATH
# that answer as Debian's do with libsdl2-dev installed for two architectures; and the choice
# of source version when the mirror has moved on.
#   sdl2_version_test.sh SOURCE_DIR
set -euo pipefail
root=${1:?usage: sdl2_version_test.sh SOURCE_DIR}
fake=$(mktemp -d "${TMPDIR:-/tmp}/nixor-dpkg.XXXXXX")
trap 'rm -rf "$fake"' EXIT

# FAKE_INSTALLED: "ARCH VERSION" lines of libsdl2-dev; FAKE_NATIVE: dpkg's own architecture.
# Like dpkg-query -W, a name without an architecture matches every one installed, and each
# match prints the format once, with no separator of its own.
cat > "$fake/dpkg-query" <<'FAKE'
#!/usr/bin/env bash
format= pkg=
for a in "$@"; do
  case $a in -W) ;; -f=*) format=${a#-f=} ;; -f) ;; *) pkg=$a ;; esac
done
found=1
while read -r arch version; do
  [ -n "$arch" ] || continue
  case $pkg in libsdl2-dev|"libsdl2-dev:$arch") ;; *) continue ;; esac
  out=${format//'${source:Version}'/$version}
  out=${out//'${Architecture}'/$arch}
  printf '%b' "$out"
  found=0
done <<< "$FAKE_INSTALLED"
[ $found -eq 0 ] || echo "dpkg-query: no packages found matching $pkg" >&2
exit $found
FAKE
cat > "$fake/dpkg" <<'FAKE'
#!/usr/bin/env bash
[ "$1" = --print-architecture ] && { echo "$FAKE_NATIVE"; exit 0; }
exec /usr/bin/dpkg "$@"
FAKE
chmod +x "$fake/dpkg-query" "$fake/dpkg"
export PATH="$fake:$PATH"
# shellcheck source=../../scripts/deps-cache
source "$root/scripts/deps-cache"

failures=0
expect() {
  local what=$1 want=$2 got=$3
  if [ "$got" != "$want" ]; then
    echo "FAIL: $what: wanted '$want', got '$got'" >&2
    failures=$((failures + 1))
  fi
}

# version query: native architecture, installed lines, expected version
while IFS='|' read -r native installed want; do
  export FAKE_NATIVE=$native FAKE_INSTALLED=${installed//;/$'\n'}
  expect "sdl2_version, native $native, installed '$installed'" "$want" "$(sdl2_version)"
done <<'CASES'
amd64|amd64 2.26.5+dfsg-1|2.26.5+dfsg-1
amd64|amd64 2.26.5+dfsg-1;arm64 2.26.5+dfsg-1|2.26.5+dfsg-1
amd64|arm64 2.26.4+dfsg-1;amd64 2.26.5+dfsg-1;i386 2.26.3+dfsg-1|2.26.5+dfsg-1
arm64|amd64 2.26.5+dfsg-1;arm64 2.26.4+dfsg-1|2.26.4+dfsg-1
amd64|arm64 2.26.5+dfsg-1|unknown
amd64||unknown
CASES

# source choice: installed version, versions on the mirror, expected choice
while IFS='|' read -r installed available want; do
  read -ra list <<< "$available"
  expect "sdl2_pick_source_version '$installed' from '$available'" "$want" \
    "$(sdl2_pick_source_version "$installed" "${list[@]}")"
done <<'CASES'
2.26.5+dfsg-1|2.26.5+dfsg-1|2.26.5+dfsg-1
2.26.5+dfsg-1|2.30.0+dfsg-1 2.26.5+dfsg-1|2.26.5+dfsg-1
2.26.5+dfsg-1|2.26.5+dfsg-1+deb12u2 2.26.5+dfsg-1+deb12u10 2.26.5+dfsg-1+deb12u9|2.26.5+dfsg-1+deb12u10
unknown|2.26.5+dfsg-1~bpo 2.26.5+dfsg-1|2.26.5+dfsg-1
2.26.5+dfsg-1||
CASES

[ $failures -eq 0 ] && echo "sdl2 version: all cases pass"
exit $((failures > 0))
