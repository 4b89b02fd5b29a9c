"""Loudness, peaks and spectra of mono sounds, for the sound generator and the sound report.

Loudness follows the broadcast loudness recommendation: K-weighting, 400 ms blocks, mean
square, -0.691 dB offset. A sound is measured as the one mono channel it is (a centred effect
on a stereo speaker reads 3 dB higher on a stereo meter; every sound here is measured alike).
Needs numpy (Debian's python3-numpy); scipy, when present, only makes it faster.
"""

import math

import numpy as np

SILENT = -99.0

try:  # Debian's python3-scipy filters faster; the plain loop gives the same figures.
    from scipy.signal import lfilter as _lfilter
except ImportError:
    _lfilter = None


def _biquad(x, b, a):
    if _lfilter:
        return _lfilter(b, a, x)
    x1 = x2 = y1 = y2 = 0.0
    b0, b1, b2 = b
    _, a1, a2 = a
    ys = []
    for v in x.tolist():
        out = b0 * v + b1 * x1 + b2 * x2 - a1 * y1 - a2 * y2
        x2, x1, y2, y1 = x1, v, y1, out
        ys.append(out)
    return np.array(ys)


def k_weighting(rate):
    """The two K-weighting stages (a high shelf, then a high pass) for a sample rate."""
    f0, gain, q = 1681.974450955533, 3.999843853973347, 0.7071752369554196
    k = math.tan(math.pi * f0 / rate)
    vh = 10 ** (gain / 20)
    vb = vh ** 0.4996667741545416
    a0 = 1 + k / q + k * k
    shelf = ((vh + vb * k / q + k * k) / a0, 2 * (k * k - vh) / a0, (vh - vb * k / q + k * k) / a0), \
        (1.0, 2 * (k * k - 1) / a0, (1 - k / q + k * k) / a0)
    f0, q = 38.13547087602444, 0.5003270373238773
    k = math.tan(math.pi * f0 / rate)
    a0 = 1 + k / q + k * k
    highpass = (1.0, -2.0, 1.0), (1.0, 2 * (k * k - 1) / a0, (1 - k / q + k * k) / a0)
    return shelf, highpass


def weighted_power(x, rate):
    """K-weighted squared samples."""
    for b, a in k_weighting(rate):
        x = _biquad(np.asarray(x, dtype=np.float64), b, a)
    return x * x


def _lufs(mean_square):
    return SILENT if mean_square <= 1e-10 else -0.691 + 10 * math.log10(mean_square)


def block_powers(power, rate, block=0.4, hop=0.1, pad=True):
    """Mean power of every block; a sound shorter than a block is one block padded with silence."""
    n = int(block * rate)
    if pad and len(power) < n:
        power = np.concatenate([power, np.zeros(n - len(power))])
    step = max(1, int(hop * rate))
    csum = np.concatenate([[0.0], np.cumsum(power)])
    starts = np.arange(0, max(1, len(power) - n + 1), step)
    return (csum[np.minimum(starts + n, len(power))] - csum[starts]) / n


def loudness(x, rate):
    """(loudest 400 ms, integrated), both in LUFS."""
    power = weighted_power(x, rate)
    momentary = block_powers(power, rate, hop=0.01)
    loudest = _lufs(float(momentary.max())) if len(momentary) else SILENT
    blocks = block_powers(power, rate)
    blocks = blocks[blocks > 10 ** ((-70 + 0.691) / 10)]
    if not len(blocks):
        return loudest, SILENT
    relative = 10 * math.log10(blocks.mean()) - 10
    gated = blocks[blocks > 10 ** (relative / 10)]
    return loudest, _lufs(float(gated.mean()))


def gated_loudness(power, rate):
    """Integrated loudness of already weighted power (a stem of a rebuilt mix)."""
    blocks = block_powers(power, rate, pad=False)
    blocks = blocks[blocks > 10 ** ((-70 + 0.691) / 10)]
    if not len(blocks):
        return SILENT
    relative = 10 * math.log10(blocks.mean()) - 10
    return _lufs(float(blocks[blocks > 10 ** (relative / 10)].mean()))


_TAPS = 12


def _upsampler():
    # Four phases of a Hann-windowed sinc, 2 x 12 taps each.
    phases = []
    for p in range(4):
        t = np.arange(-_TAPS + 1, _TAPS + 1) - p / 4
        w = 0.5 + 0.5 * np.cos(np.pi * t / (_TAPS + 0.5))
        phases.append(np.sinc(t) * w)
    return phases


_PHASES = _upsampler()


def true_peak(x):
    """Peak of the waveform between samples too, by four-times oversampling, in dBTP."""
    x = np.asarray(x, dtype=np.float64)
    top = float(np.abs(x).max()) if len(x) else 0.0
    for h in _PHASES[1:]:
        top = max(top, float(np.abs(np.convolve(x, h[::-1], mode="same")).max()))
    return 20 * math.log10(top) if top > 0 else SILENT


def sample_peak(x):
    top = float(np.abs(np.asarray(x)).max()) if len(x) else 0.0
    return 20 * math.log10(top) if top > 0 else SILENT


def band_shares(x, rate):
    """Shares of the energy below 300 Hz and between 2 and 5 kHz (0..1)."""
    spectrum = np.abs(np.fft.rfft(np.asarray(x, dtype=np.float64))) ** 2
    freqs = np.fft.rfftfreq(len(x), 1 / rate)
    total = spectrum.sum()
    if total <= 0:
        return 0.0, 0.0
    return float(spectrum[freqs < 300].sum() / total), float(spectrum[(freqs >= 2000) & (freqs <= 5000)].sum() / total)


def seam_dip(x, rate, window=0.2):
    """How far (dB) the level across a loop's seam falls below the loop's median level.

    The loop is played over and over; levels are the RMS of windows every 50 ms; the seam's window is
    centred on the wrap. Positive means quieter at the seam."""
    x = np.asarray(x, dtype=np.float64)
    n = int(window * rate)
    copies = np.concatenate([x] * (3 + n // max(1, len(x))))
    csum = np.concatenate([[0.0], np.cumsum(copies * copies)])

    def level(start):
        return 10 * math.log10(max(1e-12, (csum[start + n] - csum[start]) / n))

    step = int(0.05 * rate)
    levels = [level(s) for s in range(len(x), 2 * len(x), step)]
    return float(np.median(levels)) - level(len(x) - n // 2)


def longest_silence(x, rate, floor=1e-4):
    """Longest run of near-zero samples, in seconds."""
    quiet = np.abs(np.asarray(x)) < floor
    best = run = 0
    for q in quiet.tolist():
        run = run + 1 if q else 0
        best = max(best, run)
    return best / rate
