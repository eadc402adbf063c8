"""The seven weapons (with the arms that hold them), their shots and their displays."""
import math

from svg import (INK, circle, ctext, ellipse, fmt, g, line, o_circle, o_rect, path, poly, polyline, rect,
                 rng_for, sprite, star, text)
from actors_art import SKIN, limb

METAL = '#4a4f5a'
METAL_D = '#30343c'
METAL_L = '#7a808c'
WOOD = '#8a5a32'
WOOD_D = '#6a4224'
JACKET = '#c4702e'


def hand(x, y, color=SKIN, r=5.5):
    return circle(x, y, r, color, sw=2.5)


# Each gun is drawn in its own coordinates: (0, 0) is the pivot where it rides on the
# player, the muzzle sits exactly at the offset the firing code uses.

def gun_642():
    # Held by the grip in the player's own fist, 5 px behind and 4 px above the
    # pivot, so the gun turns in the hand when it aims; the muzzle is 62 px ahead.
    return ''.join([
        path('M-10,-14 L2,-15 Q5,-6 1,4 Q-4,8 -9,6 Q-7,-2 -10,-14 Z', WOOD),               # grip
        path('M-10,-22 L-5,-29 L-1,-25 Z', METAL_D, sw=2),                                   # hammer
        rect(14, -25, 48, 9, METAL, rx=2),                                                    # barrel
        rect(16, -17, 30, 3, METAL_D, sw=1.5),                                                # ejector rod
        rect(-8, -24, 12, 11, METAL, rx=2),                                                   # frame
        rect(-2, -28, 20, 16, METAL_L, rx=4),                                                 # cylinder
        line(1, -23, 15, -23, METAL_D, 2), line(1, -17, 15, -17, METAL_D, 2),
        path('M5,-12 q2,8 -5,9', stroke=INK, sw=2.5),                                         # trigger guard
        rect(57, -28, 3, 4, METAL_D, sw=1.5),
    ])


def gun_shotgun():
    return ''.join([
        path('M-14,-6 L12,-14 L14,-4 L-12,8 Z', WOOD),                                        # stock
        rect(10, -24, 34, 14, METAL),                                                         # receiver
        rect(40, -23, 82, 7, METAL_D, rx=2),                                                  # barrel
        rect(40, -16, 70, 6, METAL, rx=2),                                                    # magazine tube
        rect(60, -19, 30, 11, WOOD, rx=3),                                                    # pump
        line(64, -17, 64, -10, WOOD_D, 2), line(70, -17, 70, -10, WOOD_D, 2), line(76, -17, 76, -10, WOOD_D, 2),
        path('M22,-10 q2,8 -6,8', stroke=INK, sw=2.5),
    ])


def gun_M4():
    return ''.join([
        path('M-16,-10 L6,-16 L8,-6 L-14,2 Z', '#2c3036'),                                   # stock
        rect(4, -24, 50, 13, '#3a3f47'),                                                      # receiver
        rect(16, -32, 26, 8, '#2c3036', rx=2),                                                # carry handle
        rect(50, -23, 40, 10, '#2c3036', rx=2),                                               # handguard
        rect(88, -21, 34, 5, METAL_D, rx=1),                                                  # barrel
        rect(112, -23, 8, 9, '#2c3036', rx=1),
        path('M28,-12 L38,-12 L34,6 L24,6 Z', '#2c3036'),                                     # magazine
        path('M14,-12 l-6,12 l6,1 l4,-11 z', '#2c3036'),                                      # pistol grip
    ])


def gun_M60():
    return ''.join([
        path('M-20,-10 L4,-18 L6,-4 L-18,4 Z', WOOD),                                        # stock
        rect(2, -28, 62, 18, '#3c4036'),                                                      # receiver
        rect(14, -34, 40, 7, '#2f332b', rx=2),                                                # feed cover
        rect(60, -24, 88, 8, METAL_D, rx=2),                                                  # barrel
        rect(74, -26, 36, 12, '#3c4036', rx=3),                                               # gas tube
        rect(140, -26, 8, 12, METAL_D, rx=1),
        path('M100,-16 L88,6 M100,-16 L112,6', stroke=INK, sw=4),                            # bipod
        path('M100,-16 L88,6 M100,-16 L112,6', stroke=METAL_L, sw=2),
        rect(20, -12, 24, 18, '#5a6040', rx=3),                                               # ammo box
        path('M12,-10 l-6,12 l6,1 l4,-11 z', WOOD_D),
    ] + [rect(22 + i * 5, -38 + (i % 2), 4, 8, '#e0b23a', sw=1.2) for i in range(5)])       # belt


def gun_launcher():
    return ''.join([
        path('M-12,-6 L10,-16 L12,-2 L-10,8 Z', '#2a6ab0'),                                   # stock
        rect(8, -30, 128, 36, '#3a86d0', rx=16),                                              # fat tube
        rect(8, -12, 128, 16, '#2a6ab0', rx=8, stroke=None, sw=0),
        rect(8, -30, 128, 36, 'none', rx=16),
        ellipse(134, -12, 7, 17, '#1b2a40', sw=3),                                            # mouth
        rect(40, -48, 40, 20, '#e9e2cf', rx=4),                                               # hopper
        circle(52, -50, 8, '#f4f0e4', sw=2), circle(68, -50, 8, '#f4f0e4', sw=2),
        path('M48,-54 q4,3 0,8 M64,-54 q4,3 0,8', stroke='#d03a3a', sw=1.5),
        rect(18, -8, 14, 6, '#ffd23a', sw=1.5),
        path('M24,4 l-6,12 l6,1 l4,-11 z', '#1f2a3a'),
    ])


def gun_RPG(loaded=True):
    out = [rect(-64, -25, 100, 14, '#5a6b3a', rx=3),                                         # tube
           rect(-70, -28, 10, 20, '#46552c', rx=2),                                           # rear flare
           rect(-30, -11, 8, 18, '#3a3f2a', rx=2),                                            # grips
           rect(-6, -11, 8, 14, '#3a3f2a', rx=2),
           rect(-40, -34, 12, 10, METAL_D, rx=2)]                                             # sight
    if loaded:
        out.append(path('M34,-28 L40,-28 Q58,-18 40,-8 L34,-8 Z', '#7a8a4a'))                 # warhead
        out.append(path('M36,-28 L40,-28 Q58,-18 40,-8 L36,-8 Z', '#8a9a5a', stroke=None, sw=0))
        out.append(path('M40,-28 Q58,-18 40,-8', stroke=INK, sw=3))
        out.append(rect(30, -26, 8, 16, '#c04a2a', sw=2))
    else:
        out.append(ellipse(36, -18, 4, 8, '#15180f', sw=2.5))
    return ''.join(out)


def gun_P90():
    return ''.join([
        path('M-8,-4 Q-10,-20 10,-22 L58,-20 Q66,-18 66,-13 L60,-6 L34,-4 L30,6 L18,6 L20,-4 Z', '#3a3f47'),
        rect(10, -28, 40, 7, '#c8b47a', rx=3),                                                # top magazine
        rect(60, -16, 12, 6, METAL_D, rx=1),                                                  # muzzle
        path('M22,-10 q0,-6 6,-6', stroke=METAL_L, sw=2),
        ellipse(2, -10, 6, 5, '#2c3036', sw=2),
    ])


# (kind, gun drawing, sleeve colour, frame size, origin, arm points, hands)
WEAPONS = {
    # the player's own front arm reaches the revolver's grip: no arm of its own
    '642': (lambda k: gun_642(), JACKET, (104, 56), (34, 36), [], [(-5, -4)]),
    'shotgun': (lambda k: gun_shotgun(), JACKET, (150, 48), (22, 32),
                [[(-6, -24), (8, -8), (16, -6)], [(2, -26), (40, -8), (70, -8)]], [(16, -6), (72, -8)]),
    'M4': (lambda k: gun_M4(), JACKET, (150, 48), (22, 34),
           [[(-6, -24), (6, -8), (12, -4)], [(2, -26), (40, -8), (64, -12)]], [(12, -4), (66, -12)]),
    'M60': (lambda k: gun_M60(), SKIN, (176, 56), (26, 40),
            [[(-8, -24), (4, -6), (10, 0)], [(2, -26), (40, -4), (52, -8)]], [(10, 0), (54, -8)]),
    'launcher': (lambda k: gun_launcher(), JACKET, (160, 76), (18, 58),
                 [[(-6, -24), (10, -6), (22, 0)], [(2, -26), (40, 0), (60, 4)]], [(22, 0), (62, 4)]),
    'RPG': (lambda k: gun_RPG(k == 0), '#6b7a48', (140, 52), (80, 38),
            [[(-60, -30), (-44, -6), (-26, 2)], [(-54, -34), (-20, -4), (-2, -2)]], [(-26, 2), (-2, -2)]),
    'P90': (lambda k: gun_P90(), JACKET, (108, 44), (28, 30),
            [[(-34, -24), (-16, -4), (4, -6)], [(-26, -26), (10, -4), (28, -6)]], [(4, -6), (26, -6)]),
}


def weapon_draw(kind):
    draw, sleeve, (w, h), (ox, oy), arms, hands = WEAPONS[kind]

    def f(k):
        body = []
        for a in arms:
            body.append(limb(a[:2], 10, sleeve) + limb(a[1:], 8, SKIN if sleeve != SKIN else SKIN))
        body.append(draw(k))
        for hx, hy in hands:
            body.append(hand(hx, hy))
        return g(body, transform=f'translate({ox},{oy})')
    return f


for kind, spec in WEAPONS.items():
    (w, h), (ox, oy) = spec[2], spec[3]
    frames = 2 if kind == 'RPG' else 1
    sprite(kind, w, h, frames, (ox, oy), o_rect(0, 0, w, h), weapon_draw(kind))
# the tutorial's pistol is the same revolver
sprite('642_tutorial', *WEAPONS['642'][2], 1, WEAPONS['642'][3], o_rect(0, 0, *WEAPONS['642'][2]),
       weapon_draw('642'))


# --------------------------------------------------------------------- shots

def fire(k):
    rng = rng_for('fire')
    pts = []
    for i in range(14):
        a = math.radians(-70 + i * 140 / 13)
        r = (46 if i % 2 == 0 else 16) * rng.uniform(0.8, 1.1)
        pts.append((4 + r * math.cos(a), 20 + r * math.sin(a) * 0.55))
    return ''.join([poly([(2, 20)] + pts, '#ffb02a', sw=2.5),
                    poly([(2, 20)] + [(4 + (x - 4) * 0.6, 20 + (y - 20) * 0.6) for x, y in pts], '#ffe98a',
                         stroke=None, sw=0),
                    ellipse(10, 20, 9, 6, '#ffffff', stroke=None, sw=0)])


sprite('fire', 64, 40, 1, (2, 20), o_rect(2, 6, 56, 34), fire)

# a tracer as long as one frame's travel, so it cannot step over a target
sprite('bullet', 60, 10, 1, (54, 5), o_rect(2, 1, 59, 9), lambda k: ''.join([
    rect(4, 3, 50, 4, '#ffd866', rx=2, stroke=None, sw=0, extra='opacity="0.55"'),
    rect(26, 2.5, 30, 5, '#ffe9a0', rx=2.5, stroke=None, sw=0),
    ellipse(54, 5, 5, 3.2, '#ffffff', stroke='#e8a020', sw=1.5)]))


def baseball(k):
    return ''.join([circle(14, 14, 11.5, '#f4f0e4'),
                    path('M6,5 q6,9 0,18', stroke='#d03a3a', sw=2, extra='stroke-dasharray="2 2.5"'),
                    path('M22,5 q-6,9 0,18', stroke='#d03a3a', sw=2, extra='stroke-dasharray="2 2.5"'),
                    ellipse(10, 9, 3.5, 2.5, '#ffffff', stroke=None, sw=0)])


sprite('baseball', 28, 28, 1, (14, 14), o_circle(14, 14, 13), baseball)


def rocket(k):
    return ''.join([
        poly([(6, 12), (0, 4), (10, 8)], '#5a6b3a', sw=2), poly([(6, 12), (0, 20), (10, 16)], '#5a6b3a', sw=2),
        rect(6, 7, 40, 10, '#7a8a4a', rx=2),
        path('M44,5 L52,5 Q70,12 52,19 L44,19 Z', '#8a9a5a'),
        rect(40, 6, 6, 12, '#c04a2a', sw=2),
        poly([(6, 9), (-2, 12), (6, 15)], '#ffd23a', stroke=None, sw=0),
    ])


sprite('RPG_bullet', 72, 24, 1, (36, 12), o_rect(4, 4, 70, 20), rocket)


def smoke(k):
    rng = rng_for('smoke')
    out = []
    r = [14, 19, 22][k]
    op = [0.95, 0.8, 0.55][k]
    for i in range(5):
        a = i * 72 + rng.uniform(-20, 20)
        d = r * 0.45
        out.append(circle(24 + d * math.cos(math.radians(a)), 24 + d * math.sin(math.radians(a)), r * 0.6,
                          ['#d8d8dc', '#bfc0c6', '#a8a9b0'][k], stroke='#6a6b74', sw=2))
    out.append(circle(22, 22, r * 0.45, '#eeeef2', stroke=None, sw=0))
    return g(out, opacity=op)


sprite('smoke', 48, 48, 3, (24, 24), o_circle(24, 24, 20), smoke)

# --------------------------------------------------------------------- weapon displays

# The display stands at (900, 576) and pops in to 1.12 about the count's window:
# 51 px of plate right of it keep the plate on the screen at the pop's top.
HUD_W, HUD_H, HUD_OX, HUD_OY = 164, 120, 110, 86
# each gun's extent in its own coordinates, to fit it on the plate above the count
HUD_GUNS = {
    '642': (gun_642, (-10, -29, 62, 8)),
    'shotgun': (gun_shotgun, (-14, -24, 122, 8)),
    'M4': (gun_M4, (-16, -32, 122, 6)),
    'M60': (gun_M60, (-20, -38, 148, 6)),
    'launcher': (gun_launcher, (-12, -58, 141, 16)),
    'RPG': (lambda: gun_RPG(True), (-70, -34, 58, 7)),
    'P90': (gun_P90, (-10, -28, 72, 6)),
}


def hud_plate(kind):
    draw, (x0, y0, x1, y1) = HUD_GUNS[kind]
    bx0, by0, bx1, by1 = 14, 10, HUD_W - 14, 62
    s = min((bx1 - bx0) / (x1 - x0), (by1 - by0) / (y1 - y0))
    dx = (bx0 + bx1) / 2 - s * (x0 + x1) / 2
    dy = (by0 + by1) / 2 - s * (y0 + y1) / 2
    return ''.join([
        rect(3, 3, HUD_W - 6, HUD_H - 6, '#1f1b26', rx=16, stroke='#ffd23a', sw=4),
        rect(9, 9, HUD_W - 18, HUD_H - 18, '#2b2634', rx=11, stroke=None, sw=0),
        g(draw(), transform=f'translate({dx:.1f},{dy:.1f}) scale({s:.3f})'),
        # the ammunition count is drawn in white over this window
        rect(HUD_OX - 44, HUD_OY - 22, 88, 44, '#0e0c12', rx=12, stroke='#ffd23a', sw=2.5),
    ])


for kind in HUD_GUNS:
    sprite(f'{kind}_HUD', HUD_W, HUD_H, 1, (HUD_OX, HUD_OY), o_rect(0, 0, HUD_W, HUD_H),
           (lambda kind: lambda k: hud_plate(kind))(kind))
