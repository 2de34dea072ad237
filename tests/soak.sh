#!/usr/bin/env bash
# The sanitizer soak (`make soak`): the game built with ASan and UBSan, run headless on both
# device classes (480x320 small, 1024x768 large) in a bounded time:
#   - a long flight of every run by the autopilot (FLIGHT_FRAMES frames, default 5 minutes);
#   - the idle main menu until its demo has flown a while;
#   - every screen (each --start scene) with each of its buttons tapped, one run per button: the
#     buttons are the touchables of the screen's first frame in the frame trace, and after the tap
#     the run goes on with taps in the middle and a back key, on whatever the button opened;
#   - one level deeper: each button that a tap brought on screen (the pause screen's, a shop tab,
#     the game-over screen's, ...) and that no run pressed there yet, pressed after that tap.
# Any sanitizer report, a crash or an exit code other than 0 fails the soak; it ends with one line
# giving the runs, the frames, the time and the number of reports.
#
#   tests/soak.sh BINARY RESOURCES OUTPUT_FOLDER JOBS     (needs jq)
set -euo pipefail

binary=$(realpath "$1")
resources=$(realpath "$2")
out=$3
jobs=$4
flight_frames=${FLIGHT_FRAMES:-18000}
button_frames=360
demo_frames=2400  # the demo starts after 1500 idle frames
classes="480x320 1024x768"
scenes="mainMenu game help upgrade objectives scores about"

rm -rf "$out"
mkdir -p "$out/runs" "$out/reports"
# Leaks are checked at every exit; a report goes to a file of its own and fails the run.
export ASAN_OPTIONS="detect_leaks=1:detect_stack_use_after_return=1:strict_string_checks=1:log_path=$out/reports/asan"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1:log_path=$out/reports/ubsan"
export SDL_AUDIODRIVER=dummy
start=$(date +%s)

# One run: NAME FRAMES then the game's options. Its output is kept in runs/NAME.log, its exit
# code in runs/NAME.code.
soak_run() {
    local name=$1 frames=$2
    shift 2
    local code=0
    "$binary" --headless --resources "$resources" --profile-dir "$out/runs/$name.profile" --frames "$frames" "$@" \
        > "$out/runs/$name.log" 2>&1 || code=$?
    echo "$code" > "$out/runs/$name.code"
    echo "$frames" > "$out/runs/$name.frames"
}
export -f soak_run
export binary resources out

# The buttons a trace showed last at or before FRAME, one line each: "KEY X Y", KEY naming the
# class, the scene, its overlays and the button, X Y its centre in window fractions.
buttons_in() {
    local trace=$1 frame=$2 class=$3
    jq -n -r --argjson frame "$frame" --arg class "$class" '
        [inputs | select(.frame <= $frame and has("touchables"))] | last // empty |
        .scene as $scene | (.overlays | join("+")) as $over |
        .touchables[] | "\($class)|\($scene)|\($over)|\(.name | gsub(" "; "_")) \(.rect[0] + .rect[2] / 2) \(.rect[1] + .rect[3] / 2)"' \
        "$trace" 2>/dev/null || true
}

# A script that taps each "X Y" pair given, 60 frames apart from frame 30, then goes on with
# taps in the middle and a back key on whatever the last tap opened.
write_script() {
    local file=$1 frame=30
    shift
    : > "$file"
    while [ $# -ge 2 ]; do
        printf '%d down %s %s\n%d up %s %s\n' "$frame" "$1" "$2" $((frame + 2)) "$1" "$2" >> "$file"
        frame=$((frame + 60))
        shift 2
    done
    printf '%d down 0.5 0.5\n%d up\n%d back\n%d down 0.5 0.2\n%d up\n' \
        $((frame + 30)) $((frame + 34)) $((frame + 110)) $((frame + 170)) $((frame + 172)) >> "$file"
}

run_plan() { xargs -P "$jobs" -L 1 bash -c 'soak_run "$@"' _ < "$1"; }

# First: the long runs (first, so that no flight starts last and stretches the end), then every
# button of every screen's first frame.
plan="$out/plan.txt" deeper="$out/plan-deeper.txt" seen="$out/buttons-pressed.txt"
: > "$plan"
: > "$seen"
for class in $classes; do
    echo "flight-$class $flight_frames --window $class --seed 1 --autopilot" >> "$plan"
    echo "demo-$class $demo_frames --window $class --seed 2 --start mainMenu" >> "$plan"
done
for class in $classes; do
    for scene in $scenes; do
        probe="$out/runs/probe-$scene-$class"
        "$binary" --headless --resources "$resources" --profile-dir "$probe.profile" --frames 1 --window "$class" \
            --start "$scene" --seed 1 --trace "$probe.jsonl" > "$probe.log" 2>&1 || true
        n=0
        while read -r key x y; do
            n=$((n + 1))
            name="$scene-$class-$n"
            echo "$key" >> "$seen"
            write_script "$out/runs/$name.input" "$x" "$y"
            echo "$name $button_frames --window $class --seed $n --start $scene --input $out/runs/$name.input" \
                "--trace $out/runs/$name.jsonl" >> "$plan"
            echo "$name $scene $class $x $y" >> "$out/first-taps.txt"
        done < <(buttons_in "$probe.jsonl" 1 "$class")
    done
done
run_plan "$plan"

# Then one level deeper: what each first tap brought on screen, 60 frames later.
: > "$deeper"
while read -r first scene class x1 y1; do
    n=0
    while read -r key x y; do
        grep -qxF "$key" "$seen" && continue
        echo "$key" >> "$seen"
        n=$((n + 1))
        name="$first-then-$n"
        write_script "$out/runs/$name.input" "$x1" "$y1" "$x" "$y"
        echo "$name $button_frames --window $class --seed $n --start $scene --input $out/runs/$name.input" >> "$deeper"
    done < <(buttons_in "$out/runs/$first.jsonl" 90 "$class")
done < "$out/first-taps.txt"
run_plan "$deeper"
cat "$deeper" >> "$plan"

runs=0 frames=0 failed=0
while read -r name _; do
    runs=$((runs + 1))
    frames=$((frames + $(cat "$out/runs/$name.frames")))
    code=$(cat "$out/runs/$name.code")
    if [ "$code" != 0 ]; then
        failed=$((failed + 1))
        echo "soak: $name exited with code $code (see $out/runs/$name.log)"
    fi
done < "$plan"
reports=$(find "$out/reports" -type f | wc -l)
for report in $(find "$out/reports" -type f | head -n 5); do
    echo "== $report"
    head -n 30 "$report"
done
seconds=$(($(date +%s) - start))
echo "soak: $runs runs, $frames frames on $classes in ${seconds} s with $jobs at a time:" \
     "$reports sanitizer reports, $failed failed runs"
[ "$reports" = 0 ] && [ "$failed" = 0 ]
