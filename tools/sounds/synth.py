"""Small synthesizer building blocks for Kestrel's sounds.

Everything works on plain lists of floats at RATE samples per second, mono. Noise
comes from a random.Random the caller passes in, so a sound is the same on every run.
"""
import math
import random
import struct
import wave

RATE = 22050
TAU = 2.0 * math.pi


def n_samples(seconds):
    return max(0, int(round(seconds * RATE)))


def silence(seconds):
    return [0.0] * n_samples(seconds)


# --- note names -------------------------------------------------------------------

_NOTE_INDEX = {"C": 0, "D": 2, "E": 4, "F": 5, "G": 7, "A": 9, "B": 11}


def note(name):
    """Frequency of a note such as "A4", "C#5" or "Bb3" (equal temperament, A4 = 440 Hz)."""
    letter = name[0].upper()
    rest = name[1:]
    semitone = _NOTE_INDEX[letter]
    while rest and rest[0] in "#b":
        semitone += 1 if rest[0] == "#" else -1
        rest = rest[1:]
    octave = int(rest)
    midi = 12 * (octave + 1) + semitone
    return midi_freq(midi)


def midi_freq(midi):
    return 440.0 * 2.0 ** ((midi - 69) / 12.0)


# --- oscillators ------------------------------------------------------------------

def _blep(t, dt):
    """Poly-BLEP: smooths a wave's jump so its overtones do not fold back below Nyquist."""
    if dt <= 0.0:
        return 0.0
    if t < dt:
        t /= dt
        return t + t - t * t - 1.0
    if t > 1.0 - dt:
        t = (t - 1.0) / dt
        return t * t + t + t + 1.0
    return 0.0


def _shape(kind, phase, dt=0.0):
    """One cycle of a wave shape, phase in [0, 1); dt is the phase step per sample."""
    if kind == "sine":
        return math.sin(TAU * phase)
    if kind == "triangle":
        return 4.0 * abs(phase - 0.5) - 1.0
    if kind == "saw":
        return 2.0 * phase - 1.0 - _blep(phase, dt)
    if kind in ("square", "pulse25"):
        width = 0.5 if kind == "square" else 0.25
        value = 1.0 if phase < width else -1.0
        return value + _blep(phase, dt) - _blep((phase + 1.0 - width) % 1.0, dt)
    raise ValueError(kind)


def osc(seconds, f0, f1=None, kind="sine", sweep="exp", vibrato=0.0, vibrato_rate=5.5, phase=0.0):
    """A tone whose pitch moves from f0 to f1 (exponentially or linearly) over its length.

    `vibrato` is the depth as a fraction of the frequency.
    """
    n = n_samples(seconds)
    f1 = f0 if f1 is None else f1
    out = [0.0] * n
    for i in range(n):
        x = i / n if n > 1 else 0.0
        if sweep == "exp" and f0 > 0 and f1 > 0:
            f = f0 * (f1 / f0) ** x
        else:
            f = f0 + (f1 - f0) * x
        if vibrato:
            f *= 1.0 + vibrato * math.sin(TAU * vibrato_rate * i / RATE)
        dt = f / RATE
        out[i] = _shape(kind, phase, dt)
        phase += dt
        phase -= math.floor(phase)
    return out


def partials(seconds, f0, ratios, gains, decays=None, f1=None):
    """A bell or chime: sine partials at f0 × ratio, each with its own exponential decay."""
    n = n_samples(seconds)
    out = [0.0] * n
    decays = decays or [6.0] * len(ratios)
    for ratio, gain, decay in zip(ratios, gains, decays):
        tone = osc(seconds, f0 * ratio, None if f1 is None else f1 * ratio)
        for i in range(n):
            out[i] += gain * tone[i] * math.exp(-decay * i / RATE)
    strike = min(n, n_samples(0.0015))  # a mallet, not a step
    for i in range(strike):
        out[i] *= i / strike
    return _close(out)


def noise(seconds, rng):
    return [rng.uniform(-1.0, 1.0) for _ in range(n_samples(seconds))]


def pluck(seconds, freq, rng, damping=0.996, brightness=0.5):
    """A plucked string (Karplus-Strong): a burst of noise fed round a delay line."""
    period = max(2, int(round(RATE / freq)))
    line = [rng.uniform(-1.0, 1.0) for _ in range(period)]
    out = [0.0] * n_samples(seconds)
    for i in range(len(out)):
        j = i % period
        cur = line[j]
        nxt = line[(j + 1) % period]
        out[i] = cur
        line[j] = damping * ((1.0 - brightness) * 0.5 * (cur + nxt) + brightness * cur)
    return out


# --- envelopes --------------------------------------------------------------------

def env_adsr(n, attack, decay, sustain, release, hold=None):
    """Attack, decay to sustain, hold, release (times in seconds); fits n samples."""
    a = n_samples(attack)
    d = n_samples(decay)
    r = n_samples(release)
    h = n - a - d - r if hold is None else n_samples(hold)
    h = max(0, h)
    env = []
    for i in range(a):
        env.append(i / a)
    for i in range(d):
        env.append(1.0 - (1.0 - sustain) * (i / d))
    env.extend([sustain] * h)
    for i in range(r):
        env.append(sustain * (1.0 - i / r))
    env.extend([0.0] * max(0, n - len(env)))
    return env[:n]


def env_perc(n, attack, decay_rate):
    """A quick rise then an exponential fall (decay_rate per second), closed to silence at the end."""
    a = max(1, n_samples(attack))
    env = [(i / a) if i < a else math.exp(-decay_rate * (i - a) / RATE) for i in range(n)]
    return _close(env)


def _close(env, seconds=0.008):
    """Ramps the last few milliseconds to zero, so a note cut short does not click."""
    n = len(env)
    r = min(n // 4, n_samples(seconds))
    for i in range(r):
        env[n - 1 - i] *= i / r
    return env


def apply(signal, env):
    return [s * e for s, e in zip(signal, env)]


def gain(signal, g):
    return [s * g for s in signal]


# --- filters ----------------------------------------------------------------------

def lowpass(signal, cutoff):
    """One-pole low-pass; `cutoff` in Hz, a number or a function of the sample's time."""
    out = [0.0] * len(signal)
    y = 0.0
    for i, x in enumerate(signal):
        c = cutoff(i / RATE) if callable(cutoff) else cutoff
        k = 1.0 - math.exp(-TAU * min(c, RATE * 0.45) / RATE)
        y += k * (x - y)
        out[i] = y
    return out


def highpass(signal, cutoff):
    low = lowpass(signal, cutoff)
    return [x - l for x, l in zip(signal, low)]


def bandpass(signal, center, q=2.0):
    """State-variable band-pass; `center` in Hz, a number or a function of time."""
    out = [0.0] * len(signal)
    low = band = 0.0
    damp = 1.0 / q
    for i, x in enumerate(signal):
        c = center(i / RATE) if callable(center) else center
        f = 2.0 * math.sin(math.pi * min(c, RATE * 0.2) / RATE)
        high = x - low - damp * band
        band += f * high
        low += f * band
        out[i] = band
    return out


# --- mixing -----------------------------------------------------------------------

def mix_into(dst, src, at_seconds=0.0, g=1.0, wrap=False):
    """Adds src into dst from a time on; past dst's end it is cut, or wrapped to the start."""
    start = n_samples(at_seconds)
    n = len(dst)
    for i, s in enumerate(src):
        j = start + i
        if j >= n:
            if not wrap:
                break
            j %= n
        dst[j] += g * s
    return dst


def concat(*parts):
    out = []
    for p in parts:
        out.extend(p)
    return out


def fade_edges(signal, fade_in=0.002, fade_out=0.01):
    """Short ramps so a clip neither starts nor stops with a click."""
    n = len(signal)
    a = min(n, n_samples(fade_in))
    b = min(n, n_samples(fade_out))
    for i in range(a):
        signal[i] *= i / a
    for i in range(b):
        signal[n - 1 - i] *= i / b
    return signal


def normalize(signal, peak):
    top = max((abs(s) for s in signal), default=0.0)
    if top <= 0.0:
        return signal
    return [s * (peak / top) for s in signal]


def soft_clip(signal, drive=1.0):
    return [math.tanh(drive * s) / math.tanh(drive) for s in signal]


# --- files ------------------------------------------------------------------------

def write_wav(path, signal):
    """16-bit mono PCM at RATE."""
    frames = bytearray()
    for s in signal:
        v = int(round(max(-1.0, min(1.0, s)) * 32767.0))
        frames += struct.pack("<h", v)
    with wave.open(str(path), "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(RATE)
        w.writeframes(bytes(frames))


def rng_for(name):
    """The noise source of one sound: seeded from its name, the same on every run."""
    seed = 0
    for ch in name.encode("utf-8"):
        seed = (seed * 131 + ch) % (2 ** 32)
    return random.Random(seed)
