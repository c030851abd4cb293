#!/usr/bin/env python3
"""Writes the skill, kungfu-book and item documents from the compact tables beside this script.

    make_records_content.py [--tables records_tables.json] [--out res/config] [--animations skill_animations.json]
                            [--check]

records_tables.json holds the common skills row by row, each book as a style (reach, speed, power, guard) with
its list of moves, the weapon families, skins and money items. This script expands them into
res/config/skill.json, res/config/skillBookConfig.json and res/config/itemConfig.json, and writes
skill_animations.json: every skill's animation name, motion kind, duration and event count, in the format of
stickfighter_animations.json, for make_stickfighter.py. --check compares instead of writing and fails when a
committed document is stale. Plain Python 3, no packages.
"""
import argparse
import json
import math
import os
import sys

# Every book carries the moves all its fighters share (runs, walks, jumps, guards, hurt reactions, get-ups,
# ready poses): a fighter knows the skills of its book only.
COMMON_PACK = "common"

HERE = os.path.dirname(os.path.abspath(__file__))
REPO = os.path.normpath(os.path.join(HERE, "..", ".."))

# Attack kinds: base range, castTime, atkStartTime, bodyMoveDist, damage per hit, rangeY; the part that strikes,
# the tag it carries, the skeleton's striking pose and the swing sound.
ATTACKS = {
    "punch": dict(r=130, c=0.55, a=0.2, m=20, d=8, ry=60, part="rightArm", tag="punch", strike="punch", snd="sound_0005"),
    "palm": dict(r=140, c=0.65, a=0.25, m=30, d=9, ry=60, part="rightArm", tag="punch", strike="punch", snd="sound_0006"),
    "chop": dict(r=140, c=0.65, a=0.25, m=20, d=10, ry=60, part="leftArm", tag="chop", strike="chop", snd="sound_0010"),
    "kick": dict(r=170, c=0.7, a=0.3, m=20, d=10, ry=50, part="rightLeg", tag="kick", strike="kick", snd="sound_0015"),
    "highKick": dict(r=180, c=0.8, a=0.35, m=30, d=12, ry=80, part="rightLeg", tag="kick", strike="highKick", snd="sound_0016"),
    "spin": dict(r=190, c=0.9, a=0.35, m=60, d=9, ry=60, part="rightLeg", tag="kick", strike="kick", snd="sound_0016"),
    "sweep": dict(r=200, c=0.9, a=0.4, m=20, d=10, ry=40, part="rightLeg", tag="kick", strike="kick", snd="sound_0015"),
    "weapon": dict(r=170, c=0.75, a=0.3, m=30, d=12, ry=70, part="weapon", tag="chop", strike="swing", snd=None),
    "thrust": dict(r=190, c=0.7, a=0.3, m=50, d=11, ry=50, part="weapon", tag="thrust", strike="punch", snd=None),
    "grab": dict(r=120, c=1.1, a=0.3, m=40, d=18, ry=60, part="rightArm", tag="grab", strike="punch", snd="sound_0008"),
}
# Bones that strike for each part, and the weapon families' swing sounds.
STRIKE_BONES = {
    "rightArm": ["righthand", "xiaobi1"],
    "leftArm": ["lefthand", "xiaobi"],
    "rightLeg": ["jiao1", "xiaotui1"],
    "weapon": ["righthand"],
}
WEAPON_SOUND = {"staff": "sound_0022", "sword": "sound_0031", "dao": "sound_0024", "spear": "sound_0037",
                "gloves": "sound_0045", "throwingWeapon": "sound_0032"}
WEAPON_HIT_SOUND = {"staff": "sound_0023", "sword": "sound_0034", "dao": "sound_0028", "spear": "sound_0034",
                    "gloves": "sound_0046"}
AIM_TAG = {"head": "high", "body": "mid", "leg": "low"}
# The hurt reaction a blow at each part shows, and the one a killing blow shows.
HIT_EFFECT = {"head": "skill_0101", "body": "skill_0042", "leg": "skill_0104"}
KILL_EFFECT = "skill_0194"
MISS_SOUND = "sound_0023"
HIT_GAP = 0.18       # seconds between the strikes of a multi-hit attack
STRIKE_LEN = 0.12    # seconds an attack window stays open
GRID_REQ = [2, 2, 0, 0, 1, 1]  # opReqType of a book's attacks, in move order
# The six skill keys of a battle and of the move-set editor, and the six moves of each page of its pool.
KEYS = 6
# Weapon families a fighter holds (the gloves of the boxing book are worn: that book fights bare-handed).
HELD_WEAPONS = ("staff", "sword", "dao", "spear")
SKELETON_FILE = "totalAnimSL.json"
ATLAS_FILE = "common_tex.atlas"

# Motion kinds of the skeleton generator for the non-attack skill kinds.
MOTION = {"guard": "guard", "dodge": "flip", "counter": "attack", "throw": "attack", "hurt": "hurt",
          "knockUp": "knockUp", "falldown": "die", "die": "die", "dieLoop": "stagger", "getUp": "getUp",
          "getUpDodge": "getUp", "getUpGuard": "getUp", "win": "win", "pose": "idle", "flip": "flip",
          "jump": "jump", "crouch": "crouch", "loop": "idle", "enter": "enter", "ready": "idle"}


def r3(v):
    return round(float(v), 3)


def stamina_level(total_damage):
    for level, limit in enumerate((1, 10, 20, 32)):
        if total_damage < limit:
            return level
    return 4


def attack_events(kind, aim, hits, dmg, weapon, extra):
    spec = ATTACKS[kind]
    part = spec["part"] if (spec["part"] != "weapon" or weapon) else "rightArm"
    sound = spec["snd"] or WEAPON_SOUND.get(weapon, "sound_0005")
    events = []
    if part == "weapon":
        events.append({"name": "showWeaponTrackStart"})
    if kind == "spin":
        events.append({"name": "keepDirectionStart"})
    if extra.get("ignoreColl"):
        events.append({"name": "ignoreCollisionStart"})
    for j in range(hits):
        hit = {"name": "atkStart", "atkSkels": STRIKE_BONES[part], "usedParts": [part], "targetParts": [aim],
               "damage": r3(dmg), "checkRadius": 25.0, "getHitEffect": HIT_EFFECT[aim],
               "getHitEffectForKill": KILL_EFFECT}
        last = j == hits - 1
        if kind == "grab" and j == 0:
            hit.update(isGrab=True, mustHitForContinue=True, damage=r3(dmg * 0.25))
            if extra.get("notHit"):
                hit["skillToDoWhenNotHit"] = extra["notHit"]
        if last and (kind == "sweep" or extra.get("bonus") == "falldown" or kind == "grab"):
            hit.update(bonusEffect="falldown", bonusEffectValue=1.0, getHitEffect="skill_0107")
        elif last and hits >= 3:
            hit.update(bonusEffect="knockUp", bonusEffectValue=1.0, getHitEffect="skill_0106")
        if last:
            hit["canBeFinalHit"] = True
        events.append(hit)
        if not (kind == "grab" and j == 0):
            events.append({"name": "playSound", "soundName": sound if j == 0 else MISS_SOUND})
        events.append({"name": "atkEnd"})
    if extra.get("pause"):
        events.insert(-1, {"name": "pauseTime"})
    if extra.get("ignoreColl"):
        events.append({"name": "ignoreCollisionEnd"})
    if kind == "spin":
        events.append({"name": "keepDirectionEnd"})
    if part == "weapon":
        events.append({"name": "showWeaponTrackEnd"})
    events.append({"name": "opEnd"})
    events.append({"name": "canSkipAnim"})
    return events


def phases(start, hits, rng, ry, move):
    starts, ends = [], []
    for j in range(hits):
        t = start + HIT_GAP * j
        share = move / hits
        starts.append({"range": r3(rng), "rangeY": r3(ry), "castTime": r3(t), "bodyMoveDist": r3(share),
                       "bodyMoveDistY": 0.0})
        ends.append({"range": r3(rng), "rangeY": r3(ry), "castTime": r3(t + STRIKE_LEN), "bodyMoveDist": r3(share),
                     "bodyMoveDistY": 0.0})
    return starts, ends


def grid_keys(entry, row):
    grid = row.get("grid")
    if grid == "special":
        entry["opGridPosArray"] = ["special"]
    elif grid == "none" or "g" not in row:
        entry["opGridPosArray"] = []
    else:
        entry["opGridPosArray"] = [str(row["g"][0]), str(row["g"][1])]
    entry["opReqType"] = row.get("q", 0)
    entry["opDeltaX"] = r3(row.get("dx", 0))
    entry["opDeltaY"] = r3(row.get("dy", 0))
    entry["opDeltaTimeLevel"] = row.get("tl", 0)


def attack_entry(row, pack, weapon=""):
    kind = row["k"]
    spec = ATTACKS[kind]
    hits = row.get("h", 1)
    cast, start = row["c"], row["a"]
    rng, move, dmg = row["r"], row.get("m", 0), row["d"]
    ry = row.get("ry", spec["ry"])
    aim = row.get("aim", "body")
    e = {"type": 1, "skillPack": pack, "range": r3(rng), "rangeY": r3(ry), "minRange": r3(row.get("min", 0)),
         "castTime": r3(cast), "atkStartTime": r3(start), "defStartTime": 0.0, "bodyMoveDist": r3(move),
         "bodyMoveDistY": 0.0, "priority": r3(row.get("prio", hits)), "poseWhenSkillStart": row.get("pose", 0),
         "poseWhenSkillEnd": row.get("end", 0), "staminaCost": row.get("st", stamina_level(dmg * hits)),
         "canBePracticed": not row.get("special", False) and "sub" not in row,
         "tagsArray": row.get("tags", [spec["tag"], AIM_TAG[aim]]), "cdTime": 0.0}
    grid_keys(e, row)
    if row.get("special"):
        e["isSpecialSkill"] = True
    if row.get("sub"):
        e["subTypeArray"] = row["sub"]
    if row.get("items"):
        e["requiredItemTagArray"] = row["items"]
    if row.get("useItem"):
        e["useItemStartRange"], e["useItemEndRange"] = r3(row["useItem"][0]), r3(row["useItem"][1])
        e["useItemStartRangeY"], e["useItemEndRangeY"] = 0.0, 80.0
    if row.get("bonus"):
        e["getHitBonusEffect"] = row["bonus"]
    if move >= 100:
        e["disableSlowMotion"] = False
    if kind == "spin" or hits >= 3:
        e["unstoppable"] = 1
    e["atkStartInfoArray"], e["atkInfoArray"] = phases(start, hits, rng, ry, move)
    e["eventArrayInfo"] = attack_events(kind, aim, hits, dmg, weapon, row)
    return e


def defence_events(kind, row):
    parts = row.get("defParts", ["arm", "body"])
    if kind == "guard":
        return [{"name": "defStart", "defParts": parts, "defense": r3(row.get("def", 60))}, {"name": "opEnd"},
                {"name": "defEnd"}]
    if kind == "dodge":
        return [{"name": "dodgeStart", "defParts": parts, "dodge": 100.0}, {"name": "dodgeEnd", "defParts": parts},
                {"name": "opEnd"}]
    raise ValueError(kind)


def other_entry(row, pack):
    kind = row["k"]
    c = row["c"]
    e = {"skillPack": pack, "castTime": r3(c), "bodyMoveDist": r3(row.get("m", 0)), "bodyMoveDistY": 0.0,
         "range": r3(row.get("r", 0)), "poseWhenSkillStart": row.get("pose", 0), "poseWhenSkillEnd": row.get("end", 0)}
    if row.get("sub"):
        e["subTypeArray"] = row["sub"]
    if row.get("special"):
        e["isSpecialSkill"] = True
    stand, lie = {"name": "changePoseState", "customData": "stand"}, {"name": "changePoseState", "customData": "1"}
    if kind in ("guard", "dodge"):
        e.update(type=6, defStartTime=0.05, cdTime=r3(row.get("cd", 1.0)), staminaCost=row.get("st", 1))
        e["eventArrayInfo"] = defence_events(kind, row)
        grid_keys(e, dict(row, grid="none"))
    elif kind == "counter":
        e.update(type=4, defStartTime=0.05, atkStartTime=r3(row["a"]), rangeY=60.0, cdTime=r3(row.get("cd", 2.0)),
                 staminaCost=row.get("st", 2), counteredSkillTagsArray=row["ctr"], tagsArray=["counter"],
                 conterskillCastOperation=row.get("cop", 0))
        start, end = phases(row["a"], 1, row["r"], 60, row.get("m", 0))
        e["atkStartInfoArray"], e["atkInfoArray"] = start, end
        part = "rightArm"
        e["eventArrayInfo"] = [
            {"name": "defStart", "defParts": ["arm", "body"], "defense": r3(row.get("def", 80))}, {"name": "defEnd"},
            {"name": "atkStart", "atkSkels": STRIKE_BONES[part], "usedParts": [part],
             "targetParts": [row.get("aim", "body")], "damage": r3(row["d"]), "checkRadius": 25.0,
             "getHitEffect": HIT_EFFECT[row.get("aim", "body")], "getHitEffectForKill": KILL_EFFECT,
             "getHitEffectForCounterSkill": ["skill_0106", "skill_0107"], "canBeFinalHit": True},
            {"name": "atkEnd"}, {"name": "opEnd"}]
        grid_keys(e, dict(row, grid="none"))
    elif kind == "throw":
        e.update(type=1, atkStartTime=r3(row["a"]), rangeY=r3(row.get("ry", 120)), staminaCost=row.get("st", 1),
                 requiredItemTagArray=row["items"], tagsArray=row.get("tags", ["throw"]))
        e["atkStartInfoArray"], e["atkInfoArray"] = phases(row["a"], 1, row["r"], row.get("ry", 120), 0)
        e["eventArrayInfo"] = [{"name": "throwStart"}, {"name": "playSound", "soundName": "sound_0032"},
                               {"name": "throwEnd"}, {"name": "opEnd"}]
        grid_keys(e, row)
    elif kind in ("hurt", "knockUp", "falldown"):
        e.update(type=3, getHitPartArray=[str(p) for p in row.get("parts", [2])],
                 getHitAngleArray=[str(a) for a in row.get("ang", [0])], cdTime=0.0)
        if kind == "hurt":
            e["eventArrayInfo"] = [{"name": "playSound", "soundName": "sound_0019"}, {"name": "canSkipAnim"}]
        else:
            e["unstoppable"] = 1
            e["eventArrayInfo"] = [{"name": "playSound", "soundName": "sound_0012"}, lie, {"name": "canSkipAnim"}]
    elif kind in ("die", "dieLoop"):
        e.update(type=3, isSpecialSkill=True, unstoppable=1)
        e["eventArrayInfo"] = [lie] if kind == "dieLoop" else [{"name": "playSound", "soundName": "sound_0017"}, lie]
    elif kind == "getUp":
        e["eventArrayInfo"] = [stand, {"name": "canSkipAnim"}]
    elif kind == "getUpDodge":
        e["eventArrayInfo"] = [stand, {"name": "dodgeStart", "defParts": ["body", "head"], "dodge": 100.0},
                               {"name": "dodgeEnd", "defParts": ["body", "head"]}]
    elif kind == "getUpGuard":
        e["eventArrayInfo"] = [stand, {"name": "defStart", "defParts": ["arm", "body"],
                                       "defense": r3(row.get("def", 60))}, {"name": "defEnd"}]
    elif kind == "win":
        e["eventArrayInfo"] = [{"name": "playSound", "soundName": "sound_0009"}]
    elif kind == "flip":
        e["eventArrayInfo"] = [{"name": "dodgeStart", "defParts": ["body", "head", "leg"], "dodge": 100.0},
                               {"name": "dodgeEnd", "defParts": ["body", "head", "leg"]}]
    elif kind == "jump":
        e["eventArrayInfo"] = [{"name": "ignoreCollisionStart"}, {"name": "ignoreCollisionEnd"}]
    elif kind == "crouch":
        e["eventArrayInfo"] = [{"name": "dodgeStart", "defParts": ["head"], "dodge": 100.0},
                               {"name": "dodgeEnd", "defParts": ["head"]}]
    elif kind == "enter":
        e["eventArrayInfo"] = [{"name": "ignoreCollisionStart"}, {"name": "ignoreCollisionEnd"}]
    elif kind == "ready":
        e.update(type=7, subTypeArray=row.get("sub", ["readySkill"]))
        e["eventArrayInfo"] = [{"name": "canSkipAnim"}]
    elif kind in ("pose", "loop"):
        if any(s in ("toPickUpItem", "toPickUpItemNear") for s in row.get("sub", [])):
            e["eventArrayInfo"] = [{"name": "pickUpItem"}]
        else:
            e["eventArrayInfo"] = [{"name": "canSkipAnim"}]
    else:
        raise ValueError("unknown kind " + kind)
    return e


def skill_entry(row, pack, weapon=""):
    if row["k"] in ATTACKS:
        return attack_entry(row, pack, weapon)
    return other_entry(row, pack)


def animation_of(skill_id, row, entry):
    kind = row["k"]
    if kind in ATTACKS:
        motion, strike = "attack", ATTACKS[kind]["strike"]
        # A kick at the head is a high kick.
        if strike == "kick" and row.get("aim") == "head":
            strike = "highKick"
        # A blow of the arm at the legs stoops to them; a weapon swung at the head is brought up level.
        elif strike in ("punch", "chop", "swing") and row.get("aim") == "leg":
            strike = "swingLow"
        elif strike == "swing" and row.get("aim") == "head":
            strike = "punch"
    else:
        motion, strike = row.get("anim") or MOTION[kind], None
        if motion not in ("idle", "run", "walk", "moveBack", "jump", "flip", "crouch", "hurt", "knockUp", "die",
                          "getUp", "win", "enter", "guard", "stagger", "attack"):
            motion = MOTION.get(kind, "idle")
        if kind in ("counter", "throw"):
            strike = "punch"
    a = {"name": skill_id, "kind": motion, "duration": entry["castTime"], "events": len(entry["eventArrayInfo"])}
    if strike:
        a["strike"] = strike
    if motion == "attack" and entry.get("atkStartInfoArray"):
        a["strikes"], a["eventTimes"] = strike_timing(entry)
    if entry.get("bodyMoveDist"):
        a["travel"] = entry["bodyMoveDist"]
    # The stair jumps end a floor higher: the first stair is 754 high (landing 15 above the new baseline),
    # every later one 955; the table gives the rise in skeleton units, drawn at the fighters' scale 0.8.
    if row.get("rise"):
        a["rise"] = row["rise"]
    return a


def strike_timing(entry):
    """The attack windows of a skill (each phase's start and end time) and the time of every event of its
    timeline: each "atkStart" at its phase's start, each "atkEnd" at its end, and the events between them
    spread evenly between their neighbours, so the skeleton's events open the windows when the skill says."""
    starts = [p["castTime"] for p in entry["atkStartInfoArray"]]
    ends = [p["castTime"] for p in entry["atkInfoArray"]]
    duration = entry["castTime"]
    events = entry["eventArrayInfo"]
    anchors, k_start, k_end = {}, 0, 0
    for i, ev in enumerate(events):
        if ev["name"] == "atkStart" and k_start < len(starts):
            anchors[i] = starts[k_start]
            k_start += 1
        elif ev["name"] == "atkEnd" and k_end < len(ends):
            anchors[i] = ends[k_end]
            k_end += 1
    times = [0.0] * len(events)
    i = 0
    while i < len(events):
        if i in anchors:
            times[i] = anchors[i]
            i += 1
            continue
        j = i
        while j < len(events) and j not in anchors:
            j += 1
        lo = anchors[i - 1] if i > 0 else 0.0
        hi = anchors[j] if j < len(events) else duration * 0.95
        for k in range(i, j):
            times[k] = r3(lo + (hi - lo) * (k - i + 1) / (j - i + 1))
        i = j
    return [[r3(a), r3(b)] for a, b in zip(starts, ends)], times


def set_measured_ranges(skills, animations, poses_path):
    """Writes each attack's ranges from what its animation reaches (reach.py): a phase's range is how far its
    own window reaches, the skill's range the least of them, so a fighter that closes in to the skill's range
    lands every blow on a standing target; a weapon's near limit stays at three tenths of the range."""
    sys.path.insert(0, HERE)
    import make_stickfighter
    import reach
    with open(poses_path, encoding="utf-8") as f:
        poses = json.load(f)
    with open(os.path.join(HERE, "stickfighter_animations.json"), encoding="utf-8") as f:
        own = json.load(f)["animations"]
    names = {a["name"] for a in animations}
    skeleton, _ = make_stickfighter.build(poses, [a for a in own if a["name"] not in names] + animations)
    measured = reach.measure(skills, skeleton)
    for skill_id, found in measured.items():
        e = skills[skill_id]
        for j, r in enumerate(found):
            for key in ("atkStartInfoArray", "atkInfoArray"):
                if j < len(e[key]):
                    e[key][j]["range"] = float(math.floor(r))
        e["range"] = float(math.floor(min(found)))
        if e.get("minRange"):
            e["minRange"] = float(round(e["range"] * 0.3))


def fragment_moves(attacks, k, total):
    """Fragment k (from 1) of a book of `total` fragments teaches six of the book's moves of its own: a window
    of the book's list starting further along for each fragment (wrapping round), so each fragment leads with
    a different move and no two teach the same set."""
    if len(attacks) < KEYS:
        raise ValueError("a book needs at least %d moves" % KEYS)
    start = round((k - 1) * len(attacks) / total)
    return [attacks[(start + j) % len(attacks)] for j in range(KEYS)]


def book_skill_id(n, i):
    return "skill_%04d" % (300 + (n - 1) * 20 + i)


def book_rows(book):
    """The rows of one whole book's skills, by slot: 0.. attacks, 9 hurt, 10 guard, 11.. counters,
    14.. dodges, 16 ready, 17 greeting pose, 18 start pose."""
    n, reach, speed, power, weapon = book["n"], book["reach"], book["speed"], book["power"], book.get("weapon", "")
    rows = {}
    first = book_skill_id(n, 0)
    for i, move in enumerate(book["moves"]):
        kind, aim = move[0], move[1]
        hits = move[2] if len(move) > 2 else 1
        spec = ATTACKS[kind]
        row = {"k": kind, "aim": aim, "h": hits, "c": spec["c"] * speed + HIT_GAP * (hits - 1),
               "a": spec["a"] * speed, "r": spec["r"] * reach, "m": spec["m"] * reach, "d": spec["d"] * power,
               "g": [i % 3 + 1, i // 3 + 1], "q": GRID_REQ[i % len(GRID_REQ)], "tl": hits - 1}
        if spec["part"] == "weapon" and weapon:
            row["min"] = round(spec["r"] * reach * 0.3)
        if kind == "grab":
            row["notHit"] = first
        rows[i] = row
    rows[9] = {"k": "hurt", "c": 0.5 * speed, "parts": [2, 1], "ang": [45, 135], "m": -30 / max(reach, 1)}
    rows[10] = {"k": "guard", "c": 0.6 * speed, "def": book["guard"], "defParts": ["arm", "body", "head"]}
    counter_tags = [["punch", "chop"], ["kick"], ["thrust", "grab"]]
    for j in range(book.get("counters", 1)):
        tags = counter_tags[j] if book.get("counters", 1) > 1 else ["punch", "kick", "chop"]
        rows[11 + j] = {"k": "counter", "aim": "body", "c": 0.8 * speed, "a": 0.35 * speed, "r": 160 * reach,
                        "m": 30, "d": 14 * power, "def": book["guard"] + 20, "ctr": tags, "cop": j}
    for j in range(book.get("dodges", 0)):
        rows[14 + j] = {"k": "dodge", "c": 0.55 * speed, "defParts": ["body", "head"], "m": -80 + 160 * j}
    rows[16] = {"k": "ready", "c": 0.6}
    rows[17] = {"k": "win", "c": 1.0, "sub": ["greetingPose"]}
    rows[18] = {"k": "pose", "c": 1.2, "sub": ["startPose"], "anim": "win"}
    return rows


def build(tables):
    skills, animations = {}, []

    def add(skill_id, row, pack, weapon=""):
        if skill_id in skills:
            raise ValueError("skill id twice: " + skill_id)
        entry = skill_entry(row, pack, weapon)
        skills[skill_id] = entry
        animations.append(animation_of(skill_id, row, entry))

    for row in tables["common"]:
        add(row["id"], row, "common")

    books, items = {}, {}
    book_skills = {}
    for book in tables["books"]:
        n, pack = book["n"], "whole_book_%04d" % book["n"]
        rows = book_rows(book)
        ids = {}
        for slot, row in sorted(rows.items()):
            ids[slot] = book_skill_id(n, slot)
            add(ids[slot], row, pack, book.get("weapon", ""))
        book_skills[n] = ids

    for book in tables["books"]:
        n = book["n"]
        whole = "whole_book_%04d" % n
        ids = book_skills[n]
        attacks = [ids[i] for i in range(len(book["moves"]))]
        basics = attacks[:KEYS]
        poses = [ids[17], ids[18]]
        weapon = book.get("weapon", "")
        fam = tables["weapons"].get(weapon)
        default_weapon = "item_%s_%04d" % (weapon, fam.get("default", 5)) if fam else ""
        total = book["frag"]
        parts = []
        if weapon:
            parts.append({"name": "weapon", "isSharp": fam["sharp"], "hitSound": WEAPON_HIT_SOUND[weapon],
                          "hitSoundWhenDefended": "sound_0041", "skels": ["righthand", "xiaobi1"]})
        common = {"bookName": book["name"], "categoryId": book["cat"], "dropProb": 1.0, "anim_json_file": SKELETON_FILE,
                  "anim_atlas_file": ATLAS_FILE, "defaultWeaponItemId": default_weapon,
                  "roleAvatar": "playerinfobar/avatar_%02d.png" % n, "showRoleId": "role_show_%04d" % n,
                  "hasWeapon": weapon in HELD_WEAPONS, "requiredUser": "",
                  "upgradeCoinCostArray": [float(500 * k * n) for k in range(1, 9)],
                  "upgradeTimeCostArray": [float(600 * k) for k in range(1, 9)],
                  "poseSkillIdArray": poses, "basicSkillIdArray": basics, "skelPartJson": parts,
                  "skillReplaceJson": book.get("replace", {})}
        children = ["%s_%d" % (whole, k) for k in range(1, total + 1)]
        books[whole] = dict(common, id=whole, skillSetIndex=0, skillSetTotalNum=total, childBookIdArray=children,
                            skillIdArray=[], skillPackIdArray=[whole, COMMON_PACK],
                            includeBookIdArray=["whole_book_%04d" % i for i in book.get("include", [])],
                            parentBookId=whole)
        for k, child in enumerate(children, start=1):
            taught = fragment_moves(attacks, k, total)
            books[child] = dict(common, id=child, bookName=book["name"], skillSetIndex=k, skillSetTotalNum=0,
                                basicSkillIdArray=taught, childBookIdArray=[], skillIdArray=taught + [ids[10], ids[16]],
                                skillPackIdArray=[COMMON_PACK], includeBookIdArray=[], parentBookId=whole,
                                skillReplaceJson={})

    for sb in tables["soldierBooks"]:
        base = book_skills[sb["base"]]
        base_book = next(b for b in tables["books"] if b["n"] == sb["base"])
        attacks = [base[i] for i in range(min(sb["moves"], len(base_book["moves"])))]
        weapon = base_book.get("weapon", "")
        fam = tables["weapons"].get(weapon)
        default_weapon = "item_%s_%04d" % (weapon, fam.get("default", 5)) if fam else ""
        common = {"bookName": sb["name"], "categoryId": sb["cat"], "dropProb": 0.0, "anim_json_file": SKELETON_FILE,
                  "anim_atlas_file": ATLAS_FILE, "defaultWeaponItemId": default_weapon,
                  "roleAvatar": "playerinfobar/avatar_soldier.png", "showRoleId": "role_soldier_0001",
                  "hasWeapon": weapon in HELD_WEAPONS, "requiredUser": "soldier", "upgradeCoinCostArray": [],
                  "upgradeTimeCostArray": [], "poseSkillIdArray": [], "basicSkillIdArray": attacks,
                  "skelPartJson": [], "skillReplaceJson": {}, "skillPackIdArray": [COMMON_PACK], "includeBookIdArray": []}
        child = sb["id"] + "_1"
        books[sb["id"]] = dict(common, id=sb["id"], skillSetIndex=0, skillSetTotalNum=1, childBookIdArray=[child],
                               skillIdArray=attacks + [base[10], base[16]], parentBookId=sb["id"])
        books[child] = dict(common, id=child, skillSetIndex=1, skillSetTotalNum=0, childBookIdArray=[],
                            skillIdArray=attacks + [base[16]], parentBookId=sb["id"])

    # Items: weapons of every family (each book's default and its variants), skins, colours, money, books.
    for fam_name, fam in tables["weapons"].items():
        book_id = "whole_book_%04d" % fam["book"] if fam["book"] else ""
        for k in fam["ids"]:
            item_id = "item_%s_%04d" % (fam_name, k)
            quality = min(4, 1 + (k - 1) // 3)
            entry = {"id": item_id, "name": "%s%d" % (fam["name"], k), "category": "weapon", "type": fam_name,
                     "iconFileName": "items/weapon/%s" % item_id, "bgFileName": "items/bg/quality%d.png" % quality,
                     "equipTexFileName": "weapon%s%d.png" % (fam_name[0].upper() + fam_name[1:], k),
                     "equipRequiredSkillBookConstId": book_id, "realGameItemId": item_id,
                     "maxHp": float(fam["hp"] + 10 * k), "attack": r3(fam["attack"] * (1 + 0.1 * (k - 1))),
                     "bonusAtkFactor": r3(0.05 * quality), "basicAtkFactor": 1.0, "price": float(800 * k),
                     "requiredRoleLevel": 1 + 2 * (k - 1), "qualityLevel": quality, "requiredStarNum": k - 1,
                     "ignoreDamage": False, "itemTagArray": [fam_name, "weapon"], "width": 160.0, "height": 24.0,
                     "damage": float(fam["attack"]), "hitCheckRange": 40.0}
            if fam_name == "throwingWeapon":
                entry.update(lineSpeed=1400.0, angularSpeed=720.0, canAttachToOtherItem=True, width=60.0, height=16.0)
            items[item_id] = entry
    for number, variants in tables["skins"]:
        for v in range(1, variants + 1):
            item_id = "item_skin_%04d_%d" % (number, v)
            part = ("body", "leg", "arm")[v - 1] if v <= 3 else "body"
            items[item_id] = {"id": item_id, "name": "服饰%d" % number, "category": "skin", "type": part,
                              "iconFileName": "skinIcon/%d_%s" % (number, part), "bgFileName": "items/bg/quality2.png",
                              "realGameItemId": "%d_%s" % (number, part), "price": float(2000 + 500 * v),
                              "qualityLevel": 2}
    for number, _ in tables["skins"]:
        item_id = "item_skinPackage_%04d" % number
        items[item_id] = {"id": item_id, "name": "服饰套装%d" % number, "category": "skin", "type": "package",
                          "iconFileName": "skinIcon/%d.png" % number, "bgFileName": "items/bg/quality3.png",
                          "realGameItemId": str(number), "price": 6000.0, "qualityLevel": 3}
    for k in range(1, 37):
        item_id = "item_color_%04d" % k
        hue = (k - 1) / 36.0
        rgb = hsv(hue, 0.35 + 0.5 * ((k - 1) % 3) / 2.0, 1.0)
        items[item_id] = {"id": item_id, "name": "颜色%d" % k, "category": "color", "type": "",
                          "iconFileName": "items/color", "bgFileName": "items/bg/quality1.png",
                          "colorRGBValueArray": ["%.3f" % c for c in rgb], "price": 300.0, "qualityLevel": 1}
    items["item_color_random"] = {"id": "item_color_random", "name": "随机颜色", "category": "itemGroup", "type": "",
                                  "iconFileName": "items/color_random", "includedItemIdArray": ["item_color_random"],
                                  "price": 300.0}
    for money in tables["money"]:
        items[money["id"]] = {"id": money["id"], "name": money["name"], "category": "money", "type": money["type"],
                              "iconFileName": "items/%s" % money["type"], "bgFileName": "items/bg/quality1.png",
                              "valueRangeArray": [float(v) for v in money["range"]], "qualityLevel": 1}
    for book_id, book in books.items():
        if book["requiredUser"]:
            continue
        item_id = "item_skillbook_" + book_id[len("whole_book_"):]
        items[item_id] = {"id": item_id, "name": book["bookName"], "category": "skillbook", "type": "",
                          "iconFileName": "fragment/%s/%s" % (book["categoryId"],
                                                              book["skillSetIndex"] if book["skillSetIndex"] else "zs"),
                          "realGameItemId": book_id, "qualityLevel": 3 if book["skillSetTotalNum"] else 2}

    set_measured_ranges(skills, animations, os.path.join(HERE, "stickfighter_poses.json"))
    return skills, books, items, animations


def hsv(h, s, v):
    i = int(h * 6) % 6
    f = h * 6 - int(h * 6)
    p, q, t = v * (1 - s), v * (1 - f * s), v * (1 - (1 - f) * s)
    return [(v, t, p), (q, v, p), (p, v, t), (p, q, v), (t, p, v), (v, p, q)][i]


def dump(doc):
    return json.dumps(doc, ensure_ascii=False, indent=1, sort_keys=False) + "\n"


def main():
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    ap.add_argument("--tables", default=os.path.join(HERE, "records_tables.json"))
    ap.add_argument("--out", default=os.path.join(REPO, "res", "config"))
    ap.add_argument("--animations", default=os.path.join(HERE, "skill_animations.json"))
    ap.add_argument("--check", action="store_true")
    args = ap.parse_args()
    with open(args.tables, encoding="utf-8") as f:
        tables = json.load(f)
    skills, books, items, animations = build(tables)
    outputs = {
        os.path.join(args.out, "skill.json"): dump(dict(sorted(skills.items()))),
        os.path.join(args.out, "skillBookConfig.json"): dump(books),
        os.path.join(args.out, "itemConfig.json"): dump(dict(sorted(items.items()))),
        args.animations: dump({"comment": "Written by make_records_content.py from the skill table: every skill's "
                               "animation (its id), motion kind, duration (castTime) and event count (entries of "
                               "its eventArrayInfo). Input of make_stickfighter.py --animations.",
                               "animations": animations}),
    }
    stale = []
    for path, text in outputs.items():
        if args.check:
            try:
                with open(path, encoding="utf-8") as f:
                    if f.read() != text:
                        stale.append(path)
            except OSError:
                stale.append(path)
        else:
            with open(path, "w", encoding="utf-8") as f:
                f.write(text)
    if stale:
        print("stale: " + ", ".join(stale), file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
