#!/usr/bin/env python3
"""Synthesises every sound the game plays from res/sounds.json into a resource root's sound/ folder.

The game names its sounds by the file names it always had (".wav", ".mp3", ".m4a"); the bytes are ours: every
file is a RIFF WAVE of 16-bit mono PCM at 22050 Hz, whatever its extension, and the audio layer reads a sound by
its header, not its name. Each entry of res/sounds.json gives a file its kind; a kind is a recipe below, and
the file name seeds its own variation, so two shouts of one family differ but a build always writes the same
bytes. Standard library only.

    python3 tools/content/make_sounds.py --out BUILD/res      # writes BUILD/res/sound/<file>
    python3 tools/content/make_sounds.py --check               # every sound the game names is listed

The check reads the game's sources for the names it plays: quoted file names with a sound extension (played
from "sound/" unless they name their folder) and the numbered families of `playFamily("stem", count, ".ext")`;
it fails on a name the manifest lacks, on an entry no code names, and on an entry of no known kind.
"""
import array
import hashlib
import json
import math
import os
import random
import re
import sys
import wave

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(os.path.dirname(HERE))
MANIFEST = os.path.join(ROOT, "res", "sounds.json")
RATE = 22050
# Peak at about -1.4 dBFS: loud enough to be heard at the game's volumes, never clipped.
PEAK = 0.85
# A pentatonic scale on A (Hz), for the jingles and the music.
PENTATONIC = [220.0, 246.94, 277.18, 329.63, 369.99, 440.0, 493.88, 554.37, 659.25, 739.99, 880.0]


def seeded(name):
    return random.Random(int.from_bytes(hashlib.sha256(name.encode("utf-8")).digest()[:8], "little"))


def silence(seconds):
    return [0.0] * int(seconds * RATE)


def mix(into, sound, at=0.0, gain=1.0):
    start = int(at * RATE)
    need = start + len(sound)
    if need > len(into):
        into.extend([0.0] * (need - len(into)))
    for i, v in enumerate(sound):
        into[start + i] += v * gain
    return into


def lowpass(samples, cutoff):
    """One-pole low-pass; cutoff may be a number or a function of the sample's position 0..1."""
    out, y, n = [], 0.0, max(1, len(samples))
    for i, x in enumerate(samples):
        c = cutoff(i / n) if callable(cutoff) else cutoff
        a = 1.0 - math.exp(-2.0 * math.pi * max(20.0, c) / RATE)
        y += a * (x - y)
        out.append(y)
    return out


def envelope(samples, attack, decay):
    """A fast attack, then an exponential decay with time constant `decay` seconds."""
    out = []
    for i, x in enumerate(samples):
        t = i / RATE
        gain = t / attack if t < attack else math.exp(-(t - attack) / decay)
        out.append(x * gain)
    return out


def noise(rng, seconds):
    return [rng.uniform(-1.0, 1.0) for _ in range(int(seconds * RATE))]


def tone(freq, seconds, harmonics=(1.0,), glide=0.0):
    out, phase = [], 0.0
    count = int(seconds * RATE)
    for i in range(count):
        f = freq * (1.0 + glide * i / max(1, count))
        phase += 2.0 * math.pi * f / RATE
        out.append(sum(h * math.sin((k + 1) * phase) for k, h in enumerate(harmonics)))
    return out


def pluck(freq, seconds, decay=0.25):
    return envelope(tone(freq, seconds, (1.0, 0.45, 0.2, 0.08)), 0.004, decay)


# The recipes: each takes the file's own random source and returns float samples.
def hit(rng, weight=1.0):
    length = 0.18 + 0.1 * weight
    body = lowpass(noise(rng, length), 2600.0 / weight * rng.uniform(0.8, 1.2))
    thump = envelope(tone(rng.uniform(70, 110) / weight, length, (1.0, 0.3)), 0.002, 0.05)
    return mix(envelope(body, 0.002, 0.045 * weight), thump, gain=0.8)


def swing(rng, weight=1.0):
    length = rng.uniform(0.2, 0.3) * weight
    lo, hi = 400.0 * rng.uniform(0.8, 1.2), 3200.0 / weight
    sweep = lowpass(noise(rng, length), lambda p: lo + (hi - lo) * math.sin(math.pi * p))
    return [v * math.sin(math.pi * i / len(sweep)) for i, v in enumerate(sweep)]


def metal(rng):
    ping = envelope(tone(rng.uniform(1500, 2200), 0.35, (1.0, 0.0, 0.35, 0.0, 0.15)), 0.001, 0.08)
    return mix(ping, envelope(lowpass(noise(rng, 0.05), 5000.0), 0.001, 0.01), gain=0.6)


def wood(rng):
    knock = envelope(tone(rng.uniform(180, 260), 0.2, (1.0, 0.5, 0.25)), 0.001, 0.03)
    return mix(knock, envelope(lowpass(noise(rng, 0.12), 1800.0), 0.001, 0.025), gain=0.7)


def crash(rng):
    shards = []
    for k in range(rng.randint(4, 7)):
        shards = mix(shards, envelope(tone(rng.uniform(1800, 4200), 0.15, (1.0, 0.3)), 0.001, 0.03),
                     at=k * rng.uniform(0.02, 0.05), gain=0.5)
    return mix(hit(rng, 0.8), shards, gain=0.7)


def soft(rng):
    return envelope(lowpass(noise(rng, 0.25), 900.0 * rng.uniform(0.8, 1.3)), 0.01, 0.06)


def step(rng):
    return mix(silence(0.01), envelope(lowpass(noise(rng, 0.12), 700.0), 0.003, 0.025))


def voice(rng, pitch=1.0, length=0.35, fall=-0.25):
    base = rng.uniform(150, 210) * pitch
    body = tone(base, length, (1.0, 0.7, 0.5, 0.35, 0.2, 0.1), glide=fall)
    body = lowpass(body, 1800.0)
    shaped = [v * math.sin(math.pi * min(1.0, i / (len(body) * 0.9))) ** 0.6 for i, v in enumerate(body)]
    return mix(shaped, envelope(lowpass(noise(rng, 0.06), 3000.0), 0.002, 0.02), gain=0.3)


def coin(rng):
    a = envelope(tone(rng.uniform(1900, 2100), 0.18, (1.0, 0.2)), 0.001, 0.05)
    b = envelope(tone(rng.uniform(2500, 2800), 0.25, (1.0, 0.2)), 0.001, 0.07)
    return mix(a, b, at=0.07)


def click(rng):
    return mix(silence(0.002), envelope(lowpass(noise(rng, 0.02), 6000.0), 0.0005, 0.004))


def chest(rng):
    return mix(wood(rng), jingle(rng, 3, up=True), at=0.15, gain=0.7)


def jingle(rng, notes=4, up=True):
    start = rng.randint(0, 4)
    out = []
    for k in range(notes):
        index = start + (k if up else notes - 1 - k) * rng.choice((1, 2))
        out = mix(out, pluck(PENTATONIC[min(index, len(PENTATONIC) - 1)] * 2, 0.4, 0.15), at=k * 0.09)
    return out


def gong(rng):
    base = rng.uniform(90, 130)
    body = tone(base, 1.4, (1.0, 0.6, 0.0, 0.4, 0.0, 0.25, 0.0, 0.15))
    return mix(envelope(body, 0.004, 0.5), hit(rng, 1.6), gain=0.5)


def drum(rng):
    out = []
    for k in range(4):
        out = mix(out, envelope(tone(rng.uniform(60, 80), 0.3, (1.0, 0.3)), 0.002, 0.08), at=k * 0.16)
    return out


def blast(rng):
    return envelope(lowpass(noise(rng, 0.8), lambda p: 3000.0 * (1.0 - p) + 150.0), 0.003, 0.2)


def fall(rng):
    return mix(hit(rng, 1.8), step(rng), at=0.12, gain=0.6)


def lose(rng):
    out = []
    for k, index in enumerate((5, 4, 3, 1)):
        out = mix(out, pluck(PENTATONIC[index], 0.6, 0.3), at=k * 0.22)
    return out


def music(rng):
    """Eight bars of plucked pentatonic tones over a low drum; the loop joins at its ends."""
    beat, bars = 0.3, 8
    length = beat * 4 * bars
    out = silence(length + 1.0)
    melody = [rng.choice(PENTATONIC[3:]) for _ in range(bars * 4)]
    for k, freq in enumerate(melody):
        if k % 4 == 3 and rng.random() < 0.5:
            continue
        mix(out, pluck(freq, 0.7, 0.22), at=k * beat, gain=0.35)
    for k in range(bars * 4):
        gain = 0.5 if k % 4 == 0 else 0.25
        mix(out, envelope(tone(55.0, 0.3, (1.0, 0.2)), 0.003, 0.09), at=k * beat, gain=gain)
    # The tail past the loop's length folds back onto its start so the repeat has no seam.
    cut = int(length * RATE)
    for i in range(len(out) - cut):
        out[i] += out[cut + i]
    return out[:cut]


RECIPES = {
    "hit": hit, "heavyHit": lambda rng: hit(rng, 1.6), "lightHit": lambda rng: hit(rng, 0.6),
    "swing": swing, "heavySwing": lambda rng: swing(rng, 1.4), "metal": metal, "wood": wood,
    "crash": crash, "soft": soft, "step": step, "shout": voice,
    "hurt": lambda rng: voice(rng, 1.2, 0.25, 0.3), "death": lambda rng: voice(rng, 0.9, 0.7, -0.45),
    "tired": lambda rng: voice(rng, 0.8, 0.4, -0.1), "coin": coin, "click": click, "chest": chest,
    "jingle": lambda rng: jingle(rng, 4, True), "fanfare": lambda rng: jingle(rng, 6, True),
    "gong": gong, "drum": drum, "blast": blast, "fall": fall, "lose": lose, "music": music,
}


def render(name, kind):
    samples = RECIPES[kind](seeded(name))
    # A millisecond of fade at both ends so no sound starts or stops with a step.
    fade = min(len(samples) // 2, int(0.001 * RATE))
    for i in range(fade):
        g = i / fade
        samples[i] *= g
        samples[-1 - i] *= g
    peak = max((abs(v) for v in samples), default=0.0) or 1.0
    pcm = array.array("h", (int(round(v / peak * PEAK * 32767)) for v in samples))
    if sys.byteorder != "little":
        pcm.byteswap()
    return pcm.tobytes()


def load_manifest():
    with open(MANIFEST, encoding="utf-8") as f:
        return json.load(f)["sounds"]


GAME_FOLDERS = ("core", "records", "fighter", "battle", "hub", "screens")
LITERAL = re.compile(r'"([A-Za-z0-9_/]+\.(?:wav|mp3|m4a|ogg))"')
FAMILY = re.compile(r'playFamily\("([A-Za-z0-9_]+)",\s*(\d+),\s*"(\.[a-z0-9]+)"\)')


def names_in_code():
    names = set()
    for folder in GAME_FOLDERS:
        for base, _, files in os.walk(os.path.join(ROOT, folder)):
            for file in files:
                if not file.endswith((".cpp", ".h")):
                    continue
                with open(os.path.join(base, file), encoding="utf-8") as f:
                    text = f.read()
                for name in LITERAL.findall(text):
                    names.add(name if "/" in name else "sound/" + name)
                for stem, count, ext in FAMILY.findall(text):
                    names.update(f"sound/{stem}{i}{ext}" for i in range(1, int(count) + 1))
    return names


def check(sounds):
    problems = [f"{name}: no recipe for kind {kind}" for name, kind in sorted(sounds.items()) if kind not in RECIPES]
    named = names_in_code()
    problems += [f"{name}: played by the game, not in res/sounds.json" for name in sorted(named - sounds.keys())]
    problems += [f"{name}: in res/sounds.json, played by nothing" for name in sorted(sounds.keys() - named)]
    for problem in problems:
        print(problem, file=sys.stderr)
    return 1 if problems else 0


def main(argv):
    sounds = load_manifest()
    if "--check" in argv:
        return check(sounds)
    if any(kind not in RECIPES for kind in sounds.values()):
        return check(sounds)
    if "--out" not in argv or argv.index("--out") + 1 >= len(argv):
        print(__doc__, file=sys.stderr)
        return 2
    out = argv[argv.index("--out") + 1]
    for name, kind in sorted(sounds.items()):
        path = os.path.join(out, name)
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with wave.open(path, "wb") as w:
            w.setnchannels(1)
            w.setsampwidth(2)
            w.setframerate(RATE)
            w.writeframes(render(name, kind))
    stamp = os.path.join(out, "sound", ".generated")
    with open(stamp, "w", encoding="utf-8") as f:
        f.write(f"{len(sounds)} sounds\n")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
