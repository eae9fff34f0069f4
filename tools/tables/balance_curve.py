#!/usr/bin/env python3
"""Writes the game's balance curve as the CSV sheets under content/sheets/.

    python3 tools/tables/balance_curve.py [CONTENT_DIR]
    build/default/kestrel data build          # CSV sheets -> content/*GDL.json
    build/default/kestrel sim --check         # the balance gate
    python3 tools/tables/balance_curve.py --army-from sim-out/report.csv
                                              # prints MEASURED_ARMY from a report

The sheets are the source of the tables; this script is how the shipped curve was
made, and running it again overwrites hand edits of the sheets. The unit stats
(content/Units/*Stat.json) are authored by hand; the script reads them to size the
bosses.

The model. Strength is counted in level-0 units: a unit of level k took 2^k purchases
to make. Two curves of the army a player has at the first Fight of level L:

  - army(L), the economy's model: two starter units, about two more a level up to
    level 10, then ARMY_GROWTH a level, bent (paid_army) towards what a grid can hold.
    A victory at level L pays for the units it grows by until level L + 1, at the price
    they will cost then (base cost plus the per-unit increase times the units of the
    race owned by then), with a margin for units deleted to make room. A defeat pays
    LOSE_SHARE of a victory, so a player who keeps losing still buys a unit every
    battle or two; a boss victory pays BOSS_WIN_LEVELS victories.
  - MEASURED_ARMY(L), what frugal `kestrel sim` runs actually had with that economy
    (boss rewards, free units and lucky rewards included). The enemies are sized
    against it.

The enemy of level L is worth MEASURED_ARMY(L) times DIFFICULTY(L): quick wins first,
levels 8 and 9 the first real test, then each block of ten levels climbs from 0.8 to
0.96 of the army and eases on the boss level; past level 90 the grid holds little
more, and the enemy grows slower than the army. A formation holds 2 units at level 1
and one more every four levels up to 15; their level is the one that fills the worth,
a few one level higher (HAND_MADE rows aside). Melee units take the front row, the
Rangers the second row, the back row fills last.

Win chances change steeply near an even fight (a battle is decided by the armies
alone), so the curve stays a little below the army and the sawtooth climbs in small
steps: a wall would be one level jump into a lost fight.

A boss fight is offered once on every tenth level, before that level's own battle.
The boss is sized against the army of the level before (and what its victory bought):
its health lasts BOSS_SECONDS of that army's fire and its blows take the army's health
in about the same time, times BOSS_STRENGTH. Set by hand from `kestrel sim`, so that a
first fight is won now and then and most players win within the retries that the
defeats' rewards strengthen.
"""
import csv
import json
import math
import os
import sys

LEVELS = 100
BOSS_EVERY = 10
MAX_UNIT_LEVEL = 10
SLOTS = 15

# The economy's model army at the first Fight of each level, in level-0 units.
ARMY_AT_10 = 22.0
ARMY_GROWTH = 1.066


def army(level):
    if level <= 10:
        return 2.0 + (ARMY_AT_10 - 2.0) * (level - 1) / 9.0
    return ARMY_AT_10 * ARMY_GROWTH ** (level - 10)


def difficulty(level):
    """The enemy's worth against the army of the level."""
    early = {1: 0.7, 2: 0.6, 3: 0.6, 4: 0.65, 5: 0.65, 6: 0.7, 7: 0.88, 8: 0.97, 9: 1.02, 10: 0.8}
    if level in early:
        return early[level]
    step = (level - 1) % BOSS_EVERY  # 0 right after a boss level, 9 on the boss level
    if step == 9:
        return 0.85
    late = 0.1 * max(0, level - 90) / 10  # the grid holds little more from here on
    return 0.8 + 0.02 * step - late


# Economy.
COST_AT_1 = 100
COST_GROWTH = 1.045
INC_SHARE = 0.004          # price increase per unit owned, as a share of the base cost
DELETE_MARGIN = 1.15       # purchases that end up deleted to make room
WIN_SPREAD = 1.25          # WinMax / WinMin
LOSE_SHARE = 0.4
MIN_WIN_UNITS = 1.5
FIRST_WIN_UNITS = 2
FIRST_WIN_MULTIPLIER = 5
BOSS_WIN_LEVELS = 3.0      # a boss victory pays this many normal victories
BOSS_LOSE_SHARE = 0.5

# Bosses.
BOSS_SECONDS = 30.0
# Boss strength by boss level: sized against the model army, then set by hand from
# `kestrel sim` so that about half the first fights are won and most within the retries.
BOSS_STRENGTH = {10: 1.1, 20: 1.0, 30: 1.0, 40: 1.0, 50: 1.0, 60: 0.95, 70: 0.95, 80: 0.95, 90: 0.85, 100: 0.9}
BOSS_ARMY_GAIN = 1.05
# Levels whose fight has two bosses, each with half the health and damage. Two bosses
# no longer block each other (each used to wait for the other, a team mate, to step out
# of its way). None chosen: measured at 30, 60 and 90, a pair is easier than the single
# boss the curve was tuned with (first fights won 75-100% of the time instead of 0-25%),
# so a pair needs more than half of the single boss's strength each.
TWO_BOSS_LEVELS = ()
BOSS_ATTACK_RATE = 1


def base_cost(level):
    return int(round(COST_AT_1 * COST_GROWTH ** (level - 1)))


def inc_per_unit(level):
    return max(1, int(round(base_cost(level) * INC_SHARE)))


# The grid holds at most about this much (see MEASURED_ARMY): the economy's army
# bends towards it instead of growing for ever, so late victories pay for what a player
# can still add.
ARMY_LIMIT = 6000.0


def paid_army(level):
    return ARMY_LIMIT * math.tanh(army(level) / ARMY_LIMIT)


def owned_per_race(level):
    """Units of one race bought before the first Fight of `level`."""
    return paid_army(level) * DELETE_MARGIN / 2


def price(level):
    return base_cost(level) + owned_per_race(level) * inc_per_unit(level)


def win_range(level):
    if level == 1:
        # The first victory is multiplied for free, by up to FIRST_WIN_MULTIPLIER.
        low = int(round(FIRST_WIN_UNITS * price(2) / FIRST_WIN_MULTIPLIER))
        return low, int(round(low * WIN_SPREAD)) + 1
    units = max(MIN_WIN_UNITS, (paid_army(level + 1) - paid_army(level)) * DELETE_MARGIN)
    low = int(round(units * price(level + 1)))
    return low, int(round(low * WIN_SPREAD)) + 1


def lose_range(level):
    low, high = win_range(level)
    return int(round(low * LOSE_SHARE)), int(round(high * LOSE_SHARE)) + 1


def multiply(level):
    return 2 + (level - 1) // 25


# Formations.
MIDDLE_OUT = [3, 2, 4, 1, 5]
FILL = []
for c in MIDDLE_OUT:
    FILL += [("R1_%d" % c, "M"), ("R2_%d" % c, "R")]
FILL += [("R3_%d" % c, "M" if i % 2 else "R") for i, c in enumerate(MIDDLE_OUT)]
SLOT_NAMES = ["R%d_%d" % (r, c) for r in (1, 2, 3) for c in range(1, 6)]


def unit_count(level):
    return min(SLOTS, 2 + (level - 1) // 4)


# The army frugal runs of `kestrel sim` had at the first Fight of each level with this
# economy (four runs, means; --army-from): the enemy is sized against it. The jumps
# follow the boss rewards. From level 90 on the army grows slowly: it takes eleven free
# cells to carry a level-10 unit up from level 0, so five of them and a chain of levels
# 0..9 (6143) is the most a player builds from purchases.
MEASURED_ARMY = [
    2, 4, 7, 9, 12, 16, 19, 22, 25, 36,
    39, 41, 43, 45, 48, 51, 54, 57, 60, 74,
    78, 82, 85, 90, 94, 100, 105, 110, 116, 146,
    154, 160, 167, 174, 182, 192, 200, 210, 220, 271,
    284, 295, 308, 322, 336, 353, 371, 389, 408, 506,
    527, 548, 571, 596, 621, 652, 684, 714, 748, 914,
    950, 989, 1030, 1074, 1121, 1172, 1226, 1282, 1346, 1632,
    1701, 1764, 1842, 1929, 2020, 2122, 2229, 2338, 2444, 2923,
    3043, 3186, 3317, 3448, 3573, 3680, 3733, 3829, 4020, 4581,
    4650, 4680, 4723, 4806, 4850, 4886, 4918, 4958, 4980, 5144,
]


def measured_army(level):
    return float(MEASURED_ARMY[min(level, len(MEASURED_ARMY)) - 1])


def enemy_worth(level):
    return max(2.0, measured_army(level) * difficulty(level))


# Formations set by hand. Levels 2 to 4 are the tutorial's: a new player who follows
# the hand has bought one Melee (and merges it on level 4), and wins them all. Level 8
# sits between the rule's 20 and 24 with a fourth, smaller unit.
HAND_MADE = {2: ["M0", "R0"], 3: ["M0", "R0"], 4: ["M1", "R0"], 8: ["M3", "R3", "M2", "R1"]}


def formation(level):
    """Slot -> text: `count` units whose worth adds up to about enemy_worth(level)."""
    slots = {name: "" for name in SLOT_NAMES}
    if level in HAND_MADE:
        for (slot, _), text in zip(FILL, HAND_MADE[level]):
            slots[slot] = text
        return slots
    n = unit_count(level)
    target = enemy_worth(level)
    k = max(0, min(MAX_UNIT_LEVEL, int(math.floor(math.log2(target / n)))))
    upgrades = 0
    if k < MAX_UNIT_LEVEL:
        upgrades = max(0, min(n, int(round((target - n * 2 ** k) / 2 ** k))))
    for i, (slot, race) in enumerate(FILL[:n]):
        slots[slot] = "%s%d" % (race, k + 1 if i < upgrades else k)
    return slots


# The army's fighting figures, from the unit stats.
def load_stats(content):
    def read(name):
        with open(os.path.join(content, "Units", name)) as f:
            return json.load(f)
    return read("MeleeStat.json"), read("RangerStat.json")


def army_units(worth):
    """A typical army of that worth: each race half of it, held as merged units."""
    units = []
    for race in ("M", "R"):
        rest = int(round(worth / 2))
        for k in range(MAX_UNIT_LEVEL, -1, -1):
            while rest >= 2 ** k and len(units) < SLOTS:
                units.append((race, k))
                rest -= 2 ** k
    return units


def army_figures(worth, melee, ranger):
    health = dps = 0.0
    for race, k in army_units(worth):
        s = (melee if race == "M" else ranger)[k]
        shots = 3 if race == "R" and k == MAX_UNIT_LEVEL else 1
        health += s["health"]
        dps += s["damage"] * s["attackRate"] * shots
    return health, dps


def boss_row(level, melee, ranger):
    n = level // BOSS_EVERY
    two = level in TWO_BOSS_LEVELS
    # The fight comes before the level's own: the army of the level before, and what
    # its victory bought.
    health, dps = army_figures(measured_army(level - 1) * BOSS_ARMY_GAIN, melee, ranger)
    hp = int(round(dps * BOSS_SECONDS * BOSS_STRENGTH[level]))
    # Damage per blow at BOSS_ATTACK_RATE blows a second.
    dmg = int(round(health / BOSS_SECONDS * BOSS_STRENGTH[level] / BOSS_ATTACK_RATE))
    if two:
        hp, dmg = hp // 2, dmg // 2
    row = {"Lv": level, "C": 2 if two else 1,
           "Id1": (n - 1) % 5 + 1, "Hp1": hp, "Dmg1": dmg, "AtkRate1": BOSS_ATTACK_RATE, "Pos1": 2 if two else 3,
           "Id2": 0, "Hp2": 0, "Dmg2": 0, "AtkRate2": 0, "Pos2": 0}
    if two:
        row.update({"Id2": n % 5 + 1, "Hp2": hp, "Dmg2": dmg, "AtkRate2": BOSS_ATTACK_RATE, "Pos2": 4})
    return row


def write(path, header, rows):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w", newline="") as f:
        w = csv.writer(f, lineterminator="\n")
        w.writerow(header)
        for row in rows:
            w.writerow([row[h] for h in header])


def print_measured_army(report):
    """MEASURED_ARMY from a report.csv of `kestrel sim` (levels 1..LEVELS)."""
    with open(report) as f:
        army_by_level = {int(r["level"]): float(r["army_strength"]) for r in csv.DictReader(f)}
    values = [int(round(army_by_level.get(lv, 0))) for lv in range(1, LEVELS + 1)]
    print("MEASURED_ARMY = [")
    for i in range(0, len(values), 10):
        print("    " + ", ".join(str(v) for v in values[i:i + 10]) + ",")
    print("]")


def main():
    if len(sys.argv) == 3 and sys.argv[1] == "--army-from":
        print_measured_army(sys.argv[2])
        return
    content = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..", "..", "content")
    sheets = os.path.join(content, "sheets")
    melee, ranger = load_stats(content)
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
    write(os.path.join(sheets, "BossGDL", "Boss.csv"), boss_header, [boss_row(lv, melee, ranger) for lv in bosses])
    boss_earn = []
    for lv in bosses:
        (wmin, wmax), (lmin, lmax) = win_range(lv), lose_range(lv)
        boss_earn.append({"Lv": lv, "LoseMin": int(lmin * BOSS_LOSE_SHARE / LOSE_SHARE),
                          "LoseMax": int(lmax * BOSS_LOSE_SHARE / LOSE_SHARE) + 1,
                          "WinMin": int(wmin * BOSS_WIN_LEVELS), "WinMax": int(wmax * BOSS_WIN_LEVELS)})
    write(os.path.join(sheets, "BossGDL", "Earn.csv"), ["Lv", "LoseMin", "LoseMax", "WinMin", "WinMax"], boss_earn)


if __name__ == "__main__":
    main()
