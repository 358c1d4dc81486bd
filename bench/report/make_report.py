#!/usr/bin/env python3
"""Writes docs/benchmarks.md and its chart from one run of scripts/bench:
Google Benchmark's JSON for the decode, upload and audio benchmarks, the
program runs' JSON (frame rate, start-up, memory, audio thread) and a note of
the machine's state."""
import argparse
import json
import os
import statistics


def repetitions(path, time_field):
    """Per-repetition times in ms (and counters), by (group, subject, contender)."""
    with open(path) as f:
        data = json.load(f)
    found = {}
    for b in data["benchmarks"]:
        if b.get("run_type") != "iteration" or b.get("error_occurred"):
            continue
        group, subject, contender = b["run_name"].split("/")[:3]
        scale = {"ns": 1e-6, "us": 1e-3, "ms": 1.0, "s": 1e3}[b["time_unit"]]
        found.setdefault((group, subject, contender), []).append(
            {"ms": b[time_field] * scale, "audio_seconds": b.get("audio_seconds")})
    return data.get("context", {}), found


class Row:
    def __init__(self, subject, contender, values, unit, digits=2):
        self.subject, self.contender, self.values, self.unit, self.digits = subject, contender, values, unit, digits
        self.median = statistics.median(values) if values else None

    def spread(self):
        if not self.values:
            return "—"
        return f"{min(self.values):.{self.digits}f}–{max(self.values):.{self.digits}f}"


def fmt(value, digits=2):
    return "—" if value is None else f"{value:.{digits}f}"


class Comparison:
    """pomrel's row against one peer's, with a target in the comparison's own sense."""

    def __init__(self, title, ours, peer, target, higher_is_better, note=""):
        self.title, self.ours, self.peer, self.target = title, ours, peer, target
        self.higher_is_better, self.note = higher_is_better, note
        self.ratio = None
        if ours.median is not None and peer.median:
            self.ratio = ours.median / peer.median

    def target_text(self):
        if self.target is None:
            return "—"
        return ("≥ " if self.higher_is_better else "≤ ") + f"{self.target:.2f}"

    def met(self):
        if self.target is None or self.ratio is None:
            return None
        return self.ratio >= self.target if self.higher_is_better else self.ratio <= self.target

    def cost(self):
        """The ratio as a cost (lower is better) for the chart, and its target likewise."""
        if self.ratio is None:
            return None, None
        if self.higher_is_better:
            return 1 / self.ratio, (1 / self.target if self.target else None)
        return self.ratio, self.target

    def miss_text(self):
        if self.met() is not False:
            return ""
        if self.higher_is_better:
            return f"{(1 - self.ratio / self.target) * 100:.1f} % short of its target"
        return f"{(self.ratio / self.target - 1) * 100:.1f} % over its target"


def verdict(c):
    m = c.met()
    return "—" if m is None else ("met" if m else "**not met**")


def decode_section(title, description, found, group, subjects, peers, ours_name="pomrel", unit="ms"):
    rows, comparisons = [], []
    for subject in subjects:
        ours = Row(subject, ours_name, [r["ms"] for r in found.get((group, subject, ours_name), [])], unit)
        rows.append((ours, None))
        for peer_name, target in peers:
            peer = Row(subject, peer_name, [r["ms"] for r in found.get((group, subject, peer_name), [])], unit)
            c = Comparison(f"{subject} vs {peer_name}", ours, peer, target, False)
            rows.append((peer, c))
            comparisons.append(c)
    lines = [f"## {title}", "", description, "",
             f"| file | contender | median ({unit}) | min–max ({unit}) | pomrel ÷ contender | target | |",
             "|---|---|---:|---:|---:|---:|---|"]
    for row, c in rows:
        if c is None:
            lines.append(f"| `{row.subject}` | **pomrel** | {fmt(row.median, 3)} | {row.spread()} | | | |")
        else:
            lines.append(f"| | {row.contender} | {fmt(row.median, 3)} | {row.spread()} | {fmt(c.ratio)} | "
                         f"{c.target_text()} | {verdict(c)} |")
    return lines, comparisons


def program_rows(runs, kind, key):
    values = {}
    for r in runs:
        if r["kind"] == kind and key in r:
            values.setdefault(r["program"], []).append(r[key])
    return values


def paired_ratios(runs, kind, key, ours, peer):
    """pomrel's value over the peer's, round by round: the two ran one after the other, so that a
    machine whose speed drifts over the run (a shared host) moves both sides of each ratio alike."""
    by_round = {}
    for r in runs:
        if r["kind"] == kind and key in r and r["program"] in (ours, peer):
            by_round.setdefault(r["round"], {})[r["program"]] = r[key]
    return [v[ours] / v[peer] for v in by_round.values() if ours in v and peer in v and v[peer]]


def program_table(runs, with_targets):
    """Frame rate, start-up and memory of pomrel beside the bare program and the simplest loop."""
    lines = ["| measure | program | median | min–max | runs | pomrel ÷ program (median of the rounds' ratios) | target | |",
             "|---|---|---:|---:|---:|---:|---:|---|"]
    comparisons = []
    short = {"fps": "frame rate", "startup_ms": "start-up", "peak_rss_kib": "peak memory"}
    for kind, key, label, unit, higher, digits, peers in [
            ("frames", "fps", "frame rate", "frames/s", True, 1, [("bare", 0.95), ("simplest", 0.97)]),
            ("startup", "startup_ms", "start-up, exec to first presented frame", "ms", False, 1,
             [("bare", 1.1), ("simplest-load", 1.05)]),
            ("frames", "peak_rss_kib", "peak resident memory", "MiB", False, 1, [("bare", 1.1), ("simplest", None)])]:
        values = program_rows(runs, kind, key)
        if key == "peak_rss_kib":
            values = {k: [v / 1024 for v in vs] for k, vs in values.items()}
        ours = Row(label, "pomrel", values.get("pomrel", []), unit, digits)
        lines.append(f"| {label} ({unit}) | **pomrel** | {fmt(ours.median, digits)} | {ours.spread()} | {len(ours.values)} | | | |")
        for peer_name, target in peers:
            peer = Row(label, peer_name, values.get(peer_name, []), unit, digits)
            c = Comparison(f"{short[key]} vs {peer_name}", ours, peer, target if with_targets else None, higher)
            paired = paired_ratios(runs, kind, key, "pomrel", peer_name)
            if paired:
                c.ratio = statistics.median(paired)
            if c.target is not None:
                comparisons.append(c)
            lines.append(f"| | {peer_name} | {fmt(peer.median, digits)} | {peer.spread()} | {len(peer.values)} | "
                         f"{fmt(c.ratio)} | {c.target_text()} | {verdict(c)} |")
    return lines, comparisons


def desktop_restore_lines(runs):
    """How each program's runs left the screen: back to the desktop's size by themselves, or not."""
    lines = ["| program | runs | desktop's size back by itself | median time to it after the end (ms) |",
             "|---|---:|---:|---:|"]
    for name in ["pomrel", "bare", "simplest", "simplest-load"]:
        chosen = [r for r in runs if r["program"] == name]
        if not chosen:
            continue
        back = [r["desktop_back_ms"] for r in chosen if "desktop_back_ms" in r]
        lines.append(f"| {name} | {len(chosen)} | {len(back)} | {fmt(statistics.median(back) if back else None, 0)} |")
    return lines


def tool_section(tools, notes):
    """Whole-process runs: each case's pomrel tool against its peer, by wall-clock time and peak memory."""
    lines, comparisons = [], []
    cases = []
    for r in tools:
        if r["section"] == "tools" and r["case"] not in cases:
            cases.append(r["case"])
    lines += ["## Tools", "", notes["sections"]["tools"], "",
              "| case | contender | median (ms) | min–max (ms) | peak memory (MiB) | pomrel ÷ contender | target | |",
              "|---|---|---:|---:|---:|---:|---:|---|"]
    for case in cases:
        def of(contender, key):
            return [r[key] for r in tools if r["section"] == "tools" and r["case"] == case
                    and r["contender"] == contender and r["status"] == 0]
        ours = Row(case, "pomrel", of("pomrel", "ms"), "ms", 2)
        peers = sorted({r["contender"] for r in tools if r["case"] == case and r["contender"] != "pomrel"})
        memory = statistics.median(of("pomrel", "peak_rss_kib") or [0]) / 1024
        lines.append(f"| {case} | **decode-image** | {fmt(ours.median)} | {ours.spread()} | {memory:.1f} | | | |")
        for peer_name in peers:
            peer = Row(case, peer_name, of(peer_name, "ms"), "ms", 2)
            c = Comparison(f"decode-image on a {case} vs {peer_name}", ours, peer, 1.5, False)
            comparisons.append(c)
            peer_memory = statistics.median(of(peer_name, "peak_rss_kib") or [0]) / 1024
            lines.append(f"| | {peer_name} | {fmt(peer.median)} | {peer.spread()} | {peer_memory:.1f} | "
                         f"{fmt(c.ratio)} | {c.target_text()} | {verdict(c)} |")
    return lines, comparisons


def hostile_section(runs, folder, notes):
    """Each hostile family beside an honest file of its kind: what the loaders now spend on it."""
    lines = ["## Hostile inputs", "", notes["sections"]["hostile"], "",
             "| family | file | size (KiB) | median (ms) | min–max (ms) | peak memory (MiB) | exit | hostile ÷ honest (time) |",
             "|---|---|---:|---:|---:|---:|---:|---:|"]
    cases = []
    for r in runs:
        if r["case"] not in cases:
            cases.append(r["case"])
    for case in cases:
        medians = {}
        for contender in ("hostile", "honest"):
            chosen = [r for r in runs if r["case"] == case and r["contender"] == contender]
            if not chosen:
                continue
            row = Row(case, contender, [r["ms"] for r in chosen], "ms", 1)
            medians[contender] = row.median
            peak = statistics.median([r["peak_rss_kib"] or 0 for r in chosen]) / 1024
            exits = sorted({str(r["status"]) for r in chosen})
            name = chosen[0].get("file", "")
            try:
                size = f"{os.path.getsize(os.path.join(folder, name)) / 1024:.0f}"
            except OSError:
                size = "—"
            ratio = ""
            if contender == "honest" and medians.get("hostile") and row.median:
                ratio = fmt(medians["hostile"] / row.median)
            label = case if contender == "hostile" else ""
            lines.append(f"| {label} | {contender}: `{name}` | {size} | {fmt(row.median, 1)} | {row.spread()} | "
                         f"{peak:.1f} | {', '.join(exits)} | {ratio} |")
    return lines


def large_jpeg_section(runs, notes, apart):
    """The loader's decode of a JPEG that claims the largest side, against libjpeg's own and djpeg."""
    intro = notes["sections"]["large_jpeg"]
    if apart:
        intro += " These runs were made apart from the rest of this report, after it, on the same machine."
    lines, comparisons = ["## Large JPEG decode", "", intro, "",
                          "| case | contender | median (ms) | min–max (ms) | peak memory (MiB) | exit | "
                          "pomrel ÷ contender | target | |",
                          "|---|---|---:|---:|---:|---:|---:|---:|---|"], []
    cases = []
    for r in runs:
        if r["case"] not in cases:
            cases.append(r["case"])
    for case in cases:
        # Every finished run counts: djpeg exits 2 after its warning that the data ended early.
        def of(contender, key):
            return [r[key] for r in runs if r["case"] == case and r["contender"] == contender and not r["timed_out"]]

        def exits(contender):
            return ", ".join(sorted({str(status) for status in of(contender, "status")}))
        ours = Row(case, "pomrel", of("pomrel", "ms"), "ms", 0)
        memory = statistics.median(of("pomrel", "peak_rss_kib") or [0]) / 1024
        lines.append(f"| {case} | **pomrel** | {fmt(ours.median, 0)} | {ours.spread()} | {memory:.1f} | "
                     f"{exits('pomrel')} | | | |")
        for peer_name, target in (("limit", 1.5), ("djpeg", None)):
            peer = Row(case, peer_name, of(peer_name, "ms"), "ms", 0)
            c = Comparison(f"{case} vs {peer_name}", ours, peer, target, False)
            comparisons.append(c)
            peer_memory = statistics.median(of(peer_name, "peak_rss_kib") or [0]) / 1024
            lines.append(f"| | {peer_name} | {fmt(peer.median, 0)} | {peer.spread()} | {peer_memory:.1f} | "
                         f"{exits(peer_name)} | {fmt(c.ratio)} | {c.target_text()} | {verdict(c)} |")
    return lines, comparisons


def chart(comparisons, path):
    shown = [c for c in comparisons if c.cost()[0] is not None]
    width, left, bar_h, gap, top = 760, 300, 16, 6, 40
    height = top + len(shown) * (bar_h + gap) + 40
    top_value = max([2.0] + [c.cost()[0] for c in shown] + [c.cost()[1] or 0 for c in shown])
    scale = (width - left - 60) / top_value
    out = [f'<svg xmlns="http://www.w3.org/2000/svg" width="{width}" height="{height}" '
           f'font-family="sans-serif" font-size="11">',
           f'<rect width="{width}" height="{height}" fill="white"/>',
           f'<text x="10" y="18" font-size="13" font-weight="bold">pomrel\'s cost relative to the contender\'s '
           f'(lower is better); the black tick is the target</text>',
           f'<text x="10" y="32" fill="#555">time per picture, per upload, per second of audio; frame time; '
           f'start-up; peak memory; audio thread share relative to 2 %. Grey: no target</text>']
    step = 0.5
    tick = 0.0
    while tick <= top_value + 1e-9:
        x = left + tick * scale
        dash = "" if tick else ' stroke-dasharray="none"'
        out.append(f'<line x1="{x:.1f}" y1="{top - 4}" x2="{x:.1f}" y2="{height - 30}" '
                   f'stroke="{"#666" if abs(tick - 1) < 1e-9 else "#ddd"}"{dash}/>')
        out.append(f'<text x="{x:.1f}" y="{height - 16}" text-anchor="middle" fill="#555">{tick:.1f}</text>')
        tick += step
    for i, c in enumerate(shown):
        y = top + i * (bar_h + gap)
        cost, target = c.cost()
        colour = "#9aa" if c.met() is None else ("#3a8f4a" if c.met() else "#c0392b")
        out.append(f'<text x="{left - 8}" y="{y + bar_h - 4}" text-anchor="end">{c.title}</text>')
        out.append(f'<rect x="{left}" y="{y}" width="{cost * scale:.1f}" height="{bar_h}" fill="{colour}"/>')
        label_x = left + max(cost, target or 0) * scale + 6
        out.append(f'<text x="{label_x:.1f}" y="{y + bar_h - 4}">{cost:.2f}</text>')
        if target is not None:
            tx = left + target * scale
            out.append(f'<line x1="{tx:.1f}" y1="{y - 2}" x2="{tx:.1f}" y2="{y + bar_h + 2}" stroke="black" '
                       f'stroke-width="2"/>')
    out.append("</svg>")
    with open(path, "w") as f:
        f.write("\n".join(out) + "\n")


def sound_section(runs, notes, apart):
    """Each player's runs on the sound server, idle and under load, in the order they ran."""
    intro = notes["sections"]["sound"]
    if apart:
        intro += " These runs were made apart from the rest of this report, after it, on the same machine."
    lines = ["## Sound on a real server", "", intro, "",
             "| player | machine | server | runs | runs with a dropout | dropouts | longest (ms) | "
             "underruns counted | music after the first frame (ms, median) | frame rate (frames/s, median) |",
             "|---|---|---|---:|---:|---:|---:|---:|---:|---:|"]
    servers = {"pulseaudio": "PulseAudio", "pipewire": "PipeWire"}
    groups = {}
    for run in runs:
        groups.setdefault((run["player"], run["load"]), {}).setdefault(
            run.get("server", "pulseaudio"), []).append(run)
    rows = [(player, load, server, chosen) for (player, load), by_server in groups.items()
            for server, chosen in by_server.items()]
    for player, load, server, chosen in rows:
        def median_of(key, digits):
            values = [r[key] for r in chosen if r.get(key) is not None]
            return fmt(statistics.median(values), digits) if values else "—"
        counted = [r["underruns"] for r in chosen if r.get("underruns") is not None]
        lines.append(
            f"| {player} | {'idle' if load == 'idle' else 'loaded'} | {servers.get(server, server)} | {len(chosen)} | "
            f"{sum(1 for r in chosen if r['dropouts'])} | {sum(r['dropouts'] for r in chosen)} | "
            f"{fmt(max(r['longest_dropout_ms'] for r in chosen), 0)} | "
            f"{sum(counted) if counted else '—'} | {median_of('start_after_first_frame_ms', 0)} | "
            f"{median_of('fps', 0)} |")
    loads = sorted({run["load"] for run in runs if run["load"] != "idle"})
    if loads:
        lines += ["", "The load: `stress-ng " + "`, `stress-ng ".join(loads) + "`."]
    return lines + ["", notes["sections"]["sound_tradeoff"]]


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--decode", required=True)
    parser.add_argument("--audio", required=True)
    parser.add_argument("--runs", required=True)
    parser.add_argument("--desktop-runs", help="the program runs' JSON on a desktop with real modes")
    parser.add_argument("--sound", help="JSON of bench/sound_runs")
    parser.add_argument("--sound-apart", action="store_true", help="the sound runs were made apart from the rest")
    parser.add_argument("--tools", required=True, help="JSON of bench/tool_runs")
    parser.add_argument("--hostile", required=True, help="JSON of bench/tool_runs on the hostile files")
    parser.add_argument("--hostile-folder", required=True, help="where the hostile files are")
    parser.add_argument("--large-jpeg", help="JSON of bench/tool_runs on the JPEG that claims the largest side")
    parser.add_argument("--large-jpeg-apart", action="store_true",
                        help="the large JPEG's runs were made apart from the rest")
    parser.add_argument("--machine", required=True)
    parser.add_argument("--notes", required=True, help="JSON of notes that explain the results")
    parser.add_argument("--markdown", required=True)
    parser.add_argument("--svg", required=True)
    args = parser.parse_args()

    _, decode = repetitions(args.decode, "cpu_time")
    _, upload = repetitions(args.decode, "cpu_time")
    _, audio = repetitions(args.audio, "cpu_time")
    with open(args.runs) as f:
        program = json.load(f)
    with open(args.machine) as f:
        machine = json.load(f)
    with open(args.tools) as f:
        tools = json.load(f)["runs"]
    with open(args.hostile) as f:
        hostile = json.load(f)["runs"]
    with open(args.notes) as f:
        notes = json.load(f)
    repetition_count = len(next(iter(decode.values()))) if decode else 0

    md = ["# Benchmarks", "",
          "Written by `scripts/bench` from one run; every comparison below was measured in that run, "
          "on the same files and, for the programs, on the same Xvfb display. Ratios are pomrel's median "
          "÷ the contender's median.", "",
          "![pomrel's cost relative to each contender](benchmarks.svg)", "",
          "## How it was measured", ""]
    md += [f"- Machine: {machine['cpu']}, {machine['cores']} cores; {machine['os']}.",
           f"- Load while it ran: load average {machine['load_before']} before, {machine['load_after']} after; "
           f"processes busy over one second at the start: {machine['busiest_at_start']}; before the program runs "
           f"(the in-process benchmarks themselves were running in between): {machine['busiest_before_programs']}. "
           + notes.get("load", ""),
           f"- In-process benchmarks: Google Benchmark (Debian's libbenchmark), "
           f"{repetition_count} repetitions of each, run in random interleaved order in one process, so "
           "that pomrel and its peers share whatever the machine was doing. Everything is timed in "
           "CPU time of the benchmark's thread, which other load disturbs far less than wall-clock time (Mesa "
           "uploads a texture on the calling thread); the JSON beside the results holds the wall-clock times too.",
           "- Programs: " + notes.get("programs", ""), ""]
    comparisons = []

    for key, title, files, peers in [
            ("bmp", "BMP decode, 24-bit 1024 × 1024", ["bmp-24.bmp"], [("stb_image", 1.0), ("limit", 1.5)]),
            ("tga", "TGA decode, 24- and 32-bit, raw and run-length",
             ["tga-24.tga", "tga-32.tga", "tga-24-rle.tga", "tga-32-rle.tga"], [("stb_image", 1.0), ("limit", 1.5)]),
            ("jpeg", "JPEG decode, 4:2:0 and 4:4:4", ["jpeg-420.jpg", "jpeg-444.jpg"],
             [("turbojpeg", 1.05), ("stb_image", None)]),
            ("png", "PNG decode, RGB and RGBA", ["png-rgb.png", "png-rgba.png"],
             [("libpng-simplified", 1.05), ("libspng", None), ("stb_image", None)])]:
        lines, cs = decode_section(title, notes["sections"][key], decode, "decode", files, peers)
        md += lines + [""]
        comparisons += cs

    lines, cs = decode_section("Upload", notes["sections"]["upload"], upload, "upload", ["bmp-24.bmp", "tga-32.tga"],
                               [("read+glTexImage2D", 1.05), ("glTexImage2D-only", None)])
    md += lines + [""]
    comparisons += [c for c in cs if c.target is not None]

    runs = program["runs"]
    md += ["## The programs", "", notes["sections"]["programs"], ""]
    lines, cs = program_table(runs, with_targets=True)
    md += lines + [""]
    comparisons += cs
    if args.desktop_runs:
        with open(args.desktop_runs) as f:
            desktop_runs = json.load(f)["runs"]
        md += ["### On a desktop with real modes", "", notes["sections"]["programs_desktop"], ""]
        md += program_table(desktop_runs, with_targets=False)[0] + [""]
        md += desktop_restore_lines(desktop_runs) + [""]

    lines, cs = tool_section(tools, notes)
    md += lines + [""]
    comparisons += cs
    md += hostile_section(hostile, args.hostile_folder, notes) + [""]
    if args.large_jpeg:
        with open(args.large_jpeg) as f:
            lines, cs = large_jpeg_section(json.load(f)["runs"], notes, args.large_jpeg_apart)
        md += lines + [""]
        comparisons += [c for c in cs if c.target is not None]

    md += ["## Audio", "", notes["sections"]["audio"], "",
           "| measure | contender | median | min–max | pomrel ÷ contender | target | |",
           "|---|---|---:|---:|---:|---:|---|"]
    def realtime_factors(name):
        return [r["audio_seconds"] * 1000 / r["ms"] for r in audio.get(("audio", "mixing", name), [])]
    ours = Row("mixing", "pomrel", realtime_factors("pomrel"), "× real time", 0)
    peer = Row("mixing", "libopenmpt", realtime_factors("libopenmpt"), "× real time", 0)
    c = Comparison("audio mixing vs libopenmpt", ours, peer, 0.95, True)
    comparisons.append(c)
    md.append(f"| real-time factor (seconds of audio per second of CPU) | **pomrel** | {fmt(ours.median, 0)} | "
              f"{ours.spread()} | | | |")
    md.append(f"| | libopenmpt | {fmt(peer.median, 0)} | {peer.spread()} | {fmt(c.ratio)} | {c.target_text()} | "
              f"{verdict(c)} |")
    shares = program_rows(runs, "frames", "audio_cpu_share")
    ours_share = Row("share", "pomrel", [s * 100 for s in shares.get("pomrel", [])], "%", 2)
    bare_share = Row("share", "bare", [s * 100 for s in shares.get("bare", [])], "%", 2)
    limit = Row("share", "2 % of a core", [2.0], "%", 2)
    share = Comparison("audio thread share vs 2 %", ours_share, limit, 1.0, False)
    comparisons.append(share)
    md.append(f"| audio thread's CPU share while the presentation plays (% of a core) | **pomrel** | "
              f"{fmt(ours_share.median)} | {ours_share.spread()} | | | |")
    md.append(f"| | bare (for comparison) | {fmt(bare_share.median)} | {bare_share.spread()} | | | |")
    md.append(f"| | limit: 2 % of a core | 2.00 | | {fmt(share.ratio)} | < 1.00 | {verdict(share)} |")
    md.append("")
    if args.sound:
        with open(args.sound) as f:
            md += sound_section(json.load(f)["runs"], notes, args.sound_apart) + [""]

    missed = [c for c in comparisons if c.met() is False]
    md += ["## Targets", ""]
    targeted = [c for c in comparisons if c.target is not None]
    md.append(f"{len(targeted) - len(missed)} of {len(targeted)} targets met in this run.")
    md.append("")
    for c in missed:
        md.append(f"- **{c.title}**: ratio {c.ratio:.3f} against a target of {c.target_text()}, "
                  f"{c.miss_text()}. {notes['misses'].get(c.title, notes['misses'].get('default', ''))}")
    if missed:
        md.append("")
    md += notes.get("closing", [])
    with open(args.markdown, "w") as f:
        f.write("\n".join(md).rstrip() + "\n")
    chart(comparisons, args.svg)


if __name__ == "__main__":
    main()
