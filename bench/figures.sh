#!/usr/bin/env bash
# Every figure of the README's performance section in one go, on this machine, each against
# its peers measured in the same run.
#
#   bench/figures.sh [BUILD_DIR]        (a build with -DNIXOR_BENCH=ON, as `make bench` makes)
#
# - bench/present_figures.py: the program as users run it (a 1280 x 1024 Xvfb screen, the
#   default window and scale 1, every thread's CPU, a PulseAudio server with a null sink and
#   no sound device at all) side by side with a bare SDL2 program on its GPU renderer, the same
#   on SDL's window surface, and a plain X11 client: first frame, exit, peak and steady memory,
#   CPU per typed key, CPU while the pointer moves at 125 Hz, key-to-frame latency, idle CPU of
#   program plus sound server. RUNS (default 11) starts each; MEASURE_S (default 10) seconds
#   of idle; FIGURES_ARGS passes further options (e.g. --scales 2).
# - bench/first_frame.py: the first frame alone, the program and the bare SDL2 window-surface
#   peer started in turn within every repetition (RUNS, default 21), at the default window and
#   scale 1, with each step of the start (FIRST_FRAME_OTHERS: other nixorapp binaries, e.g.
#   the build before a change, in the same run).
# - bench/form_open_4k.py: a form opened at 3840 x 2160 fullscreen under openbox, 4:3 and
#   square: CPU, key to first change, updates, CPU per megapixel handed over (FORM_4K_OTHERS:
#   other nixorapp binaries measured in the same run, interleaved).
# - nixor_bench: one presented frame through the program's presenter at the default scale
#   (the whole frame, and one glyph cell with the pointer), every thread's CPU counted, against
#   bare SDL2's GPU upload and present; PCX decoding against SDL2_image (5 repetitions, medians).
set -euo pipefail

here="$(cd "$(dirname "$0")/.." && pwd)"
build="$(cd "${1:-$here/build}" && pwd)"
# Debian's python3 has the X library bindings (python3-xlib); another python3 first on the
# PATH may not.
python=/usr/bin/python3
[ -x "$python" ] || python=python3

echo "== presentation, as users run it (tables: $build/figures.md)"
# shellcheck disable=SC2086
"$python" "$here/bench/present_figures.py" "$build" --markdown "$build/figures.md" ${FIGURES_ARGS:-}

echo "== the first frame, interleaved with the SDL2 surface peer"
# shellcheck disable=SC2086
"$python" "$here/bench/first_frame.py" "$build" ${FIRST_FRAME_OTHERS:-} --stages

echo "== a form opening at 4K fullscreen, 4:3 and square (under openbox)"
"$python" "$here/bench/form_open_4k.py" "$build" ${FORM_4K_OTHERS:-}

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
"$python" - "$json" <<'EOF'
import json, sys
rows = {b["run_name"].split("/min_time")[0].split("/iterations")[0].split("/process_time")[0].split("/real_time")[0]: b
        for b in json.load(open(sys.argv[1]))["benchmarks"] if b.get("aggregate_name") == "median"}
def us(name, key):
    b = rows[name]
    scale = {"ns": 1e-3, "us": 1.0, "ms": 1e3}[b["time_unit"]]
    return b[key] * scale
for what, ours, peer, peer_name in [
        ("one whole presented frame, 1280 x 960", "BM_PresentOneFrame_Ours/cell:0", "BM_PresentOneFrame_MinimalSdl", "bare SDL2 (GPU)"),
        ("one glyph cell and the pointer, 1280 x 960", "BM_PresentOneFrame_Ours/cell:1", "BM_PresentOneFrame_MinimalSdl", "bare SDL2 (GPU, whole frame)"),
        ("PCX title decoding", "BM_PcxTitle_Ours", "BM_PcxTitle_SdlImage", "SDL2_image")]:
    if ours in rows and peer in rows:
        print(f"{what}: ours {us(ours, 'real_time'):.1f} us ({us(ours, 'cpu_time'):.1f} us CPU, all threads),"
              f" {peer_name} {us(peer, 'real_time'):.1f} us ({us(peer, 'cpu_time'):.1f} us CPU),"
              f" ratio {us(ours, 'real_time') / us(peer, 'real_time'):.2f}")
    else:
        print(f"{what}: not measured ({', '.join(sorted(rows))})")
EOF
