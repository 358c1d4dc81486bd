#!/usr/bin/env python3
"""Runs a player on a sound server's null sink (scripts/with-pulseaudio, or
scripts/with-pipewire with PipeWire's PulseAudio service) while the sink's
monitor is recorded, and writes what every run measured as JSON:
dropouts (runs of exact digital silence of 5 ms or more between the first and
the last sound, which an output that could not deliver in time leaves), when
the first sound reached the sink after the first presented frame, the frame
rate, and the output's own count of underruns where the player reports it.

The recording is read from parec as it arrives, every piece stamped on the
system-wide monotonic clock, so that the first sound's time compares with the
first frame's, which the swap-counting interposer (bench/swap_counter) stamps
on the same clock. parec's own latency is asked to be 5 ms.
"""
import argparse
import array
import json
import os
import re
import shlex
import subprocess
import tempfile
import threading
import time

RATE = 44100


class Recorder:
    def __init__(self):
        self.process = subprocess.Popen(
            ["parec", "-d", "recorded.monitor", "--raw", "--format=s16le", f"--rate={RATE}",
             "--channels=2", "--latency-msec=5"], stdout=subprocess.PIPE)
        self.pieces = []  # (arrival ns, bytes)
        self.thread = threading.Thread(target=self.read, daemon=True)
        self.thread.start()

    def read(self):
        while True:
            data = self.process.stdout.read1(65536)
            if not data:
                return
            self.pieces.append((time.clock_gettime_ns(time.CLOCK_MONOTONIC), data))

    def wait_for_data(self):
        deadline = time.monotonic() + 10
        while not self.pieces and time.monotonic() < deadline:
            time.sleep(0.01)

    def stop(self):
        self.process.send_signal(2)
        self.process.wait()
        self.thread.join()
        samples = array.array("h")
        samples.frombytes(b"".join(p[1] for p in self.pieces)[: sum(len(p[1]) for p in self.pieces) // 4 * 4])
        return samples

    def arrival_of_frame(self, frame):
        """When the piece holding this frame arrived, less the frames after it in the piece."""
        offset = 0
        for arrived, data in self.pieces:
            frames = len(data) // 4
            if frame < offset + frames:
                return arrived - (offset + frames - frame) * 1_000_000_000 // RATE
            offset += frames
        return None


def analyse(samples):
    frames = len(samples) // 2
    silent = [samples[2 * f] == 0 and samples[2 * f + 1] == 0 for f in range(frames)]
    first = next((f for f in range(frames) if not silent[f]), None)
    if first is None:
        return {"first_sound_frame": None, "dropouts": 0, "longest_dropout_ms": 0}
    last = max(f for f in range(frames) if not silent[f])
    shortest = RATE * 5 // 1000
    dropouts, longest, run = 0, 0, 0
    for f in range(first, last + 1):
        if silent[f]:
            run += 1
            continue
        if run >= shortest:
            dropouts += 1
            longest = max(longest, run)
        run = 0
    return {"first_sound_frame": first, "sound_seconds": (last - first) / RATE, "dropouts": dropouts,
            "longest_dropout_ms": longest * 1000 / RATE}


def read_swap_log(path):
    values = {}
    try:
        for line in open(path):
            key, value = line.split()
            values[key] = int(value)
    except (OSError, ValueError):
        pass
    return values


class WindowWatch:
    """When the window with this title first shows, on the monotonic clock, for players whose
    frames the swap counter cannot see (the Windows program under Wine)."""

    def __init__(self, title):
        self.title, self.shown_ns, self.done = title, None, False
        self.thread = threading.Thread(target=self.watch, daemon=True)
        self.thread.start()

    def watch(self):
        while not self.done and self.shown_ns is None:
            found = subprocess.run(["xdotool", "search", "--onlyvisible", "--name", f"^{self.title}$"],
                                   capture_output=True, text=True).stdout.strip()
            if found:
                self.shown_ns = time.clock_gettime_ns(time.CLOCK_MONOTONIC)
            time.sleep(0.005)

    def stop(self):
        self.done = True
        self.thread.join()


def run_once(command, folder, preload, seconds, extra_env, window_title=None, uncounted=False):
    log_path = os.path.join(tempfile.mkdtemp(prefix="pomrel-sound-"), "swap.log")
    env = dict(os.environ)
    env.update(extra_env)
    if preload:
        env.update({"LD_PRELOAD": preload, "POMREL_SWAP_LOG": log_path,
                    "POMREL_SWAP_STOP_AFTER_MS": str(int(seconds * 1000)), "POMREL_SWAP_WARMUP_MS": "1000"})
    env.pop("SDL_AUDIODRIVER", None)
    recorder = Recorder()
    recorder.wait_for_data()
    watch = WindowWatch(window_title) if window_title else None
    player = subprocess.run(command, cwd=folder, env=env, capture_output=True, text=True, timeout=120)
    time.sleep(0.3)
    samples = recorder.stop()
    if watch:
        watch.stop()
    result = analyse(samples)
    result["exit_status"] = player.returncode
    # play-module always says "underruns: N"; the presentation's audio library
    # says "audio output: N underruns" at the end only when there were any.
    found = re.search(r"underruns: (\d+)|audio output: (\d+) underruns", player.stdout + player.stderr)
    result["underruns"] = int(found.group(1) or found.group(2)) if found else (None if uncounted else 0)
    if watch and watch.shown_ns and result.get("first_sound_frame") is not None:
        result["start_after_window_ms"] = (recorder.arrival_of_frame(result["first_sound_frame"]) -
                                           watch.shown_ns) / 1e6
    log = read_swap_log(log_path)
    if log.get("frames") and result.get("first_sound_frame") is not None:
        sound_ns = recorder.arrival_of_frame(result["first_sound_frame"])
        result["start_after_first_frame_ms"] = (sound_ns - log["first_frame_ns"]) / 1e6
        steady_ns = log["last_frame_ns"] - log["steady_start_ns"]
        if steady_ns > 0:
            result["fps"] = (log["frames"] - log["steady_start_frames"]) / (steady_ns / 1e9)
    return result


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--player", required=True, help="the command that plays, split as a shell would")
    parser.add_argument("--name", required=True)
    parser.add_argument("--folder", required=True)
    parser.add_argument("--preload", help="the swap counter, for programs that present frames")
    parser.add_argument("--seconds", type=float, default=10)
    parser.add_argument("--runs", type=int, default=10)
    parser.add_argument("--load", help="stress-ng's arguments for the load the runs share")
    parser.add_argument("--env", action="append", default=[], help="NAME=VALUE for the player")
    parser.add_argument("--window-title", help="the player's window, whose first showing is timed")
    parser.add_argument("--uncounted", action="store_true", help="the player counts no underruns (paplay)")
    parser.add_argument("--out", required=True)
    args = parser.parse_args()

    extra_env = dict(item.split("=", 1) for item in args.env)
    args.player = shlex.split(args.player)
    if "/" in args.player[0]:
        args.player[0] = os.path.abspath(args.player[0])
    stress = None
    if args.load:
        scratch = tempfile.mkdtemp(prefix="pomrel-stress-")
        stress = subprocess.Popen(["stress-ng", *args.load.split(), "--temp-path", scratch],
                                  stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        time.sleep(3)
    runs = []
    try:
        for n in range(args.runs):
            result = run_once(args.player, args.folder, args.preload, args.seconds, extra_env,
                              args.window_title, args.uncounted)
            result.update({"player": args.name, "load": args.load or "idle", "round": n,
                           "server": os.environ.get("POMREL_SOUND_SERVER", "pulseaudio")})
            runs.append(result)
            print(f"{args.name} ({args.load and 'load' or 'idle'}) run {n}: {result.get('dropouts')} dropouts, "
                  f"longest {result.get('longest_dropout_ms', 0):.0f} ms, start "
                  f"{result.get('start_after_first_frame_ms', float('nan')):.0f} ms after the first frame "
                  f"({result.get('start_after_window_ms', float('nan')):.0f} ms after the window showed), "
                  f"{result.get('fps', float('nan')):.0f} frames/s, underruns {result.get('underruns', '—')}",
                  flush=True)
    finally:
        if stress:
            stress.terminate()
            stress.wait()
    existing = []
    if os.path.exists(args.out):
        existing = json.load(open(args.out))["runs"]
    with open(args.out, "w") as out:
        json.dump({"runs": existing + runs}, out, indent=1)


if __name__ == "__main__":
    main()
