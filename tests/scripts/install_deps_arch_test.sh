#!/usr/bin/env bash
# scripts/install-deps with packages of another architecture (the arm group's
# libsdl2-dev:arm64), seen through a dpkg-query, dpkg, apt-cache and apt-get on PATH that log
# what they are asked: the missing architectures are added to dpkg before the package lists are
# fetched again, each once, and the installed ones are recognised by their qualified names.
#   install_deps_arch_test.sh SOURCE_DIR
set -euo pipefail
root=${1:?usage: install_deps_arch_test.sh SOURCE_DIR}
fake=$(mktemp -d "${TMPDIR:-/tmp}/nixor-apt.XXXXXX")
trap 'rm -rf "$fake"' EXIT
export FAKE_LOG=$fake/log FAKE_DIR=$fake

# FAKE_DIR/installed: the names dpkg-query knows as installed; FAKE_DIR/foreign: the
# architectures added. apt-cache knows a qualified name only once its architecture is added.
cat > "$fake/dpkg-query" <<'FAKE'
#!/usr/bin/env bash
pkg=${!#}
grep -qx -- "$pkg" "$FAKE_DIR/installed" 2>/dev/null && { printf 'install ok installed'; exit 0; }
echo "dpkg-query: no packages found matching $pkg" >&2; exit 1
FAKE
cat > "$fake/dpkg" <<'FAKE'
#!/usr/bin/env bash
case $1 in
  --print-architecture) echo amd64 ;;
  --print-foreign-architectures) cat "$FAKE_DIR/foreign" 2>/dev/null || true ;;
  --add-architecture) echo "add-architecture $2" >> "$FAKE_LOG"; echo "$2" >> "$FAKE_DIR/foreign" ;;
esac
FAKE
cat > "$fake/apt-cache" <<'FAKE'
#!/usr/bin/env bash
for p in "${@:2}"; do
  [[ $p == *:* ]] || continue
  grep -qx "${p##*:}" "$FAKE_DIR/updated" 2>/dev/null || exit 100
done
FAKE
cat > "$fake/apt-get" <<'FAKE'
#!/usr/bin/env bash
echo "apt-get $*" >> "$FAKE_LOG"
[ "$1" = update ] && cp "$FAKE_DIR/foreign" "$FAKE_DIR/updated" 2>/dev/null || true
FAKE
# As root, so that no sudo is asked for.
printf '#!/bin/sh\necho 0\n' > "$fake/id"
chmod +x "$fake"/*
touch "$fake/log"

check() {
  if [ "$(cat "$FAKE_LOG")" != "$1" ]; then
    echo "install_deps_arch_test: $2: expected"; echo "$1"; echo "got:"; cat "$FAKE_LOG"; exit 1
  fi >&2
}
packages=$(bash -c "source <(sed -n '/^group_packages()/,/^}/p' '$root/scripts/install-deps'); group_packages arm")
# Everything installed but the two SDL packages of other architectures, none added yet.
for p in $packages; do [[ $p == libsdl2-dev:* ]] || echo "$p"; done > "$fake/installed"
PATH=$fake:$PATH bash "$root/scripts/install-deps" arm 2>/dev/null
check "add-architecture arm64
add-architecture armhf
apt-get update -q
apt-get install -y -q --no-install-recommends libsdl2-dev:arm64 libsdl2-dev:armhf" "architectures missing"

# Both added and everything installed: nothing to do, no apt-get.
for p in $packages; do echo "$p"; done > "$fake/installed"
: > "$FAKE_LOG"
PATH=$fake:$PATH bash "$root/scripts/install-deps" arm
check "" "everything installed"
echo "install_deps_arch_test: ok"
