#!/usr/bin/env python3
"""Runs pomrel, the bare program and the simplest loop in turn on the current
X display, each with the swap-counting interposer preloaded, and writes what
every run measured as JSON.

Start-up runs end at the first presented frame and give the time from just
before exec to the end of that frame's buffer swap. Frame runs last
--frame-ms after the first frame and give the steady frame rate (frames
after the first second), the audio thread's CPU share and, from wait4, the
peak resident memory. The programs take turns, in an order reversed from
round to round, so that all see the same machine. Start-up is measured for
pomrel, the bare program and the simplest loop that also loads both
pictures and the module ("simplest-load"); frames for pomrel, the bare
program and the plain simplest loop.
"""
import argparse
import json
import os
import re
import subprocess
import tempfile
import time

RUN_TIMEOUT_S = 60


def read_log(path):
    values = {}
    try:
        with open(path) as log:
            for line in log:
                key, value = line.split()
                values[key] = int(value)
    except (OSError, ValueError):
        pass
    return values


def screen_and_output():
    """The screen's size, the size of the first connected output's mode (both WxH) and that output's name."""
    output = subprocess.run(["xrandr"], capture_output=True, text=True).stdout
    screen = re.search(r" current (\d+) x (\d+),", output)
    mode = re.search(r"^(\S+) connected (?:primary )?(\d+)x(\d+)\+", output, re.MULTILINE)
    return (f"{screen.group(1)}x{screen.group(2)}" if screen else None,
            f"{mode.group(2)}x{mode.group(3)}" if mode else None, mode.group(1) if mode else None)


def bring_back_desktop(desktop, result):
    """On a display with real modes the programs change the screen's size, and a run ends by
    _exit in the swap counter, past any restore of the program's own: pomrel's layer restores it
    from outside, the SDL programs do not. Every run starts on the desktop's size, the screen and
    its output alike."""
    started = time.monotonic()
    while time.monotonic() - started < 2 and screen_and_output()[:2] != (desktop, desktop):
        time.sleep(0.01)
    screen, mode, name = screen_and_output()
    if (screen, mode) == (desktop, desktop):
        result["desktop_back_ms"] = (time.monotonic() - started) * 1000
    else:
        result["desktop_restored_by_bench"] = True
        # The output's mode, with the screen sized to it; `xrandr -s` after SDL's own switch
        # sizes the screen alone.
        subprocess.run(["xrandr", "--output", name, "--mode", desktop], check=False)


def run_once(command, folder, preload, stop_after_ms, log_path):
    if os.path.exists(log_path):
        os.remove(log_path)
    env = dict(os.environ)
    env.update({
        "LD_PRELOAD": preload,
        "POMREL_SWAP_LOG": log_path,
        "POMREL_SWAP_STOP_AFTER_MS": str(stop_after_ms),
        "POMREL_SWAP_WARMUP_MS": "1000",
        "SDL_AUDIODRIVER": "disk",
        "SDL_DISKAUDIOFILE": "/dev/null",
    })
    started = time.clock_gettime_ns(time.CLOCK_MONOTONIC)
    child = subprocess.Popen(command, cwd=folder, env=env,
                             stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    # A program that never presents a frame (a message box waiting for a click, say) is ended.
    deadline = time.monotonic() + RUN_TIMEOUT_S
    while True:
        pid, status, usage = os.wait4(child.pid, os.WNOHANG)
        if pid != 0:
            break
        if time.monotonic() > deadline:
            child.kill()
            _, status, usage = os.wait4(child.pid, 0)
            break
        time.sleep(0.005)
    child.returncode = status
    log = read_log(log_path)
    result = {"exit_status": os.waitstatus_to_exitcode(status), "peak_rss_kib": usage.ru_maxrss}
    if log.get("frames", 0) == 0:
        result["error"] = "no frame was presented"
        return result
    result["startup_ms"] = (log["first_frame_ns"] - started) / 1e6
    result["frames"] = log["frames"]
    steady_ns = log["last_frame_ns"] - log["steady_start_ns"]
    if log["steady_start_ns"] and steady_ns > 0:
        result["fps"] = (log["frames"] - log["steady_start_frames"]) / (steady_ns / 1e9)
    if log["audio_alive_ns"] > 0:
        result["audio_cpu_share"] = log["audio_cpu_ns"] / log["audio_alive_ns"]
    return result


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--pomrel", required=True)
    parser.add_argument("--bare", required=True)
    parser.add_argument("--simplest", required=True)
    parser.add_argument("--preload", required=True)
    parser.add_argument("--folder", required=True, help="where the pictures and the module lie")
    parser.add_argument("--startup-rounds", type=int, default=12)
    parser.add_argument("--frame-rounds", type=int, default=5)
    parser.add_argument("--frame-ms", type=int, default=4000)
    parser.add_argument("--desktop", help="the display's own size (WxH) where the programs change it")
    parser.add_argument("--out", required=True)
    args = parser.parse_args()

    simplest = os.path.abspath(args.simplest)
    programs = {"pomrel": [os.path.abspath(args.pomrel)], "bare": [os.path.abspath(args.bare)],
                "simplest": [simplest], "simplest-load": [simplest, "--load"]}
    measured = {"startup": ["pomrel", "bare", "simplest-load"], "frames": ["pomrel", "bare", "simplest"]}
    runs = []
    log_path = os.path.join(tempfile.mkdtemp(prefix="pomrel-bench-"), "swap.log")
    plan = [("startup", 0, n) for n in range(args.startup_rounds)]
    plan += [("frames", args.frame_ms, n) for n in range(args.frame_rounds)]
    for kind, stop_after_ms, n in plan:
        order = measured[kind] if n % 2 == 0 else list(reversed(measured[kind]))
        for name in order:
            result = run_once(programs[name], args.folder, os.path.abspath(args.preload), stop_after_ms, log_path)
            if args.desktop:
                bring_back_desktop(args.desktop, result)
            result.update({"program": name, "kind": kind, "round": n})
            runs.append(result)
            if "error" in result:
                print(f"{name} {kind} run {n}: {result['error']}", flush=True)
    with open(args.out, "w") as out:
        json.dump({"frame_ms": args.frame_ms, "runs": runs}, out, indent=1)


if __name__ == "__main__":
    main()
