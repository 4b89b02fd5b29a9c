"""Sounds of the Christmas factory (ChristmasScene/); its machine sounds are the jam factory's."""

from make_sounds import BEAT, Track, note, pluck, tone, voiced


def snd_ohoho():
    # A deep voice's "ho": low in pitch, but its sound is in the vowel's formants, which a
    # phone's speaker plays.
    t = Track(1.3)
    for i in range(3):
        t.add(i * 0.38, voiced(175 - i * 8, 0.32, [(500, 160), (850, 220)], 0.02, 0.6,
                               glide_to=150 - i * 8, vibrato=4, body=0.45), 0.8)
    return t


def snd_ugu():
    t = Track(0.6)
    t.add(0, tone(330, 0.2, "sine", 0.01, 0.6, glide_to=280), 0.7)
    t.add(0.25, tone(440, 0.3, "sine", 0.01, 0.6, glide_to=520), 0.7)
    return t


def music_ukulele():
    bars = 4
    t = Track(bars * 4 * BEAT, wrap=True)
    chords = [("C4", "E4", "G4", "C5"), ("A3", "C4", "E4", "A4"), ("F3", "A3", "C4", "F4"), ("G3", "B3", "D4", "G4")]
    seed = 500
    for i, strum in enumerate(chords):
        s = i * 4 * BEAT
        for k, off in enumerate((0, 1, 1.5, 2.5, 3)):
            for j, n in enumerate(strum):
                seed += 1
                t.add(s + off * BEAT + j * 0.015, pluck(note(n), BEAT * 1.2, seed), 0.2)
    melody = ["E5", "E5", "E5", "-", "E5", "E5", "E5", "-", "E5", "G5", "C5", "D5", "E5", "-", "-", "-"]
    for i, n in enumerate(melody * 2):
        if n != "-":
            t.add(i * BEAT / 2, tone(note(n), BEAT * 0.45, "sine", 0.004, 0.4, harmonics=[1.0, 0.4, 0.2]), 0.3)
    return t


EFFECTS = [
    ("ChristmasScene/ohoho.wav", snd_ohoho, "voice", "deep 'ho ho ho'", "Santa/ohoho"),
    ("ChristmasScene/ugu.wav", snd_ugu, "voice", "happy two-note 'uh-huh'", "ugu"),
]

MUSIC = [
    ("ChristmasScene/Sounds/HappyUkulele.mp3", music_ukulele, "music", "jingling ukulele tune, 8 s loop",
     "(background music)"),
]
