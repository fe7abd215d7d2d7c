#!/usr/bin/env python3
"""Synthesise every sound effect and the background music of the game.

Regenerate with:

    make sounds

or, with vorbis-tools installed, `python3 tools/make_sounds.py` from the
repository root (an output directory can be given as the first argument,
default scene/sounds/).  `--check [DIR]` synthesises everything again,
decodes the shipped files and prints how far each is from what was
synthesised (see check() below).

Everything is built from plain oscillators, seeded noise and a few small
filters, using only the Python standard library, so the samples are
reproducible and nobody needs an audio editor to tweak a sound: change the
recipe below and run the script again.

Samples: mono, 22050 Hz, quantised to 16 bits.  Effects are peak normalised
to about -3 dBFS with short fades at both ends so they never click; the
music is normalised to -6 dBFS so effects sit on top of it, and it is built
as a seamless loop (whole bars, with every note tail and the reverb tail
wrapped around to the start), so it has no fades at all.

The game ships them as Ogg Vorbis, a tenth of the size of the plain samples,
encoded by oggenc at a quality where the decoded sound cannot be told from
the synthesised one (`--check` prints the figures).  The stream serial
number is fixed, so the same samples and encoder give the same files.
"""

import math
import os
import random
import struct
import subprocess
import sys
import tempfile
import wave

RATE = 22050
TWO_PI = 2.0 * math.pi
# oggenc's quality scale runs from -1 to 10.  At 6 every band of every
# sound decodes within a fraction of a decibel of the synthesised one; the
# music is then 70 KB instead of 940 KB.
VORBIS_QUALITY = 6


# ---------------------------------------------------------------------------
# Small DSP toolbox
# ---------------------------------------------------------------------------

def silence(seconds):
    return [0.0] * int(round(seconds * RATE))


def mix_into(dst, src, at_seconds=0.0, gain=1.0):
    """Add src into dst starting at a time offset (clipped to dst's end)."""
    start = int(round(at_seconds * RATE))
    end = min(len(dst), start + len(src))
    for i in range(max(0, start), end):
        dst[i] += gain * src[i - start]
    return dst


def midi_hz(note):
    return 440.0 * 2.0 ** ((note - 69) / 12.0)


def ping(freq, seconds, decay, amp=1.0, attack=0.001, phase=0.0):
    """A sine that starts almost instantly and dies away exponentially."""
    n = int(round(seconds * RATE))
    out = [0.0] * n
    w = TWO_PI * freq / RATE
    k = math.exp(-1.0 / (decay * RATE))
    a_len = max(1, int(attack * RATE))
    env = amp
    for i in range(n):
        rise = i / a_len if i < a_len else 1.0
        out[i] = env * rise * math.sin(phase + w * i)
        env *= k
    return out


def glide(f_start, f_end, seconds, env_fn, shape=0.0):
    """Pitch glide (exponential in frequency) under an envelope function.

    shape > 0 adds a little of the 2nd and 3rd harmonic so small blips
    still read on tiny phone speakers.
    """
    n = int(round(seconds * RATE))
    out = [0.0] * n
    phase = 0.0
    ratio = f_end / f_start
    for i in range(n):
        t = i / n
        f = f_start * ratio ** t
        phase += TWO_PI * f / RATE
        s = math.sin(phase)
        if shape:
            s += shape * (0.5 * math.sin(2 * phase) + 0.25 * math.sin(3 * phase))
        out[i] = env_fn(t) * s
    return out


def noise(rng, seconds):
    return [rng.uniform(-1.0, 1.0) for _ in range(int(round(seconds * RATE)))]


def decay_env(x, tau, delay=0.0):
    """Multiply in place by exp(-t / tau) (flat until `delay`)."""
    k = math.exp(-1.0 / (tau * RATE))
    d = int(delay * RATE)
    env = 1.0
    for i in range(len(x)):
        if i >= d:
            env *= k
        x[i] *= env
    return x


def biquad(x, kind, freq, q=0.707):
    """Classic second-order filter: 'lp', 'hp' or 'bp' (0 dB peak)."""
    w0 = TWO_PI * freq / RATE
    cw, sw = math.cos(w0), math.sin(w0)
    alpha = sw / (2.0 * q)
    if kind == "lp":
        b0, b1, b2 = (1 - cw) / 2, 1 - cw, (1 - cw) / 2
    elif kind == "hp":
        b0, b1, b2 = (1 + cw) / 2, -(1 + cw), (1 + cw) / 2
    elif kind == "bp":
        b0, b1, b2 = alpha, 0.0, -alpha
    else:
        raise ValueError(kind)
    a0, a1, a2 = 1 + alpha, -2 * cw, 1 - alpha
    b0, b1, b2, a1, a2 = b0 / a0, b1 / a0, b2 / a0, a1 / a0, a2 / a0
    out = [0.0] * len(x)
    x1 = x2 = y1 = y2 = 0.0
    for i, xi in enumerate(x):
        y = b0 * xi + b1 * x1 + b2 * x2 - a1 * y1 - a2 * y2
        x2, x1 = x1, xi
        y2, y1 = y1, y
        out[i] = y
    return out


def svf_lowpass(x, cutoff_fn, damping=1.2):
    """State-variable low-pass whose cutoff may move every sample."""
    out = [0.0] * len(x)
    low = band = 0.0
    n = len(x)
    for i, xi in enumerate(x):
        f = 2.0 * math.sin(math.pi * min(cutoff_fn(i / n), RATE / 6.0) / RATE)
        low += f * band
        high = xi - low - damping * band
        band += f * high
        out[i] = low
    return out


def finish(x, peak_db=-3.0, fade_in=0.0015, fade_out=0.010):
    """Remove DC, fade both ends and normalise the peak."""
    mean = sum(x) / len(x)
    x = [v - mean for v in x]
    n = len(x)
    fi = max(1, int(fade_in * RATE))
    fo = max(1, int(fade_out * RATE))
    window = [1.0] * n
    for i in range(min(fi, n)):
        window[i] = i / fi
    for i in range(min(fo, n)):
        # raised-cosine tail so the very last sample is exactly zero
        window[n - 1 - i] *= 0.5 - 0.5 * math.cos(math.pi * i / fo)
    x = [v * w for v, w in zip(x, window)]
    # fading shifts the mean a little; take that out in the shape of the
    # window itself so both ends stay at exactly zero
    c = sum(x) / sum(window)
    x = [v - c * w for v, w in zip(x, window)]
    return normalise(x, peak_db)


def normalise(x, peak_db):
    peak = max(abs(v) for v in x) or 1.0
    g = 10.0 ** (peak_db / 20.0) / peak
    return [v * g for v in x]


def pcm16(x):
    """The samples as the 16-bit values the encoder is given."""
    return [max(-32768, min(32767, int(round(v * 32767.0)))) for v in x]


def write_wav(path, x):
    frames = struct.pack("<%dh" % len(x), *pcm16(x))
    with wave.open(path, "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(RATE)
        w.writeframes(frames)


def run_tool(args):
    try:
        subprocess.run(args, check=True, stdout=subprocess.DEVNULL)
    except FileNotFoundError:
        sys.exit("make_sounds.py: %s is missing: apt-get install vorbis-tools" % args[0])
    except subprocess.CalledProcessError as e:
        sys.exit("make_sounds.py: %s failed (exit status %d)" % (" ".join(args), e.returncode))


def write_ogg(path, x, serial):
    with tempfile.TemporaryDirectory() as tmp:
        wav = os.path.join(tmp, "in.wav")
        write_wav(wav, x)
        run_tool(["oggenc", "--quiet", "--quality", str(VORBIS_QUALITY), "--serial", str(serial),
                  "--output", path, wav])


def read_ogg(path):
    """Decodes a shipped file to floats on the synthesis scale."""
    with tempfile.TemporaryDirectory() as tmp:
        wav = os.path.join(tmp, "out.wav")
        run_tool(["oggdec", "--quiet", "--output", wav, path])
        with wave.open(wav, "rb") as w:
            if w.getnchannels() != 1 or w.getsampwidth() != 2 or w.getframerate() != RATE:
                sys.exit("make_sounds.py: %s does not decode to 16-bit mono at %d Hz" % (path, RATE))
            raw = w.readframes(w.getnframes())
    return [v / 32767.0 for v in struct.unpack("<%dh" % (len(raw) // 2), raw)]


# ---------------------------------------------------------------------------
# Interface sounds
# ---------------------------------------------------------------------------

def make_click1():
    # A fingertip on a soft button: a short woody body plus a tiny
    # brighter top, both gone in a few milliseconds.
    rng = random.Random(101)
    out = silence(0.060)
    mix_into(out, glide(520, 300, 0.060, lambda t: math.exp(-t * 9.0)), gain=0.8)
    mix_into(out, ping(1350, 0.030, 0.006, 0.35))
    tick = decay_env(biquad(noise(rng, 0.010), "bp", 2500, 1.5), 0.0015)
    mix_into(out, tick, gain=0.5)
    return finish(out, fade_in=0.001, fade_out=0.012)


def make_click2():
    # "Pop-ding": a rounded pop as the item seats, then a small bell a
    # fifth above so fitting things feels rewarding but not triumphant.
    out = silence(0.200)
    pop = glide(700, 260, 0.045, lambda t: math.sin(0.5 * math.pi * min(1.0, t * 8)) * (1.0 - t) ** 2)
    mix_into(out, pop, gain=0.9)
    ding_f = midi_hz(91)  # G6
    mix_into(out, ping(ding_f, 0.145, 0.055, 0.65, attack=0.002), at_seconds=0.055)
    mix_into(out, ping(ding_f * 2.0, 0.145, 0.025, 0.18, attack=0.002), at_seconds=0.055)
    mix_into(out, ping(ding_f * 3.01, 0.145, 0.012, 0.07, attack=0.002), at_seconds=0.055)
    return finish(out, fade_out=0.030)


def make_back():
    # Closing a view: the pitch falls, the opposite of the rising chime.
    def env(t):
        return math.sin(math.pi * min(1.0, t * 6.0) / 2.0) * (1.0 - t) ** 1.5
    out = glide(880, 440, 0.120, env, shape=0.35)
    return finish(out, fade_out=0.015)


def make_clear():
    # Puzzle solved: a quick rising D-major arpeggio of soft bells with a
    # twinkle on top.  Each bell has a slightly detuned twin for shimmer.
    out = silence(0.700)
    notes = [86, 90, 93, 98]  # D6 F#6 A6 D7
    for i, note in enumerate(notes):
        f = midi_hz(note)
        at = i * 0.075
        last = i == len(notes) - 1
        tau = 0.30 if last else 0.16
        length = 0.700 - at
        for detune, amp in ((1.0, 0.55), (1.004, 0.25)):
            mix_into(out, ping(f * detune, length, tau, amp, attack=0.003), at)
        mix_into(out, ping(f * 2.0, length, tau * 0.4, 0.15, attack=0.003), at)
        mix_into(out, ping(f * 3.0, length, tau * 0.2, 0.05, attack=0.003), at)
    for at, note in ((0.330, 105), (0.390, 102)):  # A7, F#7 sparkle
        mix_into(out, ping(midi_hz(note), 0.700 - at, 0.07, 0.12), at)
    return finish(out, fade_out=0.090)


def make_item_click():
    # Selecting something in the item bar: lighter and higher than click1.
    rng = random.Random(110)
    out = silence(0.050)
    mix_into(out, ping(2600, 0.050, 0.005, 0.6))
    mix_into(out, ping(1300, 0.050, 0.008, 0.3))
    tick = decay_env(biquad(noise(rng, 0.006), "hp", 3000), 0.0008)
    mix_into(out, tick, gain=0.5)
    return finish(out, fade_in=0.0008, fade_out=0.010)


def make_pw():
    # A combination wheel clicking one notch: metal detent snap followed
    # by a smaller settle click.
    rng = random.Random(106)
    out = silence(0.080)
    for at, g, f in ((0.0, 1.0, 1850.0), (0.022, 0.45, 2250.0)):
        snap = decay_env(biquad(noise(rng, 0.020), "bp", 3200, 1.2), 0.0018)
        mix_into(out, snap, at, 0.9 * g)
        mix_into(out, ping(f, 0.040, 0.007, 0.45 * g), at)
        mix_into(out, ping(f * 2.63, 0.020, 0.003, 0.2 * g), at)
    mix_into(out, ping(170, 0.060, 0.012, 0.35, attack=0.002))
    return finish(out, fade_in=0.0008, fade_out=0.015)


# ---------------------------------------------------------------------------
# World sounds
# ---------------------------------------------------------------------------

def make_break1():
    # Glass breaking: a bright crack, a glassy ring of filtered noise and
    # a shower of tiny shards, some landing a little later.
    rng = random.Random(105)
    out = silence(0.600)
    crack = decay_env(biquad(noise(rng, 0.300), "hp", 1400, 0.8), 0.030)
    mix_into(out, crack, gain=0.9)
    ring = decay_env(biquad(noise(rng, 0.500), "bp", 4200, 4.0), 0.120)
    mix_into(out, ring, gain=1.8)
    mix_into(out, ping(110, 0.120, 0.030, 0.45, attack=0.002))
    shards = []
    for _ in range(34):
        shards.append((rng.uniform(0.0, 0.16) ** 1.3 * 2.0, rng.uniform(0.5, 1.0)))
    for _ in range(14):
        shards.append((rng.uniform(0.17, 0.50), rng.uniform(0.15, 0.45)))
    for at, amp in shards:
        f = rng.uniform(2600, 7200)
        tau = rng.uniform(0.012, 0.060)
        length = min(0.25, 0.600 - at)
        if length <= 0.005:
            continue
        mix_into(out, ping(f, length, tau, 0.22 * amp, phase=rng.uniform(0, TWO_PI)), at)
        if f * 2.37 < RATE * 0.45:  # keep overtones below Nyquist
            mix_into(out, ping(f * 2.37, length, tau * 0.5, 0.08 * amp), at)
    return finish(out, fade_out=0.060)


def make_open_door():
    # Latch clack, then the door swinging: a stick-slip creak (a pulse
    # train whose rate wanders, rung through wood-like resonances) over a
    # soft air whoosh.
    rng = random.Random(107)
    out = silence(0.600)
    for at, g in ((0.0, 1.0), (0.035, 0.6)):
        clack = decay_env(biquad(noise(rng, 0.060), "bp", 1800, 1.0), 0.006)
        mix_into(out, clack, at, 1.1 * g)
        mix_into(out, ping(820, 0.080, 0.018, 0.5 * g), at)
        mix_into(out, ping(2150, 0.050, 0.008, 0.25 * g), at)
        mix_into(out, ping(140, 0.080, 0.020, 0.4 * g, attack=0.002), at)

    creak_start, creak_len = 0.110, 0.430
    pulses = [0.0] * int(creak_len * RATE)
    t = 0.0
    while t < creak_len:
        u = t / creak_len
        i = int(t * RATE)
        # loudest in the middle of the swing, fading at both ends
        pulses[i] = math.sin(math.pi * u) ** 1.5 * rng.uniform(0.7, 1.0)
        rate = 55.0 + 70.0 * math.sin(math.pi * u * 1.3) + rng.uniform(-6, 6)
        t += 1.0 / max(25.0, rate)
    creak = [0.0] * len(pulses)
    for f, q, g in ((620, 9.0, 1.0), (1150, 8.0, 0.7), (2300, 6.0, 0.35)):
        mix_into(creak, biquad(pulses, "bp", f, q), gain=g)
    mix_into(out, creak, creak_start, 6.0)

    whoosh = noise(rng, 0.480)
    whoosh = svf_lowpass(whoosh, lambda u: 300.0 + 900.0 * math.sin(math.pi * u))
    for i in range(len(whoosh)):
        u = i / len(whoosh)
        whoosh[i] *= math.sin(math.pi * u) ** 2
    mix_into(out, whoosh, 0.100, 0.20)
    return finish(out, fade_in=0.001, fade_out=0.060)


def make_penguin():
    # A little penguin honk: a buzzy voice whose pitch jumps up and falls
    # back, shaped by two nasal formants, with a fast wobble for charm.
    rng = random.Random(108)
    dur = 0.300
    n = int(dur * RATE)
    out = [0.0] * n
    formants = ((950.0, 260.0, 1.0), (1900.0, 380.0, 0.55), (3100.0, 500.0, 0.25))

    def formant_gain(f):
        g = 0.0
        for fc, bw, a in formants:
            g += a / (1.0 + ((f - fc) / bw) ** 2)
        return g

    keys = ((0.0, 430.0), (0.2, 780.0), (0.5, 500.0), (0.75, 560.0), (1.0, 470.0))

    def contour(u):
        # cosine interpolation between the key pitches: smooth, no corners
        for (u0, f0), (u1, f1) in zip(keys, keys[1:]):
            if u <= u1:
                s = (u - u0) / (u1 - u0)
                return f0 + (f1 - f0) * (0.5 - 0.5 * math.cos(math.pi * s))
        return keys[-1][1]

    phase = 0.0
    for i in range(n):
        t = i / RATE
        u = t / dur
        # pitch contour: quick rise, gentle fall, tiny lift at the end
        f0 = contour(u) * (1.0 + 0.025 * math.sin(TWO_PI * 19.0 * t))
        phase += TWO_PI * f0 / RATE
        s = 0.0
        k = 1
        while k * f0 < 7000.0:
            s += formant_gain(k * f0) / k ** 0.6 * math.sin(k * phase)
            k += 1
        # two-syllable loudness: "hon-k", slight dip then a short tail
        env = min(1.0, t / 0.012) * (1.0 - 0.35 * math.exp(-((u - 0.55) / 0.08) ** 2))
        env *= (1.0 - u) ** 0.6
        out[i] = env * s
    breath = decay_env(biquad(noise(rng, dur), "bp", 1500, 1.0), 0.08)
    mix_into(out, breath, gain=0.15)
    return finish(out, fade_in=0.002, fade_out=0.040)


def make_kab():
    # Knocking on a dry wooden stump: a hollow thock from a handful of
    # short-lived wood modes, then bark crackling as it settles.
    rng = random.Random(109)
    out = silence(0.300)
    modes = ((185, 0.9, 0.045), (410, 0.65, 0.030), (770, 0.45, 0.020),
             (1240, 0.3, 0.012), (2050, 0.2, 0.007))
    for at, g, detune in ((0.0, 1.0, 1.0), (0.095, 0.55, 1.04)):
        for f, a, tau in modes:
            mix_into(out, ping(f * detune, 0.200, tau, a * g, attack=0.0008), at)
        hit = decay_env(biquad(noise(rng, 0.020), "bp", 1500, 0.9), 0.003)
        mix_into(out, hit, at, 0.8 * g)
    crackle = [0.0] * len(out)
    for _ in range(26):
        at = 0.02 + rng.uniform(0.0, 1.0) ** 1.6 * 0.26
        i = int(at * RATE)
        crackle[i] += rng.uniform(-1.0, 1.0) * (1.0 - at / 0.3)
    crackle = biquad(biquad(crackle, "bp", 3200, 1.5), "hp", 1500)
    mix_into(out, crackle, gain=3.0)
    return finish(out, fade_in=0.0008, fade_out=0.040)


# ---------------------------------------------------------------------------
# Background music
# ---------------------------------------------------------------------------

BPM = 90                       # 60/90 s * 22050 = 14700 samples, exact
BEAT = RATE * 60 // BPM
BARS = 8
LOOP = BEAT * 4 * BARS         # 470400 samples = 21.33 s

# D dorian throughout; the raised 6th (B) in bars 2 and 6 gives the
# mode its slightly hopeful, slightly strange colour.
CHORDS = [
    (38, [50, 53, 57, 60, 64]),   # Dm9
    (43, [50, 55, 59, 62, 64]),   # G6/9 over D feel
    (41, [53, 57, 60, 64, 67]),   # Fmaj7(9)
    (40, [52, 55, 59, 62, 67]),   # Em7
    (38, [50, 53, 57, 60, 64]),   # Dm9
    (47, [55, 59, 62, 64, 69]),   # G6/B
    (36, [52, 55, 59, 60, 67]),   # Cmaj7
    (45, [52, 57, 60, 64, 67]),   # Am7, leads back to Dm
]

# (bar, beat within bar, midi note) for the music box
MELODY = [
    (0, 0.0, 81), (0, 1.5, 77), (0, 2.0, 76), (0, 3.0, 74),
    (1, 0.0, 79), (1, 1.0, 83), (1, 2.5, 81),
    (2, 0.0, 84), (2, 1.0, 81), (2, 1.5, 77), (2, 2.0, 79), (2, 3.0, 81),
    (3, 0.0, 79), (3, 1.0, 76), (3, 2.5, 74), (3, 3.5, 76),
    (4, 0.0, 86), (4, 1.0, 81), (4, 2.0, 77), (4, 2.5, 76), (4, 3.0, 81),
    (5, 0.0, 83), (5, 1.0, 86), (5, 2.5, 83), (5, 3.0, 79),
    (6, 0.0, 76), (6, 1.0, 79), (6, 1.5, 84), (6, 2.0, 83), (6, 3.0, 79),
    (7, 0.0, 81), (7, 1.5, 76), (7, 2.0, 72), (7, 3.0, 76), (7, 3.5, 74),
]


def add_wrapped(buf, start, samples, gain=1.0):
    """Add a note into the loop buffer; anything past the end of the loop
    lands at the beginning, so a tail ringing over the seam is heard when
    the loop restarts."""
    n = len(buf)
    for i, v in enumerate(samples):
        buf[(start + i) % n] += gain * v


def pad_note(freq, seconds, attack, release):
    """Warm pad voice: three slightly detuned soft-saw-like oscillators."""
    n = int(seconds * RATE)
    a_n = int(attack * RATE)
    r_n = int(release * RATE)
    out = [0.0] * n
    voices = [(freq * 2 ** (c / 1200.0), TWO_PI * ph)
              for c, ph in ((-6, 0.0), (0, 0.33), (6, 0.71))]
    for v_f, v_ph in voices:
        w = TWO_PI * v_f / RATE
        for i in range(n):
            p = v_ph + w * i
            out[i] += (math.sin(p) + 0.22 * math.sin(2 * p) + 0.06 * math.sin(3 * p))
    for i in range(n):
        if i < a_n:
            e = 0.5 - 0.5 * math.cos(math.pi * i / a_n)
        elif i >= n - r_n:
            e = 0.5 + 0.5 * math.cos(math.pi * (i - (n - r_n)) / r_n)
        else:
            e = 1.0
        out[i] *= e / 3.0
    return out


def music_box_note(freq, amp):
    """A plucked steel tine: clear fundamental, a short octave and the
    tine's inharmonic overtone that gives the 'ting'."""
    n = int(2.4 * RATE)
    out = [0.0] * n
    partials = ((1.0, 1.0, 1.1), (2.0, 0.22, 0.45), (5.93, 0.10, 0.06), (2.01, 0.05, 0.9))
    for ratio, a, tau in partials:
        f = freq * ratio
        if f > RATE * 0.45:
            continue
        w = TWO_PI * f / RATE
        k = math.exp(-1.0 / (tau * RATE))
        env = a * amp
        for i in range(n):
            out[i] += env * math.sin(w * i)
            env *= k
    for i in range(min(n, 40)):       # soften the pluck by ~2 ms
        out[i] *= i / 40.0
    # fade the last 0.2 s so truncating the decay never clicks
    tail = int(0.2 * RATE)
    for i in range(tail):
        out[n - 1 - i] *= i / tail
    return out


def reverb_loop(dry, wet=0.34):
    """Small room reverb that wraps around the loop.

    The reverb is first fed the last few seconds of the loop, so when the
    real pass starts its tail is already ringing exactly as it will be at
    the end; the result then continues seamlessly into its own start.
    """
    n = len(dry)
    warm = int(6.0 * RATE)
    src = dry[n - warm:] + dry
    combs = [(557, 0.86), (593, 0.85), (641, 0.84), (677, 0.83)]
    damp = 0.35
    acc = [0.0] * len(src)
    for delay, fb in combs:
        line = [0.0] * delay
        idx = 0
        store = 0.0
        for i, x in enumerate(src):
            y = line[idx]
            store = y * (1.0 - damp) + store * damp
            line[idx] = x + store * fb
            idx += 1
            if idx == delay:
                idx = 0
            acc[i] += y
    for delay in (225, 171):
        line = [0.0] * delay
        idx = 0
        for i, x in enumerate(acc):
            b = line[idx]
            y = -x + b
            line[idx] = x + b * 0.5
            idx += 1
            if idx == delay:
                idx = 0
            acc[i] = y
    tail = acc[warm:]
    return [d + wet * 0.25 * r for d, r in zip(dry, tail)]


def make_bgm():
    rng = random.Random(200)
    bar_len = BEAT * 4
    pads = [0.0] * LOOP
    bass = [0.0] * LOOP
    box = [0.0] * LOOP

    for bar, (root, notes) in enumerate(CHORDS):
        start = bar * bar_len
        # each chord swells in and overlaps the next by about a second
        seconds = bar_len / RATE + 1.2
        for note in notes:
            add_wrapped(pads, start, pad_note(midi_hz(note), seconds, 0.9, 1.6), 0.09)
        b = pad_note(midi_hz(root), seconds, 0.08, 1.4)
        k = math.exp(-1.0 / (2.5 * RATE))
        env = 1.0
        for i in range(len(b)):
            b[i] *= env
            env *= k
        add_wrapped(bass, start, b, 0.22)

    for bar, beat, note in MELODY:
        start = bar * bar_len + int(beat * BEAT)
        # downbeats slightly stronger, tiny human variation elsewhere
        amp = (0.30 if beat == 0.0 else 0.24) * rng.uniform(0.9, 1.05)
        add_wrapped(box, start, music_box_note(midi_hz(note), amp))
        # a quiet echo an octave below on the off-beat makes the box
        # sound like it's in a bigger, emptier room
        add_wrapped(box, start + int(1.5 * BEAT),
                    music_box_note(midi_hz(note - 12), amp * 0.18))

    # slow breathing of the pads: two full cycles per loop so it wraps
    dry = [0.0] * LOOP
    for i in range(LOOP):
        lfo = 1.0 + 0.18 * math.sin(TWO_PI * 2.0 * i / LOOP)
        dry[i] = pads[i] * lfo + bass[i] + box[i]

    out = reverb_loop(dry)
    mean = sum(out) / LOOP
    out = [v - mean for v in out]
    return normalise(out, -6.0)


# ---------------------------------------------------------------------------

SOUNDS = [
    ("click1.ogg", make_click1),
    ("click2.ogg", make_click2),
    ("back.ogg", make_back),
    ("clear.ogg", make_clear),
    ("break1.ogg", make_break1),
    ("pw.ogg", make_pw),
    ("open_door.ogg", make_open_door),
    ("penguin.ogg", make_penguin),
    ("kab.ogg", make_kab),
    ("item_click.ogg", make_item_click),
    ("bgm.ogg", make_bgm),
]
MUSIC = "bgm.ogg"


def seam(x):
    """The step across the loop point, and the largest ordinary step
    between neighbouring samples, to compare it with."""
    return abs(x[0] - x[-1]), max(abs(x[i] - x[i - 1]) for i in range(1, len(x)))


def describe(name, x, path):
    peak = max(abs(v) for v in x)
    dc = sum(x) / len(x)
    line = "%-15s %6.3f s  %8d bytes  peak %6.2f dBFS  dc %+.5f" % (
        name, len(x) / RATE, os.path.getsize(path),
        20 * math.log10(peak) if peak else -999.0, dc)
    if name == MUSIC:
        line += "  seam step %.5f (max step %.5f)" % seam(x)
    print(line)


def db(ratio):
    return 10.0 * math.log10(ratio) if ratio > 0 else -999.0


# Third-octave bands from 100 Hz to 8 kHz: the ear's own resolution, about.
BANDS = [1000.0 * 2.0 ** (k / 3.0) for k in range(-10, 10)]
THIRD_OCTAVE_Q = 4.32


def check(out_dir):
    """Compares each shipped file with the samples it was encoded from.

    SNR is the whole waveform's signal-to-difference ratio.  Then both are
    split into third-octave bands: "level" is the largest change of a
    band's energy, "band SNR" the smallest ratio of a band's energy to the
    energy of the difference in that band.  Bands more than 40 dB below
    the sound's loudest band are left out: nothing there can be heard
    beside the rest.  Returns False when a file is missing or its length
    differs."""
    ok = True
    print("%-15s %8s %8s %9s %9s  %s" % ("sound", "bytes", "SNR dB", "level dB", "band SNR", "music loop seam"))
    for name, fn in SOUNDS:
        path = os.path.join(out_dir, name)
        if not os.path.exists(path):
            print("%-15s missing" % name)
            ok = False
            continue
        ref = [v / 32767.0 for v in pcm16(fn())]
        dec = read_ogg(path)
        if len(dec) != len(ref):
            print("%-15s decodes to %d samples, not %d" % (name, len(dec), len(ref)))
            ok = False
            continue
        snr = db(sum(v * v for v in ref) / max(1e-30, sum((a - b) ** 2 for a, b in zip(ref, dec))))
        bands = []
        for f in BANDS:
            r = biquad(ref, "bp", f, THIRD_OCTAVE_Q)
            d = biquad(dec, "bp", f, THIRD_OCTAVE_Q)
            bands.append((sum(v * v for v in r), sum(v * v for v in d),
                          sum((a - b) ** 2 for a, b in zip(r, d))))
        loudest = max(e for e, _, _ in bands)
        heard = [b for b in bands if b[0] >= loudest * 1e-4]
        level = max(abs(db(ed / er)) for er, ed, _ in heard)
        band_snr = min(db(er / max(1e-30, en)) for er, _, en in heard)
        line = "%-15s %8d %8.1f %9.2f %9.1f" % (name, os.path.getsize(path), snr, level, band_snr)
        if name == MUSIC:
            line += "  %.5f decoded, %.5f synthesised (max step %.5f)" % (seam(dec)[0], seam(ref)[0], seam(ref)[1])
        print(line)
    return ok


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    default_dir = os.path.join(os.path.dirname(here), "scene", "sounds")
    args = sys.argv[1:]
    checking = bool(args) and args[0] == "--check"
    if checking:
        args = args[1:]
    out_dir = args[0] if args else default_dir
    if checking:
        sys.exit(0 if check(out_dir) else 1)
    os.makedirs(out_dir, exist_ok=True)
    for serial, (name, fn) in enumerate(SOUNDS, start=1):
        x = fn()
        path = os.path.join(out_dir, name)
        write_ogg(path, x, serial)
        describe(name, x, path)


if __name__ == "__main__":
    main()
