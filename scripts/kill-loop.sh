#!/usr/bin/env bash
# Types into Kelp and kills it with SIGKILL, again and again, then measures what each kill lost: the
# words typed but not in the database, and how long before the kill the oldest of them was typed.
# Kelp runs on its own virtual X server (Xvfb, with openbox when installed) over a temporary HOME and
# data folder, so the user's notes are never touched. Each round opens a new note, types words
# ("w1 w2 …", about five keys a second) for 1 to 12 seconds, and kills Kelp mid-word.
#   scripts/kill-loop.sh [kills] [kelp executable]
# Defaults: 300 kills, build/dev/src/gui/app/kelp. Needs xvfb, xdotool and python3. Writes one line
# per kill to kill-loop.tsv in the temporary folder (kept, and named at the end), then a summary.
set -euo pipefail
cd "$(dirname "$0")/.."

kills="${1:-300}"
kelp="$(realpath "${2:-build/dev/src/gui/app/kelp}")"
for tool in Xvfb xdotool python3; do
  command -v "$tool" >/dev/null || { echo "$tool is missing (scripts/install-deps.sh installs it)" >&2; exit 1; }
done
[ -x "$kelp" ] || { echo "no Kelp at $kelp (build it first)" >&2; exit 1; }

work="$(mktemp -d -t kelp-kill-loop.XXXXXX)"
export HOME="$work/home" XDG_DATA_HOME="$work/data" XDG_CONFIG_HOME="$work/config"
export XDG_RUNTIME_DIR="$work/runtime" XDG_CACHE_HOME="$work/cache" KELP_NOTES_HOST_DIR="$work/host"
mkdir -p "$HOME" "$XDG_DATA_HOME" "$XDG_CONFIG_HOME/Kelp" "$XDG_CACHE_HOME" "$KELP_NOTES_HOST_DIR"
mkdir -m 700 -p "$XDG_RUNTIME_DIR"
# Sync off: nothing but typing writes to the database.
echo '{"syncEnabled": false}' >"$XDG_CONFIG_HOME/Kelp/preferences.json"
database="$XDG_DATA_HOME/Kelp/notes.sqlite"
log="$work/kill-loop.tsv"
echo -e "round\ttyped_words\tlost_keys\toldest_lost_age_s\tintegrity" >"$log"

export QT_QPA_PLATFORM=xcb
xvfb=""
wm=""
# A display of our own; started again when it goes away (another program may end X servers).
start_display() {
  [ -n "$wm" ] && kill "$wm" 2>/dev/null || true
  [ -n "$xvfb" ] && kill "$xvfb" 2>/dev/null || true
  export DISPLAY=":$((90 + RANDOM % 400))"
  Xvfb "$DISPLAY" -screen 0 1440x900x24 -nolisten tcp >/dev/null 2>&1 &
  xvfb=$!
  sleep 1
  if command -v openbox >/dev/null; then
    openbox >/dev/null 2>&1 &
    wm=$!
    sleep 0.5
  fi
}
cleanup() {
  [ -n "${kelp_pid:-}" ] && kill -9 "$kelp_pid" 2>/dev/null || true
  [ -n "$wm" ] && kill "$wm" 2>/dev/null || true
  [ -n "$xvfb" ] && kill "$xvfb" 2>/dev/null || true
}
trap cleanup EXIT
start_display

now() { date +%s.%N; }

# What round $1 lost: $2 is the kill time, $3 a file of "word start-time" lines. Compares the typed
# words with the note's text on disk key by key; prints the words typed, the keys typed and lost, how
# long before the kill the oldest lost key was typed (0 when nothing was lost), and the database's
# integrity check.
measure_round() {
  python3 - "$database" "$1" "$2" "$3" <<'PY'
import sqlite3, sys
database, round_, killed, starts_file = sys.argv[1], sys.argv[2], float(sys.argv[3]), sys.argv[4]
starts = [line.split() for line in open(starts_file)]
db = sqlite3.connect(f"file:{database}?mode=ro", uri=True)
ok = db.execute("PRAGMA integrity_check").fetchone()[0]
title = f"# round {round_}\n"
row = db.execute("SELECT text FROM notes WHERE substr(text, 1, ?) = ?", (len(title), title)).fetchone()
saved = row[0][len(title):] if row else ""
# Each key with the time it was typed: xdotool types a word's keys 0.2 s apart.
keys = []
for word, start in starts:
    keys += [(c, float(start) + 0.2 * i) for i, c in enumerate(f"w{word} ")]
on_disk = 0
while on_disk < min(len(keys), len(saved)) and keys[on_disk][0] == saved[on_disk]:
    on_disk += 1
# Keys the kill came before were never typed: only keys typed before it count as lost.
lost = [t for _, t in keys[on_disk:] if t < killed]
age = killed - lost[0] if lost else 0.0
print(len(starts), len(lost), f"{age:.2f}", ok)
PY
}

round=1
attempt=0
while [ "$round" -le "$kills" ]; do
  attempt=$((attempt + 1))
  kill -0 "$xvfb" 2>/dev/null || start_display
  "$kelp" >>"$work/kelp.log" 2>&1 &
  kelp_pid=$!
  window="$(timeout 30 xdotool search --sync --onlyvisible --name '^Kelp$' | head -n1)" || {
    echo "round $round: no Kelp window" >&2; exit 1; }
  xdotool windowactivate --sync "$window" 2>/dev/null || xdotool windowfocus --sync "$window" || true
  sleep 0.3
  xdotool key ctrl+n || true
  sleep 0.3
  xdotool type --delay 60 "round $attempt" || true
  xdotool key Return || true
  typing_for=$((1 + RANDOM % 12))
  starts="$work/round-$attempt.starts"
  : >"$starts"
  end=$(python3 -c "print($(now) + $typing_for)")
  word=0
  while kill -0 "$xvfb" 2>/dev/null && python3 -c "import sys; sys.exit(0 if $(now) < $end else 1)"; do
    word=$((word + 1))
    echo "$word $(now)" >>"$starts"
    xdotool type --delay 200 "w$word " || true
  done
  # Kill in the middle of one more word.
  word=$((word + 1))
  echo "$word $(now)" >>"$starts"
  xdotool type --delay 200 "w$word " &
  typist=$!
  sleep 0.$((RANDOM % 9 + 1))
  kill -9 "$kelp_pid" 2>/dev/null || true
  killed=$(now)
  wait "$kelp_pid" 2>/dev/null || true
  kelp_pid=""
  wait "$typist" 2>/dev/null || true
  if ! kill -0 "$xvfb" 2>/dev/null; then
    echo "round $round: the X server went away before the kill; the round is done again"
    continue
  fi

  read -r words lost age integrity < <(measure_round "$attempt" "$killed" "$starts")
  echo -e "$round\t$words\t$lost\t$age\t$integrity" >>"$log"
  printf 'round %d: %d words typed, %d keys lost, the oldest typed %ss before the kill, integrity %s\n' \
    "$round" "$words" "$lost" "$age" "$integrity"
  round=$((round + 1))
done

python3 - "$log" <<'PY'
import csv, sys
rows = list(csv.DictReader(open(sys.argv[1]), delimiter="\t"))
ages = [float(r["oldest_lost_age_s"]) for r in rows]
lost = [int(r["lost_keys"]) for r in rows]
bad = [r["round"] for r in rows if r["integrity"] != "ok"]
print(f"kills: {len(rows)}; words typed: {sum(int(r['typed_words']) for r in rows)}; "
      f"keys lost: {sum(lost)} in {sum(n > 0 for n in lost)} kills (at most {max(lost)} in one)")
print(f"oldest lost key, typed before the kill: at most {max(ages):.2f} s, mean {sum(ages) / len(ages):.2f} s; "
      f"kills that lost a key typed more than 5.5 s before: {sum(a > 5.5 for a in ages)}")
print("database integrity: " + ("ok after every kill" if not bad else "FAILED after rounds " + ", ".join(bad)))
PY
echo "Per-kill figures: $log"
