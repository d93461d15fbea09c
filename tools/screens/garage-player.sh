#!/usr/bin/env bash
# Makes a data directory whose player can afford the garage: races quick races on hard with
# the built-in driver until the money reaches the goal (default 100000, enough for every shop).
#   tools/screens/garage-player.sh DIR [MONEY]
#   dragrace play --data-dir DIR --script tools/screens/popup-purchase.txt
# DRAGRACE names the binary (default build/release/dragrace).
set -euo pipefail
dir=${1:?usage: garage-player.sh DIR [MONEY]}
goal=${2:-100000}
bin=${DRAGRACE:-build/release/dragrace}
mkdir -p "$dir"
money=0
for _ in $(seq 1 200); do
    line=$("$bin" sim --data-dir "$dir" --difficulty 2 2>/dev/null | tail -n 1)
    money=$(sed -n 's/.*"money": \([0-9]*\).*/\1/p' <<<"$line")
    [ -n "$money" ] && [ "$money" -ge "$goal" ] && break
done
echo "player in $dir has $money"
