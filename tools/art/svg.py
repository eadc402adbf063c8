"""Small SVG vocabulary shared by the picture modules, and the sprite registry."""
import math
import random

INK = '#1b1622'       # the outline colour of everything
SW = 3                # default outline width
FONT = 'Bebas Neue'

SPRITES = {}


def fmt(v):
    if isinstance(v, float):
        s = f'{v:.2f}'.rstrip('0').rstrip('.')
        return '0' if s in ('-0', '') else s
    return str(v)


def attrs(**kw):
    out = []
    for k, v in kw.items():
        if v is None:
            continue
        out.append(f'{k.rstrip("_").replace("_", "-")}="{fmt(v)}"')
    return ' '.join(out)


def _paint(fill, stroke, sw, extra):
    a = f'fill="{fill}"'
    if stroke and sw:
        a += f' stroke="{stroke}" stroke-width="{fmt(sw)}" stroke-linejoin="round" stroke-linecap="round"'
    if extra:
        a += ' ' + extra
    return a


def path(d, fill='none', stroke=INK, sw=SW, extra=''):
    return f'<path d="{d}" {_paint(fill, stroke, sw, extra)}/>'


def rect(x, y, w, h, fill, rx=0, stroke=INK, sw=SW, extra=''):
    r = f' rx="{fmt(rx)}"' if rx else ''
    return f'<rect x="{fmt(x)}" y="{fmt(y)}" width="{fmt(w)}" height="{fmt(h)}"{r} {_paint(fill, stroke, sw, extra)}/>'


def circle(cx, cy, r, fill, stroke=INK, sw=SW, extra=''):
    return f'<circle cx="{fmt(cx)}" cy="{fmt(cy)}" r="{fmt(r)}" {_paint(fill, stroke, sw, extra)}/>'


def ellipse(cx, cy, rx, ry, fill, stroke=INK, sw=SW, extra=''):
    return f'<ellipse cx="{fmt(cx)}" cy="{fmt(cy)}" rx="{fmt(rx)}" ry="{fmt(ry)}" {_paint(fill, stroke, sw, extra)}/>'


def poly(pts, fill, stroke=INK, sw=SW, extra=''):
    p = ' '.join(f'{fmt(x)},{fmt(y)}' for x, y in pts)
    return f'<polygon points="{p}" {_paint(fill, stroke, sw, extra)}/>'


def line(x1, y1, x2, y2, stroke=INK, sw=SW, extra=''):
    return (f'<line x1="{fmt(x1)}" y1="{fmt(y1)}" x2="{fmt(x2)}" y2="{fmt(y2)}" stroke="{stroke}" '
            f'stroke-width="{fmt(sw)}" stroke-linecap="round" {extra}/>')


def polyline(pts, stroke=INK, sw=SW, extra=''):
    p = ' '.join(f'{fmt(x)},{fmt(y)}' for x, y in pts)
    return (f'<polyline points="{p}" fill="none" stroke="{stroke}" stroke-width="{fmt(sw)}" '
            f'stroke-linejoin="round" stroke-linecap="round" {extra}/>')


def g(content, transform=None, opacity=None, extra=''):
    a = ''
    if transform:
        a += f' transform="{transform}"'
    if opacity is not None:
        a += f' opacity="{fmt(opacity)}"'
    if extra:
        a += ' ' + extra
    body = ''.join(content) if isinstance(content, (list, tuple)) else content
    return f'<g{a}>{body}</g>'


def rot(deg, cx=0, cy=0):
    return f'rotate({fmt(deg)} {fmt(cx)} {fmt(cy)})'


def text(x, y, s, size, fill='#ffffff', anchor='middle', stroke=INK, sw=None, spacing=None, extra=''):
    """Bold Bebas Neue with a dark rim drawn under the fill. y is the baseline."""
    if sw is None:
        sw = max(2, size / 7)
    s = s.replace('&', '&amp;').replace('<', '&lt;')
    ls = f' letter-spacing="{fmt(spacing)}"' if spacing else ''
    rim = (f' stroke="{stroke}" stroke-width="{fmt(sw)}" stroke-linejoin="round" paint-order="stroke"'
           if stroke else '')
    return (f'<text x="{fmt(x)}" y="{fmt(y)}" font-family="{FONT}" font-weight="bold" font-size="{fmt(size)}" '
            f'text-anchor="{anchor}" fill="{fill}"{rim}{ls} {extra}>{s}</text>')


def ctext(x, y, s, size, **kw):
    """Text centred vertically on y (Bebas caps are about 0.7 of the size tall)."""
    return text(x, y + size * 0.35, s, size, **kw)


def star_pts(cx, cy, ro, ri, n=5, start=-90):
    pts = []
    for i in range(2 * n):
        r = ro if i % 2 == 0 else ri
        a = math.radians(start + i * 180 / n)
        pts.append((cx + r * math.cos(a), cy + r * math.sin(a)))
    return pts


def star(cx, cy, ro, fill='#ffd23a', shade='#e89a1c', sw=SW, ri=None):
    ri = ri if ri is not None else ro * 0.48
    out = [poly(star_pts(cx, cy, ro, ri), fill, sw=sw)]
    # lower-right half in shade gives the flat-with-depth look
    pts = star_pts(cx, cy, ro * 0.98, ri * 0.98)
    half = [(cx, cy)] + pts[3:7] + [(cx, cy)]
    out.append(poly(half, shade, stroke=None, sw=0, extra='opacity="0.55"'))
    out.append(poly(star_pts(cx, cy, ro, ri), 'none', sw=sw))
    out.append(poly(star_pts(cx - ro * 0.1, cy - ro * 0.12, ro * 0.35, ri * 0.35), '#fff6c8', stroke=None, sw=0,
                    extra='opacity="0.7"'))
    return ''.join(out)


def arc_pts(cx, cy, r, a0, a1, n=16):
    return [(cx + r * math.cos(math.radians(a0 + (a1 - a0) * i / n)),
             cy + r * math.sin(math.radians(a0 + (a1 - a0) * i / n))) for i in range(n + 1)]


def blob(cx, cy, r, rng, n=10, jitter=0.3):
    """A closed irregular blob as a smooth path."""
    pts = []
    for i in range(n):
        a = 2 * math.pi * i / n
        rr = r * (1 + rng.uniform(-jitter, jitter))
        pts.append((cx + rr * math.cos(a), cy + rr * math.sin(a) * 0.8))
    return smooth_closed(pts)


def smooth_closed(pts):
    n = len(pts)
    d = []
    for i in range(n):
        p0 = pts[i]
        p1 = pts[(i + 1) % n]
        m = ((p0[0] + p1[0]) / 2, (p0[1] + p1[1]) / 2)
        if i == 0:
            m0 = ((pts[-1][0] + p0[0]) / 2, (pts[-1][1] + p0[1]) / 2)
            d.append(f'M{fmt(m0[0])},{fmt(m0[1])}')
        d.append(f'Q{fmt(p0[0])},{fmt(p0[1])} {fmt(m[0])},{fmt(m[1])}')
    d.append('Z')
    return ' '.join(d)


def sprite(name, w, h, frames, origin, outline, draw, defs='', tiles=False):
    """Register one picture. draw(k) returns the SVG of frame k in frame pixels.
    tiles: laid side by side with copies of itself (its left and right edges meet)."""
    if name in SPRITES:
        raise ValueError(f'duplicate sprite {name}')
    SPRITES[name] = dict(w=w, h=h, frames=frames, origin=list(origin), outline=outline, draw=draw, defs=defs,
                         tiles=tiles)


def o_rect(x0, y0, x1, y1):
    return {'rect': [x0, y0, x1, y1]}


def o_circle(cx, cy, r):
    return {'circle': [cx, cy, r]}


def o_poly(pts):
    return {'poly': [[x, y] for x, y in pts]}


def render(name):
    s = SPRITES[name]
    w, h, n = s['w'], s['h'], s['frames']
    cid = 'frame'
    parts = [f'<svg xmlns="http://www.w3.org/2000/svg" xmlns:xlink="http://www.w3.org/1999/xlink" '
             f'width="{w * n}" height="{h}" viewBox="0 0 {w * n} {h}">',
             f'<defs><clipPath id="{cid}"><rect width="{w}" height="{h}"/></clipPath>{s["defs"]}</defs>']
    for k in range(n):
        parts.append(f'<g transform="translate({k * w},0)"><g clip-path="url(#{cid})">{s["draw"](k)}</g></g>')
    parts.append('</svg>\n')
    return '\n'.join(parts)


def rng_for(name, k=0):
    return random.Random(f'{name}/{k}')
