#!/usr/bin/env bash
# Runs every fuzz target in FOLDER for SECONDS each, keeping its corpus and any crash beside it,
# and prints one line per target: executions, corpus size and findings.
set -uo pipefail
folder=${1:?usage: run-fuzz.sh FOLDER SECONDS}
seconds=${2:-60}
status=0
for target in CommandLineFuzz StoredValueFuzz StoreRowFuzz RankBoardFuzz FileLinesFuzz SaveListFuzz; do
    work="$folder/$target.work"
    mkdir -p "$work/corpus" "$work/findings"
    "$folder/$target" -max_total_time="$seconds" -print_final_stats=1 -artifact_prefix="$work/findings/" \
        -timeout=10 "$work/corpus" > "$work/log.txt" 2>&1
    result=$?
    runs=$(grep -ao 'stat::number_of_executed_units: *[0-9]*' "$work/log.txt" | grep -o '[0-9]*$' || echo "?")
    corpus=$(find "$work/corpus" -type f | wc -l)
    findings=$(find "$work/findings" -type f | wc -l)
    echo "$target: $runs executions in ${seconds} s, corpus $corpus inputs, $findings findings (exit $result)"
    if [ "$result" -ne 0 ] || [ "$findings" -ne 0 ]; then
        status=1
        echo "  see $work/log.txt and $work/findings/"
    fi
done
exit $status
