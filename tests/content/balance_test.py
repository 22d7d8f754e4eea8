#!/usr/bin/env python3
"""scripts/balance over crafted simulator output (--from-json): which levels it finds out of band,
what it names, and what it writes."""

import json
import os
import subprocess
import sys
import tempfile
import unittest

SCRIPT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "scripts", "balance")
CHAPTER_FIRST = {1: 1, 2: 11, 3: 23, 4: 38}


def name_of(level):
    chapter = max(c for c, first in CHAPTER_FIRST.items() if first <= level)
    return "%d-%d" % (chapter, level - CHAPTER_FIRST[chapter] + 1)


def level_games(level, games, wins, three, stuck=0, starless=0):
    """Game lines of one level: `wins` won (`three` of them with three stars, `starless` with
    none, the rest two), `stuck` stuck, the rest lost; then the level's own line."""
    lines = []
    for game in range(games):
        if game < wins:
            result = "won"
            stars = 3 if game < three else 0 if game < three + starless else 2
            score = 9000 if stars == 3 else 100 if stars == 0 else 5000
        else:
            result = "stuck" if game < wins + stuck else "lost"
            stars, score = 0, 1000
        lines.append({"level": level, "name": name_of(level), "game": game, "seed": 1000 * level + game,
                      "result": result, "stars": stars, "score": score, "movesUsed": 20, "movesLeft": 5,
                      "wavesReached": 2, "waves": 2, "continues": 0})
    lines.append({"level": level, "name": name_of(level), "games": games, "wins": wins})
    return lines


def in_band(level, games=40):
    """A level well inside every band: 90 % wins in chapter 1, 75 % after, a quarter three stars."""
    wins = games * 9 // 10 if level <= 10 else games * 3 // 4
    return level_games(level, games, wins, wins // 4)


class BalanceScriptTest(unittest.TestCase):
    def setUp(self):
        self.dir = tempfile.TemporaryDirectory()
        self.out = os.path.join(self.dir.name, "balance.md")

    def tearDown(self):
        self.dir.cleanup()

    def run_script(self, lines, *options):
        path = os.path.join(self.dir.name, "sim.json")
        with open(path, "w") as f:
            for line in lines:
                f.write(json.dumps(line) + "\n")
        done = subprocess.run([sys.executable, SCRIPT, "--from-json", path, "--out", self.out] + list(options),
                              stdout=subprocess.PIPE, stderr=subprocess.PIPE, universal_newlines=True)
        return done.returncode, done.stderr

    def test_levels_in_band_pass_and_the_report_holds_every_level(self):
        lines = [line for level in range(1, 53) for line in in_band(level)]
        status, errors = self.run_script(lines, "--strict")
        self.assertEqual(status, 0, errors)
        with open(self.out) as f:
            report = f.read()
        for level in (1, 10, 11, 37, 52):
            self.assertIn("| %d | %s | " % (level, name_of(level)), report)
        self.assertIn("| 1-1 | 1 | 90-100 % | 40 | 90.0 (", report)
        self.assertIn("| 4-15 | 4 | 35-75 % | 40 | 75.0 (", report)
        self.assertNotIn("OUT", report)
        self.assertNotIn("--jobs ", report.replace("`--jobs`", ""))  # the report does not depend on it

    def test_a_level_out_of_its_band_fails_naming_it_the_measure_and_the_band(self):
        # (level, games, wins, three-star wins, options, what the one error line must hold)
        cases = [
            (13, 40, 10, 3, [], ["level 2-3 (13)", "win rate 25.0 %", "below", "70-95 %"]),
            (30, 40, 40, 10, [], ["level 3-8 (30)", "win rate 100.0 %", "above", "50-85 %"]),
            (45, 40, 4, 1, [], ["level 4-8 (45)", "win rate 10.0 %", "below", "35-75 %"]),
            (5, 40, 30, 8, [], ["level 1-5 (5)", "win rate 75.0 %", "below", "90-100 %"]),
            (18, 40, 40, 10, ["--strict"], ["level 2-8 (18)", "win rate 100.0 %", "above", "70-95 %"]),
            (3, 6, 4, 1, ["--strict"], ["level 1-3 (3)", "win rate 66.7 %", "below"]),
            (2, 40, 40, 40, [], ["level 1-2 (2)", "three stars in 100.0 % of wins", "above", "10-40 %"]),
            (20, 40, 36, 0, [], ["level 2-10 (20)", "three stars in 0.0 % of wins", "below", "10-40 %"]),
            (25, 40, 28, 20, ["--strict"], ["level 3-3 (25)", "three stars in 71.4 %", "above"]),
            (7, 40, 38, 9, [], ["level 1-7 (7)", "stuck", "seed 7038"]),
            (8, 40, 28, 28, [], ["level 1-8 (8)", "win rate 70.0 %", "; three stars in 100.0 % of wins"]),
            (40, 40, 20, 5, [], ["level 4-3 (40)", "2 of 20 wins earned no star", "lowest winning score 100"]),
        ]
        for level, games, wins, three, options, expected in cases:
            with self.subTest(level=level, options=options):
                stuck = 1 if "stuck" in expected else 0
                starless = 2 if any("no star" in e for e in expected) else 0
                lines = [line for other in range(1, 53) if other != level for line in in_band(other)]
                lines += level_games(level, games, wins, three, stuck, starless)
                status, errors = self.run_script(lines, *options)
                self.assertEqual(status, 1, errors)
                problems = [line for line in errors.splitlines() if line.startswith("level ")]
                self.assertEqual(len(problems), 1, errors)
                for part in expected:
                    self.assertIn(part, problems[0])
                with open(self.out) as f:
                    self.assertIn("OUT", f.read())

    def test_with_few_games_only_a_whole_interval_outside_the_band_fails(self):
        # (level, games, wins, three-star wins): out of band by the point, inside by the interval.
        cases = [
            (3, 6, 4, 1),     # 66.7 % wins in chapter 1 (interval reaches 90 %)
            (18, 40, 40, 10),  # 100 % wins in chapter 2 (interval reaches 95 %)
            (4, 6, 6, 4),     # two thirds of the wins with three stars (interval reaches 40 %)
            (15, 6, 5, 0),    # no three stars in five wins (interval reaches 10 %)
        ]
        for level, games, wins, three in cases:
            with self.subTest(level=level):
                lines = [line for other in range(1, 53) if other != level for line in in_band(other)]
                lines += level_games(level, games, wins, three)
                status, errors = self.run_script(lines)
                self.assertEqual(status, 0, errors)
                with open(self.out) as f:
                    self.assertIn("| %s | " % name_of(level), f.read())
                status, errors = self.run_script(lines, "--strict")
                self.assertEqual(status, 1, errors)
                self.assertIn("level %s (%d)" % (name_of(level), level), errors)

    def test_stars_are_shares_of_the_wins_and_the_curve_draws_the_win_rate(self):
        lines = level_games(11, 40, 30, 9) + level_games(12, 40, 36, 9)
        status, errors = self.run_script(lines)
        self.assertEqual(status, 0, errors)
        with open(self.out) as f:
            report = f.read()
        self.assertIn("| 11 | 2-1 | 2 | 70-95 % | 40 | 75.0 (", report)
        self.assertIn("| 0 / 70 / 30 |", report)  # 21 of 30 wins with two stars, 9 with three
        self.assertIn("| 0 / 75 / 25 |", report)
        self.assertIn("2-1   " + "#" * 38 + " " * 12 + "  75.0 %", report)
        self.assertIn("2-2   " + "#" * 45 + " " * 5 + "  90.0 %", report)
        self.assertIn("| 2 | 70-95 % | 2 | 80 | 82.5 | 75.0 (2-1) | 90.0 (2-2) | 27 | 0 |", report)

    def test_unreadable_output_is_refused_naming_the_fault(self):
        good = in_band(1)
        cases = [
            ([], "no per-game lines"),
            ([{"level": 1, "games": 40}], "no per-game lines"),
            (good[:-1] + [{"level": 1, "name": "1-1", "games": 39, "wins": 36}], "39 games"),
            (good + [dict(good[0], result="drawn")], "unknown result \"drawn\""),
            (good + [dict(good[0], level=53)], "level 53"),
        ]
        for lines, expected in cases:
            with self.subTest(expected=expected):
                status, errors = self.run_script(lines)
                self.assertEqual(status, 2, errors)
                self.assertIn(expected, errors)
        path = os.path.join(self.dir.name, "broken.json")
        with open(path, "w") as f:
            f.write(json.dumps(good[0]) + "\n{\"level\": 1,\n")
        done = subprocess.run([sys.executable, SCRIPT, "--from-json", path, "--out", self.out],
                              stdout=subprocess.PIPE, stderr=subprocess.PIPE, universal_newlines=True)
        self.assertEqual(done.returncode, 2)
        self.assertIn("line 2 is not JSON", done.stderr)


if __name__ == "__main__":
    unittest.main()
