"""Sounds of the taxi level beyond the shared ones in make_sounds.py: a soft boop for a
touch that does nothing."""

from make_sounds import Track, tone


def nudge():
    t = Track(0.22)
    t.add(0, tone(420, 0.18, "sine", 0.015, 0.5, glide_to=350, harmonics=[1.0, 0.15]), 0.5)
    return t


EFFECTS = [
    ("TaxiScene/nudge.wav", nudge, "refused", "soft low boop", "nudge"),
]
