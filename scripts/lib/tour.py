#!/usr/bin/env python3
# The tour behind scripts/tour: the game played headless through every built
# world by its gates (the route and script from drivewright_tour --timed),
# under /usr/bin/time -v for the process's peak resident memory. The trace
# file is read while the game writes it (the game hands it each frame's lines
# at the frame's end), and each line is stamped with the wall time it arrived:
# a transfer's time is from the end of the frame before the car entered the
# gate to the end of the frame that finished it, its load time to the end of
# the frame that brought the built world in (the scene's load event; the
# world is built in the frame of the entry, at its end).
import argparse
import json
import os
import re
import subprocess
import sys
import tempfile
import time


def stamped_trace(path, proc):
    """(wall time of arrival, event) for every line of the trace, until the game ends."""
    out = []
    pending = ""
    with open(path, "r") as f:
        while True:
            chunk = f.read()
            now = time.monotonic()
            if chunk:
                pending += chunk
                *lines, pending = pending.split("\n")
                out += [(now, json.loads(line)) for line in lines if line.strip()]
            elif proc.poll() is not None:
                break
            else:
                time.sleep(0.0002)
    return out


def transfers(events):
    """Per gate taken: (from, to, load seconds, transfer seconds), from the stamped trace."""
    legs = []
    active = None
    i = 0
    while i < len(events):
        wall, e = events[i]
        if e["type"] == "scene" and e["action"] == "active":
            active = e["name"]
        if e["type"] == "log" and e.get("text") == "Ontrigger Start Transfer":
            # The end of the frame before: the last lines handed over before the trigger's.
            before = [w for w, _ in events[:i] if w < wall]
            start = before[-1] if before else wall
            loaded = done = None
            frm, to = active, None
            j = i
            while j < len(events) and done is None:
                w, x = events[j]
                if x["type"] == "scene" and x["action"] == "active":
                    active = to = x["name"]
                if x["type"] == "scene" and x["action"] == "load" and loaded is None:
                    loaded = w
                if x["type"] == "log" and x.get("text") == "<color=green>transfer done</color>":
                    done = w
                j += 1
            if to is not None and loaded is not None and done is not None:
                legs.append((frm, to, loaded - start, done - start))
            i = j
            continue
        i += 1
    return legs


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--exe", required=True)
    ap.add_argument("--tour", required=True, help="the drivewright_tour program")
    ap.add_argument("--out", required=True)
    ap.add_argument("--car", default="MustangDefault")
    args = ap.parse_args()
    os.makedirs(args.out, exist_ok=True)

    made = subprocess.run([args.tour, "--timed"], capture_output=True, text=True)
    if made.returncode != 0:
        sys.exit(f"tour: {args.tour} failed: {made.stderr.strip()}")
    script = os.path.join(args.out, "tour.txt")
    with open(script, "w") as f:
        f.write(made.stdout)
    print(made.stderr.strip())

    trace = os.path.join(args.out, "trace.jsonl")
    timing = os.path.join(args.out, "time-v.txt")
    open(trace, "w").close()
    with tempfile.TemporaryDirectory(prefix="drivewright-tour-") as data:
        proc = subprocess.Popen(["/usr/bin/time", "-v", "-o", timing, args.exe, "--headless", "--script", script,
                                 "--world", "demo", "--car", args.car, "--data-dir", data, "--trace", trace],
                                stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, text=True)
        events = stamped_trace(trace, proc)
        err = proc.stderr.read()
        proc.wait()
    if proc.returncode != 0:
        sys.exit(f"tour: the game exited with status {proc.returncode}\n{err}")

    errors = [e for _, e in events if e["type"] == "error" or (e["type"] == "log" and e.get("level") == "error")]
    legs = transfers(events)
    with open(timing) as f:
        peak = re.search(r"Maximum resident set size \(kbytes\): (\d+)", f.read())
    peak_mb = int(peak.group(1)) / 1024.0 if peak else float("nan")
    end = next((e for _, e in reversed(events) if e["type"] == "end"), {})

    lines = [f"{'gate':<26} {'load ms':>8} {'transfer ms':>12}"]
    worst = {}
    for frm, to, load, whole in legs:
        lines.append(f"{frm + ' -> ' + to:<26} {load * 1000:8.1f} {whole * 1000:12.1f}")
        w = worst.setdefault(to, [0.0, 0.0])
        w[0], w[1] = max(w[0], load), max(w[1], whole)
    lines.append("")
    lines.append(f"{'world (slowest entry)':<26} {'load ms':>8} {'transfer ms':>12}")
    for to, (load, whole) in worst.items():
        flag = "" if load < 0.150 and whole < 0.5 else "   over a target (150 ms load, 0.5 s transfer)"
        lines.append(f"{to:<26} {load * 1000:8.1f} {whole * 1000:12.1f}{flag}")
    lines.append("")
    lines.append(f"gates taken: {len(legs)}; game time {end.get('simulated', 0):.1f} s, "
                 f"wall {end.get('wall', 0):.2f} s")
    lines.append(f"peak resident memory (/usr/bin/time -v, maximum resident set size): {peak_mb:.1f} MB"
                 + ("" if peak_mb < 80.0 else "   over the 80 MB target"))
    lines.append(f"errors in the trace: {len(errors)}")
    for e in errors[:10]:
        lines.append("  " + json.dumps(e))
    text = "\n".join(lines)
    print(text)
    with open(os.path.join(args.out, "summary.txt"), "w") as f:
        f.write(text + "\n")
    return 1 if errors else 0


if __name__ == "__main__":
    sys.exit(main())
