#!/usr/bin/env python3
"""Expands tools/content/battle_levels_table.json into res/config/battleLevelConfig.json.

Every floor of the five towers becomes one level "towerLevel_%03d_%04d" of difficulty 1 (the game generates
the "_2" and "_3" variants itself); the last floor of each tower is its top level. Run from anywhere:
    python3 tools/content/make_battle_levels.py [--check]
"""
import copy
import json
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(os.path.dirname(HERE))
TABLE = os.path.join(HERE, "battle_levels_table.json")
OUT = os.path.join(ROOT, "res", "config", "battleLevelConfig.json")

TOWER_KEYS = ("battleMode", "spawnEnemyMode", "maxEnemyNum", "maxEnemyNumVariance", "selfRoleNum", "enemyRoleNum",
              "timeLimit", "winIfTimeOver", "spawnEnemyInterval", "isLoopLevel", "isInfiniteLevel",
              "spawnMultiSoldierTimes")
SCENES = {1: "scene_001", 2: "scene_002", 3: "scene_003", 4: "scene_004", 5: "scene_005"}


def level_for(table, tower, floor, overrides):
    t = copy.deepcopy(tower)
    for rule_floor, rule in sorted(t.get("every", {}).items(), key=lambda kv: int(kv[0])):
        if floor % int(rule_floor) == 0:
            t.update(rule)
    t.update(overrides)
    level_id = "towerLevel_%03d_%04d" % (tower["tower"], floor)
    level = {
        "id": level_id,
        "diffLevel": 1,
        "battleOrder": floor,
        "expectedMainRoleLevel": min(70, 1 + (tower["tower"] - 1) * 10 + (floor - 1) // 2),
        "soldierLevel": 1 + (floor - 1) // 3,
        "bossLevel": 1 + floor // 5,
        "sceneId": SCENES[tower["tower"]],
        "name": "第%d层" % floor,
        "totalSoldierWithThrowingWeaponNum": 1 if floor >= 3 else 0,
    }
    for key in TOWER_KEYS:
        if key in t:
            level[key] = t[key]
    for key in ("isSpecial", "timeLimitFinishLevelId", "mainRoleUseSkillBookId"):
        if key in t:
            level[key] = t[key]
    level["soldierConfigJson"] = copy.deepcopy(table["rosters"][t.get("roster", "none")])
    if any(entry.get("isBoss") for entry in level["soldierConfigJson"]) and t["spawnEnemyMode"] != "duel":
        level["bossId"] = "random_role_0001"
    rewards = table["rewards"]
    level["firstWinItemRewardConfigJson"] = copy.deepcopy(rewards["firstWin"])
    level["normalWinItemRewardConfigJson"] = copy.deepcopy(rewards["normalWin"])
    if floor == 1:
        level["unlockReward"] = rewards["unlockReward"]
        level["fixedItemRewardHint"] = rewards["fixedItemRewardHint"]
        level["itemRewardHint"] = rewards["itemRewardHint"]
    if "chest" in t:
        level["chestRewardConfigJson"] = copy.deepcopy(table["chests"][t["chest"]])
    if floor == tower["floors"]:
        level["isTopLevel"] = True
    return level_id, level


def build(table):
    doc = {}
    for tower in table["towers"]:
        for floor in range(1, tower["floors"] + 1):
            overrides = tower.get("floorsOverride", {}).get(str(floor), {})
            level_id, level = level_for(table, tower, floor, overrides)
            doc[level_id] = level
    for level_id, spec in table["levels"].items():
        level = {"id": level_id}
        level.update({k: v for k, v in spec.items() if k != "roster"})
        level["soldierConfigJson"] = copy.deepcopy(table["rosters"][spec.get("roster", "none")])
        doc[level_id] = level
    return doc


def main():
    with open(TABLE, encoding="utf-8") as f:
        table = json.load(f)
    text = json.dumps(build(table), ensure_ascii=False, indent=1, sort_keys=True) + "\n"
    if "--check" in sys.argv:
        with open(OUT, encoding="utf-8") as f:
            if f.read() != text:
                print("battleLevelConfig.json is stale: run tools/content/make_battle_levels.py", file=sys.stderr)
                return 1
        return 0
    with open(OUT, "w", encoding="utf-8") as f:
        f.write(text)
    return 0


if __name__ == "__main__":
    sys.exit(main())
