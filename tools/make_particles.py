#!/usr/bin/env python3
"""Writes the bundled particle descriptions (XML property lists) into content/res.

Keys are those the engine's particle loader reads; docs/content-art.md lists them.
textureFileName is a file in the same folder as the property list.

    python3 tools/make_particles.py [--out content/res]
"""

import argparse
import os
import sys
from xml.sax.saxutils import escape

from level_modules import level_modules

PARTICLES = {
    # A short burst where a balloon pops; free position so it stays where it burst.
    "Baloons/Blast.plist": {
        "maxParticles": 60,
        "duration": 0.15,
        "emissionRate": 400.0,
        "particleLifespan": 0.7,
        "particleLifespanVariance": 0.25,
        "startParticleSize": 36.0,
        "finishParticleSize": 6.0,
        "speed": 360.0,
        "speedVariance": 140.0,
        "angle": 90.0,
        "angleVariance": 180.0,
        "gravityx": 0.0,
        "gravityy": -600.0,
        "startColorRed": 1.0,
        "startColorGreen": 0.85,
        "startColorBlue": 0.3,
        "startColorAlpha": 1.0,
        "finishColorRed": 1.0,
        "finishColorGreen": 0.3,
        "finishColorBlue": 0.55,
        "finishColorAlpha": 0.0,
        "textureFileName": "blast_particle.png",
        "positionType": 0,
    },
    # Endless sparkle over the taxi's roof sign; relative so it rides along with the taxi.
    # No emissionRate: the loader's default (maxParticles / particleLifespan) is the intent.
    "TaxiScene/taxi_light.plist": {
        "maxParticles": 24,
        "duration": -1.0,
        "particleLifespan": 0.9,
        "particleLifespanVariance": 0.3,
        "startParticleSize": 22.0,
        "finishParticleSize": 4.0,
        "speed": 40.0,
        "speedVariance": 20.0,
        "angle": 90.0,
        "angleVariance": 60.0,
        "gravityx": 0.0,
        "gravityy": 0.0,
        "sourcePositionVariancex": 28.0,
        "sourcePositionVariancey": 6.0,
        "startColorRed": 1.0,
        "startColorGreen": 0.95,
        "startColorBlue": 0.5,
        "startColorAlpha": 1.0,
        "finishColorRed": 1.0,
        "finishColorGreen": 0.8,
        "finishColorBlue": 0.2,
        "finishColorAlpha": 0.0,
        "textureFileName": "taxi_sparkle.png",
        "positionType": 1,
    },
}


def plist(values):
    lines = ['<?xml version="1.0" encoding="UTF-8"?>', '<plist version="1.0">', "<dict>"]
    for key, value in values.items():
        lines.append("    <key>%s</key>" % escape(key))
        if isinstance(value, str):
            lines.append("    <string>%s</string>" % escape(value))
        elif isinstance(value, int):
            lines.append("    <integer>%d</integer>" % value)
        else:
            lines.append("    <real>%s</real>" % repr(float(value)))
    lines += ["</dict>", "</plist>", ""]
    return "\n".join(lines)


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("--out", default=os.path.join(here, "..", "content", "res"))
    args = ap.parse_args()
    particles = dict(PARTICLES)
    for module in level_modules("particles"):
        particles.update(module.PARTICLES)
    for path, values in particles.items():
        target = os.path.join(args.out, path)
        os.makedirs(os.path.dirname(target), exist_ok=True)
        with open(target, "w", encoding="utf-8") as f:
            f.write(plist(values))
    return 0


if __name__ == "__main__":
    sys.exit(main())
