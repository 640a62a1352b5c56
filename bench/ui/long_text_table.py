#!/usr/bin/python3
"""Long texts in the entry field against a bare QLineEdit: runs calc87_long_text_bench for
each text and size, calc87 and the bare field alternately, each run a process of its own (so
that its memory is its own, and a run that hangs or runs out of memory is stopped without
stopping the others), and prints a Markdown table of the medians.

  bench/ui/long_text_table.py [--program PATH] [--platform offscreen|xcb] [--sizes N ...]
                              [--texts digits ascii bidi] [--runs N ...] [--timeout S]
                              [--memory-gb G] [--check]

--runs gives the pairs for each size in turn (the last repeats). xcb runs on a private Xvfb.
--check exits non-zero when a run did not finish.
"""

import argparse
import os
import resource
import signal
import statistics
import subprocess
import sys
import tempfile

STEPS = ["paste", "typed digit", '"7"', '"<="', '"="', "Ctrl+A", "Ctrl+C", '"C"']
SUBJECTS = ["calc87", "bare"]


def start_xvfb():
    read_end, write_end = os.pipe()
    xvfb = subprocess.Popen(
        ["Xvfb", "-displayfd", str(write_end), "-noreset", "-nolisten", "tcp",
         "-screen", "0", "1280x1024x24"],
        pass_fds=(write_end,), stderr=subprocess.DEVNULL)
    os.close(write_end)
    with os.fdopen(read_end) as display:
        number = display.readline().strip()
    if not number:
        sys.exit("Xvfb did not start")
    return xvfb, ":" + number


def run_once(program, subject, text, size, timeout, memory_gb, env):
    """The steps that one run reported, and how it ended."""
    def limit():
        limit_bytes = int(memory_gb * 1024**3)
        resource.setrlimit(resource.RLIMIT_AS, (limit_bytes, limit_bytes))
    try:
        done = subprocess.run([program, subject, text, str(size)], capture_output=True,
                              text=True, timeout=timeout, env=env, preexec_fn=limit)
        output, code = done.stdout, done.returncode
        ending = "" if code == 0 else f"exit {code}" if code > 0 else f"signal {-code}"
    except subprocess.TimeoutExpired as expired:
        output = expired.stdout.decode() if isinstance(expired.stdout, bytes) else expired.stdout or ""
        ending = f"no answer in {timeout} s"
    steps = {}
    for line in output.splitlines():
        fields = line.split("\t")
        if len(fields) == 4:
            steps[fields[0]] = fields[1:]
    return steps, ending


def seconds(ms_values):
    if not ms_values:
        return None
    median = statistics.median(ms_values)
    shown = f"{median / 1000:.2f} s" if median >= 1000 else f"{median:.0f} ms"
    if len(ms_values) > 1 and max(ms_values) - min(ms_values) > 0.2 * max(median, 1):
        low, high = min(ms_values), max(ms_values)
        shown += f" ({low / 1000:.2f}–{high / 1000:.2f} s)" if high >= 1000 else \
            f" ({low:.0f}–{high:.0f} ms)"
    return shown


def cell(runs, step):
    """Time, then RSS after / peak during, over the runs of one subject."""
    times, rss, peak, endings = [], [], [], set()
    for steps, ending in runs:
        if step in steps:
            ms, after, top = steps[step]
            if ms != "-":
                times.append(float(ms))
            rss.append(float(after))
            peak.append(float(top))
        elif ending:
            # The run ended in the first step it did not report.
            missing = [s for s in ["start"] + STEPS if s not in steps]
            endings.add(ending if missing[0] == step else "not reached")
    if endings and not rss:
        return " / ".join(sorted(endings)), ""
    if not rss:
        return "not reached", ""
    memory = f"{statistics.median(rss):.0f} / {max(peak):.0f} MB"
    shown = seconds(times) or "–"
    if endings:
        shown += " (" + ", ".join(sorted(endings)) + " in other runs)"
    return shown, memory


def size_name(size):
    return f"{size / 1e6:g} M" if size >= 1e6 else f"{size / 1e3:g} k"


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--program", default="build/bench/bench/calc87_long_text_bench")
    parser.add_argument("--platform", default="offscreen", choices=["offscreen", "xcb"])
    parser.add_argument("--sizes", type=int, nargs="+",
                        default=[1_000_000, 10_000_000, 100_000_000])
    parser.add_argument("--texts", nargs="+", default=["digits", "ascii", "bidi"])
    parser.add_argument("--runs", type=int, nargs="+", default=[3, 2, 1])
    parser.add_argument("--timeout", type=float, default=300)
    parser.add_argument("--memory-gb", type=float, default=8)
    parser.add_argument("--check", action="store_true")
    args = parser.parse_args()
    program = args.program
    # Stopped from outside, it still stops its run and its Xvfb.
    signal.signal(signal.SIGTERM, lambda *_: sys.exit("stopped"))

    env = dict(os.environ, QT_QPA_PLATFORM=args.platform)
    runtime = tempfile.mkdtemp()
    env["XDG_RUNTIME_DIR"] = runtime
    xvfb = None
    if args.platform == "xcb":
        xvfb, env["DISPLAY"] = start_xvfb()
    try:
        rows, unfinished = [], []
        for index, size in enumerate(args.sizes):
            pairs = args.runs[min(index, len(args.runs) - 1)]
            results = {(text, subject): [] for text in args.texts for subject in SUBJECTS}
            for _ in range(pairs):
                for text in args.texts:
                    for subject in SUBJECTS:
                        steps, ending = run_once(program, subject, text, size, args.timeout,
                                                 args.memory_gb, env)
                        results[(text, subject)].append((steps, ending))
                        if ending:
                            unfinished.append(f"{subject} {text} {size}: {ending}")
            for text in args.texts:
                start = cell(results[(text, "calc87")], "start")[1]
                bare_start = cell(results[(text, "bare")], "start")[1]
                rows.append(f"| {size_name(size)} {text} | before the paste | – | {start} "
                            f"| – | {bare_start} |")
                for step in STEPS:
                    ours, ours_memory = cell(results[(text, "calc87")], step)
                    bare, bare_memory = cell(results[(text, "bare")], step)
                    rows.append(f"| {size_name(size)} {text} | {step} | {ours} | {ours_memory} "
                                f"| {bare} | {bare_memory} |")
    finally:
        if xvfb is not None:
            xvfb.terminate()
            xvfb.wait()
    print("| text (characters) | step | calc87 | RSS after / peak | bare QLineEdit "
          "| RSS after / peak |")
    print("| --- | --- | --- | --- | --- | --- |")
    print("\n".join(rows))
    if args.check and unfinished:
        sys.exit("runs that did not finish: " + ", ".join(unfinished))


if __name__ == "__main__":
    main()
