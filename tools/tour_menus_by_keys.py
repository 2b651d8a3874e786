#!/usr/bin/env python3
"""Visits every screen of both menus of Curbside with Enter and the arrow keys.

Starts a private X server (Xvfb), runs the game on an empty store (web
fetches to a closed port on loopback, so nothing leaves the machine), and
crosses the menus with X key events sent through XTEST, the way a keyboard
sends them: only Return, Up, Down, Left and Right. The game's log names the
control the focus is on ("focus: NAME") and each one Enter presses ("focus:
pressed NAME"); the tour reads them, learns which arrow leads from which
control to which as it goes, and walks to each control it wants to press by
the arrows, then presses Enter. Every screen is left by its own BACK, CLOSE,
NO or OK control, chosen the same way, so the tour also shows that each
screen comes back. A screenshot is taken on every screen.

  tools/tour_menus_by_keys.py --out DIR [--binary build/ci/app/curbside]

Exit code 0 when every step reached its control and the main menu came back
at the end, 1 otherwise. DIR gets game.log, keys.log (every key with the
focus before and after), tour.json (the steps and their results), shot_*.png.
"""

import argparse
import json
import os
import re
import subprocess
import sys
import time
from collections import deque

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(HERE)
sys.path.insert(0, HERE)
import drive_by_keys as dk  # noqa: E402  (Screen, free_display)

ARROWS = ("Down", "Right", "Up", "Left")
# Controls that come up over a screen by themselves: an advert's CLOSE.
INTERRUPTIONS = ("AdCloseButton",)

# (what the step shows, the control to press). A step whose control cannot
# be reached fails the tour. "wait:S" lets S seconds pass.
TOUR = [
    ("the intro, skipped", "SkipButton"),
    ("main menu: PLAY opens the level grid", "PlayButton"),
    ("level grid: NEXT opens the car screen", "LevelNextButton"),
    ("car screen: the next car", "NextCar"),
    ("car screen: BACK to the level grid", "CarBackButton"),
    ("level grid: BACK to the main menu", "LevelBackButton"),
    ("main menu: SETTINGS", "SettingsButton"),
    ("settings: the music switch", "MusicSwitch"),
    ("settings: the music switch again", "MusicSwitch"),
    ("settings: CONTROLS opens the key bindings", "ControlsButton"),
    ("controls: BACK to the settings", "ControlsBack"),
    ("settings: BACK", "SettingsBack"),
    ("main menu: FREE 800 CASH plays a video", "FreeCashButton"),
    ("the video's CLOSE", "AdCloseButton"),
    ("main menu: RATE US", "RateUsButton"),
    ("main menu: PRIVACY", "PrivacyButton"),
    ("main menu: F1 MODE", "F1ModeButton"),
    ("main menu: EXIT asks", "ExitButton"),
    ("exit: NO stays", "NoExit"),
    ("main menu: MORE GAMES", "MoreGamesButton"),
    ("wait:2", None),
    ("more games: ALL GAMES opens the pager", "AllGamesButton"),
    ("wait:2", None),
    ("pager: the next game", "NextButton"),
    ("pager: BACK", "BackButton"),
    ("wait:2", None),
    ("more games: BACK", "BackButton"),
    ("wait:2", None),
    ("main menu: MISSIONS opens the mission menu", "MissionsButton"),
    ("wait:3", None),
    ("mission menu: the privacy notice's AGREE", "PrivacyAgree"),
    ("wait:1", None),
    ("daily bonus: the first day's gift", "Day1"),
    ("wait:2", None),
    ("daily bonus: CLOSE", "DailyBonusClose"),
    ("mission menu: a mode opens the level screen", "MissionMode1"),
    ("mission levels: BACK", "MissionLevelBack"),
    ("mission menu: VEHICLES", "VehiclesButton"),
    ("vehicles: the next vehicle", "VehicleNext"),
    ("vehicles: BACK", "VehicleBack"),
    ("mission menu: DAILY BONUS", "DailyBonusButton"),
    ("daily bonus: CLOSE", "DailyBonusClose"),
    ("mission menu: FREE CASH", "FreeCashButton"),
    ("free cash: CLOSE", "FreeCashClose"),
    ("mission menu: SETTINGS", "SettingsButton"),
    ("mission settings: CLOSE", "SettingsClose"),
    ("mission menu: EXIT asks", "ExitButton"),
    ("mission exit: NO stays", "QuitNo"),
    ("mission menu: MAIN MENU goes back", "MainMenuButton"),
    ("wait:2", None),
    ("the intro again (the mission menu asks for it), skipped", "SkipButton"),
    ("main menu again: PLAY", "PlayButton"),
    ("level grid: BACK", "LevelBackButton"),
]


class Game:
    def __init__(self, screen, log_path, keys_log):
        self.screen = screen
        self.log_path = log_path
        self.keys_log = keys_log
        self.seen = 0
        self.focus = None
        self.pressed = []
        # (from, key) -> to, as learned
        self.edges = {}
        self.adverts = 0

    def read(self):
        try:
            with open(self.log_path) as f:
                lines = f.read().splitlines()
        except OSError:
            return
        for line in lines[self.seen:]:
            m = re.search(r"focus: pressed (\S+)", line)
            if m:
                self.pressed.append(m.group(1))
                continue
            m = re.search(r"focus: (\S+)$", line)
            if m and not line.rstrip().endswith("focus: back"):
                self.focus = m.group(1)
        self.seen = len(lines)

    def key(self, k, settle=0.45):
        self.read()
        before = self.focus
        self.screen.tap(k)
        time.sleep(settle)
        self.read()
        self.keys_log.write("%s: %s -> %s\n" % (k, before, self.focus))
        self.keys_log.flush()
        if k in ARROWS and before is not None:
            self.edges[(before, k)] = self.focus
        return self.focus

    def path_to(self, target):
        """Arrow keys from the focus to `target` over the learned edges."""
        start = self.focus
        prev = {start: None}
        q = deque([start])
        while q:
            n = q.popleft()
            if n == target:
                keys = []
                while prev[n] is not None:
                    n, k = prev[n]
                    keys.append(k)
                return list(reversed(keys))
            for k in ARROWS:
                m = self.edges.get((n, k))
                if m is not None and m not in prev:
                    prev[m] = (n, k)
                    q.append(m)
        return None

    def go_to(self, target, budget=40):
        """Moves the focus to `target` by arrows; True when it got there."""
        self.read()
        if self.focus is None:
            self.key("Down")  # the first arrow shows where the focus is
        for _ in range(budget):
            if self.focus == target:
                return True
            # A full-screen advert came up (the game's placements: settings,
            # more games, exit...): its CLOSE has the focus; Enter closes it.
            if self.focus in INTERRUPTIONS and target not in INTERRUPTIONS:
                self.adverts += 1
                self.key("Return", settle=1.2)
                continue
            path = self.path_to(target)
            if path:
                self.key(path[0])
                continue
            # Explore: an arrow not yet tried from a control the focus can reach.
            untried = [k for k in ARROWS if (self.focus, k) not in self.edges]
            if untried:
                self.key(untried[0])
                continue
            frontier = None
            for (n, _k), _m in list(self.edges.items()):
                if any((n, k) not in self.edges for k in ARROWS):
                    p = self.path_to(n)
                    if p is not None and (frontier is None or len(p) < len(frontier)):
                        frontier = p
            if not frontier:
                return False
            self.key(frontier[0])
        return self.focus == target


def main():
    ap = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    ap.add_argument("--out", required=True)
    ap.add_argument("--binary", default=os.path.join(ROOT, "build", "ci", "app", "curbside"))
    a = ap.parse_args()
    os.makedirs(a.out, exist_ok=True)
    for name in os.listdir(a.out):
        if name.startswith("shot_") and name.endswith(".png"):
            os.remove(os.path.join(a.out, name))
    n = dk.free_display()
    xvfb = subprocess.Popen(["Xvfb", ":%d" % n, "-screen", "0", "1280x720x24", "-nolisten", "tcp"],
                            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    game = None
    g = None
    steps = []
    ok = False
    try:
        for _ in range(100):
            if os.path.exists("/tmp/.X11-unix/X%d" % n):
                break
            time.sleep(0.05)
        env = dict(os.environ, DISPLAY=":%d" % n, SDL_AUDIODRIVER="dummy")
        env.pop("WAYLAND_DISPLAY", None)
        prefs = os.path.join(a.out, "prefs.db")
        if os.path.exists(prefs):
            os.remove(prefs)
        log_path = os.path.join(a.out, "game.log")
        game = subprocess.Popen([a.binary, "--web-base", "http://127.0.0.1:9", "--prefs", prefs,
                                 "--events"], env=env, stdout=open(os.path.join(a.out, "events.jsonl"), "w"),
                                stderr=open(log_path, "w"))
        screen = dk.Screen(":%d" % n, a.out)
        window = None
        started = time.monotonic()
        while window is None and time.monotonic() - started < 30:
            window = screen.find_window("Curbside")
            time.sleep(0.1)
        if window is None:
            raise RuntimeError("the game's window did not appear")
        # The menu first: on a busy machine the splash takes a while.
        while time.monotonic() - started < 60:
            with open(log_path) as f:
                if "scene 'MainMenu' loaded" in f.read():
                    break
            time.sleep(0.2)
        time.sleep(1.0)
        screen.focus(window)  # once it is mapped for sure
        g = Game(screen, log_path, open(os.path.join(a.out, "keys.log"), "w"))
        ok = True
        for what, target in TOUR:
            if what.startswith("wait:"):
                time.sleep(float(what[5:]))
                continue
            reached = g.go_to(target)
            step = {"step": what, "control": target, "reached": reached}
            if reached:
                pressed_before = len(g.pressed)
                g.key("Return", settle=1.2)
                step["pressed"] = g.pressed[pressed_before:]
                step["focus_after"] = g.focus
                time.sleep(0.3)
                screen.shot(re.sub(r"[^a-z0-9]+", "_", what.lower())[:40])
            else:
                step["focus_was"] = g.focus
                ok = False
            steps.append(step)
            print(json.dumps(step), flush=True)
            if not reached:
                break
        g.read()
        ok = ok and g.focus in ("PlayButton", "SettingsButton", "LevelBackButton")
        for t in screen.shot_threads:
            t.join()
    finally:
        if game is not None and game.poll() is None:
            game.terminate()
            try:
                game.wait(timeout=15)
            except subprocess.TimeoutExpired:
                game.kill()
        xvfb.terminate()
        xvfb.wait()
    with open(os.path.join(a.out, "tour.json"), "w") as f:
        json.dump({"ok": ok, "steps": steps, "adverts_closed": g.adverts if g else 0}, f,
                  indent=2)
    print("tour %s: %d steps" % ("complete" if ok else "FAILED", len(steps)))
    return 0 if ok else 1


if __name__ == "__main__":
    sys.exit(main())
