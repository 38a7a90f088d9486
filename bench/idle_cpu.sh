#!/usr/bin/env bash
# Measures the CPU that the real program uses while it waits for input: starts it in a
# virtual X server, lets the menu come up, then reads the process's user and system time
# over a window of MEASURE_S seconds (10 by default) and prints the share of one core.
# The target is at most 1 %: the input loop and the line editor sleep in the event wait.
# With IDLE_IN=form the artist key is pressed first, so that the time is spent inside a
# form, in the line editor's wait for the first answer. With IDLE_SOUND=pulse the program
# plays through a PulseAudio server of the script's own (a null sink, as a desktop's server
# with a sound card would run), and the server's CPU is counted with the program's: an output
# stream left open keeps both busy.
#
#   bench/idle_cpu.sh [path/to/nixorapp]
#   IDLE_IN=form bench/idle_cpu.sh [path/to/nixorapp]
#   IDLE_SOUND=pulse bench/idle_cpu.sh [path/to/nixorapp]
set -euo pipefail

here="$(cd "$(dirname "$0")/.." && pwd)"
binary="${1:-$here/build/nixorapp}"
measure_s="${MEASURE_S:-10}"
idle_in="${IDLE_IN:-menu}"
settle_s="${SETTLE_S:-2}"
[ -x "$binary" ] || { echo "idle_cpu: no binary at $binary (make build first)" >&2; exit 2; }
for tool in Xvfb xdotool; do
  command -v "$tool" >/dev/null || { echo "idle_cpu: $tool is missing (bash scripts/install-deps)" >&2; exit 2; }
done

work="$(mktemp -d)"
xvfb_pid="" app_pid="" pulse_pid=""
cleanup() {
  [ -n "$app_pid" ] && kill "$app_pid" 2>/dev/null || true
  [ -n "$pulse_pid" ] && kill "$pulse_pid" 2>/dev/null || true
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null || true
  wait 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

# A free display number: the first one without a lock file.
display=90
while [ -e "/tmp/.X${display}-lock" ] || [ -e "/tmp/.X11-unix/X${display}" ]; do display=$((display + 1)); done
Xvfb ":$display" -screen 0 1024x768x24 -nolisten tcp >/dev/null 2>&1 &
xvfb_pid=$!
for _ in $(seq 50); do
  DISPLAY=":$display" xdotool getmouselocation >/dev/null 2>&1 && break
  sleep 0.1
done

audio_driver="${SDL_AUDIODRIVER:-dummy}"
if [ "${IDLE_SOUND:-}" = pulse ]; then
  command -v pulseaudio >/dev/null || { echo "idle_cpu: pulseaudio is missing (bash scripts/install-deps test)" >&2; exit 2; }
  mkdir -p "$work/pulse"
  (cd "$work/pulse" && HOME="$work/pulse" XDG_RUNTIME_DIR="$work/pulse" exec pulseaudio -n \
     --daemonize=no --exit-idle-time=-1 --use-pid-file=no \
     -L "module-null-sink sink_name=idle rate=48000" \
     -L "module-native-protocol-unix socket=$work/pulse/native auth-anonymous=1") >/dev/null 2>&1 &
  pulse_pid=$!
  export PULSE_SERVER="unix:$work/pulse/native"
  for _ in $(seq 50); do pactl info >/dev/null 2>&1 && break; sleep 0.1; done
  audio_driver=pulseaudio
fi

[ -f "$here/assets/NIXORAPP.OVL" ] && cp "$here/assets/NIXORAPP.OVL" "$work/"
(cd "$work" && DISPLAY=":$display" SDL_AUDIODRIVER="$audio_driver" exec "$binary" -S) \
  >"$work/out.txt" 2>&1 &
app_pid=$!
sleep "$settle_s"
kill -0 "$app_pid" 2>/dev/null || { echo "idle_cpu: the program ended early:" >&2; cat "$work/out.txt" >&2; exit 1; }

if [ "$idle_in" = form ]; then
  win="$(DISPLAY=":$display" xdotool search --onlyvisible --pid "$app_pid" --name 'NIXOR Application' | head -1)"
  DISPLAY=":$display" xdotool key --window "$win" a >/dev/null 2>&1
  sleep 1
  [ -f "$work/NIXOR.APP" ] || { echo "idle_cpu: the form did not open" >&2; exit 1; }
fi

# CPU time of all the process's threads (the audio thread too) in nanoseconds, from the
# scheduler's statistics: finer than the clock ticks of /proc/PID/stat.
cpu_ns() {
  local total=0 t
  for t in /proc/"$app_pid"/task/*/schedstat ${pulse_pid:+/proc/"$pulse_pid"/task/*/schedstat}; do
    total=$((total + $(cut -d' ' -f1 "$t")))
  done
  echo "$total"
}
t0="$(cpu_ns)"; s0="$(date +%s.%N)"
[ -n "${VERBOSE:-}" ] && echo "idle_cpu: $t0 ns of CPU at start-up, threads: $(ls /proc/$app_pid/task | wc -l)"
sleep "$measure_s"
t1="$(cpu_ns)"; s1="$(date +%s.%N)"

where="on the menu"
[ "$idle_in" = form ] && where="inside a form"
[ -n "$pulse_pid" ] && where="$where, with the PulseAudio server"
awk -v where="$where" -v t0="$t0" -v t1="$t1" -v s0="$s0" -v s1="$s1" 'BEGIN {
  cpu = (t1 - t0) / 1e9; wall = s1 - s0;
  printf "idle_cpu: %.4f s CPU in %.2f s %s = %.3f %% of one core (target <= 1 %%)\n",
         cpu, wall, where, 100 * cpu / wall }'

# Leave through the program's own Quit key so that it shuts down as a user would have it.
DISPLAY=":$display" xdotool key q >/dev/null 2>&1 || true
for _ in $(seq 30); do kill -0 "$app_pid" 2>/dev/null || break; sleep 0.1; done
