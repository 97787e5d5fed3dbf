#!/usr/bin/env bash
# A real interactive run in an 80 x 24 tmux window (standard input and output both on it): walk the four steps, go back, change the
# project kind, finish, confirm, and check the screens and the project written; then a run resized smaller and larger;
# then one that types text beyond ASCII, with keys that xterm's terminal type does not describe.
set -euo pipefail

tidewell=$(realpath "${1:?usage: tmux_run.sh PATH_TO_TIDEWELL PATH_TO_DLOPEN_TRACE}")
# Preloaded into the first run: it lists each dlopen call in $work/dlopen.
dlopen_trace=$(realpath "${2:?usage: tmux_run.sh PATH_TO_TIDEWELL PATH_TO_DLOPEN_TRACE}")
command -v tmux >/dev/null || { echo "tmux_run.sh: tmux is not installed" >&2; exit 1; }

work=$(mktemp -d)
socket="tidewell-terminal-$$"
session=wizard
cleanup() {
  tmux -L "$socket" kill-server 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

fail() {
  echo "tmux_run.sh: $1" >&2
  echo "--- screen:" >&2
  tmux -L "$socket" capture-pane -p -t "$session" >&2 || true
  exit 1
}

screen() { tmux -L "$socket" capture-pane -p -t "$session"; }

# Waits until the screen shows TEXT.
wait_for() {
  local text=$1
  for _ in $(seq 1 100); do
    if screen | grep -qF -- "$text"; then return 0; fi
    sleep 0.1
  done
  fail "the screen never showed \"$text\""
}

# The confirmation box fills the screen below the title line, its bottom-right corner in the
# screen's last cell.
box_has_its_corners() {
  local last
  last=$(screen | tail -n 1)
  [[ "$last" == +*+ ]] || fail "the confirmation box's bottom line is \"$last\""
}

# Confirms the confirmation and waits until the run ends with status 0; PREFIX names its files
# ($work/PREFIXstatus and $work/PREFIXstderr).
confirm_and_end() {
  local prefix=$1 status
  keys M-f
  wait_for "[ OK ]"
  wait_for "The project will be written to $work/"
  box_has_its_corners
  keys Enter
  for _ in $(seq 1 100); do
    [[ -f "$work/${prefix}status" ]] && break
    sleep 0.1
  done
  [[ -f "$work/${prefix}status" ]] || fail "tidewell did not end after the confirmation"
  status=$(cat "$work/${prefix}status")
  [[ "$status" == 0 ]] || { cat "$work/${prefix}stderr" >&2; fail "tidewell exited with $status"; }
}

keys() {
  tmux -L "$socket" send-keys -t "$session" "$@"
  sleep 0.3
}

tmux -L "$socket" -f /dev/null new-session -d -x 80 -y 24 -s "$session" \
  "cd '$work' && TERM=xterm-256color LD_PRELOAD='$dlopen_trace' DLOPEN_TRACE='$work/dlopen' \
   ASAN_OPTIONS='${ASAN_OPTIONS:+$ASAN_OPTIONS:}verify_asan_link_order=0' \
   '$tidewell' new Mailer -o '$work/Mailer' 2> '$work/stderr'; echo \$? > '$work/status'; echo run-ended; sleep 60"

wait_for "Step 1 of 4"
wait_for "(*) A Standalone Application"
keys Enter
wait_for "Step 2 of 4"
wait_for "How many custom fields"
keys Enter
wait_for "Step 3 of 4"
wait_for "Retry every"
keys Enter
wait_for "Step 4 of 4"
wait_for "FrameTest"
screen | grep -qF "Mailer_Dialog" && fail "an application lists no Mailer_Dialog"

# Back to step 1 and choose "An Applet".
keys M-b
wait_for "Step 3 of 4"
keys M-b M-b
wait_for "Step 1 of 4"
keys Tab Tab Down
wait_for "(*) An Applet"
keys Enter Enter Enter
wait_for "Step 4 of 4"
wait_for "Mailer_Dialog"

confirm_and_end ""
[[ -f "$work/Mailer/Mailer.java" ]] || fail "no Mailer/Mailer.java was written"
grep -q "Mailer_Dialog" "$work/Mailer/Mailer.java" || fail "Mailer.java holds no applet dialog class"
# After the box, the confirmation and the files are not listed again on the terminal: the
# summary on standard error names the files, once.
wait_for "run-ended"
screen | grep -qF "Mailer/Mailer.java" && fail "the files were listed again after the confirmation"
# The applet's summary is longer than the terminal: what was created and the cd line come last,
# in view with what follows.
[[ $(tail -n 4 "$work/stderr" | grep -c -e "^Created Mailer in " -e "^    cd ") == 2 ]] ||
  { cat "$work/stderr" >&2; fail "the summary does not end with what was created and the cd line"; }
[[ $(grep -c "^Created Mailer in " "$work/stderr") == 1 ]] || { cat "$work/stderr" >&2; fail "no summary, or more than one"; }
# The terminal pages are loaded once in the run, for all its steps and the confirmation.
[[ $(grep -c "/tidewell-pages.so$" "$work/dlopen") == 1 ]] || { cat "$work/dlopen" >&2; fail "the terminal pages were not loaded exactly once"; }
# Resizing: too small says so and what else to do, nothing left over from the larger page; larger
# again redraws, and the confirmation fills that size.
tmux -L "$socket" -f /dev/null new-session -d -x 100 -y 30 -s resize \
  "cd '$work' && TERM=xterm-256color '$tidewell' new Mailer -o '$work/Resized'; sleep 60"
session=resize
wait_for "Step 1 of 4"
keys Enter
wait_for "How many custom fields"
tmux -L "$socket" resize-window -t "$session" -x 60 -y 20
wait_for "Make the terminal at least 80 x 24"
too_small="Make the terminal at least 80 x 24, or press Esc to cancel and run without pages: --no-input, answers or --script."
shown=$(screen | tr -s ' \n' ' ' | sed 's/^ //; s/ $//')
[[ "$shown" == "$too_small" ]] || fail "the too-small screen shows \"$shown\""
# Esc asks there too; No goes back to waiting for a larger terminal.
keys Escape
wait_for "Cancel the wizard?"
keys n
wait_for "press Esc to cancel"
tmux -L "$socket" resize-window -t "$session" -x 100 -y 30
wait_for "Step 2 of 4"
keys M-f
wait_for "[ OK ]"
box_has_its_corners


# Typing text beyond ASCII: letters of one and two cells reach the edit, the screen and the project.
tmux -L "$socket" -f /dev/null -u new-session -d -x 80 -y 24 -s wide \
  "cd '$work' && TERM=xterm-256color '$tidewell' new Mailer -o '$work/Wide' 2> '$work/wide-stderr'; echo \$? > '$work/wide-status'; sleep 60"
session=wide
wait_for "Step 1 of 4"
keys Enter
wait_for "Step 2 of 4"
keys Enter
wait_for "Step 3 of 4"
# tmux sends Home and End as ESC [ 1 ~ and ESC [ 4 ~, which xterm's terminal type does not
# describe: they still move the cursor, and a sequence of no key is dropped whole.
keys Home
keys End
keys -l $'\e[99~'
for _ in $(seq 1 7); do keys BSpace; done
wait_for "|           ____"
keys -l "Zoë ß Ж 中文"
wait_for "Zoë ß Ж 中文"
keys Left Left BSpace Right BSpace
wait_for "Zoë ß Ж文_"
confirm_and_end wide-
grep -qF 'super(f, "Zo\u00eb \u00df \u0416\u6587");' "$work/Wide/Mailer.java" ||
  fail "the typed title did not reach the project: $(grep -F 'super(f,' "$work/Wide/Mailer.java")"

echo "tmux run: 3 passed, 0 failed"
