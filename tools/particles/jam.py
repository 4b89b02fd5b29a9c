"""Particles of the jam factory."""

# Bubbles rising from the pool while the apples are washed; they stop by themselves.
PARTICLES = {
    "JamScene/Bubbles.plist": {
        "maxParticles": 40,
        "duration": 2.0,
        "emissionRate": 20.0,
        "particleLifespan": 1.2,
        "particleLifespanVariance": 0.4,
        "startParticleSize": 18.0,
        "startParticleSizeVariance": 8.0,
        "finishParticleSize": 26.0,
        "speed": 60.0,
        "speedVariance": 20.0,
        "angle": 90.0,
        "angleVariance": 15.0,
        "gravityx": 0.0,
        "gravityy": 0.0,
        "sourcePositionVariancex": 100.0,
        "sourcePositionVariancey": 10.0,
        "startColorRed": 1.0,
        "startColorGreen": 1.0,
        "startColorBlue": 1.0,
        "startColorAlpha": 0.9,
        "finishColorRed": 0.8,
        "finishColorGreen": 0.95,
        "finishColorBlue": 1.0,
        "finishColorAlpha": 0.0,
        "textureFileName": "bubble.png",
        "positionType": 0,
    },
}
