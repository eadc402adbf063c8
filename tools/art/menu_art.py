"""Menus, stores, messages, goals and ranks, options and credits, the tutorial."""
import math

from svg import (INK, circle, ctext, ellipse, g, line, o_circle, o_rect, path, poly, rect, rng_for, sprite, star,
                 star_pts, text)
from hud_art import (BUTTON_COLOURS, CREAM, GOLD, PANEL_REST, PLATE, banner_art, button, button_art, lines, panel_art,
                     slot)
import weapons_art as W

RED_STAR = ('#e8283a', '#a81422')

# --------------------------------------------------------------------- start-up


# Where the letters of MAVROK stand on the baseline, as (centre, width) of a foot
# in units of the font size from the word's centre (Bebas Neue Bold, spacing 4,
# measured on the rendered title): the left leg of the M, the A's right leg, the
# V's point, the R's leg, the O's bowl and the K's stem.
TITLE_FEET = [(-1.25, 0.087), (-0.434, 0.1), (-0.159, 0.15), (0.381, 0.1), (0.691, 0.1), (1.009, 0.106)]


def blood_drip(x, yb, foot, ln, drop):
    """Blood soaking the bottom of a letter's foot (centre x, width foot, baseline yb)
    and running down from it; drop > 0 swells its end into a bead."""
    hw, top, neck, end = foot / 2, yb - 9, 3.2, yb + ln

    def side(d):   # one edge, from inside the letter down to the end of the run
        return (f'M{x + d * hw:.1f},{top:.1f} L{x + d * hw:.1f},{yb:.1f} Q{x + d * hw:.1f},{yb + 6:.1f} '
                f'{x + d * neck:.1f},{yb + 8:.1f} L{x + d * neck:.1f},{end:.1f}')
    tip = f'Q{x + neck + 1:.1f},{end + 7:.1f} {x:.1f},{end + 7:.1f} Q{x - neck - 1:.1f},{end + 7:.1f} {x - neck:.1f},{end:.1f}'
    out = []
    if drop:   # a fat bead gathering at the end, under the run so they join
        out.append(ellipse(x, end + drop * 0.6, drop, drop * 1.2, '#b01818', sw=2.5))
    # the top edge lies inside the letter: filled, not outlined
    out.append(path(side(1) + ' ' + tip + f' L{x - neck:.1f},{yb + 8:.1f} Q{x - hw:.1f},{yb + 6:.1f} '
                    f'{x - hw:.1f},{yb:.1f} L{x - hw:.1f},{top:.1f} Z', '#b01818', stroke=None, sw=0))
    out.append(path(side(-1), stroke=INK, sw=2.5) + path(side(1), stroke=INK, sw=2.5))
    if not drop:
        out.append(path(f'M{x + neck:.1f},{end:.1f} ' + tip, stroke=INK, sw=2.5))
    out.append(path(f'M{x - hw + 3:.1f},{top + 3:.1f} L{x - hw + 3:.1f},{yb + 1:.1f}', stroke='#e04040', sw=2))
    return ''.join(out)


def title_art(w, h, word='MAVROK', size=150):
    rng = rng_for('title')
    out = [ctext(w / 2 + 4, h / 2 + 8, word, size, fill='#000000', stroke=None, extra='opacity="0.4"'),
           ctext(w / 2, h / 2, word, size, fill='#8fd14a', sw=14, spacing=4)]
    # blood running off the letters' feet
    yb = h / 2 + size * 0.35
    for cx, fw in TITLE_FEET:
        ln = rng.uniform(6, 20)
        drop = rng.choice([0, 0, 4.5, 5.5])
        out.append(blood_drip(w / 2 + cx * size, yb, fw * size, ln, drop))
    return ''.join(out)


sprite('title', 600, 220, 1, (300, 110), o_rect(20, 30, 580, 190), lambda k: ''.join([
    # breathing to 1.2 over (480, 110), the word keeps clear of the balances (x 0..240)
    title_art(600, 200, size=124), ctext(300, 196, 'ZOMBIE STREET SHOOTER', 30, fill=GOLD, sw=5, spacing=3)]))


def logo(k):
    out = [circle(320, 150, 110, '#2a2f3d', stroke=GOLD, sw=8)]
    if k == 0:   # a zombie hand breaking through
        out.append(path('M280,250 L286,150 L270,96 L288,92 L300,140 L304,80 L322,80 L322,140 L334,84 L352,90 L342,146 '
                        'L362,112 L378,122 L350,190 L346,250 Z', '#8fb35a', sw=5))
        out.append(path('M300,170 q20,10 40,0', stroke='#6d8f40', sw=4))
    else:        # a revolver round
        out.append(rect(290, 110, 60, 120, '#d9a93a', rx=6, sw=5))
        out.append(path('M290,112 Q290,50 320,40 Q350,50 350,112 Z', '#b8783a', sw=5))
        out.append(rect(286, 200, 68, 14, '#a8801a', sw=4))
    out.append(ctext(320, 300, 'MAVROK', 70, fill='#ffffff', sw=8, spacing=6))
    out.append(ctext(320, 342, ['STREETS OF THE DEAD', 'ONE FINGER. MANY ZOMBIES.'][k], 24, fill=GOLD, sw=4))
    return ''.join(out)


sprite('logo', 640, 360, 2, (320, 180), o_rect(180, 30, 460, 360), logo)
sprite('loading', 420, 90, 1, (210, 45), o_rect(10, 10, 410, 80),
       lambda k: ctext(210, 45, 'LOADING...', 72, fill='#ffffff', sw=9, spacing=3))

HINTS = [('AIM FOR THE HEAD!', 'HEADSHOTS PAY EXTRA STARS AND XP.'),
         ('KEEP MOVING', 'HOLD THE LEFT EDGE OF THE SCREEN TO WALK UP AND DOWN.'),
         ('MIND THE MINES', 'SHOOT THEM FIRST - A CHAIN OF BLASTS PAYS BONUS XP.'),
         ('SMASH THE MAILBOXES', 'MAILBOXES AND BINS HIDE HEALTH AND POWER-UPS.'),
         ('RANK UP', 'EVERY NEW RANK GIVES A RED STAR FOR THE MAVROK STORE.')]


def hints(k):
    head, body = HINTS[k]
    return ''.join([panel_art(680, 200, colour='#2a3040'),
                    ctext(334, 50, 'HINT', 26, fill='#e0413a', sw=4, spacing=4),
                    ctext(334, 96, head, 48, fill=GOLD, sw=6),
                    ctext(334, 146, body, 26, fill=CREAM, sw=3.5)])


sprite('hints', 680, 200, 5, (334, 95), o_rect(4, 4, 668, 190), hints)

# --------------------------------------------------------------------- menu buttons

button('play', 'PLAY', 'green', w=280, h=110, size=72)
button('weapons', 'WEAPONS', 'yellow')
button('store', 'STORE', 'yellow')
button('options', 'OPTIONS', 'blue')
button('btn_credits', 'CREDITS', 'blue')
button('back', 'BACK', 'grey', w=180, h=72)
button('back_options', 'OPTIONS', 'blue', w=180, h=72)
button('btn_mavrok', 'MAVROK STORE', 'red', w=260, h=80, size=38)
button('sign_in', 'SIGN IN', 'purple', w=200, h=72)
button('continue_2', 'CONTINUE', 'green', w=240, h=84)
button('continue_3', 'GOT IT!', 'green', w=200, h=76)
button('yes_rate', 'RATE NOW', 'green', rest=PANEL_REST)
button('btn_later', 'LATER', 'grey', rest=PANEL_REST)
button('yes_close', 'YES, QUIT', 'red', rest=PANEL_REST)
button('no_close', 'NO', 'green', rest=PANEL_REST)


def round_button(name, colour, icon):
    fill, dark, light = BUTTON_COLOURS[colour]
    sprite(name, 92, 92, 1, (46, 46), o_circle(46, 46, 42), lambda k: ''.join([
        circle(46, 50, 40, dark, sw=3.5), circle(46, 46, 40, fill, sw=3.5),
        ellipse(40, 28, 22, 9, light, stroke=None, sw=0, extra='opacity="0.5"'), icon]))


round_button('close', 'red', path('M30,30 L62,62 M62,30 L30,62', stroke=INK, sw=14) +
             path('M30,30 L62,62 M62,30 L30,62', stroke='#ffffff', sw=8))
round_button('achievements', 'yellow', ''.join([
    path('M30,26 h32 v10 q0,18 -16,20 q-16,-2 -16,-20 z', '#fff2a0', sw=3.5),
    path('M30,32 q-10,0 -8,8 q2,8 10,6 M62,32 q10,0 8,8 q-2,8 -10,6', stroke=INK, sw=3.5),
    rect(42, 56, 8, 8, '#fff2a0', sw=3), rect(34, 63, 24, 7, '#fff2a0', rx=2, sw=3)]))
round_button('leaderboard', 'blue', ''.join([
    rect(22, 46, 16, 22, '#e8eef8', sw=3), rect(38, 32, 16, 36, '#fff2a0', sw=3), rect(54, 52, 16, 16, '#e8eef8', sw=3),
    ctext(46, 42, '1', 18, fill=INK, stroke=None)]))

# --------------------------------------------------------------------- background pieces


def shape(k, col):
    c = 40
    shapes = [
        lambda: circle(c, c, 26, col, stroke=None, sw=0),
        lambda: poly(star_pts(c, c, 32, 14), col, stroke=None, sw=0),
        lambda: poly([(c, 8), (72, 70), (8, 70)], col, stroke=None, sw=0),
        lambda: rect(14, 14, 52, 52, col, rx=6, stroke=None, sw=0),
        lambda: circle(c, c, 26, 'none', stroke=col, sw=9),
        lambda: path('M10,40 q15,-30 30,0 t30,0', stroke=col, sw=9),
        lambda: path('M40,10 L48,32 L70,40 L48,48 L40,70 L32,48 L10,40 L32,32 Z', col, stroke=None, sw=0),
        lambda: path('M14,40 L66,40 M40,14 L40,66', stroke=col, sw=11),
        lambda: path('M40,66 C0,36 18,10 40,28 C62,10 80,36 40,66 Z', col, stroke=None, sw=0),
        lambda: poly([(40, 8), (70, 30), (60, 68), (20, 68), (10, 30)], col, stroke=None, sw=0),
        lambda: path('M20,16 h40 q8,0 8,8 v20 q0,8 -8,8 h-8 v14 h-24 v-14 h-8 q-8,0 -8,-8 v-20 q0,-8 8,-8 z '
                     'M28,30 a6,6 0 1 0 0.1,0 z M52,30 a6,6 0 1 0 0.1,0 z', col, stroke=None, sw=0,
                     extra='fill-rule="evenodd"'),
    ]
    return shapes[k]()


sprite('shapes', 80, 80, 11, (40, 40), o_circle(40, 40, 34), lambda k: shape(k, GOLD))
sprite('white_shapes', 80, 80, 11, (40, 40), o_circle(40, 40, 34), lambda k: shape(k, '#ffffff'))


def sine(k):
    out = []
    for i in range(9):
        y = 40 + i * 72
        d = f'M0,{y}' + ''.join(f' q60,{-40 if j % 2 == 0 else 40} 120,0' for j in range(8))
        out.append(path(d, stroke='#ffffff', sw=10))
    return ''.join(out)


sprite('sine', 960, 640, 1, (480, 320), o_rect(0, 0, 960, 640), sine)

# --------------------------------------------------------------------- balance counters and stores

sprite('star_menu_HUD', 240, 64, 1, (130, 32), o_rect(4, 4, 236, 60), lambda k: ''.join([
    rect(34, 8, 200, 48, PLATE, rx=22, stroke=GOLD, sw=4), slot(64, 14, 224, 50), star(32, 32, 28)]))
sprite('star_menu_HUD_2', 240, 92, 1, (134, 46), o_rect(4, 4, 236, 88), lambda k: ''.join([
    rect(38, 10, 196, 72, PLATE, rx=28, stroke='#e8283a', sw=4), slot(70, 16, 224, 76),
    star(38, 46, 36, *RED_STAR)]))

sprite('txt_store', 560, 110, 2, (280, 55), o_rect(10, 10, 550, 100),
       lambda k: banner_art(560, 110, ['WEAPON STORE', 'MAVROK STORE'][k], None, colour=['#d8901a', '#c81e1e'][k],
                            big_size=66))

CARD_W, CARD_H = 300, 170


def store_card(title, art, state_text, state_colour, price=None, price_red=False, glow=False):
    out = [rect(6, 8, CARD_W - 10, CARD_H - 12, '#000000', rx=20, stroke=None, sw=0, extra='opacity="0.35"'),
           rect(4, 4, CARD_W - 10, CARD_H - 12, '#2a3040', rx=20, stroke=GOLD if glow else '#8a90a0', sw=5),
           ctext(CARD_W / 2 - 1, 28, title, 30, fill='#ffffff', sw=4),
           art]
    out.append(rect(16, CARD_H - 54, CARD_W - 34, 38, state_colour, rx=14, sw=3))
    if price is not None:
        sx = CARD_W / 2 - 12 - len(str(price)) * 9
        out.append(star(sx, CARD_H - 35, 14, *(RED_STAR if price_red else ('#ffd23a', '#e89a1c')), sw=2.5))
        out.append(text(sx + 20, CARD_H - 24, str(price), 32, fill='#ffffff', anchor='start', sw=4))
    else:
        out.append(ctext(CARD_W / 2 - 1, CARD_H - 35, state_text, 28, fill='#ffffff', sw=4))
    return ''.join(out)


def gun_on_card(draw, extent):
    x0, y0, x1, y1 = extent
    bx0, by0, bx1, by1 = 30, 46, 262, 110
    s = min((bx1 - bx0) / (x1 - x0), (by1 - by0) / (y1 - y0))
    dx = (bx0 + bx1) / 2 - s * (x0 + x1) / 2
    dy = (by0 + by1) / 2 - s * (y0 + y1) / 2
    return g(draw(), transform=f'translate({dx:.1f},{dy:.1f}) scale({s:.3f})')


GUN_CARDS = {
    'buy_642': ('642 REVOLVER', '642', None),
    'buy_shotgun': ('SHOTGUN', 'shotgun', 5000),
    'buy_M4': ('M4 RIFLE', 'M4', 20000),
    'buy_launcher': ('BASEBALL LAUNCHER', 'launcher', 50000),
    'buy_P90': ('P90', 'P90', 75000),
}


def gun_card(title, kind, price):
    draw, extent = W.HUD_GUNS[kind]
    art = gun_on_card(draw, extent)

    def f(k):
        if price is None:   # the revolver is always owned: frame 0 owned, 1 carried
            k += 1
        if k == 0:
            return store_card(title, art, '', '#6a4a1a', price=price)
        if k == 1:
            return store_card(title, art, 'TAP TO EQUIP', '#2f6ab8')
        return store_card(title, art, 'EQUIPPED', '#2a9a4a', glow=True)
    return f


for name, (title, kind, price) in GUN_CARDS.items():
    sprite(name, CARD_W, CARD_H, 2 if price is None else 3, (CARD_W // 2, CARD_H // 2),
           o_rect(4, 4, CARD_W - 6, CARD_H - 8), gun_card(title, kind, price))


def heart_art(cx, cy, s, n):
    from hud_art import heart
    return heart(cx, cy, s) + ctext(cx, cy - 2, f'+{n}', s * 0.9, fill='#ffffff', sw=3)


def upgrade_health(k):
    price = [2000, 7500, 15500, None][k]
    art = ''.join([heart_art(CARD_W / 2 - 60, 82, 26, '15%'),
                   ctext(CARD_W / 2 + 50, 74, 'MAX HEALTH', 26, fill=CREAM, sw=3),
                   ''.join(rect(CARD_W / 2 + 4 + i * 32, 94, 26, 14, GOLD if i < k else '#0e0c12', rx=4, sw=2.5)
                           for i in range(3))])
    if price is None:
        return store_card('HEALTH UPGRADE', art, 'FULLY UPGRADED', '#2a9a4a', glow=True)
    return store_card('HEALTH UPGRADE', art, '', '#6a4a1a', price=price)


sprite('upgrade_health', CARD_W, CARD_H, 4, (CARD_W // 2, CARD_H // 2), o_rect(4, 4, CARD_W - 6, CARD_H - 8),
       upgrade_health)

RED_ITEMS = {
    'M60_buy': ('M60 DROPS', 2, lambda: gun_on_card(W.gun_M60, W.HUD_GUNS['M60'][1])),
    'RPG_buy': ('RPG DROPS', 4, lambda: gun_on_card(lambda: W.gun_RPG(True), W.HUD_GUNS['RPG'][1])),
    'Airstrike_buy': ('AIRSTRIKE DROPS', 5, lambda: path('M150,44 L160,66 L196,80 L160,86 L156,104 L170,112 '
                                                         'L130,112 L144,104 L140,86 L104,80 L140,66 Z', '#e8eef8',
                                                         sw=3)),
}


def red_item(title, price, art):
    def f(k):
        if k == 0:
            return store_card(title, art(), '', '#6a1a1a', price=price, price_red=True)
        return store_card(title, art(), 'UNLOCKED', '#2a9a4a', glow=True)
    return f


for name, (title, price, art) in RED_ITEMS.items():
    sprite(name, CARD_W, CARD_H, 2, (CARD_W // 2, CARD_H // 2), o_rect(4, 4, CARD_W - 6, CARD_H - 8),
           red_item(title, price, art))

# --------------------------------------------------------------------- explanation panels

sprite('mavrok_msg', 660, 440, 1, (324, 214), o_rect(4, 4, 650, 430), lambda k: ''.join([
    panel_art(660, 440, 'MAVROK MODE'),
    lines(324, 124, ['YOUR UNLOCKED DROPS NOW HIDE IN', 'MAILBOXES, BINS AND MINES.',
                     'GRAB AN M60 OR RPG CRATE FOR 18 SECONDS', 'OF HEAVY FIRE - BUT MORE ZOMBIES COME!'], 28),
    star(120, 356, 30, *RED_STAR), ctext(120, 357, '!', 30, fill='#ffffff', sw=4)]))

sprite('pulse_msg', 620, 350, 1, (306, 150), o_rect(4, 4, 610, 340), lambda k: ''.join([
    panel_art(620, 350, 'PULSE'),
    lines(306, 118, ['A SHOCK WAVE THAT SHOVES ZOMBIES BACK.', 'TAP THE PULSE BUTTON AT THE TOP',
                     'WHEN THEY GET TOO CLOSE.'], 28)]))


def daily(k):
    ox, oy = 260, 150   # the game writes the amount at (x + 50, y + 23)
    return ''.join([panel_art(532, 300, 'DAILY BONUS!', title_colour='#2a9a4a'),
                    ctext(ox, oy - 42, 'WELCOME BACK, SURVIVOR! HAVE SOME STARS:', 26, fill=CREAM, sw=3),
                    star(ox - 48, oy + 23, 34),
                    slot(ox - 6, oy - 2, ox + 106, oy + 48)])


sprite('daily_msg', 532, 300, 1, (260, 150), o_rect(4, 4, 520, 290), daily)

sprite('rate_msg', 600, 340, 1, (290, 150), o_rect(4, 4, 590, 330), lambda k: ''.join([
    panel_art(600, 340, 'ENJOYING MAVROK?'),
    lines(290, 124, ['IF THE ZOMBIES HAVE BEEN FUN,', 'PLEASE RATE THE GAME IN THE STORE!'], 28),
    ''.join(star(110 + i * 44, 206, 18) for i in range(5))]))

sprite('sure_msg', 500, 270, 1, (244, 110), o_rect(4, 4, 490, 260), lambda k: ''.join([
    panel_art(500, 270, 'QUIT?'),
    lines(244, 112, ['THE ZOMBIES WILL MISS YOU.'], 28)]))

# --------------------------------------------------------------------- pre-run bonus cards


def choose_card(kind):
    icon, title, body, col = {
        'pack': (lambda: g(''.join([rect(70, 80, 100, 80, '#ffffff', rx=10, sw=4),
                                    rect(108, 92, 24, 56, '#e8283a', sw=3), rect(92, 108, 56, 24, '#e8283a', sw=3),
                                    rect(109, 93, 22, 54, '#e8283a', stroke=None, sw=0)])),
                 'HEALTH', '+10% MAX HEALTH', '#e0413a'),
        'armor': (lambda: path('M120,70 L170,88 Q170,150 120,176 Q70,150 70,88 Z', '#8a96a4', sw=4) +
                  path('M120,84 L156,98 Q156,144 120,162 Z', '#6a7482', stroke=None, sw=0),
                  'ARMOR', '+10% MAX ARMOR', '#2f86d8')}[kind]

    def f(k):
        return ''.join([rect(6, 10, 232, 284, '#000000', rx=22, stroke=None, sw=0, extra='opacity="0.35"'),
                        rect(4, 4, 232, 284, '#2a3040', rx=22, stroke=col, sw=6),
                        ctext(120, 40, title, 44, fill='#ffffff', sw=5), icon(),
                        rect(20, 214, 200, 56, col, rx=14, sw=3),
                        ctext(120, 242, body, 26, fill='#ffffff', sw=3.5)])
    return f


sprite('choose_pack', 240, 300, 1, (120, 150), o_rect(4, 4, 236, 290), choose_card('pack'))
sprite('choose_armor', 240, 300, 1, (120, 150), o_rect(4, 4, 236, 290), choose_card('armor'))


def info(k):
    rows = [['HEALS MORE: YOUR HEALTH BAR', 'GROWS BY A TENTH FOR GOOD.'],
            ['TOUGHER SKIN: YOUR ARMOR', 'GROWS BY A TENTH FOR GOOD.']][k]
    return ''.join([panel_art(400, 150, colour='#2a3040'), lines(196, 66, rows, 26)])


# both info panels carry both texts: frame 0 health, frame 1 armour
sprite('pack_info', 400, 150, 2, (196, 70), o_rect(4, 4, 390, 140), info)
sprite('armor_info', 400, 150, 2, (196, 70), o_rect(4, 4, 390, 140), info)
sprite('title_choose_up', 600, 110, 1, (300, 55), o_rect(10, 10, 590, 100),
       lambda k: banner_art(600, 110, 'CHOOSE YOUR BONUS', None, colour='#8a4ad0', big_size=64))
sprite('choose_text', 460, 60, 1, (230, 30), o_rect(4, 4, 456, 56), lambda k: ''.join([
    rect(4, 4, 452, 52, PLATE, rx=26, stroke=GOLD, sw=3), ctext(230, 30, 'TAP ONE CARD BEFORE THE RUN', 32)]))

# --------------------------------------------------------------------- options and credits


def switch(label):
    def f(k):
        on = k == 0
        return ''.join([
            button_art(300, 96, '', 'blue' if on else 'grey'),
            text(30, 60, label, 44, fill='#ffffff', anchor='start', sw=5),
            rect(176, 22, 104, 48, '#1a4a2a' if on else '#3a2a2a', rx=24, sw=3.5),
            circle(254 if on else 202, 46, 20, '#ffffff', sw=3),
            ctext(206 if on else 252, 47, 'ON' if on else 'OFF', 24, fill='#7ee08a' if on else '#ff8a80', sw=3)])
    return f


sprite('gore', 300, 96, 2, (150, 48), o_rect(3, 3, 297, 93), switch('GORE'))
sprite('music', 300, 96, 2, (150, 48), o_rect(3, 3, 297, 93), switch('MUSIC'))

sprite('txt_credits', 460, 140, 1, (230, 70), o_rect(10, 10, 450, 130),
       lambda k: banner_art(460, 140, 'CREDITS', None, colour='#2f86d8', big_size=90))

# The people, tools, libraries and licences behind the game, one card each.
CREDITS = {
    'txt_graphics': ('GRAPHICS', ['EVERY PICTURE DRAWN AS SVG BY THE MAVROK TEAM WITH OUR OWN',
                                  'PYTHON SCRIPTS, RASTERISED BY RSVG-CONVERT (LIBRSVG)',
                                  'TYPE: BEBAS NEUE BY RYOICHI TSUNEKAWA (DHARMA TYPE),',
                                  'SIL OPEN FONT LICENSE 1.1']),
    'txt_sound': ('SOUND', ['EVERY EFFECT SYNTHESISED BY THE MAVROK TEAM',
                            'WITH OUR OWN SYNTHESISER, PLAYED THROUGH SDL2_MIXER']),
    'txt_music': ('MUSIC', ['TRACKS COMPOSED BY THE MAVROK TEAM',
                            'AND RENDERED BY THE SAME SYNTHESISER']),
    'txt_code': ('CODE', ['WRITTEN IN C++20 BY THE MAVROK TEAM, BUILT WITH GCC AND CMAKE',
                          'SDL2, SDL2_IMAGE, SDL2_MIXER, SDL2_TTF: ZLIB LICENSE',
                          'JSON FOR MODERN C++ (NLOHMANN/JSON): MIT LICENSE',
                          'TESTED WITH GOOGLETEST (BSD 3-CLAUSE), GOOGLE BENCHMARK (APACHE 2.0)']),
    'txt_name': ('MAVROK', ['A GAME BY THE MAVROK TEAM',
                            'THANKS FOR PLAYING - AIM FOR THE HEAD!']),
}
CARD_W, CARD_H = 760, 210


def credit_card(head, body):
    top = 92 + (4 - len(body)) * 14   # the body lines centred under the heading
    return lambda k: ''.join([panel_art(CARD_W, CARD_H, colour='#2a3040'),
                              ctext(374, 42, head, 44, fill=GOLD, sw=5),
                              lines(374, top, body, 24, gap=1.17)])


for name, (head, body) in CREDITS.items():
    # each card shows its own text whatever frame it is set to
    sprite(name, CARD_W, CARD_H, 4, (374, 98), o_rect(4, 4, CARD_W - 10, CARD_H - 10), credit_card(head, body))

# --------------------------------------------------------------------- XP bar, goals and ranks

XOX, XOY = 272, 50   # fill from (x - 174, y - 16) to (x + 206, y + 16); rank number at (x - 228, y + 2)


def xp_bar(k):
    x0, y0, x1, y1 = XOX - 174, XOY - 16, XOX + 206, XOY + 16
    if k == 1:
        return ''.join([rect(x0 - 14, y0 - 12, x1 - x0 + 24, y1 - y0 + 24, PLATE, rx=20, stroke=GOLD, sw=4),
                        rect(x0 - 2, y0 - 2, x1 - x0 + 4, y1 - y0 + 4, '#0e0c12', rx=8, stroke=None, sw=0)])
    bx, by = XOX - 228, XOY + 2
    return ''.join([rect(x0 - 3, y0 - 3, x1 - x0 + 6, y1 - y0 + 6, 'none', rx=9, stroke=INK, sw=3),
                    rect(x0 + 2, y0 + 1, x1 - x0 - 4, 8, '#ffffff', rx=4, stroke=None, sw=0, extra='opacity="0.22"'),
                    circle(bx, by - 2, 44, '#a8801a', sw=3.5),
                    poly(star_pts(bx, by - 2, 46, 34, n=12), GOLD, sw=3.5),
                    circle(bx, by - 2, 30, '#ffe58a', stroke='#a8801a', sw=2.5)])


sprite('xp_bar', 500, 100, 2, (XOX, XOY), o_rect(0, 4, 500, 96), xp_bar)

sprite('tick', 72, 72, 1, (36, 36), o_circle(36, 36, 32), lambda k: ''.join([
    circle(36, 36, 30, '#2a9a4a', sw=4),
    path('M20,36 l11,12 l22,-24', stroke=INK, sw=13), path('M20,36 l11,12 l22,-24', stroke='#ffffff', sw=7)]))

GOAL_ROWS = {
    'headshot': ([20, 50, 150, 300, 500, 1000, 2000], 'HEADSHOTS'),
    'mail': ([10, 25, 50, 250, 500], 'MAILBOXES'),
    'bottle': ([15, 30, 45, 250, 500], 'BOTTLES'),
    'shield': ([30, 100, 500, 1000, 1500], 'SHIELDS'),
}
GW, GH, GOX, GOY = 420, 112, 210, 56   # the game writes "N more to go!" from (x - 165, y + 17)


def goal_icon(row, cx, cy):
    if row == 'headshot':
        return (circle(cx, cy, 20, '#8fb35a', sw=3) + circle(cx - 7, cy - 3, 5, '#f3efc4', sw=2) +
                path(f'M{cx - 22},{cy - 6} L{cx + 22},{cy + 4}', stroke='#c81e1e', sw=4))
    if row == 'mail':
        return (path(f'M{cx - 16},{cy + 18} L{cx - 16},{cy - 6} Q{cx - 16},{cy - 20} {cx},{cy - 20} '
                     f'Q{cx + 16},{cy - 20} {cx + 16},{cy - 6} L{cx + 16},{cy + 18} Z', '#2f62b8', sw=3) +
                rect(cx - 9, cy - 8, 18, 4, INK, stroke=None, sw=0))
    if row == 'bottle':
        return path(f'M{cx - 4},{cy - 22} h8 v10 q8,5 8,12 v22 h-24 v-22 q0,-7 8,-12 z', '#3f9a4a', sw=3)
    return (rect(cx - 14, cy - 22, 28, 44, '#9fc4e0', rx=5, sw=3) + rect(cx - 14, cy - 5, 28, 9, '#1a2440', sw=2))


def goal_card(row):
    targets, noun = GOAL_ROWS[row]

    def f(k):
        return ''.join([
            rect(6, 8, GW - 10, GH - 10, '#000000', rx=16, stroke=None, sw=0, extra='opacity="0.35"'),
            rect(4, 4, GW - 10, GH - 12, '#f3ead2', rx=16, sw=4),
            rect(4, 4, 30, GH - 12, '#e0413a', rx=12, sw=3),
            text(GOX - 165, 44, f'{targets[k]} {noun}', 34, fill='#8a1e1a', anchor='start', stroke=None),
            line(GOX - 165, 52, GOX + 40, 52, '#c8bea0', 2),
            goal_icon(row, GOX + 84, GOY),
            circle(GOX + 150, GOY, 24, '#ffffff', stroke='#8a8070', sw=3),
        ])
    return f


for row, (targets, _) in GOAL_ROWS.items():
    for t in targets:
        sprite(f'{row}_{t}', GW, GH, len(targets), (GOX, GOY), o_rect(4, 4, GW - 6, GH - 8), goal_card(row))

sprite('newrank', 620, 150, 1, (310, 75), o_rect(10, 10, 610, 140),
       lambda k: banner_art(620, 150, 'NEW RANK!', 'YOU EARNED A RED STAR', colour='#c81e1e', big_size=96))
sprite('explain_rank', 600, 160, 1, (300, 80), o_rect(4, 4, 590, 150), lambda k: ''.join([
    panel_art(600, 160, colour='#2a3040'),
    lines(296, 66, ['EVERY RANK YOU REACH PAYS ONE RED STAR.', 'SPEND THEM IN THE MAVROK STORE.'], 28)]))
# The star stands centred under its title; the balance is written at (x, y + 23),
# on a dark disc in the star's middle so the white number reads.
sprite('big_red', 260, 260, 1, (130, 107), o_circle(130, 134, 110), lambda k: ''.join([
    circle(130, 134, 118, '#e8283a', stroke=None, sw=0, extra='opacity="0.2"'),
    poly(star_pts(130, 138, 120, 60), RED_STAR[0], sw=5),
    poly([(130, 138)] + star_pts(130, 138, 117.6, 58.8)[3:7] + [(130, 138)], RED_STAR[1], stroke=None, sw=0,
         extra='opacity="0.55"'),
    poly(star_pts(130, 138, 120, 60), 'none', sw=5),
    circle(130, 132, 42, '#5a0a14', sw=4)]))
sprite('stars_1', 64, 64, 1, (32, 32), o_circle(32, 32, 26), lambda k: star(32, 34, 28, *RED_STAR))

# --------------------------------------------------------------------- tutorial


def lesson(title, row, icon):
    # One idea a card, in type large enough for a phone held at arm's length.
    return lambda k: ''.join([panel_art(640, 200, colour='#2a3040'), icon,
                              ctext(380, 92, title, 58, fill=GOLD, sw=5),
                              ctext(380, 150, row, 44, fill=CREAM, sw=4)])


HAND = ''.join([circle(84, 104, 44, '#ffd23a', stroke=None, sw=0, extra='opacity="0.25"'),
                path('M76,80 q0,-14 8,-14 q8,0 8,14 v22 q10,-4 18,2 q8,6 4,22 q-4,20 -24,20 q-22,0 -28,-18 '
                     'l-8,-22 q0,-8 8,-6 l6,10 z', '#e8b48a', sw=3.5)])
# The hand turned to point left, its fingertip at (46, 104).
HAND_LEFT = g(HAND, transform='rotate(-90,84,104)')
sprite('tut_moving', 640, 200, 1, (314, 95), o_rect(4, 4, 630, 190),
       lesson('HOLD THE LEFT EDGE', 'TO WALK UP AND DOWN', g(HAND_LEFT, transform='translate(-10,0)')))
CROSS = ''.join([circle(84, 104, 34, 'none', stroke='#e0413a', sw=6), circle(84, 104, 6, '#e0413a', sw=2),
                 path('M84,58 v24 M84,126 v24 M38,104 h24 M106,104 h24', stroke='#e0413a', sw=6)])
# The fingertip on the crosshair's middle.
TAP = ''.join([CROSS, g(HAND, transform='translate(0,38)')])
sprite('tut_shooting', 640, 200, 1, (314, 95), o_rect(4, 4, 630, 190),
       lesson('TAP THE STREET', 'TO SHOOT RIGHT THERE', g(TAP, transform='translate(0,-14)')))


def step_title(task, done):
    def f(k):
        col = '#2a9a4a' if k else '#2f86d8'
        return banner_art(380, 84, done if k else task, None, colour=col, big_size=44)
    return f


sprite('text_moving', 380, 84, 2, (190, 42), o_rect(8, 6, 372, 80), step_title('WALK TO THE RINGS', 'WALKING: DONE!'))
sprite('text_shooting', 380, 84, 2, (190, 42), o_rect(8, 6, 372, 80), step_title('BREAK 3 BOTTLES', 'SHOOTING: DONE!'))

sprite('move_target', 84, 84, 1, (42, 42), o_circle(42, 42, 36), lambda k: ''.join([
    circle(42, 42, 38, '#ffd23a', stroke=None, sw=0, extra='opacity="0.3"'),
    circle(42, 42, 30, 'none', stroke=GOLD, sw=7), circle(42, 42, 30, 'none', stroke=INK, sw=2),
    circle(42, 42, 12, GOLD, sw=3)]))
# a finger right of its marker, pointing at it: the origin sits on the
# marker's middle, the fingertip just outside its ring
sprite('pointer', 150, 100, 1, (0, 50), o_rect(46, 8, 146, 92),
       lambda k: g(HAND_LEFT, transform='translate(6,-54)'))


def shoot_area(k):
    return ''.join([rect(6, 6, 832, 494, '#ff4a3a', rx=26, stroke=None, sw=0, extra='opacity="0.10"'),
                    rect(6, 6, 832, 494, 'none', rx=26, stroke='#ff6a5a', sw=6, extra='stroke-dasharray="26 16"'),
                    g(TAP, transform='translate(338,150) scale(2)', opacity=0.7)])


sprite('shoot_area', 844, 506, 1, (0, 0), o_rect(0, 0, 844, 506), shoot_area)

sprite('bottle_msg', 230, 90, 1, (124, 45), o_rect(4, 4, 226, 86), lambda k: ''.join([
    rect(4, 6, 222, 78, PLATE, rx=22, stroke=GOLD, sw=4),
    path('M34,20 h8 v10 q8,5 8,12 v28 h-24 v-28 q0,-7 8,-12 z', '#3f9a4a', sw=3),
    slot(64, 22, 184, 68)]))

sprite('tut_finish', 640, 220, 1, (320, 110), o_rect(4, 4, 630, 210), lambda k: ''.join([
    panel_art(640, 220, 'WELL DONE!', title_colour='#2a9a4a', title_size=64),
    ctext(320, 160, 'NOW SURVIVE THE ZOMBIES!', 46, fill=CREAM, sw=4)]))
