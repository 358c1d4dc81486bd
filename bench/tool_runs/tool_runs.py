#!/usr/bin/env python3
"""Runs whole commands in turn and writes what every run cost as JSON.

The plan is a JSON list of entries {"section", "case", "contender",
"command": [program, argument...]}. Every round runs each entry once, in an
order that is reversed from round to round, so that the contenders of a case
meet the same machine. Each run is made by run-measured (run_measured.c),
which gives its wall-clock time (from just before the fork to the end of the
process), its CPU time and peak resident memory (from wait4), and its exit
status. Standard input, output and error are /dev/null.
"""
import argparse
import json
import subprocess

RUN_TIMEOUT_S = 120


def run_once(runner, command):
    try:
        line = subprocess.run([runner] + command, capture_output=True, text=True, check=True,
                              timeout=RUN_TIMEOUT_S).stdout
        wall_ns, cpu_us, peak_kib, status = (int(v) for v in line.split())
        return {"ms": wall_ns / 1e6, "cpu_ms": cpu_us / 1000, "peak_rss_kib": peak_kib, "status": status,
                "timed_out": False}
    except subprocess.TimeoutExpired:
        return {"ms": RUN_TIMEOUT_S * 1000.0, "cpu_ms": None, "peak_rss_kib": None, "status": None,
                "timed_out": True}


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--runner", required=True, help="the run-measured program")
    parser.add_argument("--plan", required=True)
    parser.add_argument("--rounds", type=int, default=20)
    parser.add_argument("--out", required=True)
    args = parser.parse_args()
    with open(args.plan) as f:
        plan = json.load(f)
    runs = []
    for entry in plan:  # one unmeasured run each, so that the files are in the page cache
        run_once(args.runner, entry["command"])
    for round_number in range(args.rounds):
        order = plan if round_number % 2 == 0 else list(reversed(plan))
        for entry in order:
            result = run_once(args.runner, entry["command"])
            result.update({k: entry[k] for k in ("section", "case", "contender", "file") if k in entry})
            runs.append(result)
    with open(args.out, "w") as f:
        json.dump({"runs": runs}, f, indent=1)


if __name__ == "__main__":
    main()
