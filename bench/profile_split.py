#!/usr/bin/env python3
"""Splits a call-graph profile between two kinds of frame and says where they differ.

A benchmark that runs two kinds of frame in turn (bench/robots_frame's rewinds: a still
frame and a scrubbing frame, each run by a function of its own) gives one profile for both; this
counts each sample under the first of the named callers on its stack and prints, per function,
the time spent under it in each kind of frame, in units of one whole frame of the first kind:

  perf record -D 2500 -F 2500 --call-graph dwarf,16384 -o /tmp/scrub.data \\
      taskset -c 6 build/robots_frame --benchmark_filter=OneWorld --benchmark_min_time=6
  perf script -i /tmp/scrub.data -F ip,sym | bench/profile_split.py stillFrame scrubbingFrame

Both kinds must run the same number of times (the benchmark alternates spells of equal length).
"""
import argparse
import collections
import sys


def frames_of(stream):
    """Each sample's stack, innermost first, as function names without offsets."""
    stack = []
    for line in stream:
        line = line.strip()
        if not line:
            if stack:
                yield stack
            stack = []
            continue
        parts = line.split(None, 1)
        name = parts[1] if len(parts) > 1 else parts[0]
        stack.append(name.split("+0x")[0])
    if stack:
        yield stack


def main():
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    ap.add_argument("base", help="the caller that runs the frames everything is measured against")
    ap.add_argument("other", help="the caller that runs the frames compared with them")
    ap.add_argument("--rows", type=int, default=40, help="how many functions to print (largest difference first)")
    args = ap.parse_args()

    kinds = (args.base, args.other)
    inclusive = {k: collections.Counter() for k in kinds}
    own = {k: collections.Counter() for k in kinds}
    samples = collections.Counter()
    for stack in frames_of(sys.stdin):
        kind = next((k for s in stack for k in kinds if k in s), None)
        if kind is None:
            continue  # set-up, or the benchmark library between frames
        samples[kind] += 1
        own[kind][stack[0]] += 1
        for name in set(stack):
            inclusive[kind][name] += 1

    if samples[args.base] == 0:
        sys.exit(f"no samples under {args.base!r}: was the profile taken with --call-graph?")
    unit = samples[args.base]
    print(f"samples: {args.base} {samples[args.base]}, {args.other} {samples[args.other]}; "
          f"{args.other} / {args.base} = {samples[args.other] / unit:.3f}")
    print(f"in frames of {args.base}:  difference  {args.base}  {args.other}  (own time: {args.base}  {args.other})")
    names = set(inclusive[args.base]) | set(inclusive[args.other])
    rows = []
    for n in names:
        a, b = inclusive[args.base][n] / unit, inclusive[args.other][n] / unit
        rows.append((b - a, a, b, own[args.base][n] / unit, own[args.other][n] / unit, n))
    rows.sort(key=lambda r: -abs(r[0]))
    for d, a, b, oa, ob, n in rows[: args.rows]:
        print(f"{d:+7.3f} {a:7.3f} {b:7.3f}   ({oa:6.3f} {ob:6.3f})  {n[:100]}")


if __name__ == "__main__":
    main()
