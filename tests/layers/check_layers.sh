#!/usr/bin/env bash
# The layers keep to their folders: SDL is seen only by src/backends/sdl/, operating-system
# headers only by src/host/, and the kit and the program include no backend.
set -euo pipefail
src=${1:?usage: check_layers.sh SRC_DIR}
fail=0
report() { echo "layer check: $1"; echo "$2"; fail=1; }
hits=$(grep -rnE '#include *[<"]SDL' "$src" --include='*.cpp' --include='*.h' | grep -v "^$src/backends/sdl/" || true)
[ -n "$hits" ] && report "SDL outside src/backends/sdl/:" "$hits"
posix='#include *<(unistd\.h|fcntl\.h|signal\.h|csignal|pthread\.h|time\.h|sys/[^>]*|windows\.h|io\.h)>'
hits=$(grep -rnE "$posix" "$src" --include='*.cpp' --include='*.h' | grep -v "^$src/host/" || true)
[ -n "$hits" ] && report "OS headers outside src/host/:" "$hits"
hits=$(grep -rnE '#include *"(backends|host|app)/' "$src/kit" || true)
[ -n "$hits" ] && report "the kit includes a layer above it:" "$hits"
hits=$(grep -rnE '#include *"backends/' "$src/app" "$src/host" || true)
[ -n "$hits" ] && report "the program or the host layer includes a backend:" "$hits"
catalogue="$src/app/forms/catalogue.h $src/app/forms/logo.h $src/app/applications.h"
hits=$(grep -nE '#include' $catalogue |
       grep -vE '#include *<[a-z_]+>|#include *"app/(forms/catalogue|forms/logo|applications)\.h"' || true)
[ -n "$hits" ] && report "the catalogue includes more than the standard library:" "$hits"
exit $fail
