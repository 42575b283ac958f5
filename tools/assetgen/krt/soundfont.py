# SPDX-License-Identifier: GPL-3.0-or-later
"""The soundfont the seven MIDI pieces play with: only the General MIDI instruments they
use, each a few looped single-period waves (a tone rich or poor in overtones, and whether
it is plucked or held, is all that tells them apart), so the game needs no system
soundfont and its synthesiser holds a few kilobytes of samples.

Every wave is an exact sum of sines at a pitch that divides the sample rate, so a loop of
whole periods joins without a click, and the same numbers give the same bytes.
"""
import math
import os

import numpy as np

import audio
import genkit
from genkit import timecents

# Zones of every instrument: (root key, lowest key, highest key, highest key to keep free
# of aliasing). Three roots keep a wave within an octave or so of its own pitch.
ZONES = [(36, 0, 47, 47), (60, 48, 71, 71), (84, 72, 127, 96)]
POINTS_RATE = 32000  # about this many points a second in a sample
LOUDEST_PARTIAL = 15000  # Hz: overtones above this at the zone's top key are left out


def harmonics(shape, n):
    """Amplitudes of overtones 1..n for a family of tone colours."""
    h = np.arange(1, n + 1, dtype=np.float64)
    kind, a, b = shape
    if kind == "saw":  # bowed and blown reeds: every overtone, falling as 1/h^a
        return h ** -a
    if kind == "odd":  # a cylinder closed at one end: odd overtones strong, even ones weak
        return np.where(h % 2 == 1, h ** -a, b * h ** -a)
    if kind == "pluck":  # a string plucked at 1/b of its length
        return h ** -a * np.abs(np.sin(math.pi * h / b)) + 1e-3 * (h == 1)
    if kind == "list":  # a few named overtones
        amp = np.zeros(n)
        amp[:min(n, len(a))] = a[:n]
        return amp
    raise ValueError(kind)


# GM program: (name, tone colour, held or plucked, envelope seconds, filter Hz, level cB).
# Plucked: decay is the time to silence and the filter opens by `bright` octaves at the
# pluck. Held: attack, release.
INSTRUMENTS = {
    0: ("Piano", ("pluck", 1.2, 7.0), "pluck", dict(decay=3.0, release=0.3, bright=2.0), 3000, 0),
    10: ("Music Box", ("list", [1, 0.05, 0.3, 0.02, 0.12, 0, 0.04], 0), "pluck",
         dict(decay=1.6, release=0.4, bright=1.5), 6000, 0),
    22: ("Harmonica", ("saw", 0.9, 0), "held", dict(attack=0.04, release=0.15), 3500, 40),
    24: ("Nylon Guitar", ("pluck", 1.4, 5.3), "pluck", dict(decay=2.4, release=0.3, bright=2.0),
         2500, 0),
    25: ("Steel Guitar", ("pluck", 1.1, 7.2), "pluck", dict(decay=2.8, release=0.3, bright=2.5),
         3500, 10),
    32: ("Acoustic Bass", ("pluck", 1.6, 4.4), "pluck", dict(decay=2.6, release=0.2, bright=1.5),
         900, 0),
    33: ("Finger Bass", ("pluck", 1.3, 4.4), "pluck", dict(decay=3.0, release=0.2, bright=1.5),
         1100, 0),
    43: ("Contrabass", ("saw", 1.2, 0), "held", dict(attack=0.08, release=0.25), 1200, 50),
    46: ("Harp", ("pluck", 2.0, 3.7), "pluck", dict(decay=3.0, release=0.5, bright=1.0), 3000, 0),
    48: ("Strings", ("saw", 1.0, 0), "held", dict(attack=0.18, release=0.45), 3000, 60),
    49: ("Slow Strings", ("saw", 1.0, 0), "held", dict(attack=0.5, release=0.7), 2600, 60),
    71: ("Clarinet", ("odd", 1.0, 0.12), "held", dict(attack=0.05, release=0.15), 3000, 70),
    73: ("Flute", ("list", [1, 0.3, 0.12, 0.05, 0.02], 0), "held",
         dict(attack=0.06, release=0.15), 5000, 0),
    79: ("Ocarina", ("list", [1, 0.09, 0.04, 0.01], 0), "held", dict(attack=0.04, release=0.12),
         4000, 0),
    89: ("Warm Pad", ("saw", 1.3, 0), "held", dict(attack=0.7, release=1.2), 1400, 60),
    105: ("Banjo", ("pluck", 0.9, 9.1), "pluck", dict(decay=1.0, release=0.2, bright=2.0), 5000,
          20),
}


def programs_used():
    """The programs of the pieces' tracks, in order, and the piano every channel has before
    its first program change."""
    return sorted({0} | {p for piece in audio.PIECES for p in piece[5]})


def filter_cents(hz):
    return int(round(1200 * math.log2(hz / 8.176)))


def zone(shape, gens, root, lo, hi, clean_top):
    f0 = 440.0 * 2 ** ((root - 69) / 12)
    period = max(8, int(round(POINTS_RATE / f0)))
    rate = int(round(f0 * period))
    top = f0 * 2 ** ((clean_top - root) / 12)
    n = max(1, min(period // 2 - 1, 60, int(LOUDEST_PARTIAL / top)))
    amp = harmonics(shape, n)
    t = np.arange(period) / period
    wave = sum(a * np.sin(2 * math.pi * (k + 1) * t) for k, a in enumerate(amp) if a)
    wave = wave / np.max(np.abs(wave)) * 0.8
    loop = max(1, math.ceil(64 / period))  # periods in the loop: at least 64 points
    pcm = genkit.pcm16(np.tile(wave, loop + 2))
    return dict(pcm=pcm, rate=rate, root=root, loop=(period, period * (loop + 1)), keys=(lo, hi),
                gens=gens)


def gens_for(kind, env, filter_hz, level):
    gens = [(8, filter_cents(filter_hz)), (48, level)]
    if kind == "pluck":
        gens += [(34, timecents(0.002)), (36, timecents(env["decay"])), (37, 1000),
                 (38, timecents(env["release"])),
                 (11, int(round(1200 * env["bright"]))), (25, timecents(0.002)),
                 (28, timecents(env["decay"] * 0.3)), (29, 1000)]
    else:
        gens += [(34, timecents(env["attack"])), (36, timecents(1.0)), (37, 30),
                 (38, timecents(env["release"]))]
    return gens


def drum_kit():
    """The percussion channel has a kit from the start; no piece plays it, so one soft tick
    of decaying noise on every key does."""
    n = POINTS_RATE // 25
    noise = np.random.default_rng(1409).uniform(-1, 1, n) * np.exp(-np.arange(n) / (n / 6))
    pcm = genkit.pcm16(noise * 0.5)
    return [dict(pcm=pcm, rate=POINTS_RATE, root=60, loop=None, keys=(0, 127),
                 gens=[(48, 100), (38, timecents(0.05))])]


def soundfont_bytes():
    presets = []
    for program in programs_used():
        name, shape, kind, env, filter_hz, level = INSTRUMENTS[program]
        gens = gens_for(kind, env, filter_hz, level)
        presets.append((name, 0, program, [zone(shape, gens, *z) for z in ZONES]))
    presets.append(("Kit", 128, 0, drum_kit()))
    return genkit.sf2_file("krt music", presets)


def make_soundfont(data_dir):
    path = os.path.join(data_dir, "Midi", "Music.sf2")
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path + ".tmp", "wb") as f:
        f.write(soundfont_bytes())
    os.replace(path + ".tmp", path)
