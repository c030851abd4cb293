#!/usr/bin/env python3
"""Runs the host in real time into a level and checks its two frame reports against each other: the report
from the level's first frame covers part of the run, so it counts no more late frames than the whole run's
report, and a frame both list as among the slowest has the same times in both.

    realtime-reports-agree.py QUORLIND WRITABLE_DIR
"""
import re
import subprocess
import sys

host, writable = sys.argv[1], sys.argv[2]
run = subprocess.run([host, "--realtime", "--frames", "420", "--level", "towerLevel_001_0001", "--writable",
                      writable, "--quiet"], capture_output=True, text=True, timeout=240)
out = run.stdout
if run.returncode != 0:
    sys.exit(f"the host ended with {run.returncode}:\n{out}\n{run.stderr}")


def report(title):
    line = next((l for l in out.splitlines() if l.startswith(title + ":")), None)
    if line is None:
        sys.exit(f"no '{title}' report in:\n{out}")
    m = re.match(r".*?: (\d+) frames, (\d+) late \(over [\d.]+ ms; (\d+) by processor time alone\)", line)
    slowest = {int(f): (w, c) for f, w, c in re.findall(r"frame (\d+) ([\d.]+) ms \(([\d.]+) ms processor\)", line)}
    return int(m.group(1)), int(m.group(2)), int(m.group(3)), slowest


whole = report("realtime")
part = report("realtime from the level's first frame")
problems = []
if not 0 < part[0] < whole[0]:
    problems.append(f"the level's report covers {part[0]} of the run's {whole[0]} frames")
if part[1] > whole[1] or part[2] > whole[2]:
    problems.append(f"the level's report counts more late frames ({part[1]}, {part[2]}) than the run's "
                    f"({whole[1]}, {whole[2]})")
for frame, times in part[3].items():
    if frame in whole[3] and whole[3][frame] != times:
        problems.append(f"frame {frame} is {times} in one report and {whole[3][frame]} in the other")
if problems:
    sys.exit("\n".join(problems) + "\n" + out)
print(out)
