"""The four street looks and the full-screen overlays of the run."""
import math

from svg import (INK, circle, ellipse, fmt, g, line, o_rect, path, poly, polyline, rect, rng_for, sprite,
                 text)

W, H = 960, 640
WALK_TOP = 104      # pavement starts
CURB = 172          # curb line: the road starts below it
ROAD_BOT = 606      # lower curb

ASPHALT = ['#3a4150', '#363c4b', '#3d4351', '#34394a']


def road(k, rng):
    out = [rect(0, CURB, W, ROAD_BOT - CURB, ASPHALT[k], stroke=None, sw=0)]
    # darker band near both curbs where grime gathers
    out.append(rect(0, CURB + 8, W, 26, '#000000', stroke=None, sw=0, extra='opacity="0.12"'))
    out.append(rect(0, ROAD_BOT - 30, W, 26, '#000000', stroke=None, sw=0, extra='opacity="0.12"'))
    # asphalt grain
    for _ in range(520):
        x, y = rng.uniform(0, W), rng.uniform(CURB + 4, ROAD_BOT - 4)
        c = rng.choice(['#2b303c', '#4a5262', '#30353f', '#525a6a'])
        out.append(ellipse(x, y, rng.uniform(1, 3.2), rng.uniform(0.8, 2), c, stroke=None, sw=0,
                           extra=f'opacity="{fmt(rng.uniform(0.35, 0.8))}"'))
    # repair patches
    for _ in range(3 + k):
        x, y = rng.uniform(0, W), rng.uniform(CURB + 40, ROAD_BOT - 80)
        out.append(rect(x, y, rng.uniform(60, 150), rng.uniform(24, 60), '#2f3441', rx=6, stroke='#272b36', sw=2,
                        extra='opacity="0.85"'))
    # cracks
    for _ in range(6 + 4 * (k == 3)):
        x, y = rng.uniform(0, W), rng.uniform(CURB + 20, ROAD_BOT - 20)
        pts = [(x, y)]
        for _ in range(rng.randint(3, 6)):
            x += rng.uniform(8, 30) * rng.choice([-1, 1])
            y += rng.uniform(-12, 12)
            pts.append((x, y))
        out.append(polyline(pts, stroke='#22262f', sw=2))
    return out


def lane_marks(k, rng):
    out = []
    mid = (CURB + ROAD_BOT) // 2 + 6
    col = '#c9b85a' if k in (0, 3) else '#d6d8d0'
    op = 0.55 if k != 3 else 0.35
    for i in range(6):
        x = i * 160 + 30
        out.append(rect(x, mid - 5, 96, 10, col, rx=2, stroke=None, sw=0, extra=f'opacity="{op}"'))
    # edge lines
    out.append(rect(0, CURB + 20, W, 5, '#d6d8d0', stroke=None, sw=0, extra='opacity="0.22"'))
    out.append(rect(0, ROAD_BOT - 24, W, 5, '#d6d8d0', stroke=None, sw=0, extra='opacity="0.22"'))
    return out


def curbs(k, top='#8a8e99', face='#4b4f5b'):
    return [rect(0, CURB - 8, W, 8, top, stroke=None, sw=0),
            rect(0, CURB, W, 7, face, stroke=None, sw=0),
            line(0, CURB - 8, W, CURB - 8, INK, 2),
            rect(0, ROAD_BOT, W, 6, top, stroke=None, sw=0),
            line(0, ROAD_BOT, W, ROAD_BOT, INK, 2),
            rect(0, ROAD_BOT + 6, W, H - ROAD_BOT - 6, '#5f636e', stroke=None, sw=0)]


def pavement(color='#666b77', seam='#555966', slab=80):
    out = [rect(0, WALK_TOP, W, CURB - 8 - WALK_TOP, color, stroke=None, sw=0)]
    for i in range(W // slab):
        x = i * slab
        out.append(line(x, WALK_TOP, x - 14, CURB - 8, seam, 2))
    out.append(line(0, (WALK_TOP + CURB) / 2 - 4, W, (WALK_TOP + CURB) / 2 - 4, seam, 1.5))
    for i in range(W // slab):
        x = i * slab
        out.append(line(x, ROAD_BOT + 6, x - 6, H, '#4e525c', 2))
    return out


def lamp(x, glow='#ffcf7a'):
    """A street lamp standing at the back of the pavement with its light pool."""
    return [
        ellipse(x + 30, CURB + 40, 150, 70, glow, stroke=None, sw=0, extra='opacity="0.08"'),
        ellipse(x + 20, WALK_TOP + 30, 90, 40, glow, stroke=None, sw=0, extra='opacity="0.14"'),
        rect(x - 4, 10, 8, WALK_TOP + 16, '#2c3038', sw=2),
        path(f'M{x},14 Q{x + 6},-2 {x + 26},6', stroke='#2c3038', sw=6),
        path(f'M{x + 16},4 h22 l-4,8 h-14 z', '#3a3f49', sw=2),
        ellipse(x + 27, 14, 9, 4, '#fff2c4', stroke=None, sw=0),
        ellipse(x - 2, WALK_TOP + 30, 14, 4, '#000', stroke=None, sw=0, extra='opacity="0.3"'),
    ]


def window(x, y, w, h, lit, rng, frame='#2a2228'):
    glass = rng.choice(['#f4c75e', '#f0b04f', '#ffd987']) if lit else '#273040'
    out = [rect(x, y, w, h, glass, stroke=frame, sw=3)]
    if lit:
        out.append(rect(x + 3, y + h * 0.55, w - 6, h * 0.42, '#e08a3a', stroke=None, sw=0, extra='opacity="0.45"'))
    else:
        out.append(path(f'M{x + 4},{y + h - 4} L{x + w - 4},{y + 6}', stroke='#3c4860', sw=2))
    out.append(line(x + w / 2, y, x + w / 2, y + h, frame, 2))
    return out


def bricks(x0, y0, x1, y1, base, mortar, rng):
    out = [rect(x0, y0, x1 - x0, y1 - y0, base, stroke=None, sw=0)]
    bh = 10
    row = 0
    y = y0
    while y < y1:
        out.append(line(x0, y, x1, y, mortar, 1.4))
        off = 0 if row % 2 == 0 else 12
        x = x0 + off
        while x < x1:
            out.append(line(x, y, x, min(y + bh, y1), mortar, 1.2))
            if rng.random() < 0.08:
                out.append(rect(x + 1, y + 1, 22, bh - 2, rng.choice(['#8a4a3f', '#5a2d29']), stroke=None, sw=0))
            x += 24
        y += bh
        row += 1
    return out


def downtown(k, rng):
    out = [rect(0, 0, W, WALK_TOP, '#2a2130', stroke=None, sw=0)]
    shops = [(0, 320, '#6b3a33', '#b8423a'), (320, 640, '#4f5662', '#3a7a5a'), (640, 960, '#70463a', '#3c5a9a')]
    for x0, x1, wall, awn in shops:
        out += bricks(x0, 0, x1, WALK_TOP, wall, '#3a2624', rng)
        out.append(line(x1, 0, x1, WALK_TOP, INK, 3))
        # shop window with warm light, an awning over it and a door
        wx = x0 + 40
        out.append(rect(wx, 36, 170, WALK_TOP - 36, '#f3c466', stroke=INK, sw=3))
        out.append(rect(wx + 4, 70, 162, WALK_TOP - 72, '#d98b3c', stroke=None, sw=0, extra='opacity="0.5"'))
        for i in range(1, 4):
            out.append(line(wx + i * 42.5, 36, wx + i * 42.5, WALK_TOP, '#2a2228', 3))
        out.append(rect(x0 + 230, 40, 52, WALK_TOP - 40, '#3a2a26', stroke=INK, sw=3))
        out.append(circle(x0 + 272, 74, 3, '#d9b45a', sw=1))
        stripes = ''.join(rect(wx - 10 + i * 19, 18, 19, 18, awn if i % 2 == 0 else '#e9e2cf', stroke=None, sw=0)
                          for i in range(10))
        out.append(stripes)
        out.append(path(f'M{wx - 10},18 h190 v18 l-9,8 h-172 l-9,-8 z', 'none', sw=3))
        for i in range(10):
            out.append(path(f'M{wx - 10 + i * 19},36 l9.5,8 l9.5,-8', awn if i % 2 == 0 else '#e9e2cf', sw=2))
        out.append(rect(x0 + 10, 4, x1 - x0 - 20, 10, '#1f1a22', stroke=None, sw=0, extra='opacity="0.5"'))
    out += pavement()
    out += lamp(300) + lamp(780)
    return out


def bridge(k, rng):
    out = [rect(0, 0, W, WALK_TOP + 6, '#172235', stroke=None, sw=0)]
    # far shore lights and the water's sheen
    out.append(rect(0, 0, W, 30, '#21304a', stroke=None, sw=0))
    for i in range(24):
        x = i * 40 + rng.uniform(0, 30)
        out.append(rect(x, 8 + rng.uniform(0, 10), rng.uniform(4, 10), rng.uniform(8, 18),
                        rng.choice(['#f2c35c', '#8fb6e8', '#f09a4a']), stroke=None, sw=0,
                        extra=f'opacity="{fmt(rng.uniform(0.5, 0.9))}"'))
    for _ in range(40):
        x, y = rng.uniform(0, W), rng.uniform(36, WALK_TOP)
        out.append(line(x, y, x + rng.uniform(10, 40), y, '#4a6a96', 2, extra='opacity="0.5"'))
    # steel truss
    out.append(rect(0, 30, W, 10, '#5d6b7c', sw=3))
    for i in range(6):
        x = i * 160
        out.append(line(x, 40, x + 80, WALK_TOP, '#5d6b7c', 8))
        out.append(line(x + 160, 40, x + 80, WALK_TOP, '#5d6b7c', 8))
        out.append(line(x, 40, x + 80, WALK_TOP, INK, 1.5))
        out.append(rect(x - 6, 30, 12, WALK_TOP - 24, '#6e7d8f', sw=3))
        for yy in (40, 90):
            out.append(circle(x, yy, 2.5, '#3a4452', stroke=None, sw=0))
    # walkway: steel grating
    out.append(rect(0, WALK_TOP, W, CURB - 8 - WALK_TOP, '#5a616d', stroke=None, sw=0))
    for i in range(0, W, 12):
        out.append(line(i, WALK_TOP + 4, i, CURB - 12, '#4a505b', 2))
    out.append(rect(0, WALK_TOP - 4, W, 8, '#7b8796', sw=3))
    for i in range(0, W, 48):
        out.append(rect(i + 20, WALK_TOP - 26, 6, 24, '#6e7d8f', sw=2))
    out.append(rect(0, WALK_TOP - 30, W, 6, '#7b8796', sw=2))
    return out


def residential(k, rng):
    out = [rect(0, 0, W, WALK_TOP, '#1d2233', stroke=None, sw=0)]
    houses = [(0, 240, '#6a7b8c'), (240, 480, '#8a6f5a'), (480, 720, '#5f7a6a'), (720, 960, '#7a6a82')]
    for x0, x1, c in houses:
        out.append(rect(x0, 6, x1 - x0, WALK_TOP - 30, c, stroke=INK, sw=3))
        for yy in range(14, WALK_TOP - 24, 9):
            out.append(line(x0, yy, x1, yy, '#000', 1, extra='opacity="0.18"'))
        out += window(x0 + 24, 20, 44, 40, rng.random() < 0.6, rng)
        out += window(x0 + 160, 20, 44, 40, rng.random() < 0.5, rng)
        out.append(rect(x0 + 96, 24, 40, WALK_TOP - 48, '#3b2c2a', stroke=INK, sw=3))
        out.append(rect(x0 + 90, 20, 52, 6, '#d8d0bc', sw=2))
    # hedges and a picket fence along the front yards
    for i in range(16):
        x = i * 60 + 30
        out.append(ellipse(x, WALK_TOP - 12, 40, 16, '#2f5a3a', sw=3))
        out.append(ellipse(x - 10, WALK_TOP - 18, 14, 6, '#3f7350', stroke=None, sw=0))
    out.append(rect(0, WALK_TOP - 14, W, 5, '#d9d3c2', sw=2))
    for i in range(0, W, 20):
        out.append(poly([(i + 4, WALK_TOP), (i + 4, WALK_TOP - 24), (i + 9, WALK_TOP - 30), (i + 14, WALK_TOP - 24),
                         (i + 14, WALK_TOP)], '#e6e0cf', sw=2))
    out += pavement('#6e717a', '#5a5d66')
    out += lamp(470, '#cfe0ff')
    return out


def ruins(k, rng):
    out = [rect(0, 0, W, WALK_TOP, '#2a2a2f', stroke=None, sw=0)]
    blocks = [(0, 300, '#585c63'), (300, 620, '#4c5058'), (620, 960, '#5d5650')]
    for x0, x1, c in blocks:
        out.append(rect(x0, 0, x1 - x0, WALK_TOP, c, stroke=INK, sw=3))
        for _ in range(5):
            x, y = rng.uniform(x0, x1 - 40), rng.uniform(0, WALK_TOP - 20)
            out.append(rect(x, y, rng.uniform(20, 60), rng.uniform(6, 16), '#000', stroke=None, sw=0,
                            extra='opacity="0.15"'))
        # boarded-up windows
        for wx in (x0 + 30, x0 + 170):
            out.append(rect(wx, 22, 90, 54, '#1d1f24', stroke=INK, sw=3))
            for j in range(3):
                out.append(g(rect(wx - 6, 30 + j * 16, 102, 10, '#8a6a44', sw=2),
                             transform=f'rotate({rng.uniform(-8, 8):.1f} {wx + 45} {36 + j * 16})'))
    # graffiti
    out.append(text(250, 96, 'RUN!', 34, fill='#d04a7a', stroke='#2a1020', sw=4,
                    extra='transform="rotate(-6 250 96)" opacity="0.85"'))
    out.append(text(760, 92, 'THEY R HERE', 22, fill='#5ad0c0', stroke='#10302a', sw=3,
                    extra='transform="rotate(4 760 92)" opacity="0.8"'))
    out += pavement('#5e6169', '#4a4d55')
    # fire barrel glow
    out.append(ellipse(560, WALK_TOP + 40, 130, 60, '#ff8a3a', stroke=None, sw=0, extra='opacity="0.16"'))
    out.append(rect(540, WALK_TOP + 4, 40, 48, '#6a4a3a', rx=4, sw=3))
    out.append(line(540, WALK_TOP + 20, 580, WALK_TOP + 20, INK, 2))
    out.append(path('M544,108 q6,-22 14,-8 q4,-24 12,-4 q6,-14 8,4 z', '#ffb04a', sw=2))
    out.append(path('M552,108 q4,-12 8,-2 q4,-12 8,2 z', '#fff0a0', stroke=None, sw=0))
    # rubble on the pavement
    for _ in range(14):
        x, y = rng.uniform(0, W), rng.uniform(WALK_TOP + 10, CURB - 14)
        out.append(poly([(x, y), (x + rng.uniform(4, 10), y - rng.uniform(3, 8)), (x + rng.uniform(8, 16), y)],
                        '#7a7670', sw=1.5))
    # warning tape
    out.append(path('M0,118 Q240,130 480,116 T960,118', stroke='#e0c23a', sw=7))
    out.append(path('M0,118 Q240,130 480,116 T960,118', stroke=INK, sw=7, extra='stroke-dasharray="10 14"'))
    return out


def dusk_tint(k):
    col = ['#ff9a5a', '#5a8aff', '#7a6aff', '#ff6a3a'][k]
    return [rect(0, 0, W, WALK_TOP, col, stroke=None, sw=0, extra='opacity="0.08"'),
            rect(0, 0, W, H, '#10122a', stroke=None, sw=0, extra='opacity="0.10"')]


LOOKS = [downtown, bridge, residential, ruins]


def street_defs():
    out = []
    for k, look in enumerate(LOOKS):
        rng = rng_for('street', k)
        body = look(k, rng) + road(k, rng) + lane_marks(k, rng) + curbs(k)
        if k == 1:
            # expansion joints and the lower railing over the water
            for x in (0, 480):
                body.append(rect(x - 5, CURB, 10, ROAD_BOT - CURB, '#5a616b', stroke=INK, sw=2))
                for y in range(CURB + 6, ROAD_BOT, 14):
                    body.append(line(x - 5, y, x + 5, y + 6, '#3a3f48', 2))
            body.append(rect(0, ROAD_BOT + 6, W, H - ROAD_BOT - 6, '#172235', stroke=None, sw=0))
            body.append(rect(0, ROAD_BOT + 14, W, 6, '#7b8796', sw=2))
            for i in range(0, W, 48):
                body.append(rect(i + 20, ROAD_BOT + 6, 6, 34, '#6e7d8f', sw=2))
        if k == 3:
            # a faded crossing and a pothole
            for i in range(7):
                body.append(rect(600 + i * 34, CURB + 30, 20, ROAD_BOT - CURB - 60, '#d6d8d0', stroke=None, sw=0,
                                 extra='opacity="0.12"'))
            body.append(ellipse(260, 470, 48, 16, '#262a33', sw=2))
            body.append(ellipse(262, 474, 36, 10, '#1c1f26', stroke=None, sw=0))
        body += dusk_tint(k)
        out.append(f'<g id="look{k}">{"".join(body)}</g>')
    return ''.join(out)


def street(k):
    # each look is drawn three times, a tile apart, so whatever crosses an edge
    # comes back in on the other side and two tiles side by side join seamlessly
    return ''.join(f'<use xlink:href="#look{k}" x="{dx}"/>' for dx in (-W, 0, W))


sprite('street', W, H, 4, (0, 0), o_rect(0, 0, W, H), street, defs=street_defs(), tiles=True)


def vignette(name, color, inner, opacity):
    defs = (f'<radialGradient id="v" cx="0.5" cy="0.5" r="0.72">'
            f'<stop offset="{inner}" stop-color="{color}" stop-opacity="0"/>'
            f'<stop offset="1" stop-color="{color}" stop-opacity="{opacity}"/></radialGradient>')
    sprite(name, W, H, 1, (0, 0), o_rect(0, 0, W, H),
           lambda k: rect(0, 0, W, H, 'url(#v)', stroke=None, sw=0), defs=defs)


# normal play: a night vignette that darkens the edges and leaves the middle clear
vignette('fade', '#05060f', 0.45, 0.85)
# Mavrok mode: a red rage glow round the edges
sprite('mavrok_fade', W, H, 1, (0, 0), o_rect(0, 0, W, H),
       lambda k: rect(0, 0, W, H, 'url(#v)', stroke=None, sw=0) + rect(0, 0, W, H, '#ff2a1a', stroke=None, sw=0,
                                                                         extra='opacity="0.06"'),
       defs=('<radialGradient id="v" cx="0.5" cy="0.5" r="0.72">'
             '<stop offset="0.35" stop-color="#ff2a10" stop-opacity="0"/>'
             '<stop offset="0.8" stop-color="#c81010" stop-opacity="0.55"/>'
             '<stop offset="1" stop-color="#600000" stop-opacity="0.9"/></radialGradient>'))
# darkening behind messages and the countdown: flat, the alpha comes from the game
sprite('dark', W, H, 1, (0, 0), o_rect(0, 0, W, H), lambda k: rect(0, 0, W, H, '#06070c', stroke=None, sw=0))
sprite('dark_start', W, H, 1, (0, 0), o_rect(0, 0, W, H),
       lambda k: rect(0, 0, W, H, '#070812', stroke=None, sw=0))
