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


# --- soundfonts ------------------------------------------------------------------------------

def _sf2_name(name, size=20):
    return name.encode("ascii")[:size - 1].ljust(size, b"\0")


def _riff(cid, data):
    return cid + struct.pack("<I", len(data)) + data + (b"\0" if len(data) % 2 else b"")


def _riff_list(kind, chunks):
    return _riff(b"LIST", kind + b"".join(chunks))


def timecents(seconds):
    """A soundfont's time unit: 1200 * log2(seconds)."""
    return int(round(1200 * math.log2(seconds)))


def sf2_file(name, presets):
    """A SoundFont 2.01 file of 16-bit mono samples, one instrument for each preset.

    presets: (name, bank, program, zones); a zone is a dict of pcm (int16 vector), rate,
    root (MIDI key of the sample's pitch), loop (first point, point after the last: looped
    for as long as the key is held) or None to play the sample once, keys (lowest,
    highest) and gens, a list of (generator number, signed amount) that shape the note."""
    smpl = bytearray()
    shdr = bytearray()
    inst, ibag, igen = bytearray(), bytearray(), bytearray()
    phdr, pbag, pgen = bytearray(), bytearray(), bytearray()
    samples = bags = gens = 0
    for index, (pname, bank, program, zones) in enumerate(presets):
        inst += _sf2_name(pname) + struct.pack("<H", bags)
        for k, z in enumerate(zones):
            start = len(smpl) // 2
            pcm = np.asarray(z["pcm"], "<i2")
            # Every sample is followed by 46 zero points, for the synthesisers' interpolation.
            smpl += pcm.tobytes() + bytes(2 * 46)
            lo, hi = z["loop"] or (0, len(pcm))
            shdr += _sf2_name("%s %d" % (pname[:15], k)) + struct.pack(
                "<IIIIIBbHH", start, start + len(pcm), start + lo, start + hi, z["rate"], z["root"],
                0, 0, 1)
            ibag += struct.pack("<HH", gens, 0)
            igen += struct.pack("<HBB", 43, z["keys"][0], z["keys"][1])
            for oper, amount in list(z["gens"]) + [(54, 1 if z["loop"] else 0), (53, samples)]:
                igen += struct.pack("<Hh", oper, amount)
            gens += len(z["gens"]) + 3
            bags += 1
            samples += 1
        phdr += _sf2_name(pname) + struct.pack("<HHHIII", program, bank, index, 0, 0, 0)
        pbag += struct.pack("<HH", index, 0)
        pgen += struct.pack("<Hh", 41, index)
    n = len(presets)
    phdr += _sf2_name("EOP") + struct.pack("<HHHIII", 0, 0, n, 0, 0, 0)
    pbag += struct.pack("<HH", n, 0)
    pgen += bytes(4)
    inst += _sf2_name("EOI") + struct.pack("<H", bags)
    ibag += struct.pack("<HH", gens, 0)
    igen += bytes(4)
    shdr += _sf2_name("EOS") + bytes(26)
    info = _riff_list(b"INFO", [_riff(b"ifil", struct.pack("<HH", 2, 1)),
                                _riff(b"isng", b"EMU8000\0"),
                                _riff(b"INAM", name.encode("ascii") + b"\0" * (2 - len(name) % 2))])
    sdta = _riff_list(b"sdta", [_riff(b"smpl", bytes(smpl))])
    pdta = _riff_list(b"pdta", [_riff(b"phdr", bytes(phdr)), _riff(b"pbag", bytes(pbag)),
                                _riff(b"pmod", bytes(10)), _riff(b"pgen", bytes(pgen)),
                                _riff(b"inst", bytes(inst)), _riff(b"ibag", bytes(ibag)),
                                _riff(b"imod", bytes(10)), _riff(b"igen", bytes(igen)),
                                _riff(b"shdr", bytes(shdr))])
    return _riff(b"RIFF", b"sfbk" + info + sdta + pdta)
