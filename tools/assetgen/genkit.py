# SPDX-License-Identifier: GPL-3.0-or-later
"""Helpers shared by the asset generators: soft masks and value noise for the pictures,
MIDI files, fluidsynth rendering, WAV files and the OGG and MP3 encoders for the sounds.

Every helper is deterministic: the same arguments give the same bytes, which is what
keeps a rerun of a generator from changing a committed file.
"""
import math
import os
import struct
import subprocess
import tempfile
import wave

import numpy as np
from PIL import Image, ImageFilter

SOUNDFONT = "/usr/share/sounds/sf3/default-GM.sf3"
RATE = 44100


# --- pictures --------------------------------------------------------------------------------

def mask_array(img):
    """A greyscale PIL image as a float32 coverage mask in 0..1."""
    return np.asarray(img, np.float32) / 255.0


def blur(mask, radius):
    """Gaussian blur of a float coverage mask; radius in pixels of the mask."""
    img = Image.fromarray((np.clip(mask, 0, 1) * 255).astype(np.uint8))
    return mask_array(img.filter(ImageFilter.GaussianBlur(radius)))


def smooth_grid(values, size):
    """Random values in 0..1 on a coarse grid, scaled up bicubically to size (w, h): one
    octave of value noise, in 0..1."""
    small = Image.fromarray((values * 255).astype(np.uint8))
    return mask_array(small.resize(size, Image.BICUBIC))


# --- MIDI ------------------------------------------------------------------------------------

def vlq(n):
    """A MIDI variable-length quantity."""
    out = [n & 0x7F]
    n >>= 7
    while n:
        out.append(0x80 | (n & 0x7F))
        n >>= 7
    return bytes(reversed(out))


def midi_track(events, end_tick=0):
    """An MTrk chunk of (tick, message bytes) events, already in order, closed by the
    end-of-track event at end_tick or right after the last event."""
    data = bytearray()
    last = 0
    for tick, msg in events:
        data += vlq(tick - last) + msg
        last = tick
    data += vlq(max(0, end_tick - last)) + b"\xff\x2f\x00"
    return b"MTrk" + struct.pack(">I", len(data)) + bytes(data)


def midi_file(chunks, ppq):
    """A standard MIDI file of MTrk chunks: format 0 for one track, format 1 for more."""
    fmt = 0 if len(chunks) == 1 else 1
    return b"MThd" + struct.pack(">IHHH", 6, fmt, len(chunks), ppq) + b"".join(chunks)


def midi_notes(notes, programs):
    """A one-track MIDI file at 120 beats a minute (960 ticks a second) for short effects.
    notes: (start s, length s, channel, key, velocity); programs: {channel: GM program}.
    A note-off sorts before a note-on at the same tick, so repeated notes retrigger."""
    events = []
    for ch, prog in programs.items():
        events.append((0, bytes((0xC0 | ch, prog))))
    for start, length, ch, key, vel in notes:
        events.append((int(round(start * 960)), bytes((0x90 | ch, key, vel))))
        events.append((int(round((start + length) * 960)), bytes((0x80 | ch, key, 0))))
    events.sort(key=lambda e: (e[0], e[1][0] & 0xF0 == 0x90))
    tempo = (0, b"\xff\x51\x03\x07\xa1\x20")  # 500000 us per quarter
    return midi_file([midi_track([tempo] + events)], 480)


def render_midi(data, gain, rate=RATE):
    """Renders MIDI bytes with fluidsynth and the General MIDI soundfont; returns the int16
    frames (n x channels)."""
    with tempfile.TemporaryDirectory() as tmp:
        mid = os.path.join(tmp, "x.mid")
        wav = os.path.join(tmp, "x.wav")
        with open(mid, "wb") as f:
            f.write(data)
        subprocess.run(["fluidsynth", "-ni", "-q", "-g", str(gain), "-r", str(rate), "-F", wav,
                        SOUNDFONT, mid], check=True, stdout=subprocess.DEVNULL,
                       stderr=subprocess.DEVNULL)
        with wave.open(wav) as w:
            ch = w.getnchannels()
            raw = w.readframes(w.getnframes())
    return np.frombuffer(raw, "<i2").reshape(-1, ch)


# --- sound -----------------------------------------------------------------------------------

def lowpass(x, cutoff):
    """One-pole low-pass, run twice for a gentler slope."""
    a = math.exp(-2 * math.pi * cutoff / RATE)
    for _ in range(2):
        y = np.empty_like(x)
        acc = 0.0
        for i, v in enumerate(x):
            acc = (1 - a) * v + a * acc
            y[i] = acc
        x = y
    return x


def pcm16(x):
    """Float samples in -1..1 as int16, rounded and clipped."""
    return np.clip(np.round(x * 32767), -32768, 32767).astype("<i2")


def write_wav(path, pcm, rate=RATE):
    """Writes int16 samples: one channel for a vector, one per column for a matrix."""
    with wave.open(path, "wb") as w:
        w.setnchannels(1 if pcm.ndim == 1 else pcm.shape[1])
        w.setsampwidth(2)
        w.setframerate(rate)
        w.writeframes(pcm.tobytes())


def encode_ogg(wav, out, quality, serial):
    # A fixed stream serial number keeps the file byte-identical between runs.
    subprocess.run(["oggenc", "-Q", "-q", str(quality), "--serial", str(serial), "-o", out, wav],
                   check=True)


def encode_mp3(wav, out):
    subprocess.run(["lame", "--quiet", "-b", "128", "--noreplaygain", wav, out], check=True)
