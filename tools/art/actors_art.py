"""The player's forms, the survivor and the five zombies (heads and bodies)."""
import math

from svg import (INK, circle, ctext, ellipse, fmt, g, line, o_circle, o_poly, o_rect, path, poly, polyline, rect,
                 rng_for, sprite, star)

WALK = 6  # frames of every walk cycle


def limb(pts, width, color, shade=None):
    """An outlined limb: a thick dark stroke with the colour stroked inside it."""
    out = [polyline(pts, INK, width + 5), polyline(pts, color, width)]
    if shade:
        out.append(polyline(pts, shade, width * 0.35, extra='opacity="0.7"'))
    return ''.join(out)


def leg_points(hx, hy, phase, thigh, shin, facing, stride=26, lift=1.0):
    a = stride * math.sin(phase)
    bend = 34 * max(0.0, math.sin(phase + 1.4)) * lift
    ta = math.radians(a)
    knee = (hx + facing * thigh * math.sin(ta), hy + thigh * math.cos(ta))
    sa = math.radians(a - bend)
    ankle = (knee[0] + facing * shin * math.sin(sa), knee[1] + shin * math.cos(sa))
    return [(hx, hy), knee, ankle]


def foot(ankle, facing, color, size=10):
    x, y = ankle
    return ''.join([polyline([(x - facing * 2, y), (x + facing * size, y + 1)], INK, 10),
                    polyline([(x - facing * 2, y), (x + facing * size, y + 1)], color, 6)])


# --------------------------------------------------------------------- player

SKIN = '#e8b48a'
SKIN_SH = '#c98f66'
HAIR = '#2a1d18'


def hero_head(x, y, headgear='bandana'):
    out = []
    out.append(rect(x - 5, y + 8, 10, 9, SKIN_SH, sw=2.5))                               # neck
    out.append(path(f'M{x - 14},{y - 2} Q{x - 15},{y - 17} {x},{y - 17} Q{x + 15},{y - 17} {x + 15},{y - 2} '
                    f'Q{x + 16},{y + 14} {x + 2},{y + 14} Q{x - 13},{y + 14} {x - 14},{y - 2} Z', SKIN))
    out.append(path(f'M{x - 13},{y + 2} Q{x - 12},{y + 13} {x + 1},{y + 13} Q{x - 8},{y + 8} {x - 10},{y} Z',
                    SKIN_SH, stroke=None, sw=0))
    if headgear == 'helmet':
        out.append(path(f'M{x - 17},{y - 1} Q{x - 17},{y - 22} {x + 1},{y - 22} Q{x + 19},{y - 22} {x + 18},{y - 1} Z',
                        '#5a6b3a'))
        out.append(rect(x - 19, y - 4, 39, 6, '#46552c', rx=3, sw=2.5))
    else:
        out.append(path(f'M{x - 15},{y - 4} Q{x - 16},{y - 20} {x + 1},{y - 20} Q{x + 17},{y - 20} {x + 15},{y - 6} '
                        f'L{x + 10},{y - 10} L{x - 8},{y - 9} Z', HAIR))
        band = '#c0342c' if headgear == 'bandana' else '#d23a2a'
        out.append(path(f'M{x - 15},{y - 9} Q{x},{y - 14} {x + 15},{y - 9} L{x + 15},{y - 4} Q{x},{y - 9} '
                        f'{x - 15},{y - 4} Z', band, sw=2.5))
        out.append(path(f'M{x - 14},{y - 7} l-10,-4 l2,8 z', band, sw=2))               # knot tails
    out.append(ellipse(x + 8, y - 1, 2.2, 3, INK, stroke=None, sw=0))                  # eye, looking right
    out.append(path(f'M{x + 3},{y - 6} l8,-1', stroke=INK, sw=2.5))                    # brow
    out.append(path(f'M{x + 5},{y + 7} q4,1 7,-1', stroke=INK, sw=2))                  # mouth
    out.append(path(f'M{x + 14},{y - 1} l4,4 l-4,1', SKIN, sw=2))                      # nose
    return ''.join(out)


def hero(k, cx, cy, look):
    """The hero facing right; (cx, cy) is his hands' height (the gun's grip)."""
    p = 2 * math.pi * k / WALK
    bob = -1.5 * abs(math.cos(p))
    jacket, jacket_sh = look['jacket']
    pants, pants_sh = look['pants']
    hx, hy = cx - 2, cy + 2 + bob
    out = []
    back = leg_points(hx - 3, hy, p + math.pi, 22, 22, 1)
    front = leg_points(hx + 3, hy, p, 22, 22, 1)
    out.append(limb(back, 12, pants_sh))
    out.append(foot(back[-1], 1, '#2a1f1a'))
    # back arm reaching forward to the fore grip
    sh = (cx + 2, cy - 30 + bob)
    out.append(limb([sh, (cx + 16, cy - 14), (cx + 30, cy - 12)], 9, jacket_sh))
    # torso
    t = cy - 36 + bob
    out.append(path(f'M{cx - 14},{t + 4} Q{cx - 2},{t - 2} {cx + 14},{t + 3} L{cx + 13},{cy + 4 + bob} '
                    f'L{cx - 14},{cy + 4 + bob} Z', jacket))
    out.append(path(f'M{cx - 13},{t + 8} L{cx - 13},{cy + 2 + bob} L{cx - 4},{cy + 2 + bob} Q{cx - 9},{t + 16} '
                    f'{cx - 6},{t + 4} Z', jacket_sh, stroke=None, sw=0))
    out.append(rect(cx - 15, cy - 2 + bob, 29, 7, '#2d2420', rx=2, sw=2.5))             # belt
    out.append(rect(cx - 2, cy - 1 + bob, 6, 5, '#d9b45a', sw=1.5))
    extra = look.get('torso')
    if extra:
        out.append(extra(cx, cy + bob))
    out.append(limb(front, 12, pants))
    out.append(foot(front[-1], 1, '#3a2a22'))
    out.append(hero_head(cx + 1, t - 14, look.get('head', 'bandana')))
    # front arm, bent, hand near the grip
    out.append(limb([(cx - 4, t + 6), (cx + 4, cy - 10), (cx + 18, cy - 4)], 10, jacket))
    out.append(circle(cx + 20, cy - 4, 5, SKIN, sw=2.5))
    return ''.join(out)


def ammo_belt(cx, cy):
    out = [path(f'M{cx - 13},{cy - 34} L{cx + 12},{cy - 2}', stroke=INK, sw=9),
           path(f'M{cx - 13},{cy - 34} L{cx + 12},{cy - 2}', stroke='#6a4a2a', sw=6)]
    for i in range(6):
        t = i / 5
        x, y = cx - 12 + 24 * t, cy - 33 + 30 * t
        out.append(rect(x - 2, y - 4, 4, 7, '#e0b23a', sw=1.2, extra=f'transform="rotate(-38 {fmt(x)} {fmt(y)})"'))
    return ''.join(out)


def flak(cx, cy):
    return ''.join([rect(cx - 13, cy - 30, 26, 26, '#56663e', rx=4, sw=2.5),
                    rect(cx - 9, cy - 22, 8, 7, '#46552c', sw=1.5), rect(cx + 2, cy - 22, 8, 7, '#46552c', sw=1.5)])


LOOKS = {
    'player_main': dict(jacket=('#c4702e', '#9a5222'), pants=('#3e5f93', '#2f4a75')),
    'player_M60': dict(jacket=('#4a6b3a', '#37522a'), pants=('#5a5f3a', '#474b2c'), torso=ammo_belt,
                       head='headband'),
    'player_RPG': dict(jacket=('#6b7a48', '#52603a'), pants=('#4b5a3a', '#3a472c'), torso=flak, head='helmet'),
}

PW, PH, POX, POY = 100, 124, 44, 72
player_outline = o_rect(POX - 16, POY - 66, POX + 18, POY + 50)

for name, look in LOOKS.items():
    sprite(name, PW, PH, WALK, (POX, POY), player_outline,
           (lambda look: lambda k: hero(k, POX, POY, look))(look))
sprite('player_tutorial', PW, PH, WALK, (POX, POY), player_outline,
       lambda k: hero(k, POX, POY, LOOKS['player_main']))


def girl(k, cx, cy, waving=False):
    """The survivor: a civilian in a pink top; (cx, cy) at her waist."""
    p = 2 * math.pi * k / WALK
    bob = -1.2 * abs(math.cos(p))
    out = []
    back = leg_points(cx - 2, cy + 10 + bob, p + math.pi, 17, 18, 1, stride=20)
    front = leg_points(cx + 2, cy + 10 + bob, p, 17, 18, 1, stride=20)
    out.append(limb(back, 8, '#c9a27e'))
    out.append(foot(back[-1], 1, '#7a2a4a', 7))
    t = cy - 20 + bob
    if waving:
        wave = 10 * math.sin(p)
        out.append(limb([(cx - 6, t + 4), (cx - 16, t - 10), (cx - 14 + wave, t - 28)], 7, SKIN))
    out.append(path(f'M{cx - 10},{t + 2} Q{cx},{t - 3} {cx + 10},{t + 2} L{cx + 9},{cy + 4 + bob} '
                    f'L{cx - 9},{cy + 4 + bob} Z', '#e07aa0'))
    out.append(path(f'M{cx - 11},{cy + 2 + bob} L{cx + 11},{cy + 2 + bob} L{cx + 14},{cy + 14 + bob} '
                    f'L{cx - 14},{cy + 14 + bob} Z', '#5a4a8a'))
    out.append(limb(front, 8, SKIN))
    out.append(foot(front[-1], 1, '#7a2a4a', 7))
    hx, hy = cx + 1, t - 11
    out.append(path(f'M{hx - 13},{hy + 12} Q{hx - 16},{hy - 14} {hx},{hy - 13} Q{hx + 14},{hy - 12} {hx + 11},{hy + 4} '
                    f'Z', '#e8c15a'))
    out.append(circle(hx + 1, hy, 10, SKIN))
    out.append(path(f'M{hx - 10},{hy - 2} Q{hx - 6},{hy - 14} {hx + 9},{hy - 8} Q{hx},{hy - 6} {hx - 10},{hy + 2} Z',
                    '#e8c15a', sw=2))
    out.append(ellipse(hx + 5, hy, 1.8, 2.4, INK, stroke=None, sw=0))
    out.append(path(f'M{hx + 2},{hy + 5} q3,2 5,0', stroke=INK, sw=1.8))
    if waving:
        wave = 10 * math.sin(p)
        out.append(limb([(cx + 6, t + 4), (cx + 16, t - 10), (cx + 14 - wave, t - 28)], 7, SKIN))
    else:
        out.append(limb([(cx + 4, t + 4), (cx + 14, t + 14), (cx + 26, t + 10)], 7, SKIN))   # holds his jacket
    return ''.join(out)


# the escort form: the hero with the rescued survivor close behind him
SVW = 134
sprite('player_survive', SVW, PH, WALK, (POX + 34, POY), o_rect(POX + 34 - 16, POY - 66, POX + 34 + 18, POY + 50),
       lambda k: girl((k + 2) % WALK, 34, POY + 4) + hero(k, POX + 34, POY, LOOKS['player_main']))


def survivor(k):
    rng = rng_for('survive')
    out = [ellipse(40, 122, 30, 8, '#7dff9a', stroke=None, sw=0, extra='opacity="0.45"'),
           ellipse(40, 122, 20, 5, '#d8ffe0', stroke=None, sw=0, extra='opacity="0.5"'),
           g(girl(0, 40, 84, waving=True), transform='translate(80,0) scale(-1,1)')]
    # speech bubble so she reads as someone to save, not a zombie
    out.append(path('M50,4 h34 a7,7 0 0 1 7,7 v12 a7,7 0 0 1 -7,7 h-22 l-10,8 l2,-8 h-4 a7,7 0 0 1 -7,-7 v-12 '
                    'a7,7 0 0 1 7,-7 z', '#ffffff', sw=2.5))
    out.append(ctext(68, 17, 'HELP!', 18, fill='#d83a3a', stroke=None))
    del rng
    return ''.join(out)


sprite('survive', 92, 130, 1, (40, 84), o_rect(24, 40, 58, 126), survivor)


def move_area(k):
    out = [rect(0, 0, 116, 640, '#ffd23a', stroke=None, sw=0, extra='opacity="0.35"'),
           line(114, 0, 114, 640, '#ffd23a', 4)]
    for y, d in ((200, -1), (440, 1)):
        out.append(poly([(58, y + d * 40), (28, y), (46, y), (46, y - d * 30), (70, y - d * 30), (70, y), (88, y)],
                        '#fff3b0', sw=3))
    return ''.join(out)


sprite('move_area', 116, 640, 1, (0, 0), o_rect(0, 0, 116, 640), move_area)

# --------------------------------------------------------------------- zombies

ZOMBIES = {
    1: dict(head=56, skin='#8fb35a', shade='#6d8f40', shirt=('#4a78a8', '#375d86'), pants=('#5a4a3a', '#463a2d'),
            body=(96, 104, 52, 38), shoulder=-20, hip=16, thigh=20, shin=20, torso=17, arm=9, leg=11,
            hair='messy'),
    2: dict(head=50, skin='#aab59c', shade='#858f78', shirt=('#d6d0b8', '#aca68e'), pants=('#8f7d52', '#746540'),
            body=(84, 96, 46, 36), shoulder=-22, hip=12, thigh=19, shin=19, torso=13, arm=6, leg=8, hair='bald'),
    3: dict(head=56, skin='#73a97e', shade='#558a62', shirt=('#86aed3', '#6690b8'), pants=('#26345a', '#1c2846'),
            body=(96, 104, 52, 38), shoulder=-22, hip=15, thigh=21, shin=21, torso=17, arm=9, leg=11, hair='cap'),
    4: dict(head=72, skin='#9aa08a', shade='#787e6a', shirt=('#7a3040', '#5e2432'), pants=('#3a3a44', '#2c2c34'),
            body=(124, 124, 66, 42), shoulder=-24, hip=22, thigh=24, shin=24, torso=27, arm=14, leg=15,
            hair='brute'),
    5: dict(head=50, skin='#b3cc4a', shade='#8fa636', shirt=('#c0443a', '#963028'), pants=('#2e3448', '#22283a'),
            body=(92, 96, 48, 38), shoulder=-22, hip=12, thigh=19, shin=19, torso=13, arm=7, leg=9, hair='hood'),
}


def zombie_face(v, c, r, k):
    """Head of variant v facing left, centred at (c, c) with radius r. Frames 1 and 2 are blown off."""
    z = ZOMBIES[v]
    skin, shade = z['skin'], z['shade']
    out = []
    if k == 0:
        if z['hair'] == 'hood':
            out.append(circle(c + 2, c, r + 2, z['shirt'][0]))
        out.append(path(f'M{c - r},{c} Q{c - r},{c - r} {c},{c - r} Q{c + r},{c - r} {c + r * 0.95},{c} '
                        f'Q{c + r * 0.9},{c + r} {c},{c + r} Q{c - r * 0.9},{c + r * 1.02} {c - r},{c} Z', skin))
        out.append(path(f'M{c + r * 0.9},{c - r * 0.2} Q{c + r * 0.8},{c + r * 0.9} {c},{c + r * 0.95} '
                        f'Q{c + r * 0.6},{c + r * 0.4} {c + r * 0.55},{c - r * 0.4} Z', shade, stroke=None, sw=0))
        # eyes: one bulging, one droopy
        ex = c - r * 0.42
        out.append(circle(ex, c - r * 0.18, r * 0.27, '#f3efc4', sw=2.5))
        out.append(circle(ex - r * 0.06, c - r * 0.16, r * 0.09, '#c81e1e', stroke=None, sw=0))
        out.append(ellipse(c + r * 0.08, c - r * 0.2, r * 0.2, r * 0.14, '#f3efc4', sw=2.5))
        out.append(circle(c + r * 0.02, c - r * 0.18, r * 0.07, '#c81e1e', stroke=None, sw=0))
        out.append(path(f'M{ex - r * 0.3},{c - r * 0.5} l{r * 0.55},{r * 0.12}', stroke=INK, sw=3))
        # open jaw with teeth
        mx, my = c - r * 0.35, c + r * 0.45
        out.append(path(f'M{mx - r * 0.35},{my - r * 0.12} Q{mx},{my - r * 0.25} {mx + r * 0.4},{my - r * 0.1} '
                        f'Q{mx + r * 0.25},{my + r * 0.38} {mx - r * 0.1},{my + r * 0.3} Z', '#4a1418', sw=2.5))
        for i in range(3):
            tx = mx - r * 0.22 + i * r * 0.2
            out.append(poly([(tx, my - r * 0.16), (tx + r * 0.14, my - r * 0.16), (tx + r * 0.07, my - r * 0.02)],
                            '#efe6c2', sw=1.2))
        # wounds and features per variant
        out.append(path(f'M{c + r * 0.3},{c + r * 0.1} l{r * 0.2},{r * 0.15} l-{r * 0.1},{r * 0.2}', '#9e2a2a',
                        sw=2))
        hair = z['hair']
        if hair == 'messy':
            pts = [(c - r * 0.9, c - r * 0.35)]
            for i in range(7):
                a = math.radians(200 + i * 22)
                rr = r * (1.18 if i % 2 == 0 else 0.9)
                pts.append((c + rr * math.cos(a), c + rr * math.sin(a)))
            pts.append((c + r * 0.95, c - r * 0.1))
            pts.append((c + r * 0.2, c - r * 0.62))
            out.append(poly(pts, '#3a2f2a'))
        elif hair == 'cap':
            out.append(path(f'M{c - r * 0.95},{c - r * 0.38} Q{c - r * 0.8},{c - r * 1.15} {c + r * 0.1},{c - r * 1.08} '
                            f'Q{c + r},{c - r} {c + r * 0.95},{c - r * 0.3} Z', '#24365e'))
            out.append(path(f'M{c - r * 0.95},{c - r * 0.38} L{c - r * 1.35},{c - r * 0.25} '
                            f'L{c - r * 0.75},{c - r * 0.2} Z', '#101622', sw=2.5))
            out.append(star(c - r * 0.2, c - r * 0.72, r * 0.2, '#e8c24a', '#b8922a', sw=1.5))
        elif hair == 'brute':
            for i in range(4):
                x = c - r * 0.1 + i * r * 0.16
                out.append(line(x, c - r * 0.9 + i * 2, x + r * 0.1, c - r * 0.55 + i * 2, INK, 2))
            out.append(path(f'M{c - r * 0.2},{c - r * 0.78} q{r * 0.3},{r * 0.2} {r * 0.6},{r * 0.28}', stroke=INK,
                            sw=2.5))
            out.append(path(f'M{c - r * 0.75},{c + r * 0.62} L{c - r * 0.75},{c + r * 0.42} L{c - r * 0.55},{c + r * 0.6} '
                            f'L{c - r * 0.4},{c + r * 0.4} L{c - r * 0.3},{c + r * 0.62}', '#efe6c2', sw=2))
        elif hair == 'hood':
            out.append(path(f'M{c - r * 0.7},{c - r * 0.8} Q{c},{c - r * 1.28} {c + r * 1.05},{c - r * 0.5} '
                            f'Q{c + r * 1.25},{c + r * 0.6} {c + r * 0.65},{c + r * 1.05} Q{c + r * 0.9},{c} '
                            f'{c + r * 0.2},{c - r * 0.68} Q{c - r * 0.3},{c - r * 0.85} {c - r * 0.7},{c - r * 0.8} Z',
                            z['shirt'][0]))
        else:  # bald, with sunken cheeks and a few hairs
            out.append(path(f'M{c + r * 0.1},{c - r * 0.95} q{r * 0.1},-{r * 0.25} {r * 0.05},-{r * 0.35}', stroke=INK,
                            sw=1.5))
            out.append(path(f'M{c - r * 0.7},{c + r * 0.15} q{r * 0.2},{r * 0.15} {r * 0.45},0', stroke=shade, sw=3))
    else:
        # blown off: the neck stump with spine and torn flesh; frame 2 keeps a piece of jaw
        cy = c + r * 0.55
        out.append(path(f'M{c - r * 0.55},{c + r} L{c - r * 0.6},{cy} L{c - r * 0.35},{cy - r * 0.25} '
                        f'L{c - r * 0.1},{cy - r * 0.05} L{c + r * 0.15},{cy - r * 0.3} L{c + r * 0.45},{cy - r * 0.05} '
                        f'L{c + r * 0.6},{cy} L{c + r * 0.55},{c + r} Z', skin))
        out.append(ellipse(c, cy + r * 0.02, r * 0.5, r * 0.16, '#9e1c1c', sw=2.5))
        out.append(ellipse(c + r * 0.05, cy, r * 0.14, r * 0.09, '#efe6c2', sw=2))
        for i, (dx, ln) in enumerate(((-0.35, 0.5), (0.1, 0.7), (0.38, 0.4))):
            x = c + r * dx
            out.append(path(f'M{x - 3},{cy + 2} q3,{r * ln} 6,0', '#b01818', sw=1.8))
        if k == 2:
            jx = c - r * 0.45
            out.append(path(f'M{jx - r * 0.4},{cy + r * 0.1} Q{jx - r * 0.3},{cy + r * 0.45} {jx + r * 0.3},{cy + r * 0.35} '
                            f'L{jx + r * 0.25},{cy + r * 0.05} Z', skin, sw=2.5))
            for i in range(3):
                tx = jx - r * 0.3 + i * r * 0.16
                out.append(poly([(tx, cy + r * 0.12), (tx + r * 0.12, cy + r * 0.12), (tx + r * 0.06, cy)], '#efe6c2',
                                sw=1))
        else:
            # a splash of blood where the head was
            rng = rng_for(f'stump{v}')
            for _ in range(6):
                a = rng.uniform(200, 340)
                d = rng.uniform(r * 0.5, r * 0.95)
                out.append(circle(c + d * math.cos(math.radians(a)), cy + d * math.sin(math.radians(a)) * 0.8,
                                  rng.uniform(2, 4.5), '#b01818', sw=1.5))
    return ''.join(out)


def zombie_body(v, k):
    z = ZOMBIES[v]
    w, h, ox, oy = z['body']
    p = 2 * math.pi * k / WALK
    fast = v == 5
    bob = -2 * abs(math.cos(p)) if not fast else -3 * abs(math.cos(p))
    lean = 10 if fast else (3 if v == 4 else 5)
    skin, shade = z['skin'], z['shade']
    shirt, shirt_sh = z['shirt']
    pants, pants_sh = z['pants']
    tw = z['torso']
    sy = oy + z['shoulder'] + bob
    hy = oy + z['hip'] + bob
    hx = ox + 2
    sx = ox - lean
    stride = 32 if fast else 22
    out = []
    back = leg_points(hx + 3, hy, p + math.pi, z['thigh'], z['shin'], -1, stride=stride)
    front = leg_points(hx - 3, hy, p, z['thigh'], z['shin'], -1, stride=stride)
    out.append(limb(back, z['leg'], pants_sh))
    out.append(foot(back[-1], -1, '#3a3530', 8))
    # back arm, reaching for the player
    reach = 3 * math.sin(p)
    if fast:
        arm_b = [(sx + 4, sy + 4), (sx + 14 + 8 * math.sin(p), sy + 16), (sx + 2 + 12 * math.sin(p), sy + 26)]
    else:
        arm_b = [(sx + 4, sy + 4), (sx - 16, sy + 2 + reach), (sx - 34, sy - 2 + reach)]
    out.append(limb(arm_b, z['arm'], shade))
    # torso: a slanting trapezoid leaning toward the player
    out.append(path(f'M{sx - tw},{sy + 2} Q{sx},{sy - 5} {sx + tw},{sy + 1} L{hx + tw * 0.85},{hy + 2} '
                    f'L{hx - tw * 0.85},{hy + 2} Z', shirt))
    out.append(path(f'M{sx + tw * 0.2},{sy + 2} L{sx + tw - 1},{sy + 3} L{hx + tw * 0.8},{hy} L{hx + tw * 0.1},{hy} Z',
                    shirt_sh, stroke=None, sw=0))
    if v == 1:  # rips showing green skin
        out.append(path(f'M{sx - 6},{sy + 12} l5,8 l4,-6 l3,9', skin, sw=2))
        out.append(path(f'M{hx - 10},{hy} l4,-8 l4,8 z', skin, sw=2))
    elif v == 2:  # stains on the vest
        out.append(ellipse(sx - 3, sy + 14, 5, 4, '#8a7a4a', stroke=None, sw=0))
        out.append(ellipse(sx + 5, sy + 22, 3, 3, '#9e2a2a', stroke=None, sw=0))
    elif v == 3:  # police: dark collar, belt and badge
        out.append(rect(hx - tw * 0.9, hy - 5, tw * 1.8, 6, '#151a24', sw=2))
        out.append(star(sx - 6, sy + 9, 4.5, '#e8c24a', '#b8922a', sw=1.5))
        out.append(path(f'M{sx - 6},{sy - 1} l6,7 l6,-7', '#26345a', sw=2))
    elif v == 4:  # the butcher's bloody apron
        out.append(path(f'M{sx - tw * 0.7},{sy + 8} L{sx + tw * 0.5},{sy + 8} L{hx + tw * 0.7},{hy + 14} '
                        f'L{hx - tw * 0.8},{hy + 14} Z', '#dcd6c4'))
        rng = rng_for('apron')
        for _ in range(7):
            out.append(circle(sx + rng.uniform(-tw * 0.6, tw * 0.5), sy + rng.uniform(12, hy - sy + 8),
                              rng.uniform(2, 5), '#a01818', stroke=None, sw=0))
    elif v == 5:  # hoodie pocket and strings
        out.append(path(f'M{hx - 10},{hy - 10} h16 l3,9 h-22 z', shirt_sh, sw=2))
        out.append(line(sx - 4, sy + 2, sx - 6, sy + 12, '#f0e0d0', 2))
    out.append(limb(front, z['leg'], pants))
    out.append(foot(front[-1], -1, '#4a423a', 9))
    # front arm
    if fast:
        arm_f = [(sx - 2, sy + 4), (sx - 14 - 8 * math.sin(p), sy + 14), (sx - 24 - 10 * math.sin(p), sy + 6)]
    else:
        arm_f = [(sx - 2, sy + 5), (sx - 22, sy + 8 - reach), (sx - 40, sy + 3 - reach)]
    out.append(limb(arm_f, z['arm'], skin if v != 3 else shirt))
    hand = arm_f[-1]
    out.append(circle(hand[0], hand[1], z['arm'] * 0.62 + 1, skin, sw=2.5))
    if v == 3:
        out.append(limb(arm_f[1:], z['arm'] - 1, skin))
        out.append(circle(hand[0], hand[1], z['arm'] * 0.62 + 1, skin, sw=2.5))
    return ''.join(out)


for v in range(1, 6):
    z = ZOMBIES[v]
    suffix = '' if v == 1 else f'_{v}'
    s = z['head']
    c = s / 2
    r = s * 0.4
    sprite(f'zombie_head{suffix}', s, s, 3, (c, c), o_circle(c, c, round(r + 1)),
           (lambda v, c, r: lambda k: zombie_face(v, c, r, k))(v, c, r))
    w, h, ox, oy = z['body']
    tw = z['torso']
    top = oy + z['shoulder'] - 4
    bottom = oy + z['hip'] + z['thigh'] + z['shin'] + 4
    outline = o_poly([(ox - tw - 6, top), (ox + tw + 4, top), (ox + tw + 6, bottom), (ox - tw - 8, bottom)])
    sprite(f'zombie_body{suffix}', w, h, WALK, (ox, oy), outline,
           (lambda v: lambda k: zombie_body(v, k))(v))
