# SPDX-License-Identifier: GPL-3.0-or-later
"""Sounds and music of krt: eleven effects, the intro tune and seven MIDI pieces.

Tunes are written as MIDI (chords, a melody over them, a bass line; each loop ends on the
chord that leads back to its first bar). Effects are General MIDI instruments rendered with
fluidsynth, or shaped noise where a sound is a blast or a gust; all effects are trimmed,
faded at both ends and brought to the same loudness before encoding.
"""
import os
import tempfile
import zlib

import numpy as np

import genkit

RATE = genkit.RATE
SEED = 1409


def rng_for(name):
    return np.random.default_rng([SEED, zlib.crc32(name.encode())])


# --- MIDI ------------------------------------------------------------------------------------

PPQ = 480


class Track:
    def __init__(self, name, channel, program=None, volume=100, pan=64, reverb=40, chorus=0):
        self.name = name
        self.channel = channel
        self.events = []  # (tick, order, bytes)
        if program is not None:
            self.events.append((0, 0, bytes([0xC0 | channel, program])))
        for cc, v in ((7, volume), (10, pan), (91, reverb), (93, chorus)):
            self.events.append((0, 0, bytes([0xB0 | channel, cc, v])))

    def note(self, beat, length, pitch, vel=90):
        t0 = int(round(beat * PPQ))
        t1 = max(t0 + 1, int(round((beat + length) * PPQ)) - 4)
        self.events.append((t0, 2, bytes([0x90 | self.channel, pitch, max(1, min(127, vel))])))
        self.events.append((t1, 1, bytes([0x80 | self.channel, pitch, 0])))

    def bend(self, beat, value):
        v = int(8192 + value * 8191)
        self.events.append((int(beat * PPQ), 2, bytes([0xE0 | self.channel, v & 0x7F, v >> 7])))

    def chunk(self, end_tick):
        ev = sorted(self.events, key=lambda e: (e[0], e[1]))
        name = b"\xFF\x03" + genkit.vlq(len(self.name)) + self.name.encode("ascii")
        return genkit.midi_track([(0, name)] + [(t, b) for t, _, b in ev], end_tick)


def midi_bytes(tracks, bpm, beats, meter=(4, 4)):
    end = int(round(beats * PPQ))
    tempo = int(round(60_000_000 / bpm))
    conductor = genkit.midi_track([
        (0, b"\xFF\x51\x03" + tempo.to_bytes(3, "big")),
        (0, b"\xFF\x58\x04" + bytes([meter[0], {2: 1, 4: 2, 8: 3}[meter[1]], 24, 8]))], end)
    return genkit.midi_file([conductor] + [t.chunk(end) for t in tracks], PPQ)


# --- Rendering -------------------------------------------------------------------------------

def render_midi(data, gain=0.5):
    """Renders MIDI bytes with fluidsynth; returns float32 stereo samples (n x 2)."""
    return genkit.render_midi(data, gain).astype(np.float32) / 32768.0


def fades(x, fade_in=0.003, fade_out=0.03):
    n = len(x)
    i = min(n, int(fade_in * RATE))
    o = min(n, int(fade_out * RATE))
    env = np.ones(n, np.float32)
    if i:
        env[:i] = np.sin(np.linspace(0, np.pi / 2, i)) ** 2
    if o:
        env[n - o:] = np.cos(np.linspace(0, np.pi / 2, o)) ** 2
    return x * env[:, None]


def trim(x, length):
    n = int(length * RATE)
    if len(x) >= n:
        return x[:n]
    return np.concatenate([x, np.zeros((n - len(x), x.shape[1]), np.float32)])


def loudness(x, target_db=-17.0, peak_db=-1.0):
    """Brings the loud part of a sound to one RMS level, then limits its peak."""
    mono = np.sqrt(np.mean(x * x, axis=1))
    win = max(1, int(0.05 * RATE))
    env = np.sqrt(np.convolve(mono ** 2, np.ones(win) / win, mode="same"))
    active = env > env.max() * 0.25
    rms = np.sqrt(np.mean((x[active] ** 2))) if active.any() else 1e-9
    x = x * (10 ** (target_db / 20) / max(rms, 1e-9))
    peak = np.abs(x).max()
    limit = 10 ** (peak_db / 20)
    if peak > limit:
        # Soft knee: gentle saturation above half the limit keeps the body loud.
        k = limit * 0.5
        s = np.sign(x)
        a = np.abs(x)
        over = a > k
        a[over] = k + (limit - k) * np.tanh((a[over] - k) / (limit - k))
        x = s * a
    return x.astype(np.float32)


def encode(path, x):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    ext = os.path.splitext(path)[1].lower()
    with tempfile.TemporaryDirectory() as d:
        wav = os.path.join(d, "x.wav")
        genkit.write_wav(wav, genkit.pcm16(x))
        tmp = os.path.join(d, "out" + ext)
        if ext == ".ogg":
            genkit.encode_ogg(wav, tmp, 5, 1409)
        elif ext == ".mp3":
            genkit.encode_mp3(wav, tmp)
        elif ext == ".wav":
            os.replace(wav, tmp)
        else:
            raise ValueError(path)
        with open(tmp, "rb") as f:
            data = f.read()
    t = path + ".tmp"
    with open(t, "wb") as f:
        f.write(data)
    os.replace(t, path)


# --- Synthesis helpers ------------------------------------------------------------------------

def t_axis(length):
    return np.arange(int(length * RATE), dtype=np.float32) / RATE


def lowpass(x, cutoff):
    """One-pole low-pass; cutoff may vary per sample."""
    c = np.broadcast_to(np.asarray(cutoff, np.float32), x.shape)
    a = 1 - np.exp(-2 * np.pi * c / RATE)
    y = np.empty_like(x)
    acc = 0.0
    for i in range(len(x)):
        acc += a[i] * (x[i] - acc)
        y[i] = acc
    return y


def resonator(x, freq, q):
    """Two-pole band-pass with a time-varying centre frequency."""
    f = np.broadcast_to(np.asarray(freq, np.float32), x.shape)
    r = 1 - np.pi * f / (q * RATE)
    th = 2 * np.pi * f / RATE
    b1 = 2 * r * np.cos(th)
    b2 = -r * r
    y = np.zeros_like(x)
    y1 = y2 = 0.0
    for i in range(len(x)):
        v = (1 - r[i]) * x[i] + b1[i] * y1 + b2[i] * y2
        y2, y1 = y1, v
        y[i] = v
    return y


def stereo(m, width=0.0, rng=None):
    if width and rng is not None:
        d = int(0.0007 * RATE)
        r = np.concatenate([np.zeros(d, np.float32), m[:-d]])
        return np.stack([m, m * (1 - width) + r * width], 1)
    return np.stack([m, m], 1)


# --- Effects -----------------------------------------------------------------------------------

def fx_flash(rng):
    """A cell's cover breaks: a dry crumble of earth and a soft low knock."""
    t = t_axis(0.45)
    n = rng.standard_normal(len(t)).astype(np.float32)
    crumble = lowpass(n, 2600) * np.exp(-t / 0.07)
    grit = np.zeros_like(t)
    for _ in range(26):
        at = int(rng.uniform(0, 0.22) * RATE)
        ln = int(0.004 * RATE)
        grit[at:at + ln] += rng.standard_normal(min(ln, len(t) - at)) * np.exp(-at / RATE / 0.09)
    grit = grit - lowpass(grit, 1800)
    knock = np.sin(2 * np.pi * (70 + 90 * np.exp(-t / 0.02)) * t) * np.exp(-t / 0.06)
    m = crumble * 1.0 + grit * 0.35 + knock * 0.8
    return fades(stereo(m, 0.3, rng), 0.002, 0.08)


def fx_howl(rng):
    """A gust howling through the shaft."""
    length = 1.5
    t = t_axis(length)
    n = rng.standard_normal(len(t)).astype(np.float32)
    f = 330 + 260 * np.sin(np.pi * t / length) ** 1.5 + 40 * np.sin(2 * np.pi * 3.1 * t)
    a = resonator(n, f, 30) * 0.6 + resonator(n, f * 1.5, 40) * 0.3
    env = np.sin(np.pi * np.clip(t / length, 0, 1)) ** 1.2
    breath = lowpass(n, 900) * 0.15
    m = (a + breath) * env
    return fades(stereo(m, 0.5, rng), 0.02, 0.15)


def fx_boom(rng):
    """A bomb: a sharp crack, a low rumble and a long decay."""
    t = t_axis(1.45)
    n = rng.standard_normal(len(t)).astype(np.float32)
    crack = (n - lowpass(n, 3000)) * np.exp(-t / 0.012)
    body = lowpass(n, 900 * np.exp(-t / 0.25) + 120) * np.exp(-t / 0.35)
    rumble = lowpass(lowpass(n, 160), 160) * 6 * np.exp(-t / 0.6)
    thump = np.sin(2 * np.pi * (38 + 80 * np.exp(-t / 0.05)) * t) * np.exp(-t / 0.22)
    debris = np.zeros_like(t)
    for _ in range(40):
        at = int(rng.uniform(0.1, 0.9) * RATE)
        ln = int(0.006 * RATE)
        debris[at:at + ln] += rng.standard_normal(min(ln, len(t) - at)) * 0.4 * np.exp(-at / RATE / 0.4)
    m = crack * 0.9 + body * 1.6 + rumble * 1.2 + thump * 1.4 + (debris - lowpass(debris, 1500)) * 0.5
    return fades(stereo(m, 0.6, rng), 0.001, 0.3)


def _gm(notes, program, bpm=120, beats=4, channel=0, reverb=50, perc=False, vol=110, extra=()):
    tr = Track("fx", 9 if perc else channel, None if perc else program, volume=vol, reverb=reverb)
    for beat, length, pitch, vel in notes:
        tr.note(beat, length, pitch, vel)
    tracks = [tr]
    for prog, ch, nts in extra:
        t2 = Track("fx2", ch, prog, volume=vol, reverb=reverb)
        for beat, length, pitch, vel in nts:
            t2.note(beat, length, pitch, vel)
        tracks.append(t2)
    return render_midi(midi_bytes(tracks, bpm, beats))


def fx_click(rng):
    """A menu button: a stone knock with a short wooden click."""
    x = _gm([(0, 0.25, 77, 110), (0, 0.25, 76, 60)], 0, perc=True, reverb=20)
    x = trim(x, 0.22)
    t = t_axis(0.22)
    knock = np.sin(2 * np.pi * (150 + 120 * np.exp(-t / 0.01)) * t) * np.exp(-t / 0.03) * 0.25
    return fades(x + stereo(knock), 0.001, 0.05)


def fx_ok(rng):
    x = _gm([(0, 0.5, 76, 100), (0.25, 1.0, 83, 105)], 8, bpm=160, reverb=60)
    return fades(trim(x, 1.0), 0.002, 0.2)


def fx_treasure_found(rng):
    """Gold turns up: a glittering run on glockenspiel and bells."""
    notes = [(i * 0.12, 0.6, p, 100 - i * 4) for i, p in enumerate([84, 88, 91, 96, 91, 96])]
    x = _gm(notes, 9, bpm=120, reverb=60, extra=[(112, 1, [(0.0, 1.0, 96, 70), (0.36, 1.0, 100, 60)])])
    return fades(trim(x, 1.2), 0.002, 0.25)


def fx_red(rng):
    """A red flask or plus: a warm rising pair on vibraphone over a soft pad."""
    x = _gm([(0, 0.6, 69, 105), (0.22, 1.0, 76, 110)], 11, bpm=120, reverb=60,
            extra=[(89, 1, [(0, 1.2, 57, 70), (0, 1.2, 64, 60)])])
    return fades(trim(x, 1.0), 0.002, 0.25)


def fx_green(rng):
    """The green plus: a bright celesta arpeggio up a major triad."""
    notes = [(i * 0.1, 0.7, p, 100) for i, p in enumerate([72, 76, 79, 84])]
    x = _gm(notes, 8, bpm=120, reverb=60, extra=[(12, 1, [(0.3, 1.0, 84, 80)])])
    return fades(trim(x, 1.0), 0.002, 0.25)


def fx_blue(rng):
    """A blue flask or plus: a cool crystal shimmer rising a fifth."""
    x = _gm([(0, 0.6, 76, 100), (0.2, 1.2, 83, 105)], 98, bpm=120, reverb=70,
            extra=[(10, 1, [(0.2, 1.0, 95, 70)])])
    return fades(trim(x, 1.1), 0.002, 0.3)


def fx_cast(rng):
    """The reveal spell: a harp sweep up into a crystal chord, with a breath of air."""
    sweep = [(i * 0.045, 0.8, p, 70 + i * 3) for i, p in enumerate([64, 67, 71, 74, 76, 79, 83, 86])]
    x = _gm(sweep, 46, bpm=120, reverb=80,
            extra=[(98, 1, [(0.36, 1.2, 83, 90), (0.36, 1.2, 88, 80)])])
    x = trim(x, 1.3)
    t = t_axis(1.3)
    air = rng.standard_normal(len(t)).astype(np.float32)
    air = resonator(air, 1800 + 2400 * t / 1.3, 6) * np.sin(np.pi * np.clip(t / 0.9, 0, 1)) * 0.12
    return fades(x + stereo(air, 0.5, rng), 0.004, 0.3)


def fx_level_won(rng):
    """The last treasure of a level: a short brass fanfare."""
    mel = [(0, 0.3, 72, 100), (0.33, 0.3, 76, 100), (0.66, 0.3, 79, 105), (1.0, 1.6, 84, 115)]
    chord = [(1.0, 1.6, 60, 90), (1.0, 1.6, 64, 90), (1.0, 1.6, 67, 90)]
    x = _gm(mel, 56, bpm=150, reverb=60, extra=[(61, 1, chord), (47, 2, [(1.0, 0.5, 48, 110)])])
    return fades(trim(x, 1.5), 0.003, 0.3)


EFFECTS = [
    ("Flash.OGG", fx_flash),
    ("howl.MP3", fx_howl),
    ("Not.OGG", fx_click),
    ("OK.OGG", fx_ok),
    ("Boom.OGG", fx_boom),
    ("Exp.OGG", fx_treasure_found),
    ("Red.OGG", fx_red),
    ("Green.OGG", fx_green),
    ("Blue.OGG", fx_blue),
    ("Cast.OGG", fx_cast),
    ("Trea.OGG", fx_level_won),
]


def make_sounds(data_dir):
    for name, fn in EFFECTS:
        x = loudness(fn(rng_for(name)))
        x = fades(x, 0.001, 0.01)
        encode(os.path.join(data_dir, "Sound", name), x)
    intro = intro_tune()
    encode(os.path.join(data_dir, "Sound", "Intro.OGG"), intro)


# --- Music --------------------------------------------------------------------------------------

MINOR = [0, 2, 3, 5, 7, 8, 10]
DORIAN = [0, 2, 3, 5, 7, 9, 10]
MAJOR = [0, 2, 4, 5, 7, 9, 11]
HARM = [0, 2, 3, 5, 7, 8, 11]  # harmonic minor: a real leading tone for the V chord


def chord_tones(root, scale, degree, sevenths=False):
    idx = [degree, degree + 2, degree + 4] + ([degree + 6] if sevenths else [])
    out = []
    for i in idx:
        octave, step = divmod(i, 7)
        out.append(root + scale[step] + 12 * octave)
    return out


def scale_notes(root, scale, lo, hi):
    out = []
    for octave in range(-3, 5):
        for s in scale:
            p = root + s + 12 * octave
            if lo <= p <= hi:
                out.append(p)
    return sorted(out)


RHYTHMS_44 = [
    [(0, 1), (1, 1), (2, 1.5), (3.5, 0.5)],
    [(0, 1.5), (1.5, 0.5), (2, 2)],
    [(0, 0.5), (0.5, 0.5), (1, 1), (2, 1), (3, 1)],
    [(0, 2), (2, 1), (3, 1)],
    [(0, 1), (1, 0.5), (1.5, 0.5), (2, 2)],
    [(0, 3), (3, 1)],
]
RHYTHMS_34 = [
    [(0, 1), (1, 1), (2, 1)],
    [(0, 2), (2, 1)],
    [(0, 1.5), (1.5, 0.5), (2, 1)],
    [(0, 0.5), (0.5, 0.5), (1, 2)],
]


def compose(rng, key, scale, prog, bpm, meter, instruments, style, name):
    """A looping piece: `prog` lists one chord degree per bar (0-based), played twice with a
    varied melody the second time. The last chord leads back to the first."""
    beats_per_bar = meter[0]
    rhythms = RHYTHMS_34 if beats_per_bar == 3 else RHYTHMS_44
    mel_prog, pad_prog, bass_prog = instruments
    melody = Track("melody", 0, mel_prog, volume=100, pan=72, reverb=60)
    pad = Track("chords", 1, pad_prog, volume=78, pan=52, reverb=70, chorus=30)
    bass = Track("bass", 2, bass_prog, volume=96, pan=64, reverb=30)
    bars = len(prog)
    mel_range = scale_notes(key + 12, scale, key + 10, key + 26)
    last = mel_range[len(mel_range) // 2]
    motif = [rhythms[int(rng.integers(len(rhythms)))] for _ in range(4)]
    for rep in range(2):
        for b, deg in enumerate(prog):
            start = (rep * bars + b) * beats_per_bar
            sc = HARM if (scale is MINOR and deg == 4) else scale
            tones = chord_tones(key, sc, deg, sevenths=(style == "jazz"))
            # Chords: broken chord (arpeggio) or held voicing.
            voiced = [p + 12 if p < key + 5 else p for p in tones]
            if style in ("arp", "waltz"):
                pat = ([0, 1, 2, 1] * 2)[:beats_per_bar * 2] if style == "arp" else [0, 1, 2, 1, 2, 1]
                for i, k in enumerate(pat):
                    pad.note(start + i * 0.5, 0.9, voiced[k % len(voiced)], 62 + (8 if i == 0 else 0))
            else:
                for p in voiced:
                    pad.note(start, beats_per_bar, p, 58)
            # Bass: root on the downbeat, fifth on the middle beat.
            root = key - 24 + sc[deg % 7] + (12 if sc[deg % 7] > 7 else 0)
            bass.note(start, beats_per_bar / 2 if beats_per_bar == 4 else 2, root, 96)
            if beats_per_bar == 4:
                bass.note(start + 2, 1.5, root + 7 if root + 7 < key - 5 else root - 5, 84)
                bass.note(start + 3.5, 0.5, root + 12 if b % 2 else root, 70)
            else:
                bass.note(start + 2, 1, root + 7, 76)
            # Melody: the motif rhythm of this bar; chord tones on strong beats, steps between.
            rh = motif[b % 4] if (b // 4) % 2 == 0 else rhythms[int(rng.integers(len(rhythms)))]
            if b == bars - 1:
                rh = [(0, beats_per_bar - 1), (beats_per_bar - 1, 1)]
            for (on, ln) in rh:
                strong = on == int(on) and int(on) % 2 == 0
                if strong:
                    cands = [p for p in mel_range if (p - key) % 12 in [(t - key) % 12 for t in tones]]
                else:
                    cands = [p for p in mel_range if abs(p - last) <= 3 and p != last] or mel_range
                cands.sort(key=lambda p: abs(p - last) + rng.uniform(0, 2.5))
                p = cands[0]
                if rep == 1 and b % 4 == 3 and on == 0:
                    p = cands[min(1, len(cands) - 1)]
                vel = 92 + (10 if strong else 0) + int(rng.integers(-6, 6))
                melody.note(start + on, ln * 0.95, p, vel)
                last = p
    total = 2 * bars * beats_per_bar
    return midi_bytes([melody, pad, bass], bpm, total, meter)


# Seven pieces of different colour: key, mode, bars, tempo, metre, (melody, chords, bass).
PIECES = [
    (57, MINOR, [0, 5, 2, 6, 0, 3, 5, 4], 84, (4, 4), (73, 48, 32), "arp"),      # flute, strings
    (62, DORIAN, [0, 3, 0, 3, 6, 3, 0, 4], 96, (4, 4), (24, 49, 33), "arp"),     # nylon guitar
    (55, MINOR, [0, 5, 3, 4, 0, 5, 6, 4], 72, (3, 4), (10, 46, 32), "waltz"),    # music box, harp
    (60, MAJOR, [0, 4, 5, 3, 0, 4, 1, 4], 100, (4, 4), (22, 25, 32), "block"),   # harmonica
    (52, MINOR, [0, 6, 5, 6, 0, 3, 5, 4], 66, (4, 4), (71, 89, 43), "block"),    # clarinet, pad
    (59, DORIAN, [0, 6, 3, 0, 5, 6, 3, 4], 90, (3, 4), (79, 46, 32), "waltz"),   # ocarina, harp
    (64, MINOR, [0, 3, 6, 2, 5, 3, 1, 4], 108, (4, 4), (105, 24, 33), "arp"),    # banjo, guitar
]


def make_music(data_dir):
    for i, (key, scale, prog, bpm, meter, inst, style) in enumerate(PIECES, 1):
        data = compose(rng_for("midi%d" % i), key, scale, prog, bpm, meter, inst, style, str(i))
        path = os.path.join(data_dir, "Midi", "%d.MID" % i)
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path + ".tmp", "wb") as f:
            f.write(data)
        os.replace(path + ".tmp", path)


def intro_tune():
    """About 26 s: a music box over slow strings in A minor, closing on the tonic."""
    rng = rng_for("Intro")
    data = compose(rng, 57, MINOR, [0, 5, 3, 4, 0, 5, 2, 4, 5, 3, 0, 4], 66, (3, 4),
                   (10, 49, 32), "waltz", "intro")
    x = render_midi(data, 0.5)
    x = trim(x, 26.0)
    x = fades(x, 0.01, 3.0)
    return loudness(x, -18.0, -1.0)
