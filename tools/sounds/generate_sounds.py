#!/usr/bin/env python3
"""Writes the sounds of the game to content/Audios/ (22050 Hz, mono, 16-bit WAV).

    python3 tools/sounds/generate_sounds.py                 # all sounds but the music
    python3 tools/sounds/generate_sounds.py --only Merge    # some of them
    python3 tools/sounds/generate_sounds.py --out /tmp/a    # somewhere else
    python3 tools/sounds/generate_sounds.py --out /tmp/a --only Bg  # the music as a WAV

The music (MUSIC) ships as Ogg Vorbis: tools/audio/encode-music renders it here into a
scratch folder and encodes it.

Each sound is built from oscillators, envelopes, filtered noise and pitch sweeps
(synth.py). Noise is seeded from the sound's name, so every run writes the same files.
"""
import argparse
import math
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from synth import (RATE, apply, bandpass, concat, env_adsr, env_perc, fade_edges, gain,  # noqa: E402
                   highpass, lowpass, midi_freq, mix_into, n_samples, noise, normalize, note, osc,
                   partials, pluck, rng_for, silence, soft_clip, write_wav)

BELL = dict(ratios=[1.0, 2.0, 3.0, 4.2], gains=[1.0, 0.45, 0.22, 0.1], decays=[5.0, 7.0, 11.0, 16.0])
GLOCK = dict(ratios=[1.0, 2.76, 5.4], gains=[1.0, 0.3, 0.12], decays=[7.0, 14.0, 24.0])
METAL = dict(ratios=[1.0, 2.76, 5.40, 8.93], gains=[1.0, 0.6, 0.35, 0.2], decays=[6.0, 9.0, 14.0, 20.0])


def chime(freq, seconds, rng=None, kind=BELL):
    del rng
    return partials(seconds, freq, kind["ratios"], kind["gains"], kind["decays"])


def sparkles(out, rng, start, end, count, low=2000.0, high=5200.0, level=0.25, rising=True):
    """Short glassy pings scattered between two times, higher as they go when `rising`."""
    for k in range(count):
        x = (k + rng.random()) / count
        t = start + (end - start) * x
        if rising:
            f = low * (high / low) ** x
        else:
            f = rng.uniform(low, high)
        ping = apply(osc(0.12, f * rng.uniform(0.98, 1.02)), env_perc(n_samples(0.12), 0.001, 38.0))
        mix_into(out, ping, t, level * rng.uniform(0.6, 1.0))
    return out


def brass(freq, seconds, brightness=2600.0):
    """Two slightly detuned saws through a filter that opens on the attack."""
    n = n_samples(seconds)
    a = osc(seconds, freq, kind="saw", vibrato=0.004, vibrato_rate=5.0)
    b = osc(seconds, freq * 1.004, kind="saw", phase=0.3)
    raw = [(x + y) * 0.5 for x, y in zip(a, b)]
    filtered = lowpass(raw, lambda t: 500.0 + brightness * math.exp(-t * 3.0))
    return apply(filtered, env_adsr(n, 0.025, 0.12, 0.7, min(0.12, seconds * 0.4)))


def kick(seconds=0.3, level=1.0):
    n = n_samples(seconds)
    body = apply(osc(seconds, 130.0, 42.0), env_perc(n, 0.001, 11.0))
    return gain(body, level)


# --- effects ----------------------------------------------------------------------

def click(rng):
    """A soft tick: a short high blip over a breath of noise."""
    n = n_samples(0.05)
    blip = apply(osc(0.05, 2300.0, 1700.0), env_perc(n, 0.0005, 130.0))
    hiss = apply(highpass(noise(0.05, rng), 3000.0), env_perc(n, 0.0003, 320.0))
    out = [b + 0.35 * h for b, h in zip(blip, hiss)]
    return normalize(lowpass(out, 9000.0), 0.45)


def coin_collect(rng):
    """A bright coin chime: two quick bell notes a fourth apart and a glint on top."""
    out = silence(0.75)
    mix_into(out, chime(note("B5"), 0.3), 0.0, 0.8)
    mix_into(out, chime(note("E6"), 0.68), 0.075, 1.0)
    sparkles(out, rng, 0.1, 0.35, 3, 4200.0, 6200.0, level=0.15)
    return normalize(out, 0.85)


def fortune_wheel(rng):
    """A ratchet of four ticks that repeats without a seam when played back to back."""
    step = 0.12
    out = silence(4 * step)
    for k, level in enumerate((1.0, 0.78, 0.9, 0.78)):
        n = n_samples(0.06)
        wood = apply(bandpass(noise(0.06, rng), 2400.0, q=5.0), env_perc(n, 0.0005, 90.0))
        knock = apply(osc(0.06, 1450.0, 1250.0, kind="triangle"), env_perc(n, 0.0005, 70.0))
        mix_into(out, [3.0 * w + 0.5 * c for w, c in zip(wood, knock)], k * step, level)
    return normalize(out, 0.8)


def hero_unlock(rng):
    """A reveal: a rising bell arpeggio into a held major chord with a shimmer."""
    out = silence(2.0)
    for k, name in enumerate(("C5", "E5", "G5", "C6", "E6")):
        mix_into(out, chime(note(name), 0.9), 0.085 * k, 0.55)
    chord_at = 0.42
    for name in ("C4", "E4", "G4", "C5"):
        mix_into(out, brass(note(name), 1.45, brightness=1800.0), chord_at, 0.3)
    shimmer = osc(1.4, note("G6"))
    trem = [0.5 + 0.5 * math.sin(2 * math.pi * 9.0 * i / RATE) for i in range(len(shimmer))]
    shimmer = apply(apply(shimmer, trem), env_adsr(len(shimmer), 0.2, 0.3, 0.6, 0.6))
    mix_into(out, shimmer, chord_at, 0.12)
    sparkles(out, rng, 0.5, 1.5, 9, 2500.0, 6000.0, level=0.12)
    return normalize(fade_edges(soft_clip(out, 1.2), fade_out=0.05), 0.85)


def lose(rng):
    """A falling tone: three muted brass steps down and a long note that sags."""
    del rng
    out = silence(2.1)
    t = 0.0
    for name in ("G4", "F#4", "F4"):
        mix_into(out, brass(note(name), 0.34, brightness=1200.0), t, 0.8)
        t += 0.36
    last = 1.0
    n = n_samples(last)
    a = osc(last, note("E4"), note("B3"), kind="saw", vibrato=0.012, vibrato_rate=5.5)
    b = osc(last, note("E4") * 1.005, note("B3") * 1.005, kind="saw")
    tail = lowpass([(x + y) * 0.5 for x, y in zip(a, b)], lambda tt: 1300.0 - 800.0 * tt)
    tail = apply(tail, env_adsr(n, 0.03, 0.2, 0.75, 0.45))
    mix_into(out, tail, t, 0.9)
    return normalize(fade_edges(out, fade_out=0.05), 0.8)


def win(rng):
    """A fanfare: a triplet pick-up, a climbing major arpeggio and a held chord with a drum hit."""
    out = silence(2.4)
    beat = 0.13
    for k, name in enumerate(("G4", "G4", "G4")):
        mix_into(out, brass(note(name), beat * 0.9), k * beat, 0.7)
    t = 3 * beat
    for name in ("C5", "E5", "G5"):
        mix_into(out, brass(note(name), 0.2), t, 0.75)
        t += 0.17
    held = 1.35
    for name, level in (("C5", 0.5), ("E5", 0.45), ("G5", 0.45), ("C6", 0.6)):
        mix_into(out, brass(note(name), held, brightness=3000.0), t, level)
    mix_into(out, kick(0.5), t, 0.9)
    n = n_samples(1.2)
    cymbal = apply(highpass(noise(1.2, rng), 5000.0), env_perc(n, 0.002, 3.5))
    mix_into(out, cymbal, t, 0.18)
    sparkles(out, rng, t + 0.05, t + 1.0, 8, 3000.0, 6500.0, level=0.12)
    return normalize(fade_edges(soft_clip(out, 1.3), fade_out=0.06), 0.88)


def lucky_reward(rng):
    """A magic jingle: a fast pentatonic run of glockenspiel notes in a spray of sparkles."""
    out = silence(1.15)
    run = ("C6", "D6", "E6", "G6", "A6", "C7", "E7")
    for k, name in enumerate(run):
        mix_into(out, chime(note(name), 0.5, kind=GLOCK), 0.055 * k, 0.5 + 0.05 * k)
    sparkles(out, rng, 0.2, 0.9, 12, 3500.0, 7000.0, level=0.16, rising=False)
    return normalize(fade_edges(out, fade_out=0.05), 0.82)


def merge(rng):
    """A rising sparkle: a pop, a sweep upwards and three quick pings on top."""
    out = silence(0.85)
    n = n_samples(0.38)
    sweep = osc(0.38, 320.0, 1500.0, kind="triangle")
    mix_into(out, apply(sweep, env_adsr(n, 0.01, 0.1, 0.7, 0.18)), 0.0, 0.55)
    octave = osc(0.38, 640.0, 3000.0)
    mix_into(out, apply(octave, env_adsr(n, 0.05, 0.1, 0.5, 0.2)), 0.0, 0.18)
    pop = apply(osc(0.05, 900.0, 300.0), env_perc(n_samples(0.05), 0.0005, 70.0))
    mix_into(out, pop, 0.0, 0.4)
    for k, name in enumerate(("G6", "C7", "E7")):
        mix_into(out, chime(note(name), 0.45, kind=GLOCK), 0.26 + 0.065 * k, 0.45)
    sparkles(out, rng, 0.3, 0.6, 4, 4500.0, 7500.0, level=0.1)
    return normalize(fade_edges(out, fade_out=0.04), 0.85)


def purchase_dino(rng):
    """A beast joins: a stomp under a short rough growl."""
    out = silence(0.65)
    mix_into(out, kick(0.35), 0.0, 0.9)
    seconds = 0.5
    n = n_samples(seconds)
    growl = osc(seconds, 120.0, 78.0, kind="saw")
    rough = [0.6 + 0.4 * math.sin(2 * math.pi * 31.0 * i / RATE) for i in range(n)]
    grit = lowpass(noise(seconds, rng), 700.0)
    body = [g * r + 0.6 * z for g, r, z in zip(growl, rough, grit)]
    body = apply(lowpass(body, 900.0), env_adsr(n, 0.04, 0.1, 0.8, 0.25))
    mix_into(out, soft_clip(body, 2.0), 0.03, 0.7)
    return normalize(fade_edges(out, fade_out=0.04), 0.85)


def purchase_human(rng):
    """A ranger joins: a blade drawn with a swish and a ringing 'shing'."""
    out = silence(0.75)
    n = n_samples(0.2)
    swish = apply(bandpass(noise(0.2, rng), lambda t: 1200.0 + 16000.0 * t, q=3.0), env_adsr(n, 0.12, 0.03, 0.6, 0.05))
    mix_into(out, swish, 0.0, 0.7)
    ring = partials(0.55, 1320.0, METAL["ratios"], METAL["gains"], METAL["decays"])
    mix_into(out, ring, 0.16, 0.55)
    return normalize(fade_edges(out, fade_out=0.04), 0.82)


def remove_unit(rng):
    """A poof: a puff of noise closing down and a falling tone."""
    seconds = 0.5
    n = n_samples(seconds)
    puff = lowpass(noise(seconds, rng), lambda t: 300.0 + 4000.0 * math.exp(-t * 9.0))
    puff = apply(puff, env_perc(n, 0.004, 9.0))
    fall = apply(osc(seconds, 620.0, 140.0, kind="triangle"), env_perc(n, 0.003, 7.0))
    out = [2.5 * p + 0.5 * f for p, f in zip(puff, fall)]
    return normalize(fade_edges(out, fade_out=0.04), 0.8)


def transform(rng):
    """A whoosh that swells up and back down, then a shower of rising sparkles."""
    out = silence(1.7)
    whoosh_len = 1.05

    def centre(t):
        return 300.0 * (10.0 ** (t / 0.7)) if t < 0.7 else 3000.0 - 2200.0 * (t - 0.7) / 0.35

    n = n_samples(whoosh_len)
    whoosh = bandpass(noise(whoosh_len, rng), centre, q=2.5)
    whoosh = apply(whoosh, env_adsr(n, 0.55, 0.15, 0.7, 0.35))
    mix_into(out, whoosh, 0.0, 2.2)
    sparkles(out, rng, 0.55, 1.45, 16, 1800.0, 7000.0, level=0.22)
    shimmer = apply(osc(0.9, note("E6")), env_adsr(n_samples(0.9), 0.2, 0.2, 0.5, 0.4))
    mix_into(out, shimmer, 0.7, 0.08)
    return normalize(fade_edges(out, fade_out=0.06), 0.85)


def claw_swipe(rng):
    """A beast's swipe: a fast swish over a low thump."""
    out = silence(0.26)
    n = n_samples(0.16)
    swish = apply(bandpass(noise(0.16, rng), lambda t: 700.0 + 16000.0 * t, q=2.0), env_perc(n, 0.03, 28.0))
    mix_into(out, swish, 0.0, 1.6)
    mix_into(out, kick(0.18, 0.5), 0.05)
    return normalize(fade_edges(out), 0.75)


def bow_twang(rng, pitch="G3"):
    """A bowstring let go: a plucked low string and the breath of the arrow leaving."""
    out = silence(0.4)
    string = lowpass(pluck(0.38, note(pitch), rng, damping=0.992, brightness=0.3), 2500.0)
    mix_into(out, apply(string, env_perc(len(string), 0.001, 9.0)), 0.0, 0.9)
    n = n_samples(0.12)
    air = apply(bandpass(noise(0.12, rng), 3000.0, q=1.5), env_perc(n, 0.01, 30.0))
    mix_into(out, air, 0.02, 0.3)
    return normalize(fade_edges(out), 0.75)


def arrow_thunk(rng):
    """An arrow landing: a woody thunk with a little crack."""
    out = silence(0.22)
    n = n_samples(0.15)
    mix_into(out, apply(osc(0.15, 190.0, 70.0), env_perc(n, 0.001, 22.0)), 0.0, 0.9)
    m = n_samples(0.03)
    crack = apply(bandpass(noise(0.03, rng), 1800.0, q=3.0), env_perc(m, 0.0005, 140.0))
    mix_into(out, crack, 0.0, 2.0)
    return normalize(fade_edges(out), 0.75)


def magic_zap(rng):
    """A bolt landing: a bright zap falling fast, with crackles."""
    out = silence(0.36)
    n = n_samples(0.3)
    zap = lowpass(osc(0.3, 1700.0, 240.0, kind="square"), 3000.0)
    mix_into(out, apply(zap, env_perc(n, 0.002, 12.0)), 0.0, 0.5)
    for k in range(5):
        m = n_samples(0.02)
        crackle = apply(highpass(noise(0.02, rng), 2500.0), env_perc(m, 0.0005, 200.0))
        mix_into(out, crackle, 0.02 + 0.05 * k + 0.02 * rng.random(), 0.6)
    return normalize(fade_edges(out), 0.72)


def sword_slash(rng):
    """A blade cutting the air, ending in a short clang."""
    out = silence(0.42)
    n = n_samples(0.2)
    swish = apply(bandpass(noise(0.2, rng), lambda t: 600.0 + 10000.0 * t, q=2.5), env_adsr(n, 0.1, 0.05, 0.5, 0.05))
    mix_into(out, swish, 0.0, 1.4)
    clang = partials(0.22, 880.0, METAL["ratios"], METAL["gains"], [14.0, 18.0, 24.0, 30.0])
    mix_into(out, clang, 0.17, 0.35)
    return normalize(fade_edges(out), 0.75)


def magic_cast(rng):
    """A spell cast: a short rising shimmer with a few sparkles."""
    out = silence(0.46)
    n = n_samples(0.38)
    rise = osc(0.38, 420.0, 1650.0, kind="triangle")
    trem = [0.6 + 0.4 * math.sin(2 * math.pi * 22.0 * i / RATE) for i in range(n)]
    mix_into(out, apply(apply(rise, trem), env_adsr(n, 0.06, 0.1, 0.7, 0.15)), 0.0, 0.6)
    sparkles(out, rng, 0.1, 0.35, 4, 3000.0, 6500.0, level=0.25)
    return normalize(fade_edges(out), 0.72)


def magic_burst(rng):
    """A spell landing: a soft burst closing down under a small chime."""
    seconds = 0.42
    n = n_samples(seconds)
    burst = apply(lowpass(noise(seconds, rng), lambda t: 400.0 + 5000.0 * math.exp(-t * 12.0)), env_perc(n, 0.002, 10.0))
    out = gain(burst, 2.0)
    mix_into(out, chime(note("A5"), 0.4, kind=GLOCK), 0.01, 0.35)
    return normalize(fade_edges(out), 0.72)


# --- music ------------------------------------------------------------------------

BPM = 120.0
BEAT = 60.0 / BPM
BAR = 4 * BEAT
CHORDS = ["C", "G", "Am", "F", "C", "G", "F", "G", "Am", "F", "C", "G"]
CHORD_NOTES = {  # root (bass, octave 2) and the triad (octave 4), as MIDI numbers
    "C": (36, (60, 64, 67)),
    "G": (43, (59, 62, 67)),
    "Am": (45, (57, 60, 64)),
    "F": (41, (57, 60, 65)),
}
# (beat in the bar, length in beats, note) for each bar.
MELODY = [
    [(0, 1, "E5"), (1, 0.5, "D5"), (1.5, 0.5, "E5"), (2, 1, "G5"), (3, 1, "E5")],
    [(0, 1.5, "D5"), (1.5, 0.5, "B4"), (2, 1, "D5"), (3, 1, "G5")],
    [(0, 1, "C5"), (1, 1, "E5"), (2, 1.5, "A5"), (3.5, 0.5, "G5")],
    [(0, 1, "F5"), (1, 0.5, "E5"), (1.5, 0.5, "D5"), (2, 2, "C5")],
    [(0, 1, "E5"), (1, 1, "G5"), (2, 1, "C6"), (3, 0.5, "B5"), (3.5, 0.5, "A5")],
    [(0, 1.5, "G5"), (1.5, 0.5, "D5"), (2, 1, "B4"), (3, 1, "D5")],
    [(0, 1, "A5"), (1, 0.5, "G5"), (1.5, 0.5, "F5"), (2, 1, "E5"), (3, 1, "F5")],
    [(0, 2, "G5"), (2, 1, "F5"), (3, 1, "D5")],
    [(0, 1, "E5"), (1, 1, "A5"), (2, 1, "C6"), (3, 1, "B5")],
    [(0, 1.5, "A5"), (1.5, 0.5, "G5"), (2, 1, "F5"), (3, 1, "A5")],
    [(0, 1, "G5"), (1, 1, "E5"), (2, 1, "C5"), (3, 1, "E5")],
    [(0, 2, "D5"), (2, 1, "B4"), (3, 1, "D5")],
]


def lead(freq, seconds):
    """A soft flute-like lead: sine with a touch of triangle and a late vibrato."""
    n = n_samples(seconds)
    s = osc(seconds, freq, vibrato=0.005, vibrato_rate=5.2)
    t = osc(seconds, freq * 2.0, kind="triangle")
    body = [a + 0.12 * b for a, b in zip(s, t)]
    return apply(body, env_adsr(n, 0.02, 0.1, 0.75, min(0.1, seconds * 0.3)))


def bass(freq, seconds):
    n = n_samples(seconds)
    raw = [a + 0.8 * b for a, b in zip(osc(seconds, freq, kind="saw"), osc(seconds, freq))]
    return apply(lowpass(raw, lambda t: 350.0 + 900.0 * math.exp(-t * 18.0)), env_perc(n, 0.004, 5.0))


def arp(freq, seconds):
    n = n_samples(seconds)
    return apply(lowpass(osc(seconds, freq, kind="pulse25"), 2200.0), env_perc(n, 0.002, 14.0))


def pad(freqs, seconds):
    n = n_samples(seconds)
    out = [0.0] * n
    for f in freqs:
        for detune in (0.997, 1.003):
            tone = osc(seconds, f * detune, kind="triangle")
            for i in range(n):
                out[i] += tone[i]
    return apply(lowpass(out, 1800.0), env_adsr(n, 0.25, 0.3, 0.8, 0.45))


def snare(rng):
    seconds = 0.2
    n = n_samples(seconds)
    rattle = apply(bandpass(noise(seconds, rng), 3200.0, q=1.2), env_perc(n, 0.001, 22.0))
    body = apply(osc(seconds, 200.0, 160.0, kind="triangle"), env_perc(n, 0.001, 30.0))
    return [1.6 * r + 0.5 * b for r, b in zip(rattle, body)]


def hat(rng, seconds=0.05):
    n = n_samples(seconds)
    return apply(highpass(noise(seconds, rng), 7000.0), env_perc(n, 0.0005, 75.0))


def background_music(rng):
    """A 24 s loop: four-chord phrases with a bass line, arpeggio, pad, lead and drums.

    Every note is mixed round the loop's end onto its start, so the last bar runs into the
    first without a seam.
    """
    total = len(CHORDS) * BAR
    out = silence(total)
    for bar, chord in enumerate(CHORDS):
        t0 = bar * BAR
        root, triad = CHORD_NOTES[chord]
        # Bass: eighth notes on the root with octave and fifth jumps.
        for k, step in enumerate((0, 0, 12, 0, 7, 0, 12, 7)):
            mix_into(out, bass(midi_freq(root + step), BEAT * 0.48), t0 + k * BEAT / 2, 0.42, wrap=True)
        # Arpeggio over the triad and its octave.
        pattern = (0, 1, 2, 3, 2, 1, 0, 1)
        tones = list(triad) + [triad[0] + 12]
        for k, idx in enumerate(pattern):
            mix_into(out, arp(midi_freq(tones[idx] + 12), BEAT * 0.45), t0 + k * BEAT / 2, 0.1, wrap=True)
        mix_into(out, pad([midi_freq(m) for m in triad], BAR + 0.3), t0, 0.07, wrap=True)
        for beat_at, length, name in MELODY[bar]:
            mix_into(out, lead(note(name), length * BEAT * 0.92), t0 + beat_at * BEAT, 0.32, wrap=True)
        # Drums: kick on 1 and 3, snare on 2 and 4, hats on the eighths, a fill in the last bar.
        for b in (0, 2):
            mix_into(out, kick(0.3), t0 + b * BEAT, 0.8, wrap=True)
        for b in (1, 3):
            mix_into(out, snare(rng), t0 + b * BEAT, 0.26, wrap=True)
        for k in range(8):
            mix_into(out, hat(rng), t0 + k * BEAT / 2, 0.16 if k % 2 else 0.09, wrap=True)
        if bar == len(CHORDS) - 1:
            for k in range(3):
                mix_into(out, snare(rng), t0 + 3.25 * BEAT + k * BEAT / 4, 0.2 + 0.06 * k, wrap=True)
    out = highpass(out, 25.0)  # no offset left from the envelopes
    return normalize(soft_clip(out, 1.1), 0.45)


# The long clips: the game ships them compressed, rendered and encoded by
# tools/audio/encode-music (which writes them here with --out into a scratch folder).
MUSIC = ["Bg"]

CATALOGUE = {
    "Bg": background_music,
    "Click": click,
    "CoinCollect": coin_collect,
    "FortuneWheel": fortune_wheel,
    "HeroUnlock": hero_unlock,
    "Lose": lose,
    "Win": win,
    "LuckyReward": lucky_reward,
    "Merge": merge,
    "PurchaseDino": purchase_dino,
    "PurchaseHuman": purchase_human,
    "remove_unit": remove_unit,
    "sfx_tranform": transform,
    # Unit and shot sounds named by the unit and effect templates.
    "attack_melee": claw_swipe,
    "attack_ranger": bow_twang,
    "hit_arrow": arrow_thunk,
    "hit_magic": magic_zap,
    # More unit and shot sounds for templates to pick from.
    "Attack/Sword": sword_slash,
    "Attack/Bow": lambda rng: bow_twang(rng, "A3"),
    "Attack/Magic": magic_cast,
    "Splatter/Arrow": arrow_thunk,
    "Splatter/Magic": magic_burst,
}


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    default_out = os.path.normpath(os.path.join(here, "..", "..", "content", "Audios"))
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--out", default=default_out, help="folder to write into (default: content/Audios)")
    parser.add_argument("--only", nargs="*", help="names to write (default: all but the music)")
    parser.add_argument("--music", action="store_true", help="print the names of the music and stop")
    args = parser.parse_args()
    if args.music:
        print("\n".join(MUSIC))
        return

    names = args.only or [n for n in CATALOGUE if n not in MUSIC]
    unknown = [n for n in names if n not in CATALOGUE]
    if unknown:
        parser.error("unknown sound(s): " + ", ".join(unknown))
    into_content = os.path.normpath(args.out) == default_out
    music = [n for n in names if n in MUSIC]
    if into_content and music:
        parser.error(", ".join(music) + " ships as Ogg Vorbis: bash tools/audio/encode-music makes it")
    for name in names:
        path = os.path.join(args.out, name + ".wav")
        os.makedirs(os.path.dirname(path), exist_ok=True)
        signal = CATALOGUE[name](rng_for(name))
        write_wav(path, signal)
        print(f"{name}: {len(signal) / RATE:.2f} s -> {os.path.relpath(path)}")


if __name__ == "__main__":
    main()
