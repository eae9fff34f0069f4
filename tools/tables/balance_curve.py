#!/usr/bin/env python3
"""Writes the game's balance curve as the CSV sheets under content/sheets/.

    python3 tools/tables/balance_curve.py [--knobs FILE] [--force] [CONTENT_DIR]
    build/default/kestrel data build          # CSV sheets -> content/*GDL.json
    build/default/kestrel sim --check         # the balance gate
    python3 tools/tables/balance_curve.py --army-from sim-out/frugal/report.csv
                                              # prints the measured army from a report

The knobs live in tools/tables/curve.toml (or --knobs FILE): edit them there, not
here. The sheets are the source of the tables and this script is how the shipped
curve is made. It remembers what it wrote (content/sheets/curve.sha256) and refuses
to overwrite a sheet edited by hand since, naming it; --force overwrites all the same.
The unit stats (content/Units/*Stat.json) are authored by hand; the script reads them
to size the bosses.

The model. Strength is counted in level-0 units: a unit of level k took 2^k purchases
to make. Two curves of the army a player has at the first Fight of level L:

  - army(L), the economy's model: two starter units, about two more a level up to
    level 10, then `army.growth` a level, bent towards what a grid can hold. A victory
    at level L pays for the units it grows by until level L + 1, at the price they
    will cost then (base cost plus the per-unit increase times the units of the race
    owned by then), with a margin for units deleted to make room. A defeat pays
    `economy.lose_share` of a victory, so a player who keeps losing still grows; a
    boss victory pays `economy.boss_win_levels` victories.
  - the measured army, what frugal `kestrel sim` runs actually had with that economy
    (boss rewards, free units and lucky rewards included). The enemies are sized
    against it.

The enemy of level L is worth the measured army times the difficulty of L: the early
list for levels 1 to 10, then the block list by position within each block of ten (a
saw-tooth: relief after the boss, a climb towards it). A formation holds
`formations.first` units at level 1 and one more every `formations.more_every` levels
up to 15; their level is the one that fills the worth, a few one level higher
(with `formations.half_steps`, one of them a level lower where that comes closer to
the worth: steps of half a unit instead of a whole one; hand-made rows aside). Melee
units take the front row, the Rangers the second row, the back row fills last.

A boss fight is offered once on every tenth level, before that level's own battle.
The boss is sized against the army of the level before (and what its victory bought):
its health lasts `bosses.seconds` of that army's fire and its blows take the army's
health in about the same time, times its strength.
"""
import argparse
import csv
import hashlib
import json
import math
import os
import sys
import tomllib

HERE = os.path.dirname(os.path.abspath(__file__))
MAX_UNIT_LEVEL = 10
SLOTS = 15
CHECKSUMS = "curve.sha256"


class Curve:
    def __init__(self, knobs):
        self.k = knobs
        self.levels = knobs["levels"]
        self.boss_every = knobs["boss_every"]
        self.measured = knobs["measured"]["army"]
        self.hand_made = {int(lv): units for lv, units in knobs["formations"]["hand_made"].items()}
        self.boss_strength = {int(lv): v for lv, v in knobs["bosses"]["strength"].items()}

    # The economy's model army at the first Fight of each level, in level-0 units.
    def army(self, level):
        a = self.k["army"]
        if level <= 10:
            return 2.0 + (a["at_10"] - 2.0) * (level - 1) / 9.0
        return a["at_10"] * a["growth"] ** (level - 10)

    def paid_army(self, level):
        limit = self.k["army"]["limit"]
        return limit * math.tanh(self.army(level) / limit)

    def difficulty(self, level):
        """The enemy's worth against the measured army of the level."""
        d = self.k["difficulty"]
        if level <= len(d["early"]):
            return d["early"][level - 1]
        position = (level - 1) % self.boss_every  # 0 right after a boss level, 9 on it
        block = (level - 1) // self.boss_every - 1  # 0 for levels 11..20
        # Boss levels' own battles keep their factor to the end.
        late = d["late_drop"] * max(0, level - d["late_from"]) / self.boss_every if position != 9 else 0.0
        scale = d["block_scale"][min(block, len(d["block_scale"]) - 1)]
        return (d["block"][position] + d["block_step"] * block - late) * scale * d["level_scale"].get(str(level), 1.0)

    # Economy.
    def base_cost(self, level):
        e = self.k["economy"]
        return int(round(e["cost_at_1"] * e["cost_growth"] ** (level - 1)))

    def inc_per_unit(self, level):
        return max(1, int(round(self.base_cost(level) * self.k["economy"]["inc_share"])))

    def owned_per_race(self, level):
        """Units of one race bought before the first Fight of `level`."""
        return self.paid_army(level) * self.k["economy"]["delete_margin"] / 2

    def price(self, level):
        return self.base_cost(level) + self.owned_per_race(level) * self.inc_per_unit(level)

    def win_range(self, level):
        e = self.k["economy"]
        if level == 1:
            # The first victory is multiplied for free, by up to first_win_multiplier.
            low = int(round(e["first_win_units"] * self.price(2) / e["first_win_multiplier"]))
            return low, int(round(low * e["win_spread"])) + 1
        units = max(e["min_win_units"], (self.paid_army(level + 1) - self.paid_army(level)) * e["delete_margin"])
        low = int(round(units * self.price(level + 1)))
        return low, int(round(low * e["win_spread"])) + 1

    def lose_range(self, level):
        low, high = self.win_range(level)
        share = self.k["economy"]["lose_share"]
        return int(round(low * share)), int(round(high * share)) + 1

    @staticmethod
    def multiply(level):
        return 2 + (level - 1) // 25

    def unit_count(self, level):
        f = self.k["formations"]
        return min(SLOTS, f["first"] + (level - 1) // f["more_every"])

    def measured_army(self, level):
        return float(self.measured[min(level, len(self.measured)) - 1])

    def enemy_worth(self, level):
        return max(2.0, self.measured_army(level) * self.difficulty(level))

    def formation(self, level):
        """Slot -> text: `count` units whose worth adds up to about enemy_worth(level)."""
        slots = {name: "" for name in SLOT_NAMES}
        if level in self.hand_made:
            # "M0" takes the next slot in the filling order, "R3_3:M0" names its slot.
            for (slot, _), text in zip(FILL, self.hand_made[level]):
                if ":" in text:
                    slot, text = text.split(":")
                slots[slot] = text
            return slots
        n = self.unit_count(level)
        target = self.enemy_worth(level)
        k = max(0, min(MAX_UNIT_LEVEL, int(math.floor(math.log2(target / n)))))
        upgrades = downgrades = 0
        if k < MAX_UNIT_LEVEL:
            if self.k["formations"].get("half_steps", False) and k > 0:
                # In steps of half a unit of level k: an upgrade adds two, one unit a
                # level lower takes one off.
                extra = max(0, min(2 * n, int(round((target - n * 2 ** k) / 2 ** (k - 1)))))
                upgrades = (extra + 1) // 2
                downgrades = 1 if extra % 2 and upgrades < n else 0
                upgrades = min(upgrades, n)
            else:
                upgrades = max(0, min(n, int(round((target - n * 2 ** k) / 2 ** k))))
        for i, (slot, race) in enumerate(FILL[:n]):
            level_of = k + 1 if i < upgrades else k - 1 if i >= n - downgrades else k
            slots[slot] = "%s%d" % (race, level_of)
        return slots

    def boss_row(self, level, melee, ranger):
        b = self.k["bosses"]
        n = level // self.boss_every
        two = level in b["two_boss_levels"]
        # The fight comes before the level's own: the army of the level before, and
        # what its victory bought.
        health, dps = army_figures(self.measured_army(level - 1) * b["army_gain"], melee, ranger)
        strength = self.boss_strength[level]
        hp = int(round(dps * b["seconds"] * strength))
        # Damage per blow at attack_rate blows a second.
        dmg = int(round(health / b["seconds"] * strength / b["attack_rate"]))
        if two:
            hp, dmg = hp // 2, dmg // 2
        row = {"Lv": level, "C": 2 if two else 1,
               "Id1": (n - 1) % 5 + 1, "Hp1": hp, "Dmg1": dmg, "AtkRate1": b["attack_rate"], "Pos1": 2 if two else 3,
               "Id2": 0, "Hp2": 0, "Dmg2": 0, "AtkRate2": 0, "Pos2": 0}
        if two:
            row.update({"Id2": n % 5 + 1, "Hp2": hp, "Dmg2": dmg, "AtkRate2": b["attack_rate"], "Pos2": 4})
        return row


# Formations fill the middle column first.
MIDDLE_OUT = [3, 2, 4, 1, 5]
FILL = []
for c in MIDDLE_OUT:
    FILL += [("R1_%d" % c, "M"), ("R2_%d" % c, "R")]
FILL += [("R3_%d" % c, "M" if i % 2 else "R") for i, c in enumerate(MIDDLE_OUT)]
SLOT_NAMES = ["R%d_%d" % (r, c) for r in (1, 2, 3) for c in range(1, 6)]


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


def csv_text(header, rows):
    lines = [",".join(header)]
    for row in rows:
        lines.append(",".join(str(row[h]) for h in header))
    return "\n".join(lines) + "\n"


def sheets(curve, content):
    """Relative path -> CSV text of every sheet the curve writes."""
    melee, ranger = load_stats(content)
    levels = range(1, curve.levels + 1)
    bosses = [lv for lv in levels if lv % curve.boss_every == 0]
    out = {}
    out["KestrelGDL/Cost.csv"] = csv_text(["Lv", "Cost", "IncPerUnit"], [
        {"Lv": lv, "Cost": curve.base_cost(lv), "IncPerUnit": curve.inc_per_unit(lv)} for lv in levels])
    earn = []
    for lv in levels:
        (wmin, wmax), (lmin, lmax) = curve.win_range(lv), curve.lose_range(lv)
        earn.append({"Lv": lv, "LoseMin": lmin, "LoseMax": lmax, "WinMin": wmin, "WinMax": wmax})
    out["KestrelGDL/Earn.csv"] = csv_text(["Lv", "LoseMin", "LoseMax", "WinMin", "WinMax"], earn)
    out["KestrelGDL/Offline.csv"] = csv_text(["Lv", "GemPerMinute"], [
        {"Lv": lv, "GemPerMinute": max(1, curve.win_range(lv)[0] // 20)} for lv in levels])
    out["KestrelGDL/Reward.csv"] = csv_text(["Lv", "Multiply"], [{"Lv": lv, "Multiply": curve.multiply(lv)} for lv in levels])
    out["LevelGDL/Level.csv"] = csv_text(["Lv"] + SLOT_NAMES, [dict(Lv=lv, **curve.formation(lv)) for lv in levels])
    boss_header = ["Lv", "C", "Id1", "Hp1", "Dmg1", "AtkRate1", "Pos1", "Id2", "Hp2", "Dmg2", "AtkRate2", "Pos2"]
    out["BossGDL/Boss.csv"] = csv_text(boss_header, [curve.boss_row(lv, melee, ranger) for lv in bosses])
    e = curve.k["economy"]
    boss_earn = []
    for lv in bosses:
        (wmin, wmax), (lmin, lmax) = curve.win_range(lv), curve.lose_range(lv)
        boss_earn.append({"Lv": lv, "LoseMin": int(lmin * e["boss_lose_share"] / e["lose_share"]),
                          "LoseMax": int(lmax * e["boss_lose_share"] / e["lose_share"]) + 1,
                          "WinMin": int(wmin * e["boss_win_levels"]), "WinMax": int(wmax * e["boss_win_levels"])})
    out["BossGDL/Earn.csv"] = csv_text(["Lv", "LoseMin", "LoseMax", "WinMin", "WinMax"], boss_earn)
    return out


def digest(text):
    return hashlib.sha256(text.encode()).hexdigest()


def read_checksums(path):
    sums = {}
    if os.path.exists(path):
        with open(path) as f:
            for line in f:
                parts = line.split()
                if len(parts) == 2:
                    sums[parts[1]] = parts[0]
    return sums


def write_sheets(sheets_dir, texts, force):
    """Writes the sheets unless one was edited by hand since the last write; 0 or 1."""
    sums_path = os.path.join(sheets_dir, CHECKSUMS)
    last = read_checksums(sums_path)
    edited = []
    for name in sorted(texts):
        path = os.path.join(sheets_dir, name)
        if not os.path.exists(path):
            continue
        with open(path) as f:
            now = digest(f.read())
        if now != last.get(name):
            edited.append(name)
    if edited and not force:
        for name in edited:
            print("balance_curve: %s was edited since this tool last wrote it" % os.path.join(sheets_dir, name),
                  file=sys.stderr)
        print("balance_curve: nothing written; move the edit into the knobs, or run again with --force to "
              "overwrite it", file=sys.stderr)
        return 1
    for name, text in texts.items():
        path = os.path.join(sheets_dir, name)
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, "w", newline="") as f:
            f.write(text)
    with open(sums_path, "w") as f:
        for name in sorted(texts):
            f.write("%s %s\n" % (digest(texts[name]), name))
    return 0


def print_measured_army(report, levels):
    """The measured army from a report.csv of `kestrel sim` (levels 1..levels)."""
    with open(report) as f:
        army_by_level = {int(r["level"]): float(r["army_strength"]) for r in csv.DictReader(f)}
    values = [int(round(army_by_level.get(lv, 0))) for lv in range(1, levels + 1)]
    print("army = [")
    for i in range(0, len(values), 10):
        print("    " + ", ".join(str(v) for v in values[i:i + 10]) + ",")
    print("]")


def main():
    parser = argparse.ArgumentParser(description="Writes the balance curve's CSV sheets from its knobs.")
    parser.add_argument("content", nargs="?", default=os.path.join(HERE, "..", "..", "content"))
    parser.add_argument("--knobs", default=os.path.join(HERE, "curve.toml"))
    parser.add_argument("--force", action="store_true", help="overwrite sheets edited by hand")
    parser.add_argument("--army-from", metavar="REPORT_CSV")
    args = parser.parse_args()
    with open(args.knobs, "rb") as f:
        knobs = tomllib.load(f)
    curve = Curve(knobs)
    if args.army_from:
        print_measured_army(args.army_from, curve.levels)
        return 0
    return write_sheets(os.path.join(args.content, "sheets"), sheets(curve, args.content), args.force)


if __name__ == "__main__":
    sys.exit(main())
