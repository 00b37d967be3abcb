#!/usr/bin/env python3
"""Makes the wheeled-boss arena's sounds (engine, jump, arms, lasers, emergence, the fight music,
the pillars' hack loop and completion, the lock and the flash) with the synthesis helpers of
make_sounds.py. Same format: mono, 22050 Hz, 16-bit, fixed seeds.

    python3 tools/sounds/make_boss_sounds.py [--out assets/sounds]
"""
import math
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import make_sounds as ms  # noqa: E402


def drive():
    hum = ms.mix(ms.square(55, 2.0, 0.25), ms.sine(110, 2.0, 0.3), ms.lowpass(ms.noise(2.0, 41, 0.3), 400))
    return ms.loop_seamless(hum, 0.2)


def fly_land():
    rise = ms.envelope(ms.sweep(80, 420, 1.6, 0.5), 0.05, 0.3)
    thud = ms.decay(ms.mix(ms.lowpass(ms.noise(0.8, 42, 1.0), 300), ms.sine(45, 0.8, 0.9)), 0.5)
    return ms.concat(rise, ms.silence(0.3), thud)


def hands():
    hits = ms.silence(1.0)
    for k in range(4):
        hits = ms.place(hits, ms.decay(ms.lowpass(ms.noise(0.15, 43 + k, 0.9), 900), 0.1), k * 0.25)
    return hits


def laser_scan():
    return ms.loop_seamless(ms.mix(ms.sine(880, 2.0, 0.2), ms.sweep(600, 660, 2.0, 0.25, shape=math.sin)), 0.2)


def laser_build():
    return ms.envelope(ms.sweep(120, 1400, 2.0, 0.5), 0.1, 0.1)


def laser_exit():
    return ms.decay(ms.sweep(1400, 150, 1.2, 0.5), 1.0)


def emerge():
    rumble = ms.lowpass(ms.noise(6.0, 44, 0.8), 180)
    return ms.envelope(ms.mix(rumble, ms.sweep(30, 90, 6.0, 0.5)), 1.0, 1.5)


def ghost_drop():
    return ms.concat(ms.envelope(ms.sweep(1200, 200, 0.8, 0.4), 0.02, 0.1),
                     ms.decay(ms.lowpass(ms.noise(0.6, 45, 1.0), 1200), 0.4))


def music():
    return ms.music_bed([[45, 52, 57], [43, 50, 55], [41, 48, 53], [40, 47, 52]], 1.5, 46, 69, 8)


def hack_loop():
    return ms.loop_seamless(ms.mix(ms.square(220, 1.0, 0.12, duty=0.3), ms.sine(330, 1.0, 0.2)), 0.1)


def pillar_done():
    return ms.mix(ms.bell(ms.note(76), 1.2, 0.5), ms.bell(ms.note(83), 1.2, 0.35))


def lock_spin():
    grind = ms.lowpass(ms.noise(4.0, 47, 0.5), 700)
    return ms.envelope(ms.mix(grind, ms.square(40, 4.0, 0.15)), 0.3, 0.8)


def explosion():
    return ms.decay(ms.mix(ms.lowpass(ms.noise(3.0, 48, 1.0), 500), ms.sweep(200, 30, 3.0, 0.6)), 2.5)


SOUNDS = {
    "boss_drive": drive, "boss_fly_land": fly_land, "boss_hands": hands, "boss_laser_scan": laser_scan,
    "boss_laser_build": laser_build, "boss_laser_exit": laser_exit, "boss_emerge": emerge,
    "boss_ghost_drop": ghost_drop, "boss_music": music, "boss_hack_loop": hack_loop,
    "boss_pillar_done": pillar_done, "boss_lock_spin": lock_spin, "boss_explosion": explosion,
}


def main():
    ms.write_set(SOUNDS, __doc__, ms.normalize)


if __name__ == "__main__":
    main()
