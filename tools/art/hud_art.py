"""Run HUD, popups, banners and the run's panels, plus the button and panel builders
that the menu pictures share."""
import math

from svg import (INK, circle, ctext, ellipse, fmt, g, line, o_circle, o_rect, path, poly, rect, sprite, star,
                 star_pts, text)

GOLD = '#ffd23a'
GOLD_D = '#e89a1c'
PLATE = '#1f1b26'
PLATE_2 = '#2b2634'
CREAM = '#fff4d6'

BUTTON_COLOURS = {
    'green': ('#3cb44a', '#2a8a36', '#7ee08a'),
    'red': ('#e0413a', '#a82a26', '#ff8a80'),
    'yellow': ('#ffc22a', '#d8901a', '#ffe58a'),
    'blue': ('#2f86d8', '#1f5ea8', '#7ac0ff'),
    'purple': ('#8a4ad0', '#6230a0', '#c09aff'),
    'grey': ('#6a7282', '#4a505e', '#a0a8b8'),
    'orange': ('#ff8a2a', '#c8601a', '#ffc080'),
}


def button_art(w, h, label, colour='green', size=None, icon=None, sub=None):
    fill, dark, light = BUTTON_COLOURS[colour]
    size = size or min(h * 0.52, w / max(4, len(label)) * 1.7)
    r = min(h / 2.6, 22)
    out = [rect(3, 6, w - 6, h - 8, dark, rx=r, sw=3.5),
           rect(3, 3, w - 6, h - 12, fill, rx=r, sw=3.5),
           rect(10, 7, w - 20, (h - 12) * 0.32, light, rx=r * 0.7, stroke=None, sw=0, extra='opacity="0.45"')]
    cx = w / 2
    if icon:
        out.append(icon)
    ty = (h - 9) / 2 + (-(size * 0.22) if sub else 0)
    out.append(ctext(cx, ty, label, size, fill='#ffffff', sw=size / 6))
    if sub:
        out.append(ctext(cx, ty + size * 0.62, sub, size * 0.42, fill=CREAM, sw=2.5))
    return ''.join(out)


# A finger needs 72 px of height (at the scale the button rests at) wherever the
# layout has room: `reach` widens the touch outline that far above and below the
# picture.
TOUCH_H = 72
PANEL_REST = 0.7  # message panels' buttons rest at 0.7 of their picture


def reach_for(h, rest=1):
    return max(0, math.ceil((TOUCH_H / rest - (h - 6)) / 2))


def button(name, label, colour='green', w=220, h=80, frames=1, draw=None, rest=1, **kw):
    d = draw or (lambda k: button_art(w, h, label, colour, **kw))
    r = reach_for(h, rest)
    sprite(name, w, h, frames, (w // 2, h // 2), o_rect(3, 3 - r, w - 3, h - 3 + r), d)


def panel_art(w, h, title=None, colour='#2a3040', title_colour='#e0413a', title_size=40):
    out = [rect(8, 12, w - 12, h - 16, '#000000', rx=26, stroke=None, sw=0, extra='opacity="0.35"'),
           rect(4, 4, w - 12, h - 14, colour, rx=24, stroke=GOLD, sw=6),
           rect(4, 4, w - 12, h - 14, 'none', rx=24, stroke=INK, sw=2),
           rect(16, 16, w - 36, h - 38, '#ffffff', rx=16, stroke=None, sw=0, extra='opacity="0.04"')]
    if title:
        tw = min(w - 80, max(220, len(title) * title_size * 0.5 + 80))
        x0 = (w - 12) / 2 - tw / 2 + 2
        out += [poly([(x0 - 22, 30), (x0 + 8, 30), (x0 + 8, 74), (x0 - 22, 74), (x0 - 10, 52)], '#8a1e1a', sw=3),
                poly([(x0 + tw + 22, 30), (x0 + tw - 8, 30), (x0 + tw - 8, 74), (x0 + tw + 22, 74),
                      (x0 + tw + 10, 52)], '#8a1e1a', sw=3),
                rect(x0, 18, tw, 50, title_colour, rx=8, sw=3.5),
                ctext((w - 12) / 2 + 2, 43, title, title_size, fill='#ffffff', sw=5)]
    return ''.join(out)


def lines(x, y, rows, size=26, fill=CREAM, gap=1.25, anchor='middle'):
    return ''.join(text(x, y + i * size * gap, r, size, fill=fill, anchor=anchor, sw=3) for i, r in enumerate(rows))


def slot(x0, y0, x1, y1):
    return rect(x0, y0, x1 - x0, y1 - y0, '#0e0c12', rx=(y1 - y0) / 2.5, stroke=GOLD, sw=2.5)


# `plate`: the plate's opacity. A banner that rests over the street lets the fight
# show through its plate; its words stay opaque and outlined. `small_size` sets the
# sub-line's size (by default a third of the big line's) and sits it under the big line.
def banner_art(w, h, big, small=None, colour='#e0413a', big_size=None, text_fill='#ffffff', small_size=None,
               plate=1):
    big_size = big_size or h * 0.55
    small_y = big_size * 0.62 if small_size is None else big_size * 0.5 + small_size * 0.45
    small_size = small_size or big_size * 0.36
    see = f'fill-opacity="{plate}"' if plate < 1 else ''
    out = [poly([(10, h * 0.2), (w - 10, h * 0.08), (w - 24, h * 0.9), (24, h * 0.98)], colour, sw=4, extra=see),
           poly([(10, h * 0.2), (w - 10, h * 0.08), (w - 16, h * 0.3), (14, h * 0.4)], '#ffffff', stroke=None, sw=0,
                extra=f'opacity="{0.18 * plate:.3g}"')]
    y = h * 0.5 - (h * 0.1 if small else 0)
    out.append(ctext(w / 2, y, big, big_size, fill=text_fill, sw=big_size / 7))
    if small:
        out.append(ctext(w / 2, y + small_y, small, small_size, fill=CREAM, sw=max(3, small_size / 8)))
    return ''.join(out)


# --------------------------------------------------------------------- countdown

def digit(k):
    return ''.join([circle(100, 100, 84, '#000000', stroke=None, sw=0, extra='opacity="0.35"'),
                    circle(100, 100, 78, 'none', stroke=GOLD, sw=8),
                    circle(100, 100, 78, 'none', stroke=INK, sw=2),
                    ctext(100, 104, str(k + 1), 150, fill=GOLD, sw=12)])


# each digit kind carries all three faces: frame 0 is "1", 1 is "2", 2 is "3"
for n in (1, 2, 3):
    sprite(f'countdown_{n}', 200, 200, 3, (100, 100), o_circle(100, 100, 82), digit)

# --------------------------------------------------------------------- run HUD

sprite('pause_HUD', 76, 76, 1, (38, 38), o_circle(38, 38, TOUCH_H // 2 + 2), lambda k: ''.join([
    circle(38, 40, 33, '#a8801a', sw=3.5), circle(38, 37, 33, GOLD, sw=3.5),
    rect(25, 22, 10, 30, '#ffffff', rx=3, sw=3), rect(41, 22, 10, 30, '#ffffff', rx=3, sw=3)]))


def heart(cx, cy, s):
    return path(f'M{cx},{cy + s * 0.9} C{cx - s * 1.6},{cy - s * 0.1} {cx - s * 0.9},{cy - s * 1.3} {cx},{cy - s * 0.45} '
                f'C{cx + s * 0.9},{cy - s * 1.3} {cx + s * 1.6},{cy - s * 0.1} {cx},{cy + s * 0.9} Z', '#e8283a', sw=3)


HX, HY = 40, 34   # health bar origin; the game fills (x + 31 .. x + 193, y - 14 .. y + 7)

# The bar rests at (143, 63) and the player's head reaches up to y 67 under it
# (x 147..189) at the top of his walk: the plate hugs the fill (its lower rim
# ends 3 px under it) and the heart sits up and to the left of his head.
HEART_X, HEART_Y, HEART_R = HX + 4, HY - 12, 17


def health_hud(k):
    x0, y0, x1, y1 = HX + 31, HY - 14, HX + 193, HY + 7
    if k == 1:   # back: the plate and the empty slot
        return ''.join([rect(x0 - 13, y0 - 8, x1 - x0 + 17, y1 - y0 + 10, PLATE, rx=12, stroke=GOLD, sw=3),
                        rect(x0 - 2, y0 - 2, x1 - x0 + 4, y1 - y0 + 4, '#0e0c12', rx=6, stroke=None, sw=0)])
    # front: the slot's rim, a gloss over the fill and the heart
    return ''.join([rect(x0 - 3, y0 - 3, x1 - x0 + 6, y1 - y0 + 6, 'none', rx=7, stroke=INK, sw=3),
                    rect(x0 - 1, y0 - 1, x1 - x0 + 2, y1 - y0 + 2, 'none', rx=6, stroke='#ffffff', sw=1.5,
                         extra='opacity="0.5"'),
                    rect(x0 + 2, y0 + 1, x1 - x0 - 4, 6, '#ffffff', rx=3, stroke=None, sw=0, extra='opacity="0.25"'),
                    circle(HEART_X, HEART_Y, HEART_R, PLATE, stroke=GOLD, sw=3.5),
                    heart(HEART_X, HEART_Y + 1, 9),
                    ellipse(HEART_X - 5, HEART_Y - 4, 3, 2.4, '#ffffff', stroke=None, sw=0, extra='opacity="0.6"')])


sprite('health_HUD', 240, 64, 2, (HX, HY), o_rect(HEART_X - HEART_R, HEART_Y - HEART_R, 238, HY + 12), health_hud)

sprite('star_HUD', 240, 70, 1, (120, 35), o_rect(4, 4, 236, 66), lambda k: ''.join([
    rect(40, 10, 194, 50, PLATE, rx=22, stroke=GOLD, sw=4),
    slot(72, 16, 212, 54),
    star(36, 35, 30)]))


def flag_icon(x, y):
    return ''.join([line(x, y - 14, x, y + 14, '#e8e8f0', 3),
                    poly([(x, y - 14), (x + 16, y - 9), (x, y - 3)], '#3cb44a', sw=2)])


# The box rests at (100, 590), its number centred there (about the slot's middle); at
# the bottom of his walk the player's back heel comes down to x 136 in the box's
# rows, so the box ends at x 134.
sprite('distance_HUD', 140, 56, 1, (95, 28), o_rect(18, 4, 129, 52), lambda k: ''.join([
    rect(20, 4, 107, 48, PLATE, rx=22, stroke=GOLD, sw=4),
    rect(50, 9, 73, 38, '#0e0c12', rx=17, stroke=None, sw=0),   # no rim: four digits may reach the plate's edge
    flag_icon(35, 28)]))


def stock_button(icon, colour):
    fill, dark, light = BUTTON_COLOURS[colour]
    return lambda k: ''.join([
        circle(56, 60, 46, dark, sw=3.5), circle(56, 56, 46, fill, sw=3.5),
        ellipse(50, 36, 28, 12, light, stroke=None, sw=0, extra='opacity="0.5"'),
        icon,
        # the stock count is drawn in white on this badge, at (x + 38, y + 38)
        circle(94, 94, 22, PLATE, stroke=GOLD, sw=3.5)])


AIR_ICON = path('M56,22 L62,42 L84,52 L62,56 L60,72 L70,78 L42,78 L52,72 L50,56 L28,52 L50,42 Z', '#e8eef8', sw=3)
PULSE_ICON = (path('M28,56 q7,-18 14,0 t14,0 t14,0 t14,0', stroke='#ffffff', sw=5) +
              circle(56, 56, 30, 'none', stroke='#d0fff8', sw=2.5, extra='opacity="0.7"'))
sprite('airstrike_HUD', 120, 120, 1, (56, 56), o_circle(56, 56, 46), stock_button(AIR_ICON, 'blue'))
sprite('pulse_HUD', 120, 120, 1, (56, 56), o_circle(56, 56, 46), stock_button(PULSE_ICON, 'green'))

# --------------------------------------------------------------------- popups and banners

XP_COL = '#5ae8ff'


def xp_popup(k):
    return ctext(60, 24, f'+{(k + 1) * 5} XP', 36, fill=XP_COL, sw=6)


# the three popups share one picture: frame 0 is +5, 1 is +10, 2 is +15
for n in (5, 10, 15):
    sprite(f'xp_{n}', 120, 48, 3, (60, 24), o_rect(8, 8, 112, 40), xp_popup)

# The headshot banner rests at (480, 127), often for half a run: it is drawn up in
# the gap of the top HUD row, between the health bar (right edge x 341) and the
# star counter (left edge x 714), above the play field (y 100 on). Its origin
# sits 123 px below the banner's top and 47 px left of its middle.
HS_W, HS_H = 330, 90
sprite('headshot', HS_W, 126, 1, (HS_W // 2 - 47, 123), o_rect(8, 4, HS_W - 8, HS_H - 2), lambda k: ''.join([
    banner_art(HS_W, HS_H, 'HEADSHOT!', '+5 STARS  +5 XP', colour='#c81e1e', big_size=48, small_size=24)]))

CHAIN_NAMES = ['DOUBLE', 'TRIPLE', 'QUAD', 'MEGA']


def chain_art(kind):
    col, word, small = {'kill': ('#8a2ad0', 'KILL', 'KILL CHAIN'), 'exp': ('#ff7a1a', 'BLAST', 'BOOM CHAIN')}[kind]

    def f(k):
        return ''.join([
            poly([(6, 18), (250, 10), (242, 72), (14, 76)], col, sw=4),
            poly([(6, 18), (250, 10), (248, 26), (8, 34)], '#ffffff', stroke=None, sw=0, extra='opacity="0.2"'),
            circle(44, 44, 30, GOLD, sw=4),
            ctext(44, 45, f'x{k + 2}', 34, fill='#ffffff', sw=5),
            ctext(160, 36, f'{CHAIN_NAMES[k]} {word}', 30, fill='#ffffff', sw=5),
            ctext(160, 60, small, 18, fill=CREAM, sw=3)])
    return f


# every banner of a chain carries the four counts: frame 0 is two, ... frame 3 is five
for n in range(2, 6):
    sprite(f'chain_{n}', 260, 84, 4, (130, 42), o_rect(6, 10, 252, 76), chain_art('kill'))
    sprite(f'exp_chain_{n}', 260, 84, 4, (130, 42), o_rect(6, 10, 252, 76), chain_art('exp'))


# The two banners that rest for seconds over the player's lane: small, and their
# plates see-through, so the fight under them stays in view.
RESTING_PLATE = 0.5


def mavrok_title(k):
    gun = ['M60', 'RPG'][k]
    return banner_art(560, 120, 'MAVROK MODE!', f'{gun}  -  18 SECONDS OF MAYHEM', colour='#d8281a', big_size=66,
                      small_size=26, plate=RESTING_PLATE)


for name in ('mavrok_title', 'mavrok_title_2'):
    sprite(name, 560, 120, 2, (280, 60), o_rect(10, 8, 550, 112), mavrok_title)

sprite('survive_text', 520, 112, 1, (260, 56), o_rect(10, 8, 510, 104),
       lambda k: banner_art(520, 112, 'SURVIVOR RESCUED!', 'KEEP HER ALIVE FOR 30 SECONDS', colour='#2a9a4a',
                            big_size=52, small_size=26, plate=RESTING_PLATE))


def survive_tick(k):
    out = [rect(4, 4, 212, 76, PLATE, rx=22, stroke='#3cd05a', sw=4)]
    # a small survivor face
    out += [circle(40, 42, 22, '#3cd05a', sw=3), circle(40, 40, 11, '#e8b48a', sw=2.5),
            path('M29,38 Q30,26 41,27 Q52,28 51,38 Q46,31 40,33 Q33,33 29,38 Z', '#e8c15a', sw=2)]
    if k == 0:
        out.append(ctext(136, 32, 'ESCORT', 30, fill='#ffffff'))
        out.append(ctext(136, 58, 'STAY ALIVE!', 20, fill=CREAM, sw=3))
    else:
        out.append(path('M96,44 l14,14 l28,-32', stroke=INK, sw=14))
        out.append(path('M96,44 l14,14 l28,-32', stroke='#3cd05a', sw=8))
        out.append(ctext(178, 32, 'SAVED', 24, fill='#ffffff'))
        out.append(ctext(178, 56, '+500', 24, fill=GOLD))
    return ''.join(out)


sprite('survive_tick', 220, 84, 2, (110, 42), o_rect(4, 4, 216, 80), survive_tick)

# --------------------------------------------------------------------- pause and results panels

# The game puts the message's two buttons at (x - 88, y + 90) and (x + 130, y + 90).
# The panel stands where the menu's panels of its width stand (daily_msg), its
# middle 4 px right of the origin, so every panel's border is centred alike;
# the buttons sit 17 px right of its middle.
sprite('pause_msg', 532, 310, 1, (260, 150), o_rect(4, 4, 520, 296), lambda k: ''.join([
    panel_art(532, 310, 'PAUSED'),
    lines(266, 128, ['THE DEAD CAN WAIT.', 'OR CAN THEY?'], 30)]))
button('continue_pause', 'RESUME', 'green', rest=PANEL_REST)
button('btn_end', 'QUIT RUN', 'red', rest=PANEL_REST)


def die_msg(k):
    # the game writes the stars at (x, y - 106), distance and best at (x + 80, y - 35) and (x + 80, y + 17)
    ox, oy = 280, 200
    return ''.join([
        panel_art(572, 314, 'GAME OVER', title_colour='#b01818'),
        star(ox - 110, oy - 106, 24), star(ox + 110, oy - 106, 24),
        slot(ox - 80, oy - 126, ox + 80, oy - 86),
        text(ox - 10, oy - 35 + 11, 'DISTANCE', 32, fill=CREAM, anchor='end', sw=4),
        slot(ox + 10, oy - 55, ox + 150, oy - 15),
        text(ox - 10, oy + 17 + 11, 'BEST', 32, fill=GOLD, anchor='end', sw=4),
        slot(ox + 10, oy - 3, ox + 150, oy + 37),
    ])


sprite('die_msg', 572, 314, 1, (280, 200), o_rect(4, 4, 560, 300), die_msg)
button('continue', 'CONTINUE', 'green', w=240, h=84)


def tap_art(k):
    # frame 0 the plate, drawn solid; frame 1 the words, which blink
    if k == 0:
        return rect(4, 6, 432, 60, PLATE, rx=30, stroke=GOLD, sw=4)
    return ctext(220, 36, 'TAP TO CONTINUE', 40, fill='#ffffff', sw=5)


sprite('tap', 440, 72, 2, (220, 36), o_rect(4, -3, 436, 75), tap_art)
