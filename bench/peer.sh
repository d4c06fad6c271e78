#!/usr/bin/env bash
# The peer comparison side by side: the peer workload on this engine (wh_peer, built from
# bench/peer/) and on the peer engine (the Debian package godot3-server, running the shared
# project beside this repository in ../shared/bench/peer-godot), run in interleaved pairs so that
# the machine's drift hits both alike. Prints, for the loaded and the empty variant, each side's
# loop CPU per frame (all threads, the F frames only), the ratio, and each side's peak memory
# (whole process, /usr/bin/time); checks this engine's counters against the workload's expected
# figures and shows the peer's beside them.
#
# wh_peer is linked statically (bench/CMakeLists.txt says why); the same program linked against
# the shared libraries, wh_peer_shared, runs beside it in each pair for its peak memory alone.
#
# Usage: bench/peer.sh                     # 5 pairs of each variant
#        REPS=7 bench/peer.sh              # more pairs
#        bench/peer.sh --instructions      # also callgrind's instruction counts per frame
#        F=6000 O=4000 bench/peer.sh       # any of O U R D F NI TS_HI TS_PERIOD
#        BUILD=build-x PEER=dir bench/peer.sh
#        WH_PEER=path/wh_peer bench/peer.sh  # that wh_peer, as it is (say, an older build);
#                                            # WH_PEER_SHARED likewise, else none is run
#        REPS=0 bench/peer.sh --instructions  # the instruction counts alone
# The peer is installed with apt-get when it is missing (as root), and the script says so.
# Exit status: 0 when every check held, 1 when one failed, 2 on a setup error.
set -euo pipefail

ROOT="${ROOT:-$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)}"
BUILD="${BUILD:-$ROOT/build}"
PEER="${PEER:-$ROOT/../shared/bench/peer-godot}"
REPS="${REPS:-5}"
O="${O:-2000}" U="${U:-200}" R="${R:-500}" D="${D:-100}" F="${F:-36000}"
NI="${NI:-100}" TS_HI="${TS_HI:-30}" TS_PERIOD="${TS_PERIOD:-600}"
INSTRUCTIONS=0
for arg in "$@"; do
	case "$arg" in
	--instructions) INSTRUCTIONS=1 ;;
	*) echo "usage: bench/peer.sh [--instructions]" >&2; exit 2 ;;
	esac
done

need_pkg() { # command package
	command -v "$1" >/dev/null 2>&1 && return 0
	if [ "$(id -u)" = 0 ] && command -v apt-get >/dev/null; then
		echo "peer.sh: $1 is missing; installing the Debian package $2 with apt-get ..." >&2
		DEBIAN_FRONTEND=noninteractive apt-get install -y -q "$2" >/dev/null ||
			{ apt-get update -q >/dev/null && DEBIAN_FRONTEND=noninteractive apt-get install -y -q "$2" >/dev/null; }
	fi
	command -v "$1" >/dev/null 2>&1 || { echo "peer.sh: missing $1 (as root: apt-get install $2)" >&2; exit 2; }
}
need_pkg godot3-server godot3-server
need_pkg /usr/bin/time time
[ "$INSTRUCTIONS" = 0 ] || need_pkg valgrind valgrind
[ -f "$PEER/project/project.godot" ] || { echo "peer.sh: no peer project in $PEER (set PEER=)" >&2; exit 2; }

OURS="${WH_PEER:-$BUILD/bench/wh_peer}"
SHARED="${WH_PEER_SHARED:-$BUILD/bench/wh_peer_shared}"
if [ -z "${WH_PEER:-}" ]; then
	if [ ! -x "$OURS" ] || [ ! -x "$SHARED" ] ||
		[ -n "$(find "$ROOT/src/platform" "$ROOT/bench/peer" -newer "$OURS" -print -quit)" ]; then
		echo "peer.sh: building wh_peer in $BUILD ..." >&2
		[ -f "$BUILD/CMakeCache.txt" ] || cmake -S "$ROOT" -B "$BUILD" -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
		cmake --build "$BUILD" --target wh_peer wh_peer_shared -j8 >/dev/null
	fi
elif [ -z "${WH_PEER_SHARED:-}" ]; then
	SHARED=
fi

WORK="$(mktemp -d)"
trap 'rm -rf "$WORK"' EXIT
: >"$WORK/results"

args_for() { # variant -> the workload's arguments
	case "$1" in
	loaded) echo "O=$O U=$U R=$R D=$D F=$F NI=$NI TS_HI=$TS_HI TS_PERIOD=$TS_PERIOD" ;;
	empty) echo "O=0 U=0 R=0 D=0 F=$F NI=$NI TS_HI=$TS_HI TS_PERIOD=$TS_PERIOD" ;;
	esac
}

# One run: prints "<BENCH fields> time_maxrss_kb=.." or fails with the run's output.
run_side() { # side variant [F]
	local side=$1 variant=$2 log="$WORK/$1-$2.log" tf="$WORK/time" args
	read -r -a args <<<"$(args_for "$variant")"
	[ -z "${3:-}" ] || args+=("F=$3")
	case "$side" in
	ours) /usr/bin/time -f "time_maxrss_kb=%M" -o "$tf" "$OURS" "${args[@]}" >"$log" 2>&1 ;;
	shared) /usr/bin/time -f "time_maxrss_kb=%M" -o "$tf" "$SHARED" "${args[@]}" >"$log" 2>&1 ;;
	peer) env XDG_DATA_HOME="$WORK/xdg" LANG=en_US.UTF-8 /usr/bin/time -f "time_maxrss_kb=%M" -o "$tf" \
		godot3-server --path "$PEER/project" --fixed-fps 60 --disable-render-loop -- "${args[@]}" >"$log" 2>&1 ;;
	esac || { echo "peer.sh: $side $variant failed:" >&2; tail -20 "$log" >&2; return 1; }
	local bench
	bench="$(grep '^BENCH ' "$log" | tail -1)"
	[ -n "$bench" ] || { echo "peer.sh: no BENCH line from $side $variant:" >&2; tail -20 "$log" >&2; return 1; }
	echo "${bench#BENCH } $(tail -1 "$tf")"
}

field() { # key <lines
	awk -v k="$1" '{ for (i = 1; i <= NF; i++) { n = index($i, "="); if (substr($i, 1, n - 1) == k) print substr($i, n + 1) } }'
}
median() { sort -g | awk '{ a[NR] = $1 } END { if (NR % 2) print a[(NR + 1) / 2]; else print (a[NR / 2] + a[NR / 2 + 1]) / 2 }'; }
range() { sort -g | awk 'NR == 1 { a = $1 } { b = $1 } END { printf "%.2f-%.2f", a, b }'; }

load_before="$(cut -d' ' -f1-3 /proc/loadavg)"
echo "peer.sh: $REPS interleaved pairs per variant ..." >&2
status=0
for rep in $(seq 1 "$REPS"); do
	for variant in loaded empty; do
		for side in ours peer; do
			line="$(run_side "$side" "$variant")" || { status=1; continue; }
			echo "$side $variant $line" >>"$WORK/results"
			echo "  pair $rep $variant $side: $(echo "$line" | field loop_cpu_us_per_frame) us/frame" >&2
		done
		if [ -n "$SHARED" ]; then
			line="$(run_side shared "$variant")" && echo "shared $variant $line" >>"$WORK/results" || status=1
		fi
	done
done
load_after="$(cut -d' ' -f1-3 /proc/loadavg)"

rows() { grep "^$1 $2 " "$WORK/results" || true; }
cpuinfo="$(grep -m1 '^model name' /proc/cpuinfo | cut -d: -f2- | sed 's/^ *//')"
echo "wildhaul $(git -C "$ROOT" rev-parse --short HEAD 2>/dev/null || echo '?') vs $(godot3-server --version 2>/dev/null | tail -1)" \
	"| $(date -u +%Y-%m-%dT%H:%MZ) | nproc $(nproc) | ${cpuinfo:-unknown CPU}"
echo "load average (1/5/15 min): before $load_before, after $load_after"
echo "workload: $(args_for loaded); $REPS interleaved pairs, medians"
printf '%-7s %22s %22s %8s %13s %13s %12s %10s\n' variant "wildhaul us/frame" "peer us/frame" ratio \
	"pair ratios" "wildhaul MB" "peer MB" "memory"
for variant in loaded empty; do
	o="$(rows ours "$variant")" p="$(rows peer "$variant")"
	[ -n "$o" ] && [ -n "$p" ] || continue
	om="$(echo "$o" | field loop_cpu_us_per_frame | median)" pm="$(echo "$p" | field loop_cpu_us_per_frame | median)"
	orss="$(echo "$o" | field time_maxrss_kb | median)" prss="$(echo "$p" | field time_maxrss_kb | median)"
	pairs="$(paste <(echo "$o" | field loop_cpu_us_per_frame) <(echo "$p" | field loop_cpu_us_per_frame) |
		awk '{ print $2 / $1 }' | range)"
	printf '%-7s %9.3f (%s) %9.2f (%s) %7.1fx %13s %13.1f %13.1f %10s\n' "$variant" \
		"$om" "$(echo "$o" | field loop_cpu_us_per_frame | range)" "$pm" "$(echo "$p" | field loop_cpu_us_per_frame | range)" \
		"$(awk -v a="$pm" -v b="$om" 'BEGIN { print a / b }')" "$pairs" \
		"$(awk -v k="$orss" 'BEGIN { print k / 1024 }')" "$(awk -v k="$prss" 'BEGIN { print k / 1024 }')" \
		"$(awk -v a="$orss" -v b="$prss" 'BEGIN { printf "1/%.1f", b / a }')"
done
echo "us/frame: CPU of all threads over the F frames (wildhaul: CLOCK_PROCESS_CPUTIME_ID; peer: schedstat), median (min-max);"
echo "ratio: peer median / wildhaul median; MB: peak RSS of the whole process (/usr/bin/time %M), median."
for variant in loaded empty; do
	s="$(rows shared "$variant")" p="$(rows peer "$variant")"
	[ -n "$s" ] && [ -n "$p" ] || continue
	srss="$(echo "$s" | field time_maxrss_kb | median)" prss="$(echo "$p" | field time_maxrss_kb | median)"
	echo "wildhaul linked against the shared libraries (wh_peer_shared), $variant: $(awk -v k="$srss" 'BEGIN { printf "%.1f", k / 1024 }') MB," \
		"$(awk -v a="$srss" -v b="$prss" 'BEGIN { printf "1/%.1f", b / a }') of the peer's"
done

# The counters of this engine's loaded runs against the workload's expected figures (for the
# default parameters: WORKLOAD.md's table) and against the peer's own.
o1="$(rows ours loaded | head -1)" p1="$(rows peer loaded | head -1)"
if [ -n "$o1" ]; then
	echo "counters, loaded (wildhaul | peer | expected):"
	expected_comp="$(awk -v U="$U" -v F="$F" -v per="$TS_PERIOD" -v hi="$TS_HI" 'BEGIN {
		for (n = 0; n < F; n++) gt += (int(n / per) % 2 == 1 ? hi : 1) / 60
		for (i = 0; i < U; i++) c += int(gt / (3.0 + 0.25 * (i % 20))); print c }')"
	for key in frames_fast game_time_s comp_fired routine_wakes calls_scheduled calls_to_fire calls_to_cancel \
		calls_fired calls_pending_end calls_cancelled calls_pending_to_cancel_end calls_fired_cancelled objects_visible_end; do
		ov="$(echo "$o1" | field "$key")" pv="$(echo "$p1" | field "$key")"
		case "$key" in
		comp_fired) ex="~$expected_comp" ;;
		calls_scheduled) ex=$((F * D / 60)) ;;
		calls_fired_cancelled) ex=0 ;;
		*) ex="-" ;;
		esac
		printf '  %-28s %12s %12s %12s\n' "$key" "$ov" "${pv:--}" "$ex"
	done
	# Checks: the crossings within one per component of the sum (float time accumulates as the
	# peer's does), the calls exact, and the routine wakes within 1 % of the peer's.
	bad="$(echo "$o1 | $p1" | awk -v cf="$expected_comp" -v cs=$((F * D / 60)) -v U="$U" '
		{ side = 0; for (i = 1; i <= NF; i++) { if ($i == "|") { side = 1; continue }
		  n = index($i, "="); v[side, substr($i, 1, n - 1)] = substr($i, n + 1) } }
		function fail(m) { print "CHECK FAILED: " m }
		END {
			c = v[0, "comp_fired"] - cf; if (c > U || c < -U) fail("component crossings " v[0, "comp_fired"] " vs " cf)
			if (v[0, "calls_scheduled"] != cs) fail("calls scheduled " v[0, "calls_scheduled"] " != " cs)
			if (v[0, "calls_fired_cancelled"] != 0) fail(v[0, "calls_fired_cancelled"] " cancelled calls fired")
			if (v[0, "calls_cancelled"] + v[0, "calls_pending_to_cancel_end"] != v[0, "calls_to_cancel"]) fail("cancelled calls lost")
			if (v[0, "calls_fired"] + v[0, "calls_pending_end"] - v[0, "calls_pending_to_cancel_end"] != v[0, "calls_to_fire"]) fail("delayed calls lost")
			if (v[1, "routine_wakes"] != "") {
				w = v[0, "routine_wakes"]; pw = v[1, "routine_wakes"]
				if (w - pw > 0.01 * pw || pw - w > 0.01 * pw) fail("routine wakes " w " vs the peer'\''s " pw)
				if (v[0, "frames_fast"] != v[1, "frames_fast"]) fail("frames at the high speed " v[0, "frames_fast"] " vs " v[1, "frames_fast"])
				g = v[0, "game_time_s"] - v[1, "game_time_s"]; if (g > 0.01 || g < -0.01) fail("game time " v[0, "game_time_s"] " vs " v[1, "game_time_s"])
			}
		}')"
	if [ -n "$bad" ]; then
		echo "$bad"
		status=1
	fi
fi

if [ "$INSTRUCTIONS" = 1 ]; then
	# Per frame: the difference between a long and a short run, so that start-up, scene set-up
	# and exit cancel out. Both runs span whole pairs of game-speed phases.
	long=$((10 * TS_PERIOD)) short=$((2 * TS_PERIOD))
	echo "peer.sh: callgrind, F=$long and F=$short for each side and variant (the peer takes minutes) ..." >&2
	instructions() { # side variant frames -> instructions of the whole run
		local out="$WORK/callgrind.out" cmd
		case "$1" in
		ours) cmd=("$OURS") ;;
		peer) cmd=(godot3-server --path "$PEER/project" --fixed-fps 60 --disable-render-loop --) ;;
		esac
		local args
		read -r -a args <<<"$(args_for "$2")"
		env XDG_DATA_HOME="$WORK/xdg" LANG=en_US.UTF-8 \
			valgrind --tool=callgrind --callgrind-out-file="$out" "${cmd[@]}" "${args[@]}" "F=$3" >"$WORK/cg.log" 2>&1 ||
			{ echo "peer.sh: callgrind $1 $2 failed:" >&2; tail -5 "$WORK/cg.log" >&2; return 1; }
		local total
		total="$(grep -m1 '^summary:' "$out" | awk '{ print $2 }')"
		[ -n "$total" ] || { echo "peer.sh: no instruction count from callgrind ($1 $2)" >&2; return 1; }
		echo "$total"
	}
	echo "instructions per frame (callgrind; (I(F=$long) - I(F=$short)) / $((long - short)) frames):"
	printf '%-7s %16s %16s %8s\n' variant wildhaul peer ratio
	for variant in loaded empty; do
		ol="$(instructions ours "$variant" "$long")" os="$(instructions ours "$variant" "$short")"
		pl="$(instructions peer "$variant" "$long")" ps="$(instructions peer "$variant" "$short")"
		awk -v v="$variant" -v ol="$ol" -v os="$os" -v pl="$pl" -v ps="$ps" -v n=$((long - short)) 'BEGIN {
			o = (ol - os) / n; p = (pl - ps) / n
			printf "%-7s %16.0f %16.0f %7.1fx\n", v, o, p, p / o }'
	done
fi
exit "$status"
