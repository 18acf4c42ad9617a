#!/bin/sh
# A Go engine for tests: what it does is chosen by its first argument.
case "$1" in
answer) shift; echo "B[DC] WR[0.5] $*" ;;
fail) echo "bad argument: $*" >&2; exit 2 ;;
sleep) sleep "$2"; echo "slept $2" ;;
input) read -r line; echo "input: $line" ;;
*) echo "W[CC] WR[0.5]" ;;
esac
