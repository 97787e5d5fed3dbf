#!/bin/sh
# Runs tw_expand on a small fixture and checks its output, its errors and its exit status.
# Usage: tw_expand_test.sh TW_EXPAND FIXTURES
set -u
tool=$1
fixtures=$2
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
status=0

fail() { echo "FAIL: $*"; status=1; }

"$tool" "$fixtures/GREETING.JAVA" "$fixtures/dictionary.txt" Mailer.java >"$out/Mailer.java" ||
  fail "expansion exited with $?"
cmp -s "$out/Mailer.java" "$fixtures/Mailer.java.expected" || fail "output differs: $(cat -A "$out/Mailer.java")"

# Each failing run: arguments, then the exact standard error.
check_error() {
  expected=$1
  shift
  "$tool" "$@" >"$out/stdout" 2>"$out/stderr"
  code=$?
  [ "$code" -eq 1 ] || fail "$*: exit status $code, not 1"
  [ ! -s "$out/stdout" ] || fail "$*: wrote to standard output"
  [ "$(cat "$out/stderr")" = "$expected" ] || fail "$*: stderr was '$(cat "$out/stderr")'"
}

printf 'Root=Mailer\nMain=acklak\n' >"$out/partial.txt"
check_error "tw_expand: GREETING.JAVA:3: key 'Title' is not in the dictionary" \
  "$fixtures/GREETING.JAVA" "$out/partial.txt" Mailer.java
printf 'Main=acklak\nno equals sign\n' >"$out/broken.txt"
check_error "tw_expand: $out/broken.txt:2: no '=' in the line" \
  "$fixtures/GREETING.JAVA" "$out/broken.txt" Mailer.java
check_error "tw_expand: cannot read $out/missing: No such file or directory" \
  "$out/missing" "$fixtures/dictionary.txt" Mailer.java
check_error "tw_expand: usage: tw_expand TEMPLATE_FILE DICTIONARY_FILE DESTINATION_NAME" \
  "$fixtures/GREETING.JAVA"
exit $status
