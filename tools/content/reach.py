#!/usr/bin/env python3
"""How far each attack of the skill table reaches, measured from the stick fighter's skeleton.

    reach.py [--skills res/config/skill.json] [--skeleton res/skeleton/totalAnimSL.json] [--check] [--list]

The fight's hit test puts a circle of the attack's "checkRadius" around each striking bone ("atkSkels") and
strikes when it touches a bone of the part the attack aims at ("targetParts"), on a target standing in its ready
pose facing the attacker. Frame by frame through each attack window (its "atkStart" to its "atkEnd" event,
skipping the window's first frame, in which the striking bones only take their positions), this script poses the
skeleton as the game's runtime does and finds the farthest distance between the two fighters at which the blow
still touches. The attacker's own travel counts twice, as it does in the game: its root motion moves the fighter,
and the skeleton draws its root moved as well.

make_records_content.py writes these reaches as the attacks' ranges; --check (a test of the build) fails when a
listed range (a phase's "range" or the skill's own) exceeds what its animation reaches, naming each one.
Plain Python 3, no packages.
"""
import argparse
import bisect
import json
import math
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
REPO = os.path.normpath(os.path.join(HERE, "..", ".."))

# The fighters' drawing scale (the game's role scale 1, times 0.8) and the frame the hit test runs at.
SCALE = 0.8
FRAME = 1.0 / 60.0
# The pose a struck fighter stands in while it waits, and the bones of each part the attacks aim at.
TARGET_ANIMATION = "readySkill"
PART_BONES = {
    "body": ["body1", "body2", "body3", "body4", "body5", "body6", "body7", "body8"],
    "head": ["head", "head2"],
    "leg": ["Rightdatui", "xiaotui1", "jiao1", "Leftdatui", "xiaotui", "jiao"],
    "arm": ["Rightshangbi1", "xiaobi1", "righthand", "Leftshangbi", "xiaobi", "lefthand"],
}
# Listed ranges are whole units at or below the measure; the check allows the rounding of the writer.
SLACK = 0.5


class Skeleton:
    def __init__(self, doc):
        self.bones = []
        self.index = {}
        for b in doc["bones"]:
            self.index[b["name"]] = len(self.bones)
            self.bones.append({"name": b["name"], "parent": self.index.get(b.get("parent")),
                               "x": float(b.get("x", 0)), "y": float(b.get("y", 0)),
                               "rotation": float(b.get("rotation", 0)), "scaleX": float(b.get("scaleX", 1)),
                               "scaleY": float(b.get("scaleY", 1))})
        self.animations = doc.get("animations", {})

    def pose(self, animation, t):
        """World positions (skeleton units, y up, facing right) of every bone at time t of the animation."""
        tls = self.animations[animation].get("bones", {}) if animation else {}
        world = []
        for b in self.bones:
            x, y, rot = b["x"], b["y"], b["rotation"]
            tl = tls.get(b["name"], {})
            if tl.get("rotate"):
                rot += sample(tl["rotate"], t, ("angle",))[0]
            if tl.get("translate"):
                dx, dy = sample(tl["translate"], t, ("x", "y"))
                x += dx
                y += dy
            r = math.radians(rot)
            cs, sn = math.cos(r), math.sin(r)
            la, lb, lc, ld = cs * b["scaleX"], -sn * b["scaleY"], sn * b["scaleX"], cs * b["scaleY"]
            if b["parent"] is None:
                world.append((la, lb, lc, ld, x, y))
                continue
            pa, pb, pc, pd, px, py = world[b["parent"]]
            world.append((pa * la + pb * lc, pa * lb + pb * ld, pc * la + pd * lc, pc * lb + pd * ld,
                          pa * x + pb * y + px, pc * x + pd * y + py))
        return {b["name"]: (w[4], w[5]) for b, w in zip(self.bones, world)}


def sample(keys, t, fields):
    """Linear between keys, held before the first and after the last (the runtime's sampling)."""
    times = [k["time"] for k in keys]
    if t <= times[0]:
        return [float(keys[0].get(f, 0)) for f in fields]
    if t >= times[-1]:
        return [float(keys[-1].get(f, 0)) for f in fields]
    i = bisect.bisect_right(times, t)
    a, b = keys[i - 1], keys[i]
    span = b["time"] - a["time"]
    u = (t - a["time"]) / span if span > 0 else 1.0
    if a.get("stepped"):
        u = 0.0
    return [float(a.get(f, 0)) + (float(b.get(f, 0)) - float(a.get(f, 0))) * u for f in fields]


def windows(entry, animation):
    """(atkStart event, start time, end time) of each attack window of a skill, by its animation's events."""
    events = sorted(animation.get("events", []), key=lambda e: e.get("int", 0))
    times = [e["time"] for e in events]
    out, open_at = [], None
    for i, ev in enumerate(entry.get("eventArrayInfo", [])):
        if i >= len(times):
            break
        if ev.get("name") == "atkStart":
            open_at = (ev, times[i])
        elif ev.get("name") == "atkEnd" and open_at:
            out.append((open_at[0], open_at[1], times[i]))
            open_at = None
    return out


def measure_window(skeleton, animation_name, event, start, end, target_pose):
    """The farthest distance between the fighters at which this window's blow touches; 0 when it never does."""
    root_start = skeleton.pose(animation_name, 0.0)["roleRoot"][0]
    radius = float(event.get("checkRadius", 25.0))
    targets = []
    for part in event.get("targetParts") or list(PART_BONES):
        targets += PART_BONES.get(part, [])
    best = 0.0
    t = start + FRAME  # the first frame of a window only records where the striking bones are
    while t <= end + 1e-9:
        pose = skeleton.pose(animation_name, t)
        travel = pose["roleRoot"][0] - root_start
        for bone in event.get("atkSkels", []):
            if bone not in pose:
                continue
            ax, ay = pose[bone]
            for tb in targets:
                if tb not in target_pose:
                    continue
                bx, by = target_pose[tb]
                dy = SCALE * (ay - by)
                if abs(dy) > radius:
                    continue
                reach = SCALE * (travel + ax + bx) + math.sqrt(radius * radius - dy * dy)
                best = max(best, reach)
        t += FRAME
    return best


def measure(skills, skeleton_doc):
    """{skill id: [reach of each attack window, in order]} for every skill whose timeline strikes."""
    skeleton = Skeleton(skeleton_doc)
    target_pose = skeleton.pose(TARGET_ANIMATION if TARGET_ANIMATION in skeleton.animations else None, 0.0)
    out = {}
    for skill_id, entry in skills.items():
        if not isinstance(entry, dict) or entry.get("type") not in (1, 4):
            continue
        name = entry.get("chName") or skill_id
        animation = skeleton.animations.get(name)
        if animation is None:
            continue
        found = [measure_window(skeleton, name, ev, s, e, target_pose) for ev, s, e in windows(entry, animation)]
        if found:
            out[skill_id] = found
    return out


def load(path):
    with open(path, encoding="utf-8") as f:
        return json.load(f)


def main():
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    ap.add_argument("--skills", default=os.path.join(REPO, "res", "config", "skill.json"))
    ap.add_argument("--skeleton", default=os.path.join(REPO, "res", "skeleton", "totalAnimSL.json"))
    ap.add_argument("--check", action="store_true", help="fail when a listed range exceeds its measured reach")
    ap.add_argument("--list", action="store_true", help="print every attack's listed range and measured reach")
    args = ap.parse_args()
    skills = load(args.skills)
    reaches = measure(skills, load(args.skeleton))
    bad = []
    for skill_id in sorted(reaches):
        entry, found = skills[skill_id], reaches[skill_id]
        listed = [float(p.get("range", 0)) for p in entry.get("atkStartInfoArray", [])]
        whole = min(found)
        if args.list:
            print("%s listed %s measured %s" % (skill_id, entry.get("range"), ", ".join("%.1f" % r for r in found)))
        if float(entry.get("range", 0)) > whole + SLACK:
            bad.append("%s: range %s, its animation reaches %.1f" % (skill_id, entry.get("range"), whole))
        for j, r in enumerate(listed):
            if j < len(found) and abs(r) > found[j] + SLACK:
                bad.append("%s: phase %d range %s, its animation reaches %.1f" % (skill_id, j, r, found[j]))
    if args.check and bad:
        print("attack ranges beyond what their animations reach (run the records_content target):",
              file=sys.stderr)
        for line in bad:
            print("  " + line, file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
