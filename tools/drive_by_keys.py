#!/usr/bin/env python3
"""Drives a level of Curbside in a real X window with key events alone.

Starts a private X server (Xvfb) with one screen of the window's size, runs
`curbside --level N --events --telemetry FILE` in it, closes any pop-up with
Enter and drives with the arrow keys, sent as X key events through the XTEST
extension, the way a keyboard would send them. It decides the keys each game
step from the car's state the game writes to its telemetry file (position,
heading, speed: what a player reads off the screen) and the road's line from
the level's file (the map a player learns from the screen): steer towards the
next point of the line, hold the line's speed, crawl into the bay. It ends
when the game prints its "complete" event (a success) or the level fails or
time runs out (a failure), taking screenshots of the window along the way.

With --mission M it plays taxi mission M (level from --level) instead: the
line is the mission's course route up to its last drop-off (from
assets/missions/missions.txt), and the driver brakes to a stop at each
pick-up and drop-off and waits there for the game's "pick_up" or
"drop_off" event before it drives on.

Needs Xvfb (Debian package xvfb) and python3-xlib; nothing else. Usage:
  tools/drive_by_keys.py --out DIR [--binary build/ci/app/curbside]
                         [--level 5] [--mission M] [--follow line|arrow] [--react 0.15]
                         [--size 1280x720] [--timeout 240]
                         [-- extra curbside flags]
With --from-first-start the game starts as a new player meets it: an empty
store, no --level, the sample web server on loopback (so the age, consent
and IP dialogs come up), and the menus are crossed with Enter alone: every
press goes to the control the game focuses first (the intro's SKIP, each
dialog's safe answer, PLAY, the level grid's NEXT, the car screen's PLAY,
the steering chooser), which the game's log names ("focus: pressed ...").
Exit code 0 when the level completes, 1 when it does not, 2 for bad usage.
DIR gets: events.jsonl (the game's stdout), telemetry.jsonl, keys.log (every
key change with its game frame), game.log (stderr), shot_*.png, result.json.
"""

import argparse
import json
import math
import os
import re
import signal
import struct
import subprocess
import sys
import threading
import time
import zlib

try:
    from Xlib import X, XK, display as xdisplay
    from Xlib.ext import xtest
except ImportError:
    sys.exit("drive_by_keys: needs python3-xlib (apt-get install python3-xlib)")

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(HERE)

# The driver's rules, from the key-only driver of the game's tests.
REACH_M = 6.0           # a line point within this is passed: aim at the next
STEER_DEAD_RAD = 0.04   # no steering key within this of the aim
TOP_KMH = 45.0          # never faster than this, whatever the line says
BAY_KMH = 12.0          # the last point: at most this, less as it nears
GRACE_S = 8.0           # after the level ends, time to screenshot the panels


def read_mission(mode, level):
    """A taxi mission's course number and its stops: [(route index, event)]."""
    path = os.path.join(ROOT, "assets", "missions", "missions.txt")
    course, stops, mine = None, [], False
    with open(path, encoding="utf-8") as f:
        for line in f:
            line = line.split("#", 1)[0].strip()
            if line.startswith("mission "):
                mine = (re.search(r"\bmode=(\d+)", line).group(1) == str(mode) and
                        re.search(r"\bnumber=(\d+)", line).group(1) == str(level))
                if mine:
                    course = int(re.search(r"\bcourse=(\d+)", line).group(1))
            elif mine and line.startswith("fare "):
                stops.append((int(re.search(r"\bpickup=(\d+)", line).group(1)), "pick_up"))
                stops.append((int(re.search(r"\bdropoff=(\d+)", line).group(1)), "drop_off"))
    if course is None:
        sys.exit("drive_by_keys: %s has no mission mode %d level %d" % (path, mode, level))
    return course, stops


def read_line_points(level):
    """The level's driving line: (x, z, km/h) in driving order, from its file."""
    path = os.path.join(ROOT, "assets", "levels", "level%02d.txt" % level)
    points = []
    with open(path, encoding="utf-8") as f:
        for line in f:
            line = line.split("#", 1)[0].strip()
            if not line.startswith("waypoint "):
                continue
            pos = re.search(r"\bpos=([-0-9.e]+),([-0-9.e]+),([-0-9.e]+)", line)
            speed = re.search(r"\bspeed=([-0-9.e]+)", line)
            kmh = float(speed.group(1)) if speed else 60.0
            points.append((float(pos.group(1)), float(pos.group(3)), kmh if kmh > 0 else 10.0))
    if not points:
        sys.exit("drive_by_keys: %s has no waypoint lines to drive along" % path)
    return points


class Driver:
    """Keys from the car's state: the key-only driver's rules. `stops`: the
    line points (index, event) where it must stop until `event` comes."""

    def __init__(self, points, stops=()):
        self.points = points
        self.next = 0
        self.stops = list(stops)

    def heard(self, event):
        """A game event: the stop waiting for it is done."""
        if self.stops and self.stops[0][1] == event:
            self.stops.pop(0)

    def keys(self, car):
        x, z = car["x"], car["z"]
        if self.stops:
            sx, sz, _ = self.points[self.stops[0][0]]
            stop_dist = math.hypot(sx - x, sz - z)
            speed = car["speed_kmh"]
            if stop_dist < 1.5:  # at the stop: brake to rest, then wait
                return {"Right": False, "Left": False, "Up": False, "Down": speed > 0.5}
        pts = self.points
        while self.next + 1 < len(pts) and math.hypot(pts[self.next][0] - x,
                                                      pts[self.next][1] - z) < REACH_M:
            self.next += 1
        tx, tz, kmh = pts[self.next]
        dx, dz = tx - x, tz - z
        dist = math.hypot(dx, dz)
        heading = math.radians(car["heading"])
        aim = math.atan2(dx, dz) if dist > 1e-4 else heading
        angle = (aim - heading + math.pi) % (2 * math.pi) - math.pi  # > 0: to the right
        last = self.next + 1 == len(pts)
        speed = car["speed_kmh"]
        want = min(kmh, TOP_KMH)
        if last:
            want = min(BAY_KMH, dist * 2.0)
        if self.stops:
            want = min(want, max(4.0, stop_dist * 1.5))
        return {
            "Right": angle > STEER_DEAD_RAD,
            "Left": angle < -STEER_DEAD_RAD,
            "Up": speed < want - 1.0,
            "Down": speed > want + 4.0 or (last and dist < 1.0 and speed > 0.5),
        }


# A newcomer's rules: what the arrow and the speedometer tell them.
REACT_S = 0.15          # real seconds between two decisions
ARROW_DEAD_DEG = 5.0    # the arrow this close to straight ahead: no steering
CRUISE_KMH = 50.0       # the speed a newcomer settles at
TURN_KMH = 30.0         # ... while the arrow points well aside
TURN_DEG = 20.0         # "well aside"
STOP_M = 2.0            # this close to the last target: stop


class Newcomer:
    """Keys from the guide arrow alone, decided at a human pace. At the end
    of a bay level the bay is in sight: brake for it, stop once inside, and
    back up into it after overshooting (the arrow's last target goes once
    the car reaches it; a player still sees where the bay is)."""

    def __init__(self, react=REACT_S):
        self.react = react
        self.decided_at = -1.0
        self.held = {"Right": False, "Left": False, "Up": False, "Down": False}
        self.bay = None  # (x, z) of the last target seen on a bay level

    def keys(self, car, now):
        if now - self.decided_at < self.react:
            return self.held
        self.decided_at = now
        heading = car["heading"]
        arrow = car.get("arrow_heading")
        if arrow is None and "target_x" in car:
            # A game that does not report its arrow drew it at the target.
            arrow = math.degrees(math.atan2(car["target_x"] - car["x"], car["target_z"] - car["z"]))
        err = ((arrow if arrow is not None else heading) - heading + 180.0) % 360.0 - 180.0
        speed = car["speed_kmh"]
        want = TURN_KMH if abs(err) > TURN_DEG else CRUISE_KMH
        right, left = err > ARROW_DEAD_DEG, err < -ARROW_DEAD_DEG
        up, down = speed < want - 1.0, speed > want + 6.0
        if "bay_fill" in car and "target_x" in car:
            self.bay = (car["target_x"], car["target_z"])
        if "bay_fill" in car and self.bay is not None:
            dx, dz = self.bay[0] - car["x"], self.bay[1] - car["z"]
            dist = math.hypot(dx, dz)
            h = math.radians(heading)
            ahead = dx * math.sin(h) + dz * math.cos(h)  # metres in front of the car
            if dist < 40.0:
                want = min(want, 3.0 + dist * 0.5)
                up, down = speed < want - 1.0, speed > want + 3.0
            if car.get("bay_fill", 0) > 0.0:
                right = left = up = False
                down = speed > 0.5
            elif dist < 10.0 and ahead < -0.5:
                # Past it: straight back in, slowly.
                right = left = up = False
                down = speed > -4.0
        self.held = {"Right": right, "Left": left, "Up": up, "Down": down}
        return self.held


def write_png(path, width, height, bgrx):
    """A 24-bit PNG from the X server's 32-bit BGRX rows."""
    rows = bytearray()
    stride = width * 4
    for y in range(height):
        row = bgrx[y * stride:(y + 1) * stride]
        rgb = bytearray(width * 3)
        rgb[0::3] = row[2::4]
        rgb[1::3] = row[1::4]
        rgb[2::3] = row[0::4]
        rows += b"\x00" + rgb

    def chunk(kind, data):
        return (struct.pack(">I", len(data)) + kind + data +
                struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF))

    with open(path, "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n")
        f.write(chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0)))
        f.write(chunk(b"IDAT", zlib.compress(bytes(rows), 3)))
        f.write(chunk(b"IEND", b""))


class Screen:
    """The X server's screen: key events and pictures. Pictures are taken on a
    thread of their own with its own connection, so the keys never wait."""

    KEYS = ("Up", "Down", "Left", "Right", "Return")

    def __init__(self, name, out):
        self.out = out
        self.d = xdisplay.Display(name)
        self.name = name
        self.codes = {k: self.d.keysym_to_keycode(XK.string_to_keysym(k)) for k in self.KEYS}
        self.held = {k: False for k in self.KEYS}
        self.shots = []
        self.shot_threads = []

    def find_window(self, title):
        def walk(w):
            try:
                if (w.get_wm_name() or "").startswith(title):
                    return w
                for c in w.query_tree().children:
                    found = walk(c)
                    if found:
                        return found
            except Exception:  # a window that went away while we looked
                return None
            return None
        return walk(self.d.screen().root)

    def focus(self, window):
        geo = window.get_geometry()
        window.warp_pointer(geo.width // 2, geo.height // 2)
        window.set_input_focus(X.RevertToParent, X.CurrentTime)
        self.d.sync()

    def set_key(self, key, down):
        if self.held[key] == down:
            return False
        xtest.fake_input(self.d, X.KeyPress if down else X.KeyRelease, self.codes[key])
        self.d.flush()
        self.held[key] = down
        return True

    def tap(self, key):
        self.set_key(key, True)
        time.sleep(0.12)
        self.set_key(key, False)

    def release_all(self):
        for k in self.KEYS:
            self.set_key(k, False)

    def shot(self, label):
        path = os.path.join(self.out, "shot_%02d_%s.png" % (len(self.shots) + 1, label))
        self.shots.append(path)

        def take():
            d = xdisplay.Display(self.name)
            root = d.screen().root
            geo = root.get_geometry()
            img = root.get_image(0, 0, geo.width, geo.height, X.ZPixmap, 0xFFFFFFFF)
            write_png(path, geo.width, geo.height, img.data)
            d.close()

        t = threading.Thread(target=take)
        t.start()
        self.shot_threads.append(t)


def free_display():
    for n in range(70, 200):
        if not os.path.exists("/tmp/.X11-unix/X%d" % n) and not os.path.exists("/tmp/.X%d-lock" % n):
            return n
    sys.exit("drive_by_keys: no free X display number")


def main():
    ap = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    ap.add_argument("--out", required=True, help="folder for the logs and screenshots")
    ap.add_argument("--binary", default=os.path.join(ROOT, "build", "ci", "app", "curbside"))
    ap.add_argument("--level", type=int, default=5, choices=range(1, 11), metavar="1..10")
    ap.add_argument("--follow", default="line", choices=("line", "arrow"),
                    help="drive by the level's line (a practised player) or by the arrow alone")
    ap.add_argument("--react", type=float, default=REACT_S,
                    help="--follow arrow: real seconds between the newcomer's decisions")
    ap.add_argument("--mission", type=int, default=0, choices=range(0, 4), metavar="1..3",
                    help="play taxi mission mode M, level from --level")
    ap.add_argument("--size", default="1280x720", help="the X screen and window, WxH")
    ap.add_argument("--timeout", type=float, default=240.0, help="real seconds before giving up")
    ap.add_argument("--shot-every", type=float, default=6.0,
                    help="real seconds between mid-drive screenshots (0: none)")
    ap.add_argument("--from-first-start", action="store_true",
                    help="start on an empty store and reach level 1 through the menus by keys")
    ap.add_argument("--server", default=os.path.join(ROOT, "build", "ci", "tools", "sampleserver",
                                                     "curbside-sample-server"),
                    help="the sample web server (--from-first-start)")
    ap.add_argument("extra", nargs="*", help="more curbside flags, after --")
    a = ap.parse_args()
    m = re.fullmatch(r"(\d+)x(\d+)", a.size)
    if not m:
        ap.error("--size wants WxH, e.g. 1280x720")
    width, height = int(m.group(1)), int(m.group(2))
    if not os.access(a.binary, os.X_OK):
        ap.error("no game at %s: build it (cmake --build --preset ci --target curbside)" % a.binary)
    if a.from_first_start:
        a.level = 1  # where a new player's first game goes
    stops = []
    if a.mission:
        course, stops = read_mission(a.mission, a.level)
        points = read_line_points(course)[:stops[-1][0] + 1]
    else:
        points = read_line_points(a.level)
    os.makedirs(a.out, exist_ok=True)
    for name in os.listdir(a.out):
        if name.startswith("shot_") and name.endswith(".png"):
            os.remove(os.path.join(a.out, name))

    n = free_display()
    xvfb = subprocess.Popen(["Xvfb", ":%d" % n, "-screen", "0", "%dx%dx24" % (width, height),
                             "-nolisten", "tcp"], stdout=subprocess.DEVNULL,
                            stderr=subprocess.DEVNULL)
    game = None
    server = None
    result = {"level": a.level, "mission": a.mission, "follow": a.follow, "outcome": "none"}
    try:
        for _ in range(100):
            if os.path.exists("/tmp/.X11-unix/X%d" % n):
                break
            time.sleep(0.05)
        env = dict(os.environ, DISPLAY=":%d" % n, SDL_AUDIODRIVER="dummy")
        env.pop("WAYLAND_DISPLAY", None)
        telemetry_path = os.path.join(a.out, "telemetry.jsonl")
        prefs = os.path.join(a.out, "prefs.db")
        for stale in (telemetry_path, prefs):
            if os.path.exists(stale):
                os.remove(stale)
        if a.from_first_start:
            # Real HTTP on loopback, so the first start's dialogs come up.
            server = subprocess.Popen([a.server, "--port", "0"], stdout=subprocess.PIPE, text=True)
            origin = re.search(r"http://127\.0\.0\.1:\d+", server.stdout.readline()).group(0)
            cmd = [a.binary, "--web-base", origin, "--events", "--telemetry", telemetry_path,
                   "--prefs", prefs] + a.extra
        else:
            cmd = [a.binary, "--level", str(a.level), "--events", "--telemetry", telemetry_path,
                   "--prefs", prefs, "--web-base", "http://127.0.0.1:9"] + a.extra
        if a.mission:
            cmd += ["--mission", str(a.mission)]
        result["command"] = " ".join(cmd)
        started = time.monotonic()
        game = subprocess.Popen(cmd, env=env, stdout=subprocess.PIPE,
                                stderr=open(os.path.join(a.out, "game.log"), "w"), text=True)

        events = []  # (real seconds, event)
        events_log = open(os.path.join(a.out, "events.jsonl"), "w")

        def read_events():
            for line in game.stdout:
                events_log.write(line)
                events_log.flush()
                try:
                    events.append((time.monotonic() - started, json.loads(line)))
                except ValueError:
                    pass

        threading.Thread(target=read_events, daemon=True).start()

        screen = Screen(":%d" % n, a.out)
        window = None
        while window is None and time.monotonic() - started < 30 and game.poll() is None:
            window = screen.find_window("Curbside")
            time.sleep(0.1)
        if window is None:
            raise RuntimeError("the game's window did not appear")
        screen.focus(window)

        keys_log = open(os.path.join(a.out, "keys.log"), "w")
        driver = Driver(points, stops)
        newcomer = Newcomer(a.react)
        tele = None
        buf = ""
        car = None
        frames = []  # (real seconds, game frame) while driving
        seen = 0
        last_shot = 0.0
        paused_since = None
        last_tap = 0.0
        drive_started = None
        ended_at = None
        bay_shot = False
        checkpoints_shot = set()
        end_shots = []
        end_seen = 0
        advert_at = None
        advert_closed = 0.0
        menu_taps = 0
        log_path = os.path.join(a.out, "game.log")
        log_seen = 0
        pressed = []  # the controls Enter pressed in the menus, from the game's log
        waiting = None  # since when a newly focused control waits for Enter
        while game.poll() is None:
            now = time.monotonic() - started
            if now > a.timeout:
                result["outcome"] = "timeout"
                break
            if tele is None and os.path.exists(telemetry_path):
                tele = open(telemetry_path)
            fresh = False
            if tele is not None:
                buf += tele.read()
                while "\n" in buf:
                    line, buf = buf.split("\n", 1)
                    car = json.loads(line)
                    fresh = True
            for t, e in events[seen:]:
                seen += 1
                kind = e.get("event")
                if kind in ("pick_up", "drop_off"):
                    driver.heard(kind)
                    screen.shot(kind)
                if kind == "pick_up_stop":
                    screen.shot("at_the_customer")
                if kind == "checkpoint" and e.get("name") not in checkpoints_shot:
                    checkpoints_shot.add(e.get("name"))
                    screen.shot("at_" + e.get("name", "checkpoint"))
                if kind in ("complete", "fail") or "outcome" in e:
                    if ended_at is None:
                        ended_at = now
                        result["outcome"] = "complete" if kind == "complete" else kind
                        result["event"] = e
                        end_seen = seen - 1
                        screen.release_all()
            if ended_at is not None:
                # Parked, a moment later, once the window shows the green bay;
                # the end panel; the advert after it, whose Close Enter
                # presses once it shows; the panel again.
                if not end_shots and now - ended_at > 0.5:
                    end_shots.append("parked")
                    screen.shot("parked")
                if "panel" not in end_shots and now - ended_at > 2.8:
                    end_shots.append("panel")
                    screen.shot("end_panel")
                if advert_at is None and any(e.get("event") == "ad_placement" and e.get("shown")
                                             for _, e in events[end_seen:]):
                    advert_at = now
                if advert_at is not None and "advert" not in end_shots and now - advert_at > 3.0:
                    end_shots.append("advert")
                    screen.shot("advert")
                    time.sleep(0.2)
                    screen.tap("Return")
                    keys_log.write("Return (the advert's Close)\n")
                    advert_closed = time.monotonic() - started
                if "advert" in end_shots and now - advert_closed > 3.0:
                    screen.shot("end_panel_after_advert")
                    break
                if advert_at is None and now - ended_at > GRACE_S:
                    break
                time.sleep(0.02)
                continue
            if a.from_first_start:
                with open(log_path) as lf:
                    lines = lf.read().splitlines()
                for line in lines[log_seen:]:
                    m = re.search(r"focus: pressed (\S+)", line)
                    if m:
                        pressed.append(m.group(1))
                        keys_log.write("Return pressed %s\n" % m.group(1))
                        waiting = None
                    elif re.search(r"focus: (\S+)$", line):
                        # A control newly focused: a dialog or an advert came up.
                        waiting = waiting if waiting is not None else now
                log_seen = len(lines)
            # The menus: Enter, once a second, presses what the game focuses.
            if a.from_first_start and car is None:
                if now > 3.0 and now - last_tap > 1.0:
                    if menu_taps % 2 == 0:
                        screen.shot("menu")
                        time.sleep(0.15)
                    screen.tap("Return")
                    menu_taps += 1
                    last_tap = time.monotonic() - started
                time.sleep(0.02)
                continue
            # In the level, before the drive: a control the game focused (the
            # loading advert's CLOSE) waits for Enter, as a player would press it.
            if (a.from_first_start and waiting is not None and car.get("state") != "driving" and
                    now - waiting > 0.8 and now - last_tap > 1.0):
                screen.shot("before_drive")
                time.sleep(0.15)
                screen.tap("Return")
                last_tap = time.monotonic() - started
                waiting = None
            if car is None or not fresh:
                time.sleep(0.002)
                continue
            state = car.get("state")
            # A pop-up stops the game's clock: Enter presses its button.
            if state == "paused":
                screen.release_all()
                paused_since = paused_since if paused_since is not None else now
                if now - paused_since > 0.3 and now - last_tap > 1.0:
                    screen.shot("popup")
                    time.sleep(0.1)
                    screen.tap("Return")
                    keys_log.write("%d Return (a pop-up is up)\n" % car["frame"])
                    last_tap = time.monotonic() - started
                continue
            paused_since = None
            if state == "failed":
                result["outcome"] = "failed"
                screen.release_all()
                screen.shot("failed")
                time.sleep(3)
                break
            if state != "driving":
                continue
            if drive_started is None:
                drive_started = now
                result["drive_started_frame"] = car["frame"]
                screen.shot("go")
                last_shot = now
            frames.append((now, car["frame"]))
            wanted = newcomer.keys(car, now) if a.follow == "arrow" else driver.keys(car)
            for k, down in wanted.items():
                if screen.set_key(k, down):
                    keys_log.write("%d %s %s\n" % (car["frame"], k, "down" if down else "up"))
            if car.get("bay_fill", 0) > 0.05 and not bay_shot:
                bay_shot = True
                screen.shot("in_the_bay")
            if a.shot_every > 0 and now - last_shot > a.shot_every:
                last_shot = now
                screen.shot("drive_%03ds" % int(now - drive_started))
        if drive_started is not None and ended_at is not None:
            result["drive_seconds"] = round(ended_at - drive_started, 2)
        if len(frames) > 1:
            span = frames[-1][0] - frames[0][0]
            result["game_steps_per_second"] = round((frames[-1][1] - frames[0][1]) / span, 1)
        screen.release_all()
        for t in screen.shot_threads:
            t.join()
        result["screenshots"] = screen.shots
        if a.from_first_start:
            result["menu_presses"] = pressed
    except Exception as e:  # report whatever stopped the drive
        result["outcome"] = result.get("outcome") if result.get("outcome") != "none" else "error"
        result["error"] = str(e)
    finally:
        if game is not None and game.poll() is None:
            game.send_signal(signal.SIGTERM)  # SDL turns it into a quit: the summary follows
            try:
                game.wait(timeout=15)
            except subprocess.TimeoutExpired:
                game.kill()
                game.wait()
        time.sleep(0.3)
        if server is not None:
            server.terminate()
            server.wait()
        xvfb.terminate()
        xvfb.wait()
    try:
        with open(os.path.join(a.out, "events.jsonl")) as f:
            for line in f:
                if line.startswith('{"outcome"') or '"frames_drawn"' in line:
                    summary = json.loads(line)
                    result["fps_median"] = summary.get("fps_median")
                    result["frame_ms_p99"] = summary.get("frame_ms_p99")
    except (OSError, ValueError):
        pass
    with open(os.path.join(a.out, "result.json"), "w") as f:
        json.dump(result, f, indent=2)
    print(json.dumps(result))
    return 0 if result["outcome"] == "complete" else 1


if __name__ == "__main__":
    sys.exit(main())
