#!/usr/bin/env python3
# The soak runs behind scripts/soak: a long headless drive through every world
# and gate, or a long window session played with real X input, while the
# process' resident memory is sampled from /proc once a second. The worlds,
# their gates, depots, repair points and jobs are read from the game as it
# builds them (drivewright_tour --worlds), so a world joins the soak once its
# catalogue entry has a builder.
#
#   soak.py headless --exe EXE [--minutes 30] [--game-seconds S] [--out DIR]
#   soak.py window   --exe EXE [--minutes 10] [--display :N] [--out DIR]
#
# Each writes DIR/memory.csv (wall s, game s, frames, resident kB, own kB, the
# scene active) and DIR/summary.txt (memory at the marked minutes, growth after
# minute 2, what the run did), and exits 1 when the growth after minute 2 is
# 2 MB or more or the run did not do what it was to do. Growth is judged on the
# game in one state: each world's samples on their own (headless), the garage
# at rest (window).
import argparse
import itertools
import json
import os
import re
import signal
import statistics
import subprocess
import sys
import threading
import time
from pathlib import Path

ROOT = Path(__file__).resolve().parents[2]
GROWTH_LIMIT_KB = 2048  # resident memory may grow by less than this after minute 2
LONGEST_RUN = 1e6  # (s) of game time: the most --seconds a headless run takes
SCENE_SAMPLES = 10  # samples a minute with one scene active, at the least, to judge that scene's growth


# --- the worlds, read from the game ------------------------------------------

def world_contents(exe):
    """Every built world of the catalogue, in its order: its gates to other built worlds (name, world it
    leads to), depots, repair points and jobs, as the game builds it (drivewright_tour --worlds, beside the
    game in the same build)."""
    tool = Path(exe).resolve().parents[1] / "tools" / "tour" / "drivewright_tour"
    made = subprocess.run([str(tool), "--worlds"], capture_output=True, text=True)
    if made.returncode != 0:
        sys.exit(f"soak: {tool} --worlds failed: {made.stderr.strip()}")
    worlds = json.loads(made.stdout)["worlds"]
    built = {w["scene"] for w in worlds}
    out = {}
    for w in worlds:
        depots = w["depots"]
        jobs = {at: [(row, to, cost, reward) for row, to, cost, reward in offered] for at, offered in w["jobs"].items()}
        for at, offered in jobs.items():
            for _, to, _, _ in offered:
                if at not in depots or to not in depots:
                    sys.exit(f"soak: {w['scene']}: a job offered at {at!r} to {to!r} names no depot of the world")
        # A gate to a world not built yet leads nowhere: the soak drives only those that take the car on.
        gates = [(g, to) for g, to in w["gates"] if to in built]
        out[w["scene"]] = {"gates": gates, "depots": depots, "repairs": w["repairs"],
                           "chain": job_chain(depots, jobs)}
    return out


# Jobs the soak takes: paid from the money a fresh game starts with (20000),
# and paying back more than they cost, so the money never runs out.
CHEAP_JOB = 5000


def job_chain(depots, jobs):
    """The longest way through the depots by their jobs: [(depot, row of the job taken there, or None at the
    last)]. Each job is taken at the depot where the one before was delivered, so every depot on the way
    shows its panel (the first the offer, the others the delivery) whatever else the game is doing."""
    edges = {}  # (from, to) -> the first row offering that way
    for at, offered in jobs.items():
        for row, to, cost, reward in offered:
            if cost <= CHEAP_JOB and reward >= cost:
                edges.setdefault((at, to), row)
    best = []
    for n in range(len(depots), 1, -1):
        for way in itertools.permutations(depots, n):
            if all((a, b) in edges for a, b in zip(way, way[1:])):
                best = list(way)
                break
        if best:
            break
    return [(d, edges[(d, best[i + 1])] if i + 1 < len(best) else None) for i, d in enumerate(best)]


def read_worlds(exe):
    worlds = world_contents(exe)
    if not worlds:
        sys.exit("soak: the catalogue has no built world")
    return worlds


# --- memory ------------------------------------------------------------------

def resident(pid):
    """(VmRSS, RssAnon) of the process in kB, or None once it is gone."""
    try:
        text = Path(f"/proc/{pid}/status").read_text()
    except OSError:
        return None
    values = {}
    for key in ("VmRSS", "RssAnon"):
        m = re.search(r"^%s:\s+(\d+) kB" % key, text, re.M)
        values[key] = int(m.group(1)) if m else -1
    return values["VmRSS"], values["RssAnon"]


class Sampler(threading.Thread):
    """Samples the process' memory once a second until it ends."""

    def __init__(self, pid, progress):
        super().__init__(daemon=True)
        self.pid = pid
        self.progress = progress  # () -> (game seconds, frames, active scene) so far
        self.samples = []  # (wall s, game s, frames, rss kB, anon kB, active scene)
        self.start_time = time.monotonic()

    def run(self):
        while True:
            r = resident(self.pid)
            if r is None or r[0] <= 0:
                return
            game, frames, scene = self.progress()
            self.samples.append((time.monotonic() - self.start_time, game, frames, r[0], r[1], scene))
            time.sleep(1.0)


def at_minute(samples, minute):
    """The median resident memory (kB) over the minute ending at the given one, or None."""
    window = [s for s in samples if (minute - 1) * 60 <= s[0] < minute * 60]
    if not window:
        return None
    return int(statistics.median(s[3] for s in window)), int(statistics.median(s[4] for s in window))


def memory_report(samples, minutes, out, rest=None, same_scenes=None):
    """Lines on the memory at the marked minutes and its growth after minute 2,
    and whether that growth is under the limit. A minute's median also follows
    which world happened to be loaded in it, so growth is judged on the game in
    one state when the run gives that: rest samples (wall s, rss kB, own kB:
    the garage at rest, one a visit; the first against the last), or
    same_scenes, scenes whose samples (many a minute) are compared, each on
    its own, by their medians in minute 2 and in the last minute."""
    lines = []
    duration = samples[-1][0] if samples else 0.0
    for m in minutes:
        v = at_minute(samples, m)
        if v:
            lines.append(f"minute {m:>3}: {v[0] / 1024:8.1f} MiB resident ({v[1] / 1024:.1f} MiB own)")
    last_minute = max(1, int(duration // 60))
    base = at_minute(samples, 2)
    end = at_minute(samples, last_minute)
    ok = True
    if base and end and last_minute > 2:
        growth = end[0] - base[0]
        after = [s[3] for s in samples if s[0] >= 120]
        peak = max(after) - base[0] if after else 0
        lines.append(f"growth from minute 2 to minute {last_minute}: {growth / 1024:+.2f} MiB resident "
                     f"({(end[1] - base[1]) / 1024:+.2f} MiB own); highest sample after minute 2: "
                     f"{peak / 1024:+.2f} MiB over minute 2")
        ok = growth < GROWTH_LIMIT_KB
        later = [r for r in (rest or []) if r[0] >= 120]
        if len(later) >= 2:
            lines.append("in the garage at rest after minute 2: "
                         + ", ".join(f"{r[1] / 1024:.1f}" for r in later) + " MiB")
            rest_growth = later[-1][1] - later[0][1]
            lines.append(f"growth in the garage from {later[0][0] / 60:.1f} min to {later[-1][0] / 60:.1f} min: "
                         f"{rest_growth / 1024:+.2f} MiB resident ({(later[-1][2] - later[0][2]) / 1024:+.2f} MiB own)")
            ok = rest_growth < GROWTH_LIMIT_KB
        # Each scene with enough samples in both minutes is judged on its own.
        judged = []
        for scene in same_scenes or []:
            alike = [s for s in samples if s[5] == scene]
            first = [s for s in alike if 60 <= s[0] < 120]
            last = [s for s in alike if (last_minute - 1) * 60 <= s[0] < last_minute * 60]
            if len(first) < SCENE_SAMPLES or len(last) < SCENE_SAMPLES:
                continue
            base_alike, end_alike = at_minute(alike, 2), at_minute(alike, last_minute)
            alike_growth = end_alike[0] - base_alike[0]
            lines.append(f"with {scene} active ({len(first)} and {len(last)} samples): minute 2 "
                         f"{base_alike[0] / 1024:.1f} MiB, minute {last_minute} {end_alike[0] / 1024:.1f} MiB: "
                         f"growth {alike_growth / 1024:+.2f} MiB resident "
                         f"({(end_alike[1] - base_alike[1]) / 1024:+.2f} MiB own)")
            judged.append(alike_growth < GROWTH_LIMIT_KB)
        if judged:
            ok = all(judged)
        lines.append("memory: " + ("flat (under 2 MB of growth)" if ok else "GROWS by 2 MB or more"))
    else:
        lines.append("memory: the run was too short to judge growth after minute 2")
    with open(out / "memory.csv", "w") as f:
        f.write("wall_s,game_s,frames,rss_kb,own_kb,scene\n")
        for s in samples:
            f.write(f"{s[0]:.1f},{s[1]:.2f},{s[2]},{s[3]},{s[4]},{s[5]}\n")
    if rest:
        with open(out / "garage-memory.csv", "w") as f:
            f.write("wall_s,rss_kb,own_kb\n")
            for r in rest:
                f.write(f"{r[0]:.1f},{r[1]},{r[2]}\n")
    return lines, ok


# --- what the run did, from its trace ---------------------------------------

class Tally:
    """Counts the trace events that show the soak did its rounds."""

    def __init__(self):
        self.lock = threading.Lock()
        self.game = 0.0
        self.frames = 0
        self.active = {}
        self.scene = ""  # the scene made active last
        self.transfers = 0
        self.jobs_taken = 0
        self.jobs_done = 0
        self.errors = {}
        self.lines = 0
        self.end = None

    def feed(self, line):
        # Only the few event types counted here are parsed; the rest just move the clock.
        self.lines += 1
        m = re.match(r'\{"t":([0-9.e+-]+),"frame":(\d+),"type":"(\w+)"', line)
        if not m:
            return
        with self.lock:
            self.game = float(m.group(1))
            self.frames = int(m.group(2))
        kind = m.group(3)
        if kind not in ("scene", "log", "analytics", "error", "end"):
            return
        if kind == "log" and "transfer done" not in line:
            return
        e = json.loads(line)
        if kind == "scene" and e.get("action") == "active":
            self.active[e["name"]] = self.active.get(e["name"], 0) + 1
            with self.lock:
                self.scene = e["name"]
        elif kind == "log":
            self.transfers += 1
        elif kind == "analytics":
            if e.get("name") == "contract_started":
                self.jobs_taken += 1
            elif e.get("name") == "contract_done":
                self.jobs_done += 1
        elif kind == "error":
            self.errors[e.get("command", "?")] = self.errors.get(e.get("command", "?"), 0) + 1
        elif kind == "end":
            self.end = e

    def progress(self):
        with self.lock:
            return self.game, self.frames, self.scene

    def describe(self):
        active = ", ".join(f"{n} {w}" for w, n in sorted(self.active.items()))
        errors = ", ".join(f"{n} {c}" for c, n in sorted(self.errors.items())) or "none"
        return [f"scenes made active: {active}",
                f"gate transfers: {self.transfers}; jobs taken: {self.jobs_taken}, delivered: {self.jobs_done}",
                f"script commands that found nothing to act on: {errors}"]


# --- headless ----------------------------------------------------------------

def visit_commands(t, world, worlds, first, k):
    """The script lines of one round from the garage: into the world through
    the chooser, a drive, its depots (the jobs of its chain taken and
    delivered), through each gate, the depots there, and back, and back to the
    garage; and the time it ends. k numbers the round (the repair points
    driven from go round with it)."""
    out = []
    repairs_seen = [0]

    def at(dt, command):
        out.append(f"at {t + dt:.2f} {command}")

    def drive_in(depot, here):
        # A depot is entered from a repair point on a road, as a player drives
        # in from outside it: a car put straight from one depot into another
        # would leave the first after entering the second, and leaving a depot
        # closes its panel, so the second one's would never be seen.
        repairs = worlds[here]["repairs"]
        if repairs:
            at(0.0, f"goto {repairs[(k + repairs_seen[0]) % len(repairs)]}")
            at(0.1, 'hold "Gas Pedal" 1')
            repairs_seen[0] += 1
        at(1.5, f"goto {depot}")

    # In the garage at rest: the next car, then its body opens the chooser.
    at(0.0, "click NextCar")
    at(3.0, "tap 660 400")
    if not first:
        at(4.0, "press RightScene")
    at(4.5, "press StartGame")
    t += 8.5  # the world streams in and the countdown runs
    at(0.0, 'hold "Gas Pedal" 3')
    at(1.0, "key D 0.6")
    at(2.0, "probe")
    t += 3.5

    def visit_depots(here):
        # In the world the round is for, the jobs of its chain are taken one
        # after another: at each depot the delivery's panel holds game time
        # until the next job is taken from it, or it is closed at the last,
        # as a player would. The depots off the chain, and those of the
        # worlds beyond the gates, are driven into and out of: their panel
        # (if any) closes as the car leaves. No panel is clicked there: after
        # a delivery the other depots blink inactive once a second, and one
        # entered while inactive shows nothing.
        nonlocal t
        chain = worlds[here]["chain"] if here == world else []
        for i, (depot, row) in enumerate(chain):
            drive_in(depot, here)
            at(2.0, "click OpenJobsButton" if row is not None else "click CloseJobPanelButton")
            if row is not None:
                at(2.5, f"click TakeJob{row}")
            t += 3.5
        on_chain = {d for d, _ in chain}
        for depot in worlds[here]["depots"]:
            if depot not in on_chain:
                drive_in(depot, here)
                t += 3.0

    visit_depots(world)
    for gate, there in worlds[world]["gates"]:
        at(0.0, f"goto {gate}")
        t += 4.0
        at(0.0, 'hold "Gas Pedal" 2')
        at(1.5, "probe")
        t += 2.5
        if there in worlds:
            visit_depots(there)
        back = [g for g, w in worlds.get(there, {"gates": []})["gates"] if w == world]
        if back:
            at(0.0, f"goto {back[0]}")
            t += 4.0
    at(0.0, "press Pause")
    at(0.5, "press BackToGarage")
    t += 4.5
    return out, t


def headless_script(worlds, game_seconds):
    lines = ["# generated by scripts/soak: rounds through every world and gate"]
    t = 3.0  # the intro opens the garage
    names = list(worlds)
    k = 0
    rounds = 0
    while t < game_seconds:
        world = names[k % len(names)]
        cmds, t = visit_commands(t, world, worlds, first=(k == 0), k=k)
        lines += cmds
        k += 1
        if k % len(names) == 0:
            rounds += 1
    lines.append(f"at {t:.2f} quit")
    return "\n".join(lines) + "\n", k, t


def prepare_data(exe, data):
    data.mkdir(parents=True, exist_ok=True)
    # The intro opens the garage (no first drive), and the first start stores no settings over these.
    for key, value in (("_firstRace_", "0"), ("player_first_run", "1")):
        subprocess.run([exe, "prefs", "set", key, "int", value, "--data-dir", str(data)], check=True,
                       stdout=subprocess.DEVNULL)


def run_headless_once(exe, worlds, game_seconds, out, sample, deadline=None):
    data = out / "data"
    if data.exists():
        subprocess.run(["rm", "-rf", str(data)], check=True)
    prepare_data(exe, data)
    script, visits, end = headless_script(worlds, game_seconds)
    (out / "soak-script.txt").write_text(script)
    tally = Tally()
    env = dict(os.environ, ALSOFT_DRIVERS="null")
    started = time.monotonic()
    # --seconds: a script's own end would stop at the longest script run.
    command = [exe, "--headless", "--script", str(out / "soak-script.txt"), "--data-dir", str(data), "--trace", "-",
               "--seed", "1", "--seconds", f"{end + 1.0:.2f}"]
    proc = subprocess.Popen(command, stdout=subprocess.PIPE, stderr=open(out / "stderr.txt", "w"), env=env, text=True,
                            bufsize=1 << 16)
    sampler = Sampler(proc.pid, tally.progress) if sample else None
    if sampler:
        sampler.start()
    # At the wall-time deadline the run is asked to end, as a player closing the game would.
    fired = []

    def stop():
        fired.append(True)
        proc.send_signal(signal.SIGTERM)

    timer = threading.Timer(deadline, stop) if deadline else None
    if timer:
        timer.start()
    for line in proc.stdout:
        tally.feed(line)
    status = proc.wait()
    if timer:
        timer.cancel()
    if fired and status in (0, -signal.SIGTERM):
        status = 0  # ended by the deadline's SIGTERM
    if sampler:
        sampler.join()
    return status, tally, visits, end, time.monotonic() - started, sampler


def headless(args):
    worlds = read_worlds(args.exe)
    out = Path(args.out)
    out.mkdir(parents=True, exist_ok=True)
    gates = sum(len(w["gates"]) for w in worlds.values())
    print(f"soak: worlds {', '.join(worlds)}; gates "
          + ", ".join(f"{g} ({w} -> {to})" for w, c in worlds.items() for g, to in c["gates"]), flush=True)
    game_seconds = args.game_seconds
    deadline = None
    if not game_seconds:
        # Sizes the drive to the wall time asked for from a short run's pace,
        # with room to spare (the machine's load varies); the run is ended at
        # the deadline.
        trial = 160.0
        status, _, _, _, wall, _ = run_headless_once(args.exe, worlds, trial, out, sample=False)
        if status != 0:
            sys.exit(f"soak: the trial run ended with status {status} (see {out}/stderr.txt)")
        pace = trial / max(wall, 0.01)
        # A round is about a minute of game time; the script must end within the longest run the game takes.
        game_seconds = min(pace * args.minutes * 60.0 * 3.0, LONGEST_RUN - 300.0)
        deadline = args.minutes * 60.0
        print(f"soak: the game runs {pace:.0f} times real time here; {args.minutes:g} min of wall time", flush=True)
    status, tally, _, _, wall, sampler = run_headless_once(args.exe, worlds, game_seconds, out, sample=True,
                                                            deadline=deadline)
    visits = tally.active.get("garage", 1) - 1  # each visit ends back in the garage
    lines = [f"headless soak: {visits} visits to the worlds through the garage, {tally.game:.0f} s of game time "
             f"in {wall / 60:.1f} min of wall time, {tally.frames} frames; exit status {status}"]
    lines += tally.describe()
    # Each world is a state of its own; the garage passes too quickly here to be sampled often.
    mem, mem_ok = memory_report(sampler.samples, [2, 5, 10, 20, 30, 60], out, same_scenes=list(worlds) + ["garage"])
    lines += mem
    mem_ok, sanitizers_ok = sanitizer_verdict(args, out, lines, mem_ok)
    # Every world was driven and every gate taken about as often as the script asked.
    done_ok = status == 0 and (tally.end is not None or deadline is not None)
    for w in worlds:
        if tally.active.get(w, 0) < visits // len(worlds):
            lines.append(f"PROBLEM: {w} was made active {tally.active.get(w, 0)} times, fewer than its visits")
            done_ok = False
    if gates and tally.transfers < (visits // len(worlds)) * gates:
        lines.append(f"PROBLEM: {tally.transfers} gate transfers, fewer than the rounds through the gates")
        done_ok = False
    # The jobs of each world's chain, taken and delivered on every visit (one may be under way at the deadline).
    fewest_jobs = min(max(len(w["chain"]) - 1, 0) for w in worlds.values())
    if tally.jobs_done < visits * fewest_jobs or tally.jobs_taken - tally.jobs_done > 1:
        lines.append(f"PROBLEM: {tally.jobs_taken} jobs taken and {tally.jobs_done} delivered in {visits} visits, "
                     f"fewer than the {fewest_jobs} or more a visit the rounds take")
        done_ok = False
    # Each command of the round names what the game shows at its moment; one
    # that found nothing means the round is out of step with the game.
    if tally.errors:
        lines.append("PROBLEM: some script commands found nothing to act on (see the error events of a trace)")
        done_ok = False
    if deadline is not None and wall < deadline - 30.0:
        lines.append(f"note: the drive was over after {wall / 60:.1f} min, before the {args.minutes:g} min asked "
                     f"(a run lasts at most {LONGEST_RUN:.0f} s of game time)")
    finish(out, lines, mem_ok and done_ok and sanitizers_ok)


# --- window ------------------------------------------------------------------

class TraceFollower(threading.Thread):
    """Reads the window's trace file as the game writes it, keeping the latest events for wait_for."""

    KEEP = 5000  # events kept to be waited on

    def __init__(self, path, tally):
        super().__init__(daemon=True)
        self.path = path
        self.tally = tally
        self.events = []  # the latest events; the first is event number self.first
        self.first = 0
        self.cond = threading.Condition()
        self.stop = False

    def run(self):
        while not self.path.exists() and not self.stop:
            time.sleep(0.05)
        with open(self.path) as f:
            pending = ""
            while not self.stop:
                chunk = f.readline()
                if not chunk:
                    time.sleep(0.05)
                    continue
                pending += chunk
                if not pending.endswith("\n"):
                    continue
                line, pending = pending, ""
                self.tally.feed(line)
                try:
                    e = json.loads(line)
                except ValueError:
                    continue
                with self.cond:
                    self.events.append(e)
                    if len(self.events) > self.KEEP:
                        drop = len(self.events) - self.KEEP // 2
                        del self.events[:drop]
                        self.first += drop
                    self.cond.notify_all()

    def mark(self):
        """The number of the next event: wait_for(since=mark()) sees only what comes after an action."""
        with self.cond:
            return self.first + len(self.events)

    def wait_for(self, match, timeout, since):
        deadline = time.monotonic() + timeout
        with self.cond:
            at = since
            while True:
                for e in self.events[max(0, at - self.first):]:
                    if match(e):
                        return e
                at = self.first + len(self.events)
                left = deadline - time.monotonic()
                if left <= 0:
                    return None
                self.cond.wait(left)


def xdo(display, *args):
    subprocess.run(["xdotool", *args], env=dict(os.environ, DISPLAY=display), check=False,
                   stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)


def window(args):
    worlds = read_worlds(args.exe)
    out = Path(args.out)
    out.mkdir(parents=True, exist_ok=True)
    shots = out / "screenshots"
    if shots.exists():
        subprocess.run(["rm", "-rf", str(shots)], check=True)
    shots.mkdir()
    data = out / "data"
    if data.exists():
        subprocess.run(["rm", "-rf", str(data)], check=True)
    prepare_data(args.exe, data)
    trace_file = out / "trace.jsonl"
    if trace_file.exists():
        trace_file.unlink()
    env = dict(os.environ, DISPLAY=args.display, ALSOFT_DRIVERS="null", DRIVEWRIGHT_TIMING="1")
    proc = subprocess.Popen([args.exe, "--window", "1280x720", "--data-dir", str(data), "--trace", str(trace_file)],
                            stdout=open(out / "stdout.txt", "w"), stderr=open(out / "stderr.txt", "w"), env=env)
    tally = Tally()
    follower = TraceFollower(trace_file, tally)
    follower.start()
    sampler = Sampler(proc.pid, tally.progress)
    sampler.start()
    d = args.display

    def active(name):
        return lambda e: e.get("type") == "scene" and e.get("action") == "active" and e.get("name") == name

    def shot(name):
        subprocess.run(["import", "-window", "root", str(shots / f"{int(sampler_time()):05d}-{name}.png")],
                       env=dict(os.environ, DISPLAY=d), check=False, stderr=subprocess.DEVNULL)

    def sampler_time():
        return time.monotonic() - sampler.start_time

    def click(x, y):
        xdo(d, "mousemove", str(x), str(y))
        xdo(d, "click", "1")

    def hold(key, seconds):
        xdo(d, "keydown", key)
        time.sleep(seconds)
        xdo(d, "keyup", key)

    names = list(worlds)
    problems = []
    if not follower.wait_for(active("garage"), 60, since=0):
        problems.append("the garage never opened")
    xdo(d, "search", "--sync", "--onlyvisible", "--pid", str(proc.pid), "windowfocus")
    deadline = args.minutes * 60.0
    visits = 0
    gates_taken = 0
    next_shot = 0.0
    rest = []  # memory in the garage at rest, before each visit
    while not problems and sampler_time() < deadline and proc.poll() is None:
        world = names[visits % len(names)]
        take_shots = sampler_time() >= next_shot
        # The game keeps the keyboard even if another window took it meanwhile.
        xdo(d, "search", "--sync", "--onlyvisible", "--pid", str(proc.pid), "windowfocus")
        time.sleep(3.0)  # the carousel comes to rest
        r = resident(proc.pid)
        if r:
            rest.append((sampler_time(), r[0], r[1]))
        click(918, 658)  # the next car
        time.sleep(3.0)
        if take_shots:
            shot("garage")
        click(660, 400)  # its body: the world chooser
        time.sleep(1.5)
        if visits > 0:
            click(1186, 396)  # the chooser's right arrow: the next world
            time.sleep(1.0)
        mark = follower.mark()
        click(990, 613)  # START
        if not follower.wait_for(lambda e: e.get("type") == "phase" and e.get("phase") == "Playing", 60, since=mark):
            problems.append(f"visit {visits + 1} to {world}: the countdown never ended")
            break
        if take_shots:
            shot(f"{world}-start")
        gate = worlds[world]["gates"][0] if worlds[world]["gates"] else None
        here = world
        if world == "demo" and gate:
            # The Avenue runs straight north from the start to the gate: gas
            # held until the next world comes up takes most cars through it.
            mark = follower.mark()
            xdo(d, "keydown", "w")
            through = follower.wait_for(active(gate[1]), 16, since=mark)
            xdo(d, "keyup", "w")
            if through:
                gates_taken += 1
                here = gate[1]
                time.sleep(1.0)
                if take_shots:
                    shot(f"through-{gate[0]}")
        # A drive with some steering.
        xdo(d, "keydown", "w")
        time.sleep(2.0)
        hold("a", 0.7)
        time.sleep(1.0)
        hold("d", 0.7)
        xdo(d, "keyup", "w")
        hold("space", 1.0)
        if take_shots:
            shot(f"{here}-drive")
            next_shot = sampler_time() + 120.0
        mark = follower.mark()
        xdo(d, "key", "p")
        if not follower.wait_for(lambda e: e.get("type") == "timescale" and e.get("value") == 0, 10, since=mark):
            problems.append(f"visit {visits + 1}: the pause menu did not stop time")
        time.sleep(0.5)
        mark = follower.mark()
        click(640, 421)  # GARAGE
        if not follower.wait_for(active("garage"), 60, since=mark):
            problems.append(f"visit {visits + 1}: the garage did not open from the pause menu")
        visits += 1
    shot("end")
    proc.send_signal(signal.SIGTERM)
    try:
        status = proc.wait(60)
    except subprocess.TimeoutExpired:
        proc.kill()
        status = proc.wait()
    follower.stop = True
    sampler.join()
    lines = [f"window soak on {d}: {visits} visits through the garage in {sampler_time() / 60:.1f} min, "
             f"{tally.frames} frames, {gates_taken} gates driven through; exit status {status}"]
    lines += tally.describe()[:2]
    lines += [f"PROBLEM: {p}" for p in problems]
    mem, mem_ok = memory_report(sampler.samples, [2, 5, 10, 20, 30], out, rest)
    lines += mem
    mem_ok, sanitizers_ok = sanitizer_verdict(args, out, lines, mem_ok)
    lines.append(f"screenshots: {shots}")
    finish(out, lines, mem_ok and not problems and status == 0 and sanitizers_ok)


# The first words of the sanitizers' reports (AddressSanitizer, LeakSanitizer at
# exit, UndefinedBehaviorSanitizer), as they write them to standard error.
SANITIZER_REPORT = re.compile(r"ERROR: (Address|Leak)Sanitizer|runtime error:|SUMMARY: \w+Sanitizer")


def sanitized(exe):
    """Whether the executable is built with AddressSanitizer (the debug preset)."""
    try:
        libraries = subprocess.run(["ldd", exe], capture_output=True, text=True, check=False).stdout
    except OSError:
        return False
    return "libasan" in libraries


def sanitizer_verdict(args, out, lines, mem_ok):
    """(memory ok, no sanitizer report), with their lines added. In the sanitizer
    build the resident size is not judged: its allocator holds freed blocks
    back in a quarantine (up to 256 MiB) and reuses them in its own order, so
    that size swings by a few MiB from minute to minute with nothing kept. Its
    judge is the sanitizers: no report on standard error, and a clean exit,
    after the leak check the exit runs."""
    reports = 0
    try:
        with open(out / "stderr.txt", errors="replace") as f:
            reports = sum(1 for line in f if SANITIZER_REPORT.search(line))
    except OSError:
        pass
    lines.append(f"sanitizer reports on standard error: {reports or 'none'}")
    if reports:
        lines.append(f"PROBLEM: the sanitizers reported (see {out / 'stderr.txt'})")
    if sanitized(args.exe):
        lines[:] = [line for line in lines if not line.startswith("memory: ")]
        lines.append("memory: not judged in the sanitizer build (its quarantine moves the resident size); "
                     "the release build's run is the judge of growth")
        mem_ok = True
    return mem_ok, reports == 0


def finish(out, lines, ok):
    text = "\n".join(lines) + "\n"
    (out / "summary.txt").write_text(text)
    sys.stdout.write(text)
    sys.exit(0 if ok else 1)


def main():
    p = argparse.ArgumentParser(description="Soak runs of the game with its memory sampled.")
    p.add_argument("mode", choices=["headless", "window"])
    p.add_argument("--exe", required=True)
    p.add_argument("--minutes", type=float, default=None, help="wall minutes (30 headless, 10 window)")
    p.add_argument("--game-seconds", type=float, default=None, help="headless: game seconds to drive instead")
    p.add_argument("--display", default=os.environ.get("DISPLAY", ":115"))
    p.add_argument("--out", default=None)
    args = p.parse_args()
    if args.minutes is None:
        args.minutes = 30.0 if args.mode == "headless" else 10.0
    if args.out is None:
        args.out = str(ROOT / "build" / f"soak-{args.mode}")
    (headless if args.mode == "headless" else window)(args)


if __name__ == "__main__":
    main()
