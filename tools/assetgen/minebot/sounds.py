# SPDX-License-Identifier: GPL-3.0-or-later
"""The six sound effects: General MIDI instruments rendered with fluidsynth for the clicks,
the dig and the chime, shaped noise for the blasts. Every effect is trimmed, faded at both
ends and brought to the same loudness, then encoded to OGG."""
import os
import tempfile

import numpy as np

import genkit

RATE = genkit.RATE


def midi_bytes(events, program=None, channel=0):
    """events: (seconds, note, velocity, length seconds) on one channel."""
    notes = [(t, length, channel, note, vel) for t, note, vel, length in events]
    return genkit.midi_notes(notes, {} if program is None else {channel: program})


def render_midi(data):
    s = genkit.render_midi(data, 0.8).astype(np.float32) / 32768.0
    return s.mean(axis=1)


def finish(s, seconds_max, target=0.14):
    """Trim the silent tail, fade the ends, match loudness (loudest 50 ms window)."""
    s = s[: int(seconds_max * RATE)].copy()
    env = np.abs(s)
    above = np.nonzero(env > 0.002 * env.max())[0]
    s = s[above[0]: above[-1] + 1]
    win = int(0.05 * RATE)
    power = np.convolve(s * s, np.ones(win) / win, mode="valid")
    s *= target / np.sqrt(power.max())
    # Soft knee above 0.7 instead of turning the whole effect down for one transient.
    mag = np.abs(s)
    s = np.where(mag > 0.7, np.sign(s) * (0.7 + 0.25 * np.tanh((mag - 0.7) / 0.25)), s)
    fin = int(0.003 * RATE)
    fout = min(int(0.04 * RATE), len(s) // 4)
    s[:fin] *= np.linspace(0, 1, fin)
    s[-fout:] *= np.linspace(1, 0, fout) ** 2
    return s


def lowpass_fast(s, cutoff):
    """Low-pass in the frequency domain (the blasts are long)."""
    spec = np.fft.rfft(s)
    f = np.fft.rfftfreq(len(s), 1 / RATE)
    spec *= 1 / (1 + (f / cutoff) ** 4)
    return np.fft.irfft(spec, len(s)).astype(np.float32)


def blast(seed, seconds, booms):
    rng = np.random.default_rng(seed)
    n = int(seconds * RATE)
    t = np.arange(n) / RATE
    out = np.zeros(n, np.float32)
    for start, size in booms:
        white = rng.standard_normal(n).astype(np.float32)
        tt = np.clip(t - start, 0, None)
        on = (t >= start).astype(np.float32)
        crack = lowpass_fast(white, 5000) * np.exp(-tt / 0.035) * on
        body = lowpass_fast(white, 900) * np.exp(-tt / (0.22 * size)) * on
        rumble = lowpass_fast(rng.standard_normal(n).astype(np.float32), 140) * \
            np.exp(-tt / (0.55 * size)) * on * 3.0
        thump = np.sin(2 * np.pi * (55 - 20 * np.clip(tt / 0.3, 0, 1)) * tt) * \
            np.exp(-tt / 0.18) * on
        out += size * (0.5 * crack + 0.9 * body + rumble + 0.8 * thump)
    # Debris: a few small crackles in the tail.
    for _ in range(14):
        at = rng.uniform(0.15, seconds * 0.7)
        i = int(at * RATE)
        ln = int(0.012 * RATE)
        if i + ln < n:
            out[i:i + ln] += rng.standard_normal(ln).astype(np.float32) * \
                np.exp(-np.arange(ln) / (0.003 * RATE)) * 0.25
    return out


def scrape(seed, seconds):
    rng = np.random.default_rng(seed)
    n = int(seconds * RATE)
    t = np.arange(n) / RATE
    white = rng.standard_normal(n).astype(np.float32)
    band = lowpass_fast(white, 2500) - lowpass_fast(white, 600)
    grit = 1 + 0.6 * np.sign(np.sin(2 * np.pi * 38 * t))
    return band * np.exp(-t / 0.09) * grit * 0.6


def write_ogg(s, out_path):
    with tempfile.TemporaryDirectory() as tmp:
        wav = os.path.join(tmp, "x.wav")
        genkit.write_wav(wav, genkit.pcm16(s))
        genkit.encode_ogg(wav, out_path, 5, 1234)


def mix(*parts):
    n = max(len(p) for p in parts)
    out = np.zeros(n, np.float32)
    for p in parts:
        out[:len(p)] += p
    return out


def make_all(path):
    # Dig: a heavy tool strikes the plate (low tom and a metal clank) and grit scrapes.
    dig = mix(render_midi(midi_bytes([(0.0, 41, 120, 0.2), (0.0, 81, 90, 0.1),
                                      (0.06, 76, 80, 0.1)], channel=9)) * 1.0,
              scrape(3, 0.35))
    write_ogg(finish(dig, 0.45), path("data/sfx/button22.ogg"))
    write_ogg(finish(blast(5, 1.4, [(0.0, 1.0)]), 1.4), path("data/sfx/explo.ogg"))
    write_ogg(finish(blast(6, 1.5, [(0.0, 1.0), (0.13, 1.25), (0.31, 0.8)]), 1.5),
              path("data/sfx/explode5.ogg"))
    # Clicks: a wood block with a closed hi-hat, the release a higher, lighter one.
    click = render_midi(midi_bytes([(0.0, 76, 110, 0.08), (0.0, 42, 70, 0.05)], channel=9))
    write_ogg(finish(click, 0.16), path("data/sfx/buttonclick.ogg"))
    rel = render_midi(midi_bytes([(0.0, 77, 90, 0.06), (0.0, 75, 60, 0.05)], channel=9))
    write_ogg(finish(rel, 0.14), path("data/sfx/buttonclickrelease.ogg"))
    # Level done: a rising vibraphone arpeggio landing on a major chord.
    notes = [(0.00, 72, 100, 0.5), (0.09, 76, 100, 0.5), (0.18, 79, 105, 0.5),
             (0.30, 84, 110, 1.0), (0.30, 76, 80, 1.0), (0.30, 79, 80, 1.0)]
    chime = render_midi(midi_bytes(notes, program=11))
    write_ogg(finish(chime, 1.5), path("data/sfx/task_complete.ogg"))
