#!/usr/bin/python3
"""The soak: hours of game time through every level in a loop, on the release build.

A pass plays each level's demo script (content/demo/*.script, which starts on the menu and
plays the level to its balloons), then goes home through the level's game menu. Passes repeat
until --seconds of game time are scripted. The player runs headless while its resident memory
is sampled; the report gives it at the end of the first pass and at the end, and the soak
fails when it grew by more than --slack-mb after the first pass or the run did not end well.

    /usr/bin/python3 tools/soak.py [--seconds 7200] [--build build/release]
"""

import argparse
import json
import os
import shutil
import subprocess
import sys
import tempfile
import time

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
GO_HOME = "wait 3\ntap BtnHome\nwait-scene MenuScene 10\nwait 1\n"


def script_seconds(text):
    """Game seconds a script's waits, drags, holds and taps take (time-outs not counted)."""
    total = 0.0
    for line in text.splitlines():
        words = line.split("#", 1)[0].split()
        if not words:
            continue
        if words[0] == "wait":
            total += float(words[1])
        elif words[0] in ("drag", "hold"):
            total += float(words[-1]) + 2 / 60
        elif words[0] == "tap":
            total += 2 / 60
    return total


def make_script(seconds):
    demos = sorted(f for f in os.listdir(os.path.join(ROOT, "content", "demo")) if f.endswith(".script"))
    one_pass = ""
    for demo in demos:
        with open(os.path.join(ROOT, "content", "demo", demo)) as f:
            one_pass += f"# {demo}\n" + f.read() + GO_HOME
    per_pass = script_seconds(one_pass)
    passes = max(2, int(seconds // per_pass) + 1)
    return one_pass * passes, passes, per_pass, demos


def resident_kb(pid):
    try:
        with open(f"/proc/{pid}/status") as f:
            for line in f:
                if line.startswith("VmRSS:"):
                    return int(line.split()[1])
    except OSError:
        pass
    return None


def last_time(events_path):
    """The game time of the event log's last complete line."""
    try:
        with open(events_path, "rb") as f:
            f.seek(0, os.SEEK_END)
            f.seek(max(0, f.tell() - 4096))
            lines = f.read().decode("utf-8", "replace").splitlines()
        for line in reversed(lines):
            try:
                return json.loads(line)["t"]
            except (ValueError, KeyError):
                continue
    except OSError:
        pass
    return 0.0


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--seconds", type=float, default=7200, help="game seconds to script (default 7200)")
    parser.add_argument("--build", default=os.path.join(ROOT, "build", "release"))
    parser.add_argument("--slack-mb", type=float, default=4, help="growth allowed after the first pass")
    args = parser.parse_args()

    script, passes, per_pass, demos = make_script(args.seconds)
    work = tempfile.mkdtemp(prefix="vroomly-soak-")
    script_path = os.path.join(work, "soak.script")
    events_path = os.path.join(work, "events.jsonl")
    with open(script_path, "w") as f:
        f.write(script)
    player = os.path.join(args.build, "player", "vroomly")
    command = [player, "--headless", "--seed", "1", "--epoch", "1700000000", "--script", script_path,
               "--events", events_path, "--settings", os.path.join(work, "settings.json")]
    print(f"soak: {len(demos)} level demo(s) ({', '.join(demos)}), {passes} passes of {per_pass:.0f} s")
    started = time.time()
    errors_path = os.path.join(work, "stderr.txt")
    # Standard error goes to a file: a pipe read only at the end would stall a chatty player.
    with open(errors_path, "w") as errors:
        process = subprocess.Popen(command, stdout=subprocess.DEVNULL, stderr=errors)
        samples = []  # (game seconds, resident kB)
        while process.poll() is None:
            kb = resident_kb(process.pid)
            if kb:
                samples.append((last_time(events_path), kb))
            time.sleep(0.2)
    with open(errors_path, errors="replace") as f:
        error = f.read()
    wall = time.time() - started
    if process.returncode != 0:
        print(f"soak: the player stopped with exit code {process.returncode}\n{error}", file=sys.stderr)
        return 1
    game = last_time(events_path)
    after_first = [kb for t, kb in samples if t >= per_pass]
    if not after_first:
        print("soak: too short to sample after the first pass", file=sys.stderr)
        return 1
    first, peak, last = after_first[0], max(after_first), after_first[-1]
    print(f"soak: {game:.0f} s of game time in {wall:.0f} s; resident memory {first / 1024:.1f} MB after the "
          f"first pass, at most {peak / 1024:.1f} MB after it, {last / 1024:.1f} MB at the end")
    if (peak - first) / 1024 > args.slack_mb:
        print(f"soak: memory grew by {(peak - first) / 1024:.1f} MB after the first pass (kept {work})",
              file=sys.stderr)
        return 1
    shutil.rmtree(work, ignore_errors=True)
    return 0


if __name__ == "__main__":
    sys.exit(main())
