#!/bin/sh
# Fails when the module's dynamic symbol table defines anything: the module exports nothing.
set -eu
module=$1
defined=$(nm -D --defined-only "$module")
if [ -n "$defined" ]; then
  echo "$module exports symbols:" >&2
  echo "$defined" >&2
  exit 1
fi
