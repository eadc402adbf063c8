"""Street props, mines and explosions, gore, the shield, pickups and their tips."""
import math

from svg import (INK, circle, ctext, ellipse, fmt, g, line, o_circle, o_poly, o_rect, path, poly, polyline, rect,
                 rng_for, smooth_closed, sprite, star, star_pts, text)

BLOOD = '#a3141c'
BLOOD_D = '#6e0c12'

# --------------------------------------------------------------------- props


def cans(k):
    col = ['#c8343a', '#2f7ac8', '#d8b32a'][k]
    return ''.join([
        ellipse(16, 17, 13, 3, '#000', stroke=None, sw=0, extra='opacity="0.3"'),
        path('M4,6 L22,4 L25,9 L21,12 L24,16 L6,17 L3,12 L6,10 Z', col, sw=2.5),
        path('M5,7 L21,5', stroke='#ffffff', sw=1.5, extra='opacity="0.6"'),
        ellipse(24, 10, 2.5, 6, '#c8ccd4', sw=2),
    ])


sprite('cans', 30, 22, 3, (15, 11), o_rect(2, 3, 28, 18), cans)


def paper(k):
    rng = rng_for('paper', k)
    pts = [(4, 8), (38, 3), (42, 24), (8, 29)] if k != 1 else [(6, 4), (40, 8), (36, 28), (3, 24)]
    out = [poly(pts, '#d9d4c3', sw=2)]
    if k == 2:
        out.append(path('M8,26 L22,14 L40,22', stroke='#b9b3a0', sw=1.5))
    for i in range(4):
        y = 10 + i * 4.5
        out.append(line(10 + rng.uniform(0, 3), y + (2 if k == 1 else 0), 30 + rng.uniform(0, 5), y - 1, '#8a8678', 1.5))
    out.append(rect(11, 9, 8, 7, '#8a8678', stroke=None, sw=0, extra='opacity="0.6"'))
    return ''.join(out)


sprite('paper', 46, 32, 3, (23, 16), o_rect(3, 3, 43, 29), paper)


def manhole(k):
    out = [ellipse(36, 16, 33, 13, '#2a2d33', sw=3),
           ellipse(36, 15, 28, 10, '#4a4e57', sw=2)]
    for i in range(-3, 4):
        out.append(line(36 + i * 7 - 4, 8, 36 + i * 7 + 4, 22, '#30333a', 2))
    out.append(ellipse(36, 15, 10, 3.5, '#3a3d45', stroke='#30333a', sw=1.5))
    return ''.join(out)


sprite('manhole', 72, 32, 1, (36, 16), o_rect(3, 3, 69, 29), manhole)


def mailbox(k):
    body, sh = [('#2f62b8', '#224a8c'), ('#c8343a', '#9a2228')][k]
    return ''.join([
        ellipse(28, 76, 24, 5, '#000', stroke=None, sw=0, extra='opacity="0.35"'),
        rect(24, 54, 8, 22, '#2a2d33', sw=2.5),                                              # post
        path('M6,58 L6,22 Q6,4 28,4 Q50,4 50,22 L50,58 Z', body),
        path('M36,8 Q48,12 48,24 L48,56 L38,56 Z', sh, stroke=None, sw=0),
        path('M6,58 L6,22 Q6,4 28,4 Q50,4 50,22 L50,58 Z', 'none'),
        rect(14, 20, 28, 6, '#1a1a22', rx=2, sw=2),                                           # slot
        rect(10, 31, 36, 20, '#e9e2cf', rx=2, sw=2),                                          # label
        ctext(28, 41, 'MAIL', 18, fill='#224a8c' if k == 0 else '#9a2228', stroke=None),
        rect(50, 14, 5, 18, '#e0c23a', sw=2),                                                 # flag
    ])


sprite('mailbox', 60, 84, 2, (28, 54), o_rect(5, 3, 52, 60), mailbox)


def bin_(k):
    return ''.join([
        ellipse(26, 68, 22, 5, '#000', stroke=None, sw=0, extra='opacity="0.35"'),
        path('M8,18 L44,18 L40,66 L12,66 Z', '#6d7785'),
        path('M32,18 L44,18 L40,66 L32,66 Z', '#58616e', stroke=None, sw=0),
        path('M8,18 L44,18 L40,66 L12,66 Z', 'none'),
        line(18, 24, 19, 62, '#4a525e', 2.5), line(26, 24, 26, 62, '#4a525e', 2.5), line(34, 24, 33, 62, '#4a525e', 2.5),
        rect(4, 10, 44, 9, '#7f8a98', rx=3),                                                  # lid
        rect(20, 4, 12, 7, '#7f8a98', rx=3, sw=2.5),
        path('M10,10 q6,-6 12,-2 q4,-5 10,0', '#7a5a3a', sw=2),                               # rubbish
    ])


sprite('bin', 52, 74, 1, (26, 44), o_rect(5, 4, 47, 66), bin_)


def bottle(k):
    return ''.join([
        ellipse(9, 38, 7, 2.5, '#000', stroke=None, sw=0, extra='opacity="0.3"'),
        path('M6,4 L12,4 L12,12 Q16,16 16,22 L16,36 L2,36 L2,22 Q2,16 6,12 Z', '#3f9a4a', sw=2.5),
        rect(6, 1, 6, 4, '#7a5a3a', sw=1.5),
        path('M4,20 L4,33', stroke='#b8f0b0', sw=2, extra='opacity="0.8"'),
        rect(3, 22, 12, 8, '#e0d6a8', stroke=None, sw=0, extra='opacity="0.9"'),
    ])


sprite('bottle', 18, 42, 1, (9, 24), o_rect(1, 1, 17, 37), bottle)
sprite('bottle_shard', 14, 12, 1, (7, 6), o_rect(1, 1, 13, 11),
       lambda k: poly([(2, 9), (7, 1), (12, 10)], '#5ab868', sw=1.5) + line(6, 4, 7, 8, '#d0ffd0', 1.2))

# --------------------------------------------------------------------- mines and explosions


def mine(k):
    return ''.join([
        ellipse(28, 26, 25, 8, '#000', stroke=None, sw=0, extra='opacity="0.35"'),
        ellipse(28, 20, 24, 11, '#4a5038'),
        ellipse(28, 16, 20, 8, '#5e664a', sw=2.5),
        rect(22, 7, 12, 8, '#3a3f2c', rx=2, sw=2.5),
        circle(28, 8, 4, '#ff3a2a', sw=2),
        circle(28, 8, 9, '#ff3a2a', stroke=None, sw=0, extra='opacity="0.35"'),
        circle(27, 7, 1.5, '#ffd0c0', stroke=None, sw=0),
        path('M8,20 q20,9 40,0', stroke='#e0c23a', sw=3, extra='stroke-dasharray="5 5"'),
    ])


sprite('mine', 56, 34, 1, (28, 18), o_rect(3, 4, 53, 31), mine)


def explosion(k, tint):
    rng = rng_for('explosion', k)
    r = [46, 66, 72][k]
    out = []
    outer, mid, core = tint
    if k == 2:
        # the held frame: a burning cloud with smoke on top
        for i in range(9):
            a = math.radians(i * 40 + rng.uniform(-10, 10))
            d = r * 0.55
            out.append(circle(80 + d * math.cos(a), 80 + d * math.sin(a) * 0.85, r * 0.42, '#5a5560',
                              stroke='#2a262e', sw=3))
    pts = []
    for i in range(18):
        a = math.radians(i * 20)
        rr = r * (1.0 if i % 2 == 0 else 0.78) * rng.uniform(0.9, 1.05)
        pts.append((80 + rr * math.cos(a), 80 + rr * math.sin(a)))
    out.append(poly(pts, outer, sw=3.5))
    out.append(path(smooth_closed([(80 + (x - 80) * 0.72, 80 + (y - 80) * 0.72) for x, y in pts]), mid,
                    stroke=None, sw=0))
    out.append(path(smooth_closed([(80 + (x - 80) * 0.42, 80 + (y - 80) * 0.42) for x, y in pts]), core,
                    stroke=None, sw=0))
    if k == 0:
        out.append(circle(80, 80, r * 0.25, '#ffffff', stroke=None, sw=0))
    return ''.join(out)


EXPLOSION_TINTS = {'explosion': ('#e8541e', '#ffa62a', '#ffe98a'),
                   'explosion_2': ('#d8381a', '#ff8a1a', '#fff2b0')}
for name, tint in EXPLOSION_TINTS.items():
    sprite(name, 160, 160, 3, (80, 80), o_circle(80, 80, 66),
           (lambda tint: lambda k: explosion(k, tint))(tint))


def crater(k):
    rng = rng_for('crater', k)
    out = [ellipse(55, 25, 50, 20, '#15161a', stroke=None, sw=0, extra='opacity="0.55"'),
           ellipse(55, 25, 40, 15, '#1e1f24', stroke='#2c2e34', sw=3),
           ellipse(55, 27, 26, 9, '#121316', stroke=None, sw=0)]
    for _ in range(8 + 4 * k):
        a = rng.uniform(0, 2 * math.pi)
        d = rng.uniform(38, 52)
        x, y = 55 + d * math.cos(a), 25 + d * math.sin(a) * 0.42
        out.append(ellipse(x, y, rng.uniform(2, 5), rng.uniform(1.5, 3), '#2a2b30', stroke=None, sw=0))
    return ''.join(out)


sprite('crater', 110, 50, 2, (55, 25), o_rect(5, 5, 105, 45), crater)

# --------------------------------------------------------------------- gore


def chunk(k):
    shapes = [
        [path('M4,10 Q3,3 10,3 Q17,4 17,10 Q16,17 9,17 Q4,16 4,10 Z', '#8fb35a', sw=2.5),
         path('M9,10 q4,-5 8,0 q-3,6 -8,0', BLOOD, sw=1.5)],
        [path('M3,12 L8,3 L17,6 L15,16 L6,17 Z', BLOOD, sw=2.5), circle(10, 9, 3, '#e88a9a', sw=1.5)],
        [path('M4,8 Q10,2 16,8 Q17,15 10,16 Q3,15 4,8 Z', '#e88a9a', sw=2.5),
         path('M6,9 q3,-3 5,0 q3,-3 4,1', stroke='#b8606e', sw=1.5)],
    ]
    return ''.join(shapes[k])


sprite('chunks', 20, 20, 3, (10, 10), o_circle(10, 10, 8), chunk)


def pool(k):
    rng = rng_for('pool', k)
    out = [path(smooth_closed([(32 + 26 * (1 + rng.uniform(-0.3, 0.25)) * math.cos(a),
                                16 + 11 * (1 + rng.uniform(-0.3, 0.25)) * math.sin(a))
                               for a in [i * 2 * math.pi / 10 for i in range(10)]]), BLOOD, stroke=BLOOD_D, sw=2)]
    for _ in range(3):
        out.append(ellipse(32 + rng.uniform(-26, 26), 16 + rng.uniform(-11, 11), rng.uniform(2, 5), rng.uniform(1.5, 3),
                           BLOOD, stroke=BLOOD_D, sw=1.5))
    out.append(ellipse(26, 12, 8, 2.5, '#e04050', stroke=None, sw=0, extra='opacity="0.6"'))
    return ''.join(out)


sprite('pool', 64, 32, 6, (32, 16), o_rect(4, 3, 60, 29), pool)


def brains(k):
    rng = rng_for('brains', k)
    out = [path(smooth_closed([(15 + 11 * (1 + rng.uniform(-0.25, 0.2)) * math.cos(a),
                                11 + 7 * (1 + rng.uniform(-0.25, 0.2)) * math.sin(a))
                               for a in [i * 2 * math.pi / 8 for i in range(8)]]), '#e88a9a', sw=2)]
    for _ in range(3):
        x = rng.uniform(8, 20)
        out.append(path(f'M{x:.1f},{rng.uniform(6, 10):.1f} q3,3 0,6 q-3,2 0,5', stroke='#b8606e', sw=1.5))
    out.append(ellipse(15, 17, 6, 2, BLOOD, stroke=None, sw=0))
    return ''.join(out)


sprite('brains', 30, 22, 4, (15, 11), o_rect(3, 3, 27, 19), brains)

# --------------------------------------------------------------------- shield

def shield(k):
    # Chest to knees: held low, it leaves the head above it open to a shot.
    return ''.join([
        path('M6,9 Q6,3 14,2 L36,2 Q42,3 42,9 L42,74 Q42,82 34,83 L14,83 Q6,82 6,74 Z', '#9fc4e0',
             extra='fill-opacity="0.85"'),
        path('M10,7 L22,7 L12,44 Z', '#ffffff', stroke=None, sw=0, extra='opacity="0.35"'),
        # no word on a picture below 18 px: a short one fits the band
        rect(6, 20, 36, 20, '#1a2440', sw=2.5),
        ctext(24, 30, 'SWAT', 18, fill='#ffffff', stroke=None),
        line(24, 44, 24, 78, '#6a8aa6', 2),
    ])


# Carried with its origin 10 above the body's: its top edge lies 30 above the
# body's origin, just below the head's chin, its bottom edge 52 below it.
sprite('shield', 48, 86, 1, (24, 22), o_rect(5, 2, 43, 84), shield)
sprite('shield_part', 24, 24, 1, (12, 12), o_rect(3, 3, 21, 21),
       lambda k: poly([(3, 14), (10, 3), (21, 8), (16, 20), (6, 21)], '#9fc4e0', sw=2, extra='fill-opacity="0.9"') +
       line(8, 8, 14, 16, '#ffffff', 1.5))


def spark(k):
    ln = [14, 11, 16, 9][k]
    return ''.join([line(2, 4, 2 + ln, 4, '#ff9a1a', 4), line(4, 4, 2 + ln, 4, '#fff2a0', 2)])


sprite('spark', 20, 8, 4, (10, 4), o_rect(1, 1, 19, 7), spark)

# --------------------------------------------------------------------- zombie life bar


def health(k):
    fill = [(1.0, '#3fd150'), (0.62, '#f7f139'), (0.36, '#de541d'), (0.15, '#ad0e0e')][k]
    return ''.join([rect(2, 2, 60, 12, '#1a161e', rx=5, sw=2.5),
                    rect(4, 4, 56 * fill[0], 8, fill[1], rx=3, stroke=None, sw=0),
                    rect(4, 4, 56 * fill[0], 3, '#ffffff', rx=1.5, stroke=None, sw=0, extra='opacity="0.35"')])


sprite('health', 64, 16, 4, (32, 8), o_rect(2, 2, 62, 14), health)

# --------------------------------------------------------------------- power-ups


def glow(cx, cy, r, col):
    return (circle(cx, cy, r, col, stroke=None, sw=0, extra='opacity="0.25"') +
            circle(cx, cy, r * 0.75, col, stroke=None, sw=0, extra='opacity="0.3"'))


def health_pack(k):
    return ''.join([
        glow(30, 28, 28, '#ff5a6a'),
        rect(8, 12, 44, 34, '#ffffff', rx=6, sw=3),
        rect(8, 36, 44, 10, '#d8dce4', rx=4, stroke=None, sw=0),
        rect(8, 12, 44, 34, 'none', rx=6, sw=3),
        rect(22, 6, 16, 8, '#c8ccd4', rx=3, sw=2.5),
        rect(25, 18, 10, 22, '#e8283a', sw=2), rect(19, 24, 22, 10, '#e8283a', sw=2),
        rect(26, 19, 8, 20, '#e8283a', stroke=None, sw=0),
    ])


sprite('health_pack', 60, 56, 1, (30, 28), o_rect(6, 4, 54, 48), health_pack)


def weapon_crate(label, col, col_d):
    return ''.join([
        glow(32, 28, 30, col),
        rect(6, 10, 52, 38, col, rx=5, sw=3),
        rect(6, 36, 52, 12, col_d, rx=4, stroke=None, sw=0),
        rect(6, 10, 52, 38, 'none', rx=5, sw=3),
        line(6, 20, 58, 20, INK, 2), line(6, 38, 58, 38, INK, 2),
        ctext(32, 29, label, 20, fill='#ffffff'),
        star(52, 10, 7, '#fff2a0', '#ffd23a', sw=2),
    ])


sprite('M60_pickup', 64, 56, 1, (32, 28), o_rect(5, 8, 59, 50), lambda k: weapon_crate('M60', '#ff7a1a', '#c85a0a'))
sprite('RPG_pickup', 64, 56, 1, (32, 28), o_rect(5, 8, 59, 50), lambda k: weapon_crate('RPG', '#e8283a', '#a81422'))


def airstrike_pickup(k):
    return ''.join([
        glow(30, 30, 29, '#3aa8ff'),
        circle(30, 30, 22, '#1f6ad0', sw=3),
        circle(30, 30, 17, '#3a8ff0', stroke=None, sw=0),
        # a little jet seen from above
        path('M30,12 L34,24 L46,30 L34,32 L33,42 L38,46 L22,46 L27,42 L26,32 L14,30 L26,24 Z', '#e8eef8', sw=2),
        circle(30, 22, 2, '#1f6ad0', stroke=None, sw=0),
    ])


sprite('airstrike', 60, 60, 1, (30, 30), o_circle(30, 30, 24), airstrike_pickup)


def pulse_pickup(k):
    return ''.join([
        glow(30, 30, 29, '#5affe8'),
        circle(30, 30, 21, '#12a8a0', sw=3),
        circle(30, 30, 14, '#5affe8', stroke=None, sw=0, extra='opacity="0.8"'),
        path('M20,30 q5,-10 10,0 t10,0', stroke='#ffffff', sw=3),
        circle(30, 30, 21, 'none', stroke='#ffffff', sw=1.5, extra='opacity="0.6"'),
    ])


sprite('pulse', 60, 60, 1, (30, 30), o_circle(30, 30, 23), pulse_pickup)


def tip(label, col):
    w = 104
    return ''.join([
        path(f'M8,4 h{w - 16} a6,6 0 0 1 6,6 v16 a6,6 0 0 1 -6,6 h-{(w - 16) / 2 - 8} l-8,9 l-8,-9 '
             f'h-{(w - 16) / 2 - 8} a6,6 0 0 1 -6,-6 v-16 a6,6 0 0 1 6,-6 z', col, sw=3),
        ctext(w / 2, 18, label, 19, fill='#ffffff'),
    ])


for name, label, col in (('health_tip', 'HEALTH', '#e8283a'), ('mavrok_tip', 'MAVROK!', '#ff7a1a'),
                         ('airstrike_tip', 'AIRSTRIKE', '#1f6ad0'), ('pulse_tip', 'PULSE', '#12a8a0')):
    sprite(name, 104, 44, 1, (52, 22), o_rect(2, 2, 102, 42), (lambda label, col: lambda k: tip(label, col))(label, col))


def missile(k):
    return ''.join([
        poly([(10, 11), (2, 2), (14, 7)], '#5a6470', sw=2), poly([(10, 11), (2, 20), (14, 15)], '#5a6470', sw=2),
        rect(8, 6, 46, 10, '#8a96a4', rx=3),
        path('M52,5 L58,5 Q72,11 58,17 L52,17 Z', '#d8343a'),
        rect(24, 6, 6, 10, '#ffd23a', sw=1.5),
        poly([(8, 8), (-2, 11), (8, 14)], '#ffb02a', stroke=None, sw=0),
    ])


sprite('missile', 72, 22, 1, (36, 11), o_rect(2, 3, 70, 19), missile)


def pulse_force(k):
    return ''.join([
        path('M22,8 Q70,110 22,212 Q52,110 22,8 Z', '#5affe8', stroke='#12a8a0', sw=3, extra='fill-opacity="0.55"'),
        path('M34,20 Q72,110 34,200', stroke='#ffffff', sw=4, extra='opacity="0.8"'),
        path('M14,30 Q44,110 14,190', stroke='#5affe8', sw=6, extra='opacity="0.5"'),
    ])


sprite('pulse_force', 80, 220, 1, (40, 110), o_rect(10, 6, 64, 214), pulse_force)

# --------------------------------------------------------------------- rewards

sprite('star', 48, 48, 1, (24, 24),
       o_circle(24, 24, 20),
       lambda k: circle(24, 24, 22, '#ffd23a', stroke=None, sw=0, extra='opacity="0.25"') + star(24, 25, 20))


def confetti(k):
    col = ['#ff4a6a', '#ffd23a', '#4ad0ff', '#7aff5a'][k]
    if k % 2 == 0:
        return rect(2, 3, 14, 8, col, rx=1, sw=1.5)
    return poly(star_pts(9, 7, 7, 3), col, sw=1.5)


sprite('effect', 18, 14, 4, (9, 7), o_rect(1, 1, 17, 13), confetti)
