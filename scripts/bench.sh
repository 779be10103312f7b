#!/usr/bin/env bash
# Measures orvane's speed and prints one table (docs/performance.md keeps one run of it).
#
# For each workload it gives emulated instructions per second (CPU time of the run, best of
# three) and host instructions per emulated instruction (valgrind's callgrind, the difference
# of two run lengths, so start-up costs cancel; the figure does not depend on the machine's
# load). Then the display refresh, the time from launch to the first lit LCD, and the CPU an
# idle simulator uses over 30 s. Where they are installed, the same kind of tight loop runs on
# three peer 8-bit microcontroller simulators from Debian, measured the same way in the same
# run (bench/peers/):
#     sudo apt-get install gpsim gputils simavr avra sdcc sdcc-ucsim
#
# Usage: scripts/bench.sh [--quick]     (--quick: shorter runs, no 30 s idle measurement)
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
root="$(cd "$here/.." && pwd)"
quick=0
[ "${1:-}" = "--quick" ] && quick=1

"$here/setup.sh"
"$here/build.sh"
command -v valgrind >/dev/null || { echo "bench.sh needs valgrind (apt-get install valgrind)" >&2; exit 1; }

bin="$root/build/bin"
peers="$root/bench/peers"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

# Host instructions of a command (callgrind's total).
host_ir() {
    valgrind --tool=callgrind --callgrind-out-file=/dev/null "$@" 2>&1 >/dev/null </dev/null |
        awk '/refs:/ { gsub(",", "", $NF); print $NF }' | tail -1
}
# CPU seconds (user + system) of a command, best of three.
cpu_s() {
    local best=""
    for _ in 1 2 3; do
        local t
        t=$( { /usr/bin/time -f "%U %S" "$@" >/dev/null 2>/dev/null </dev/null; } 2>&1 | tail -1 | awk '{ print $1 + $2 }')
        if [ -z "$best" ] || awk -v a="$t" -v b="$best" 'BEGIN { exit !(a < b) }'; then best=$t; fi
    done
    echo "$best"
}
ratio() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.1f", a / b }'; }
per_second() { awk -v n="$1" -v s="$2" 'BEGIN { if (s <= 0) print "-"; else printf "%.0f M", n / s / 1e6 }'; }
row() { printf "| %-44s | %14s | %18s |\n" "$1" "$2" "$3"; }

scale=1
[ "$quick" = 1 ] && scale=4

echo "orvane benchmarks, $(date -u '+%Y-%m-%d %H:%M UTC'), $(nproc) cores, $(grep -m1 'model name' /proc/cpuinfo | cut -d: -f2 | sed 's/^ *//')"
echo
row "workload" "instr/s" "host instr/instr"
row "--------------------------------------------" "--------------" "------------------"

# orvane-run on a raw image: passes N1 and N2 for the difference, N3 for the speed.
orvane_loop() {
    local name="$1" image="$2"
    local n1=$((2000000 / scale)) n2=$((12000000 / scale)) n3=$((200000000 / scale))
    local a b
    a=$(host_ir "$bin/orvane-run" --image "$image" --passes "$n1")
    b=$(host_ir "$bin/orvane-run" --image "$image" --passes "$n2")
    local t0 t
    t0=$(cpu_s "$bin/orvane-run" --image "$image" --passes 1)
    t=$(cpu_s "$bin/orvane-run" --image "$image" --passes "$n3")
    row "$name" "$(per_second "$n3" "$(awk -v a="$t" -v b="$t0" 'BEGIN { print a - b }')")" \
        "$(ratio $((b - a)) $((n2 - n1)))"
}
"$bin/orvane-asm" "$peers/orvane_loop.s" -o "$work/loop.bin"
"$bin/orvane-asm" "$peers/orvane_ports.s" -o "$work/ports.bin"
orvane_loop "tight ALU loop" "$work/loop.bin"
orvane_loop "pointer ports, table reads, LCD port" "$work/ports.bin"

# The demo calculator: one "1 / 3 =" against two, keys held as the runner taps them.
instructions() { python3 -c "import json,sys; print(json.load(open(sys.argv[1]))['cpu']['instructions'])" "$1"; }
"$bin/orvane-run" --model "$bin" --keys "1 / 3 =" --dump-state "$work/k1.json" >/dev/null
"$bin/orvane-run" --model "$bin" --keys "1 / 3 = 1 / 3 =" --dump-state "$work/k2.json" >/dev/null
i1=$(instructions "$work/k1.json")
i2=$(instructions "$work/k2.json")
a=$(host_ir "$bin/orvane-run" --model "$bin" --keys "1 / 3 =")
b=$(host_ir "$bin/orvane-run" --model "$bin" --keys "1 / 3 = 1 / 3 =")
t1=$(cpu_s "$bin/orvane-run" --model "$bin" --keys "1 / 3 =")
t2=$(cpu_s "$bin/orvane-run" --model "$bin" --keys "1 / 3 = 1 / 3 =")
row "demo firmware: 1 / 3 = with its keys held" \
    "$(per_second $((i2 - i1)) "$(awk -v a="$t2" -v b="$t1" 'BEGIN { print a - b }')")" \
    "$(ratio $((b - a)) $((i2 - i1)))"

# The demo calculator standing by: host instructions per standby pass (a 20 ms wait each in
# the simulator, where the thread sleeps through them; here they run at once).
p1=$((200000 / scale)) p2=$((1200000 / scale))
a=$(host_ir "$bin/orvane-run" --model "$bin" --passes "$p1")
b=$(host_ir "$bin/orvane-run" --model "$bin" --passes "$p2")
row "demo firmware standing by (per pass)" "-" "$(ratio $((b - a)) $((p2 - p1)))"

echo
# The display refresh with every segment lit (bench/display_refresh_bench).
refresh=$(QT_QPA_PLATFORM=offscreen "$root/build/bin/bench/display_refresh_bench" \
    --benchmark_filter='BM_RefreshTick/all_lit:1' --benchmark_format=csv 2>/dev/null |
    awk -F, '/BM_RefreshTick/ { printf "%.3f ms", $4 / 1000 }')
echo "display refresh, every segment lit: ${refresh:-not measured}"

# Launch to the first lit LCD: orvane says when it first drew one.
if [ -n "${DISPLAY:-}" ] || command -v xvfb-run >/dev/null; then
    launch() {
        local start end
        start=$(date +%s%N)
        ORVANE_QUIT_AT_FIRST_LCD=1 ORVANE_MESSAGES=stderr QT_QPA_PLATFORM=offscreen \
            timeout 10 "$bin/orvane" >/dev/null 2>&1 || true
        end=$(date +%s%N)
        echo $(((end - start) / 1000000))
    }
    best=999999
    for _ in 1 2 3; do
        ms=$(launch)
        [ "$ms" -lt "$best" ] && best=$ms
    done
    echo "launch to the first lit LCD: ${best} ms (offscreen, best of three)"
fi

# An idle simulator: CPU time over 30 s of the whole program, offscreen.
if [ "$quick" = 0 ]; then
    QT_QPA_PLATFORM=offscreen ORVANE_MESSAGES=stderr "$bin/orvane" >/dev/null 2>&1 &
    pid=$!
    sleep 5
    ticks() { awk '{ print $14 + $15 }' "/proc/$pid/stat"; }
    c0=$(ticks)
    sleep 30
    c1=$(ticks)
    kill "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
    hz=$(getconf CLK_TCK)
    echo "idle simulator over 30 s: $(awk -v c=$((c1 - c0)) -v hz="$hz" 'BEGIN { printf "%.2f", 100 * c / hz / 30 }') % of one core"
fi

# Peers: the same kind of loop, instructions counted the same way.
echo
row "peer simulator, tight loop" "instr/s" "host instr/instr"
row "--------------------------------------------" "--------------" "------------------"
if command -v gpsim >/dev/null && command -v gpasm >/dev/null; then
    (cd "$work" && cp "$peers/pic16_loop.asm" . && gpasm -q pic16_loop.asm)
    # 11 instructions take 12 cycles.
    c1=$((12000000 / scale)) c2=$((72000000 / scale))
    printf 'processor pic16f84\nload %s\nbreak c %s\nrun\nquit\n' "$work/pic16_loop.hex" "$c1" >"$work/g1.stc"
    printf 'processor pic16f84\nload %s\nbreak c %s\nrun\nquit\n' "$work/pic16_loop.hex" "$c2" >"$work/g2.stc"
    a=$(host_ir gpsim -i -S disable -c "$work/g1.stc")
    b=$(host_ir gpsim -i -S disable -c "$work/g2.stc")
    t1=$(cpu_s gpsim -i -S disable -c "$work/g1.stc")
    t2=$(cpu_s gpsim -i -S disable -c "$work/g2.stc")
    n=$(((c2 - c1) * 11 / 12))
    row "gpsim (PIC16)" "$(per_second "$n" "$(awk -v a="$t2" -v b="$t1" 'BEGIN { print a - b }')")" "$(ratio $((b - a)) "$n")"
else
    row "gpsim (PIC16): not installed" "-" "-"
fi
if command -v simavr >/dev/null && command -v avra >/dev/null; then
    for outer in 16 96; do
        sed "s/ldi r29, [0-9]*/ldi r29, $((outer / scale > 0 ? outer / scale : 1))/" "$peers/avr_loop.asm" >"$work/avr_$outer.asm"
        (cd "$work" && avra "avr_$outer.asm" >/dev/null 2>&1)
    done
    a=$(host_ir simavr -m atmega8 -f 16000000 "$work/avr_16.hex")
    b=$(host_ir simavr -m atmega8 -f 16000000 "$work/avr_96.hex")
    t1=$(cpu_s simavr -m atmega8 -f 16000000 "$work/avr_16.hex")
    t2=$(cpu_s simavr -m atmega8 -f 16000000 "$work/avr_96.hex")
    n=$(((96 - 16) / scale * 65536 * 11))
    row "simavr (AVR)" "$(per_second "$n" "$(awk -v a="$t2" -v b="$t1" 'BEGIN { print a - b }')")" "$(ratio $((b - a)) "$n")"
else
    row "simavr (AVR): not installed" "-" "-"
fi
if command -v s51 >/dev/null && command -v sdas8051 >/dev/null; then
    for outer in 4 24; do
        sed "s/mov r7, #[0-9]*/mov r7, #$((outer / scale > 0 ? outer / scale : 1))/" "$peers/mcs51_loop.asm" >"$work/m$outer.asm"
        (cd "$work" && sdas8051 -plosgff "m$outer.rel" "m$outer.asm" >/dev/null && sdld -i "m$outer.ihx" "m$outer.rel" >/dev/null)
        printf 'file "%s"\nbreak 0x0015\nrun\nquit\n' "$work/m$outer.ihx" >"$work/m$outer.cmd"
    done
    a=$(host_ir s51 -t 51 -C "$work/m4.cmd")
    b=$(host_ir s51 -t 51 -C "$work/m24.cmd")
    t1=$(cpu_s s51 -t 51 -C "$work/m4.cmd")
    t2=$(cpu_s s51 -t 51 -C "$work/m24.cmd")
    n=$(((24 - 4) / scale * 65536 * 10))
    row "s51 (8051)" "$(per_second "$n" "$(awk -v a="$t2" -v b="$t1" 'BEGIN { print a - b }')")" "$(ratio $((b - a)) "$n")"
else
    row "s51 (8051): not installed" "-" "-"
fi
