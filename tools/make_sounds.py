#!/usr/bin/env python3
"""Writes Curbside's sounds to assets/sounds/ as mono 16-bit 22050 Hz WAV files.

Everything is synthesised here from sine partials, envelopes and seeded noise,
so the same script always writes the same files. The build does not run it:
its output is committed. Run it again after changing a sound:

    python3 tools/make_sounds.py            # writes into assets/sounds/
    python3 tools/make_sounds.py --out DIR  # writes elsewhere

The two music loops and the looping sounds (siren, car engine) are rendered
on a circular buffer: a note that rings past the end of the loop carries on
from its start, and each loop lasts a whole number of beats (and a whole
number of every steady tone's periods), so the seam joins without a click.

Standard library only.
"""

import argparse
import math
import os
import random
import struct
import wave

RATE = 22050
TWO_PI = 2.0 * math.pi


def midi(note):
    """Frequency in Hz of a MIDI note number (69 = A4 = 440 Hz)."""
    return 440.0 * 2.0 ** ((note - 69) / 12.0)


class Track:
    """A buffer of float samples; `circular` wraps what runs past the end."""

    def __init__(self, seconds=None, samples=None, circular=False):
        self.n = samples if samples is not None else int(round(seconds * RATE))
        self.data = [0.0] * self.n
        self.circular = circular

    def add(self, start, values):
        start = int(start)
        data, n = self.data, self.n
        for i, v in enumerate(values):
            j = start + i
            if self.circular:
                j %= n
            elif j >= n:
                break
            data[j] += v


def env_adsr(count, attack, decay, sustain, gate, release):
    """Envelope of `count` samples: attack, decay to `sustain` for the gate,
    then release to zero. Times in seconds; it always starts and ends at 0."""
    a, d, g, r = (max(1, int(x * RATE)) for x in (attack, decay, gate, release))
    out = []
    level = 0.0
    for i in range(count):
        if i < a:
            level = 0.5 - 0.5 * math.cos(math.pi * i / a)
        elif i < a + d:
            level = 1.0 - (1.0 - sustain) * (i - a) / d
        elif i < g:
            level = sustain
        else:
            k = i - g
            level = sustain * (0.5 + 0.5 * math.cos(math.pi * k / r)) if k < r else 0.0
        out.append(level)
    return out


def env_perc(count, attack, tau):
    """Percussive envelope: a short raised-cosine attack, exponential decay
    with time constant `tau`, and a 10 ms fade to zero at the end."""
    a = max(1, int(attack * RATE))
    fade = min(count, int(0.01 * RATE))
    out = []
    for i in range(count):
        v = 0.5 - 0.5 * math.cos(math.pi * i / a) if i < a else 1.0
        v *= math.exp(-max(0, i - a) / (tau * RATE))
        if i >= count - fade:
            v *= (count - i) / fade
        out.append(v)
    return out


def tone(freq, count, partials, envelope, vibrato=(0.0, 0.0)):
    """Additive tone: `partials` are (frequency multiple, amplitude, decay
    time constant or None) under a shared envelope; `vibrato` is
    (rate Hz, depth in semitones)."""
    rate, depth = vibrato
    out = []
    phase = 0.0
    for i in range(count):
        t = i / RATE
        f = freq * (2.0 ** (depth * math.sin(TWO_PI * rate * t) / 12.0) if depth else 1.0)
        phase += TWO_PI * f / RATE
        v = 0.0
        for mult, amp, tau in partials:
            p = amp * math.sin(phase * mult)
            if tau:
                p *= math.exp(-t / tau)
            v += p
        out.append(v * envelope[i])
    return out


def noise(count, rng, smooth):
    """White noise through a one-pole low-pass; `smooth` in 0..1 (0 = none)."""
    out, y = [], 0.0
    for _ in range(count):
        y = smooth * y + (1.0 - smooth) * (rng.random() * 2.0 - 1.0)
        out.append(y)
    return out


def highpass(values, amount):
    """Difference of the signal and its one-pole low-pass: keeps the hiss."""
    out, y = [], 0.0
    for v in values:
        y = amount * y + (1.0 - amount) * v
        out.append(v - y)
    return out


# ---------------------------------------------------------------- instruments


def bell(freq, seconds, amp):
    n = int(seconds * RATE)
    partials = [(1.0, 1.0, seconds * 0.45), (2.0, 0.35, seconds * 0.25),
                (3.01, 0.15, seconds * 0.15), (4.2, 0.06, seconds * 0.1)]
    return [amp * v for v in tone(freq, n, partials, env_perc(n, 0.004, seconds * 0.6))]


def pluck(freq, seconds, amp, tau=0.25):
    n = int(seconds * RATE)
    partials = [(1.0, 1.0, None), (2.0, 0.3, tau * 0.5), (3.0, 0.12, tau * 0.3)]
    return [amp * v for v in tone(freq, n, partials, env_perc(n, 0.005, tau))]


def pad(freq, gate, amp):
    release = 0.5
    n = int((gate + release) * RATE)
    env = env_adsr(n, 0.25, 0.2, 0.8, gate, release)
    # Two slightly detuned sines beat slowly: a soft chorus.
    partials = [(1.0, 0.6, None), (1.004, 0.4, None), (2.0, 0.12, None)]
    return [amp * v for v in tone(freq, n, partials, env)]


def bass(freq, gate, amp):
    release = 0.06
    n = int((gate + release) * RATE)
    env = env_adsr(n, 0.008, 0.12, 0.6, gate, release)
    partials = [(1.0, 1.0, None), (2.0, 0.45, 0.2), (3.0, 0.2, 0.1), (4.0, 0.1, 0.06)]
    return [amp * v for v in tone(freq, n, partials, env)]


def lead(freq, gate, amp):
    release = 0.08
    n = int((gate + release) * RATE)
    env = env_adsr(n, 0.012, 0.1, 0.7, gate, release)
    partials = [(1.0, 1.0, None), (3.0, 0.18, None), (5.0, 0.05, None), (2.0, 0.15, None)]
    return [amp * v for v in tone(freq, n, partials, env, vibrato=(5.5, 0.08))]


def kick(amp):
    n = int(0.28 * RATE)
    out, phase = [], 0.0
    env = env_perc(n, 0.002, 0.09)
    for i in range(n):
        t = i / RATE
        f = 45.0 + 85.0 * math.exp(-t / 0.03)
        phase += TWO_PI * f / RATE
        out.append(amp * math.sin(phase) * env[i])
    return out


def hat(rng, amp):
    n = int(0.06 * RATE)
    env = env_perc(n, 0.001, 0.015)
    hiss = highpass(noise(n, rng, 0.0), 0.6)
    return [amp * h * e for h, e in zip(hiss, env)]


def clap(rng, amp):
    n = int(0.18 * RATE)
    env = env_perc(n, 0.002, 0.05)
    body = highpass(noise(n, rng, 0.35), 0.9)
    return [amp * b * e for b, e in zip(body, env)]


# -------------------------------------------------------------------- music


def menu_music():
    """Calm loop in C major, 98 beats a minute, four bars: C, Am, F, G."""
    beat = RATE * 60 // 98  # 13500 samples, a whole number
    track = Track(samples=beat * 16, circular=True)
    bt = beat / RATE
    chords = [(60, 64, 67), (57, 60, 64), (53, 57, 60), (55, 59, 62)]
    for bar, chord in enumerate(chords):
        start = bar * 4 * beat
        for note in chord:
            track.add(start, pad(midi(note), 4 * bt - 0.3, 0.10))
        root = chord[0] if chord[0] >= 55 else chord[0] + 12
        for b in (0, 2):
            track.add(start + b * beat, bass(midi(root - 24), 1.6 * bt, 0.30))
        tones = [chord[0], chord[1], chord[2], chord[0] + 12]
        for step, idx in enumerate((0, 1, 2, 3, 2, 1, 2, 1)):
            track.add(start + step * beat // 2, pluck(midi(tones[idx]), 0.6, 0.09, tau=0.18))
    melody = [  # (MIDI note, beats), one bar per line
        (79, 1.5), (76, 0.5), (74, 1), (72, 1),
        (72, 1.5), (74, 0.5), (76, 2),
        (81, 1.5), (79, 0.5), (77, 1), (81, 1),
        (79, 2), (74, 1), (71, 1),
    ]
    pos = 0.0
    for note, beats in melody:
        track.add(int(pos * beat), bell(midi(note), max(0.6, beats * bt * 1.3), 0.16))
        pos += beats
    return track.data


def ingame_music():
    """Driving loop in A minor, 140 beats a minute, eight bars: Am F C G
    twice, the second time with a lead melody."""
    beat = RATE * 60 // 140  # 9450 samples
    track = Track(samples=beat * 32, circular=True)
    bt = beat / RATE
    rng = random.Random(140)
    chords = [(57, 60, 64), (53, 57, 60), (60, 64, 67), (55, 59, 62)] * 2
    for bar, chord in enumerate(chords):
        start = bar * 4 * beat
        root = chord[0] - 24 if chord[0] >= 60 else chord[0] - 12
        for eighth in range(8):
            note = root + (12 if eighth in (2, 6) else 0)
            track.add(start + eighth * beat // 2, bass(midi(note), 0.45 * bt, 0.22))
        for b in range(4):
            track.add(start + b * beat, kick(0.45))
            track.add(start + b * beat + beat // 2, hat(rng, 0.10))
            if b in (1, 3):
                track.add(start + b * beat, clap(rng, 0.10))
        for b in (1, 3):  # off-beat chord stabs
            for note in chord:
                track.add(start + b * beat + beat // 2, pluck(midi(note + 12), 0.35, 0.05, 0.12))
        for note in chord:
            track.add(start, pad(midi(note), 4 * bt - 0.3, 0.045))
    melody = [
        (69, 1), (72, 0.5), (74, 0.5), (76, 1), (79, 1),
        (81, 1.5), (79, 0.5), (76, 1), (74, 1),
        (76, 1), (79, 1), (84, 1), (81, 1),
        (79, 1.5), (76, 0.5), (74, 1), (71, 1),
    ]
    pos = 16.0
    for note, beats in melody:
        track.add(int(pos * beat), lead(midi(note), beats * bt * 0.85, 0.12))
        pos += beats
    return track.data


# --------------------------------------------------------------------- cues


def button_click():
    n = int(0.06 * RATE)
    env = env_perc(n, 0.001, 0.012)
    return tone(1500.0, n, [(1.0, 1.0, None), (2.0, 0.25, 0.005)], env)


def police_siren():
    """Two wails of one second, 950 +/- 350 Hz. The frequency's swing adds no
    whole cycles over a whole wail, so the tone is 1900 cycles long and loops."""
    seconds, wail = 2.0, 1.0
    n = int(seconds * RATE)
    out = []
    for i in range(n):
        t = i / RATE
        # Phase of 950 Hz plus the integral of 350 sin(2 pi t / wail - pi/2).
        phase = TWO_PI * 950.0 * t - 350.0 * wail * math.sin(TWO_PI * t / wail)
        v = math.sin(phase) + 0.45 * math.sin(2 * phase) + 0.2 * math.sin(3 * phase)
        out.append(0.6 * v)
    return out


def level_complete():
    track = Track(seconds=2.0)
    for k, note in enumerate((72, 76, 79)):
        track.add(k * int(0.12 * RATE), bell(midi(note), 0.5, 0.5))
    for note in (72, 76, 79, 84):
        track.add(int(0.36 * RATE), bell(midi(note), 1.6, 0.3))
    return track.data


def game_over():
    track = Track(seconds=2.1)
    notes = [(67, 0.3), (66, 0.3), (65, 0.3), (64, 1.0)]
    pos = 0.0
    for k, (note, seconds) in enumerate(notes):
        last = k == len(notes) - 1
        n = int((seconds + 0.15) * RATE)
        env = env_adsr(n, 0.02, 0.1, 0.75, seconds, 0.15)
        partials = [(1.0, 1.0, None), (2.0, 0.3, None), (3.0, 0.2, None), (5.0, 0.05, None)]
        vib = (5.0, 0.3) if last else (0.0, 0.0)
        track.add(int(pos * RATE), [0.45 * v for v in tone(midi(note), n, partials, env, vib)])
        pos += seconds
    return track.data


def wrong_parking():
    track = Track(seconds=0.5)
    for start, note, seconds in ((0.0, 64, 0.16), (0.2, 60, 0.22)):
        n = int((seconds + 0.06) * RATE)
        env = env_adsr(n, 0.008, 0.05, 0.7, seconds, 0.06)
        partials = [(float(k), 1.0 / k, None) for k in range(1, 7)]
        track.add(int(start * RATE), [0.35 * v for v in tone(midi(note), n, partials, env)])
    return track.data


def right_parking():
    track = Track(seconds=0.8)
    track.add(0, bell(midi(76), 0.4, 0.5))
    track.add(int(0.13 * RATE), bell(midi(81), 0.65, 0.55))
    return track.data


def countdown_tick():
    n = int(0.18 * RATE)
    return tone(880.0, n, [(1.0, 1.0, None), (2.0, 0.3, 0.03)], env_perc(n, 0.002, 0.05))


def countdown_go():
    track = Track(seconds=0.7)
    for note, amp in ((81, 0.45), (88, 0.3), (93, 0.15)):
        track.add(0, bell(midi(note), 0.7, amp))
    return track.data


def car_crash():
    rng = random.Random(7)
    n = int(0.9 * RATE)
    track = Track(samples=n)
    # The thud of the body.
    thud, phase = [], 0.0
    for i in range(int(0.3 * RATE)):
        t = i / RATE
        phase += TWO_PI * (40.0 + 50.0 * math.exp(-t / 0.05)) / RATE
        thud.append(0.8 * math.sin(phase) * math.exp(-t / 0.08))
    thud = [v * e for v, e in zip(thud, env_perc(len(thud), 0.002, 10.0))]
    track.add(0, thud)
    # The crunch: noise that darkens as it dies away.
    env = env_perc(n, 0.003, 0.18)
    crunch, y = [], 0.0
    for i in range(n):
        smooth = 0.3 + 0.6 * i / n
        y = smooth * y + (1.0 - smooth) * (rng.random() * 2.0 - 1.0)
        crunch.append(0.7 * y * env[i])
    track.add(0, crunch)
    # Rattling metal: a few inharmonic partials that ring briefly.
    for _ in range(6):
        f = rng.uniform(500.0, 2400.0)
        start = int(rng.uniform(0.0, 0.12) * RATE)
        m = int(0.3 * RATE)
        track.add(start, [0.12 * v for v in tone(f, m, [(1.0, 1.0, None)], env_perc(m, 0.001, 0.05))])
    return track.data


def star_collect():
    track = Track(seconds=0.5)
    n = int(0.08 * RATE)
    sweep, phase = [], 0.0
    env = env_perc(n, 0.002, 0.05)
    for i in range(n):
        phase += TWO_PI * (1200.0 + 1200.0 * i / n) / RATE
        sweep.append(0.25 * math.sin(phase) * env[i])
    track.add(0, sweep)
    track.add(int(0.06 * RATE), bell(midi(84), 0.44, 0.45))
    track.add(int(0.06 * RATE), bell(midi(91), 0.44, 0.25))
    return track.data


def car_engine():
    """One second of idle rumble for the vehicle controller's looping source:
    harmonics of 50 Hz pulsing at 25 Hz, every one a whole number of cycles in
    the loop; the noise is filtered round the loop so that it joins too.
    Played with a pitch that follows the car's speed."""
    rng = random.Random(50)
    n = RATE
    phases = [rng.uniform(0.0, TWO_PI) for _ in range(12)]
    hiss = [rng.random() * 2.0 - 1.0 for _ in range(n)]
    smooth, y = 0.95, 0.0
    for _ in range(2):  # the second pass starts from where the first ended
        filtered = []
        for v in hiss:
            y = smooth * y + (1.0 - smooth) * v
            filtered.append(y)
    out = []
    for i in range(n):
        t = i / RATE
        v = sum(math.sin(TWO_PI * 50.0 * k * t + phases[k - 1]) / k for k in range(1, 13))
        v *= 1.0 + 0.35 * math.sin(TWO_PI * 25.0 * t)
        out.append(v + 3.0 * filtered[i])
    return out


# ------------------------------------------------------------------- output

# file name -> (maker, peak level of the written file, 0..1)
SOUNDS = {
    "menu_music.wav": (menu_music, 0.5),
    "ingame_music.wav": (ingame_music, 0.5),
    "button_click.wav": (button_click, 0.5),
    "police_siren.wav": (police_siren, 0.45),
    "level_complete.wav": (level_complete, 0.6),
    "game_over.wav": (game_over, 0.55),
    "wrong_parking.wav": (wrong_parking, 0.55),
    "right_parking.wav": (right_parking, 0.6),
    "countdown_tick.wav": (countdown_tick, 0.55),
    "countdown_go.wav": (countdown_go, 0.65),
    "car_crash.wav": (car_crash, 0.7),
    "star_collect.wav": (star_collect, 0.55),
    "car_engine.wav": (car_engine, 0.5),
}


def write_wav(path, values, peak):
    top = max(abs(v) for v in values) or 1.0
    scale = peak * 32767.0 / top
    frames = struct.pack("<%dh" % len(values), *(int(round(v * scale)) for v in values))
    with wave.open(path, "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(RATE)
        w.writeframes(frames)


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--out", default=os.path.join(here, "..", "assets", "sounds"))
    args = parser.parse_args()
    os.makedirs(args.out, exist_ok=True)
    for name, (make, peak) in SOUNDS.items():
        values = make()
        write_wav(os.path.join(args.out, name), values, peak)
        print("%-20s %6.2f s" % (name, len(values) / RATE))


if __name__ == "__main__":
    main()
