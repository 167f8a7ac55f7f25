#!/usr/bin/env python3
# The figures of every world from one run of the benchmark program (its JSON,
# build/bench.json): per world the load, the gate transfer into it and the
# driving frame, the last beside the bare physics step of one car of the same
# run (and our own step of one car), each against its target; wall time, and
# for the frames the main thread's processor time beside it (on a busy
# machine the two part).
# Prints nothing when the run had none of them.
import json
import sys

TARGETS = "targets: load < 150 ms, transfer < 500 ms, driving frame <= 2 x physics_step/bare_bullet/cars:1"


def main(path):
    runs = json.load(open(path))["benchmarks"]
    worlds = {}
    bare = ours = None

    def ms(b, field="real_time"):
        scale = {"ns": 1e-6, "us": 1e-3, "ms": 1.0, "s": 1e3}[b.get("time_unit", "ns")]
        return b[field] * scale

    for b in runs:
        name = b.get("run_name", b["name"])
        kind, _, rest = name.partition("/")
        if "error_message" in b:
            continue
        if name.startswith("physics_step/bare_bullet/cars:1") and b.get("aggregate_name") == "median":
            bare = (ms(b), ms(b, "cpu_time"))
        elif name.startswith("physics_step/ours/cars:1/") and b.get("aggregate_name") == "median":
            ours = (ms(b), ms(b, "cpu_time"))
        elif kind in ("world_load", "gate_transfer"):
            # Timed by hand: the processor time covers the untimed part of each round as well.
            worlds.setdefault(rest.split("/")[0], {})[kind] = (ms(b), None)
        elif kind == "driving_frame" and b.get("aggregate_name") == "median":
            worlds.setdefault(rest.split("/")[0], {})[kind] = (ms(b), ms(b, "cpu_time"))
    if not worlds:
        return 0
    print(f"{'world':<14} {'load ms':>16} {'transfer ms':>18} {'frame us (cpu)':>15} {'x bare (cpu)':>13}")
    pair = lambda v, f, k=1.0: ("-" if not v else f.format(v[0] * k) if v[1] is None
                                else f"{f.format(v[0] * k)} ({f.format(v[1] * k)})")
    for w, f in worlds.items():
        load, gate, frame = f.get("world_load"), f.get("gate_transfer"), f.get("driving_frame")
        ratio = (frame[0] / bare[0], frame[1] / bare[1]) if frame and bare else None
        over = []
        if load and load[0] >= 150:
            over.append("load")
        if gate and gate[0] >= 500:
            over.append("transfer")
        if ratio and ratio[0] > 2:
            over.append("frame")
        print(f"{w:<14} {pair(load, '{:.1f}'):>16} {pair(gate, '{:.1f}'):>18} {pair(frame, '{:.0f}', 1000.0):>15} "
              f"{pair(ratio, '{:.2f}'):>13}" + ("   over: " + ", ".join(over) if over else ""))
    if bare:
        print(f"physics_step/bare_bullet/cars:1 (median): {bare[0] * 1000:.1f} us (cpu {bare[1] * 1000:.1f} us)")
    if ours:
        print(f"physics_step/ours/cars:1 (median): {ours[0] * 1000:.1f} us (cpu {ours[1] * 1000:.1f} us)")
    print(TARGETS)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1]))
