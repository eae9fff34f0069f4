#!/usr/bin/env python3
"""Writes the first balance curve of the game's tables as CSV sheets.

The CSV files under content/sheets/ are the source of the tables from then on:
designers edit them, `kestrel_data build` turns them into the assets. This script
only records how the first curve was made; running it again overwrites edits.

    python3 tools/tables/first_curve.py [CONTENT_DIR]

The model: the enemy formation of level L is worth E(L) level-0 units (a unit of
level k is worth 2^k of them), growing geometrically from 2 (two level-0 units) at
level 1 to 15 level-10 units at the last level. A player keeps pace when they own
about as many level-0 equivalents, half of each race, so the price at level L counts
that many units owned; a win pays for the units the next level needs, and never less
than a unit and a half.
"""
import csv
import math
import os
import sys

LEVELS = 100
BOSS_EVERY = 10
MAX_UNIT_LEVEL = 10
SLOTS = 15
FIRST_POWER = 2.0
LAST_POWER = SLOTS * 2 ** MAX_UNIT_LEVEL
GROWTH = (LAST_POWER / FIRST_POWER) ** (1.0 / (LEVELS - 1))

# Slot fill order: the front row (R1, Melee) and the second row (R2, Ranger) take turns
# from the middle outwards; the back row (R3) fills last, alternating races.
MIDDLE_OUT = [3, 2, 4, 1, 5]
FILL = []
for c in MIDDLE_OUT:
    FILL += [("R1_%d" % c, "M"), ("R2_%d" % c, "R")]
FILL += [("R3_%d" % c, "M" if i % 2 else "R") for i, c in enumerate(MIDDLE_OUT)]
SLOT_NAMES = ["R%d_%d" % (r, c) for r in (1, 2, 3) for c in range(1, 6)]


def power(level):
    return FIRST_POWER * GROWTH ** (level - 1)


def unit_count(level):
    return min(SLOTS, 2 + (level - 1) // 4)


def formation(level):
    """Slot -> text: `count` units whose worth adds up to about power(level)."""
    n = unit_count(level)
    target = power(level)
    k = max(0, min(MAX_UNIT_LEVEL, int(math.floor(math.log2(target / n)))))
    upgrades = 0
    if k < MAX_UNIT_LEVEL:
        upgrades = max(0, min(n, int(round((target - n * 2 ** k) / 2 ** k))))
    slots = {name: "" for name in SLOT_NAMES}
    for i, (slot, race) in enumerate(FILL[:n]):
        slots[slot] = "%s%d" % (race, k + 1 if i < upgrades else k)
    return slots


def base_cost(level):
    return int(round(100 * 1.03 ** (level - 1)))


def inc_per_unit(level):
    return max(1, int(round(base_cost(level) / 50)))


def expected_price(level):
    owned = max(1, int(power(level) / 2))
    return base_cost(level) + owned * inc_per_unit(level)


def win_range(level):
    units_needed = max(1.5, power(level + 1) - power(level))
    low = int(round(units_needed * expected_price(level)))
    return low, int(round(low * 1.25)) + 1


def lose_range(level):
    low, high = win_range(level)
    return int(round(low * 0.3)), int(round(high * 0.3)) + 1


def multiply(level):
    return 2 + (level - 1) // 25


def boss_row(level):
    n = level // BOSS_EVERY
    two = level in (50, 100)
    hp = int(round(3000 * 1.9 ** (n - 1)))
    dmg = int(round(60 * 1.6 ** (n - 1)))
    row = {"Lv": level, "C": 2 if two else 1,
           "Id1": (n - 1) % 5 + 1, "Hp1": hp if not two else hp * 3 // 4, "Dmg1": dmg, "AtkRate1": 1,
           "Pos1": 2 if two else 3,
           "Id2": 0, "Hp2": 0, "Dmg2": 0, "AtkRate2": 0, "Pos2": 0}
    if two:
        row.update({"Id2": n % 5 + 1, "Hp2": hp * 3 // 4, "Dmg2": dmg, "AtkRate2": 1, "Pos2": 4})
    return row


def write(path, header, rows):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w", newline="") as f:
        w = csv.writer(f, lineterminator="\n")
        w.writerow(header)
        for row in rows:
            w.writerow([row[h] for h in header])


def main():
    content = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..", "..", "content")
    sheets = os.path.join(content, "sheets")
    levels = range(1, LEVELS + 1)
    bosses = [lv for lv in levels if lv % BOSS_EVERY == 0]

    write(os.path.join(sheets, "KestrelGDL", "Cost.csv"), ["Lv", "Cost", "IncPerUnit"],
          [{"Lv": lv, "Cost": base_cost(lv), "IncPerUnit": inc_per_unit(lv)} for lv in levels])
    earn = []
    for lv in levels:
        (wmin, wmax), (lmin, lmax) = win_range(lv), lose_range(lv)
        earn.append({"Lv": lv, "LoseMin": lmin, "LoseMax": lmax, "WinMin": wmin, "WinMax": wmax})
    write(os.path.join(sheets, "KestrelGDL", "Earn.csv"), ["Lv", "LoseMin", "LoseMax", "WinMin", "WinMax"], earn)
    write(os.path.join(sheets, "KestrelGDL", "Offline.csv"), ["Lv", "GemPerMinute"],
          [{"Lv": lv, "GemPerMinute": max(1, win_range(lv)[0] // 20)} for lv in levels])
    write(os.path.join(sheets, "KestrelGDL", "Reward.csv"), ["Lv", "Multiply"],
          [{"Lv": lv, "Multiply": multiply(lv)} for lv in levels])

    write(os.path.join(sheets, "LevelGDL", "Level.csv"), ["Lv"] + SLOT_NAMES,
          [dict(Lv=lv, **formation(lv)) for lv in levels])

    boss_header = ["Lv", "C", "Id1", "Hp1", "Dmg1", "AtkRate1", "Pos1", "Id2", "Hp2", "Dmg2", "AtkRate2", "Pos2"]
    write(os.path.join(sheets, "BossGDL", "Boss.csv"), boss_header, [boss_row(lv) for lv in bosses])
    boss_earn = []
    for lv in bosses:
        (wmin, wmax), (lmin, lmax) = win_range(lv), lose_range(lv)
        boss_earn.append({"Lv": lv, "LoseMin": lmin, "LoseMax": lmax, "WinMin": wmin * 3, "WinMax": wmax * 3})
    write(os.path.join(sheets, "BossGDL", "Earn.csv"), ["Lv", "LoseMin", "LoseMax", "WinMin", "WinMax"], boss_earn)


if __name__ == "__main__":
    main()
