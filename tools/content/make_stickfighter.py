#!/usr/bin/env python3
"""Writes the stick fighter's skeleton and atlas from the compact tables beside this script.

    make_stickfighter.py [--poses stickfighter_poses.json] [--animations stickfighter_animations.json]
                         [--skills res/config/skill.json] [--out-json res/skeleton/totalAnimSL.json]
                         [--out-atlas res/skeleton/common_tex.atlas] [--only name,name,...]

The poses table holds the bones in setup pose and named key poses; the animations table says, for every
animation name, its motion kind, duration, event count and striking pose. With --skills the skill
configuration adds its animations (each skill's "chName", or its id) and decides their event counts (the length
of its "eventArrayInfo"), so the skeleton and the skill timelines cannot drift apart; the animations table
supplies the motion of the names it knows, others get a motion from the skill's "type". --only writes a subset
(a book's animation file). The output is plain JSON; the content build enciphers it.
"""
import argparse
import json
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
REPO = os.path.normpath(os.path.join(HERE, "..", ".."))
EVENT_NAME = "timeline"

# Motion kinds: key poses at fractions of the duration, with an extra roleRoot offset, and the default travel
# (roleRoot x moved forward over the whole animation). The looping moves travel more than 200 a cycle: the
# fighter's root motion drops a step longer than that, which is the jump back when a loop starts again, so
# each cycle carries the fighter on instead of returning it.
KINDS = {
    "idle": ([(0, "guard", 0, 0), (0.5, "guard", 0, -3), (1, "guard", 0, 0)], 0),
    "run": ([(0, "run1", 0, 0), (0.5, "run2", 0, 0), (1, "run1", 0, 0)], 240),
    "walk": ([(0, "walk1", 0, 0), (0.5, "walk2", 0, 0), (1, "walk1", 0, 0)], 210),
    "moveBack": ([(0, "guard", 0, 0), (0.5, "walk2", 0, 0), (1, "guard", 0, 0)], -210),
    "jump": ([(0, "guard", 0, 0), (0.2, "crouch", 0, 0), (0.5, "air", 0, 0), (0.8, "crouch", 0, 0),
              (1, "guard", 0, 0)], 0),
    "flip": ([(0, "guard", 0, 0), (0.2, "crouch", 0, 0), (0.5, "tuck", 0, 0), (0.8, "crouch", 0, 0),
              (1, "guard", 0, 0)], -100),
    "crouch": ([(0, "guard", 0, 0), (0.3, "crouch", 0, 0), (1, "crouch", 0, 0)], 0),
    "hurt": ([(0, "guard", 0, 0), (0.25, "hurt", 0, 0), (1, "guard", 0, 0)], -20),
    "knockUp": ([(0, "hurt", 0, 0), (0.4, "fly", 0, 0), (0.8, "lie", 0, 0), (1, "lie", 0, 0)], -40),
    "die": ([(0, "hurt", 0, 0), (0.3, "stagger", 0, 0), (0.7, "lie", 0, 0), (1, "lie", 0, 0)], 0),
    "getUp": ([(0, "lie", 0, 0), (0.5, "kneel", 0, 0), (1, "guard", 0, 0)], 0),
    "win": ([(0, "guard", 0, 0), (0.4, "win", 0, 0), (1, "win", 0, 0)], 0),
    # Landing from an entrance: the air pose is drawn where the fighter was put (its root at the standing
    # height), so the fighter ends the entrance on the floor it entered, not a jump's height below it.
    "enter": ([(0, "air", 0, -94), (0.5, "crouch", 0, 0), (1, "guard", 0, 0)], 0),
    "guard": ([(0, "guard", 0, 0), (0.2, "block", 0, 0), (0.8, "block", 0, 0), (1, "guard", 0, 0)], 0),
    "stagger": ([(0, "stagger", 0, 0), (0.5, "hurt", 0, 0), (1, "stagger", 0, 0)], 0),
    "attack": ([(0, "guard", 0, 0), (0.3, "windup", 0, 0), (0.5, "STRIKE", 0, 0), (0.7, "STRIKE", 0, 0),
                (1, "guard", 0, 0)], 20),
}
# Skill "type" to motion kind, for skills the animations table does not list.
KIND_OF_TYPE = {0: "idle", 1: "attack", 2: "moveBack", 3: "hurt", 4: "attack", 6: "guard", 7: "idle"}


def load(path):
    with open(path, encoding="utf-8") as f:
        return json.load(f)


def r4(v):
    return round(float(v), 4)


def event_times(kind, duration, count):
    """Evenly spread, strictly inside the animation, in time order (attacks cluster on the strike)."""
    if count <= 0:
        return []
    lo, hi = (0.2, 0.85) if kind == "attack" else (0.1, 0.9)
    if count == 1:
        return [r4(duration * (lo + hi) / 2)]
    return [r4(duration * (lo + (hi - lo) * i / (count - 1))) for i in range(count)]


def strike_sequence(strikes, duration):
    """Key poses of an attack timed to its strikes: the wind-up just before the first, the striking pose held
    through each attack window (so the blow is out while the hit test runs), a short draw-back between the
    blows of a flurry, and the guard again after the last."""
    seq = [(0, "guard", 0, 0)]
    prev_end = None
    for start, end in strikes:
        if prev_end is None:
            windup = max(start * 0.4, start - 0.12)
        else:
            windup = (prev_end + start) / 2
        seq.append((windup / duration, "windup", 0, 0))
        seq.append((start / duration, "STRIKE", 0, 0))
        seq.append((end / duration, "STRIKE", 0, 0))
        prev_end = end
    seq.append((1, "guard", 0, 0))
    return seq


def animation_list(table, skills_path):
    """The table's animations; with a skill table, also every skill's animation, each with the skill's event count."""
    out = [dict(a) for a in table["animations"]]
    if not skills_path:
        return out
    index = {a["name"]: a for a in out}
    skills = load(skills_path)
    if isinstance(skills, dict) and isinstance(skills.get("skills"), dict):
        skills = skills["skills"]
    for skill_id, entry in skills.items():
        if not isinstance(entry, dict):
            continue
        name = entry.get("chName") or skill_id
        events = len(entry.get("eventArrayInfo") or [])
        if name in index:
            index[name]["events"] = events
            continue
        anim = {"name": name, "kind": KIND_OF_TYPE.get(entry.get("type"), "attack"), "duration": 0.8,
                "strike": "punch", "events": events}
        index[name] = anim
        out.append(anim)
    return out


def build(poses, animations):
    bones = [dict(zip(("name", "parent", "length", "x", "y", "rotation"), b)) for b in poses["bones"]]
    setup = {b["name"]: b["rotation"] for b in bones}
    sk_bones = []
    for b in bones:
        d = {"name": b["name"]}
        if b["parent"]:
            d["parent"] = b["parent"]
        for k in ("length", "x", "y", "rotation"):
            if b[k]:
                d[k] = b[k]
        sk_bones.append(d)

    slots, attachments, regions = [], {}, {}
    cell = 0

    def region(name, w, h):
        nonlocal cell
        regions[name] = {"image": "common_tex.png", "rect": [(cell % 8) * 64, (cell // 8) * 64, w, h]}
        cell += 1

    for b in bones:
        if b["length"] <= 0:
            continue
        is_head = b["name"] == "head"
        w, h = (b["length"], b["length"]) if is_head else (b["length"], 8)
        slots.append({"name": b["name"], "bone": b["name"], "attachment": b["name"]})
        attachments[b["name"]] = {b["name"]: {"region": b["name"], "x": b["length"] / 2, "width": w, "height": h}}
        region(b["name"], w, h)
    for slot, bone in poses.get("accessorySlots", []):
        slots.append({"name": slot, "bone": bone})
        attachments[slot] = {slot: {"region": slot, "width": 32, "height": 16}}
        region(slot, 32, 16)

    pose_table = poses["poses"]
    out_anims = {}
    for a in animations:
        kind = a["kind"]
        if kind not in KINDS:
            sys.exit("unknown motion kind %r for %s" % (kind, a["name"]))
        seq, default_travel = KINDS[kind]
        duration = float(a["duration"])
        if kind == "attack" and a.get("strikes"):
            seq = strike_sequence(a["strikes"], duration)
        travel = float(a.get("travel", default_travel))
        # roleRoot y moved up, all of it by three quarters of the animation (the stair jumps: the skill ends,
        # and the fighter lands, before the animation does).
        rise = float(a.get("rise", 0))
        strike = a.get("strike", "punch")
        keys = []
        for frac, pose, dx, dy in seq:
            pose = strike if pose == "STRIKE" else pose
            if pose not in pose_table:
                sys.exit("unknown pose %r for %s" % (pose, a["name"]))
            keys.append((frac, pose_table[pose], dx, dy))
        touched = sorted({bn for _, p, _, _ in keys for bn in p if bn != "root"},
                         key=lambda n: [b["name"] for b in bones].index(n))
        timelines = {}
        timelines["roleRoot"] = {"translate": [
            {"time": r4(frac * duration),
             "x": r4(p.get("root", [0, 0])[0] + dx + travel * frac),
             "y": r4(p.get("root", [0, 0])[1] + dy + rise * min(frac / 0.75, 1.0))} for frac, p, dx, dy in keys]}
        for bn in touched:
            if bn not in setup:
                sys.exit("pose names unknown bone %r" % bn)
            timelines[bn] = {"rotate": [{"time": r4(frac * duration), "angle": r4(p.get(bn, setup[bn]) - setup[bn])}
                                        for frac, p, _, _ in keys]}
        times = a.get("eventTimes") or event_times(kind, duration, int(a.get("events", 0)))
        events = [{"time": r4(t), "name": EVENT_NAME, "int": i} for i, t in enumerate(times)]
        anim = {"duration": r4(duration), "bones": timelines}
        if events:
            anim["events"] = events
        out_anims[a["name"]] = anim

    skeleton = {"skeleton": {"name": "stickfighter", "generator": "tools/content/make_stickfighter.py"},
                "bones": sk_bones, "slots": slots, "attachments": attachments, "events": [EVENT_NAME],
                "animations": out_anims}
    return skeleton, regions


def dumps(value, depth=0):
    """Readable and small: objects nest one member a line; lists of keys and flat objects stay on one line."""
    flat = lambda v: json.dumps(v, ensure_ascii=False, separators=(", ", ": "))
    if isinstance(value, dict) and value and any(isinstance(v, (dict, list)) for v in value.values()) \
            and not all(isinstance(v, list) and all(not isinstance(x, (dict, list)) for x in v) for v in value.values()):
        pad = " " * (depth + 1)
        items = ["%s%s: %s" % (pad, json.dumps(k, ensure_ascii=False), dumps(v, depth + 1)) for k, v in value.items()]
        return "{\n" + ",\n".join(items) + "\n" + " " * depth + "}"
    if isinstance(value, list) and value and all(isinstance(v, dict) for v in value):
        pad = " " * (depth + 1)
        return "[\n" + ",\n".join(pad + flat(v) for v in value) + "\n" + " " * depth + "]"
    return flat(value)


def write(path, doc):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    tmp = path + ".tmp"
    with open(tmp, "w", encoding="utf-8") as f:
        f.write(dumps(doc))
        f.write("\n")
    os.replace(tmp, path)


def main():
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    ap.add_argument("--poses", default=os.path.join(HERE, "stickfighter_poses.json"))
    # The fighter's own poses and reactions, then every skill of the skill table (a name in both takes the
    # skill table's entry, so the event counts follow the skills' timelines).
    ap.add_argument("--animations", nargs="+",
                    default=[os.path.join(HERE, "stickfighter_animations.json"),
                             os.path.join(HERE, "skill_animations.json")])
    ap.add_argument("--skills", default=os.path.join(REPO, "res", "config", "skill.json"))
    ap.add_argument("--only", default="", help="comma-separated animation names to write (a book's file)")
    ap.add_argument("--out-json", default=os.path.join(REPO, "res", "skeleton", "totalAnimSL.json"))
    ap.add_argument("--out-atlas", default=os.path.join(REPO, "res", "skeleton", "common_tex.atlas"))
    args = ap.parse_args()

    merged, order = {}, []
    for path in args.animations:
        for entry in load(path)["animations"]:
            if entry["name"] not in merged:
                order.append(entry["name"])
            merged[entry["name"]] = entry
    animations = animation_list({"animations": [merged[n] for n in order]}, args.skills)
    if args.only:
        wanted = set(args.only.split(","))
        animations = [a for a in animations if a["name"] in wanted]
    skeleton, atlas = build(load(args.poses), animations)
    write(args.out_json, skeleton)
    write(args.out_atlas, atlas)


if __name__ == "__main__":
    main()
