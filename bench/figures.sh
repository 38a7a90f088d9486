#!/usr/bin/env bash
# Every figure of the README's performance section in one go, on this machine: several runs
# each, medians, and the ratios against the peer measured in the same run.
#
#   bench/figures.sh [BUILD_DIR]      (RUNS=3 idle runs of MEASURE_S=10 s each by default)
#
# - idle CPU of the real binary under Xvfb on the menu and inside a form (bench/idle_cpu.sh);
# - start-up to the first presented frame and peak RSS against bench/peer/minimal_window
#   (bench/startup_memory.py, 15 alternating runs);
# - the cost of one presented frame against a bare SDL2 upload-and-present, and PCX decoding
#   against SDL2_image (nixor_bench, 5 repetitions, medians).
set -euo pipefail

here="$(cd "$(dirname "$0")/.." && pwd)"
build="$(cd "${1:-$here/build}" && pwd)"
runs="${RUNS:-3}"
median() { sort -g | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }

echo "== idle CPU, $runs runs of ${MEASURE_S:-10} s each"
for where in menu form; do
  values=()
  for _ in $(seq "$runs"); do
    line="$(IDLE_IN="$where" bash "$here/bench/idle_cpu.sh" "$build/nixorapp")"
    echo "  $line"
    values+=("$(echo "$line" | sed -E 's/.* = ([0-9.]+) %.*/\1/')")
  done
  printf '%s\n' "${values[@]}" | median | xargs printf "idle CPU %s: median %.3f %% of one core (target <= 1 %%)\n" "$where"
done
# The same menu through a PulseAudio server of the script's own, the server's CPU counted
# with the program's: the figure a desktop sees, where a stream of silence would cost both.
if command -v pulseaudio >/dev/null; then
  values=()
  for _ in $(seq "$runs"); do
    line="$(IDLE_SOUND=pulse bash "$here/bench/idle_cpu.sh" "$build/nixorapp")"
    echo "  $line"
    values+=("$(echo "$line" | sed -E 's/.* = ([0-9.]+) %.*/\1/')")
  done
  printf '%s\n' "${values[@]}" | median | xargs printf "idle CPU menu with PulseAudio: median %.3f %% of one core, program and server (target <= 0.1 %%)\n"
fi

echo "== start-up and peak memory"
python3 "$here/bench/startup_memory.py" "$build" 15

echo "== one presented frame and PCX decoding"
rfd_out="$(mktemp)"
json="$(mktemp)"
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$rfd_out" >/dev/null 2>&1 &
xvfb_pid=$!
trap 'kill $xvfb_pid 2>/dev/null || true; rm -f "$rfd_out" "$json"' EXIT
for _ in $(seq 50); do [ -s "$rfd_out" ] && break; sleep 0.1; done
DISPLAY=":$(head -1 "$rfd_out")" SDL_AUDIODRIVER=dummy "$build/bench/nixor_bench" \
  --benchmark_filter='PresentOneFrame|PcxTitle' --benchmark_repetitions=5 \
  --benchmark_report_aggregates_only=true --benchmark_format=json >"$json" 2>/dev/null
python3 - "$json" <<'EOF'
import json, sys
rows = {b["run_name"].split("/")[0]: b for b in json.load(open(sys.argv[1]))["benchmarks"]
        if b.get("aggregate_name") == "median"}
def us(name):
    b = rows[name]
    scale = {"ns": 1e-3, "us": 1.0, "ms": 1e3}[b["time_unit"]]
    return b["real_time"] * scale
for what, ours, peer, peer_name in [
        ("one presented frame", "BM_PresentOneFrame_Ours", "BM_PresentOneFrame_MinimalSdl", "bare SDL2"),
        ("PCX title decoding", "BM_PcxTitle_Ours", "BM_PcxTitle_SdlImage", "SDL2_image")]:
    if ours in rows and peer in rows:
        print(f"{what}: ours {us(ours):.1f} us, {peer_name} {us(peer):.1f} us, ratio {us(ours) / us(peer):.2f}")
    else:
        print(f"{what}: not measured")
EOF
