#!/usr/bin/env python3
"""Writes every picture of the game as assets/art/<name>.svg and the manifest
assets/sprites.json. The outputs are committed; the build only rasterises them.

usage: tools/art/gen.py [--only NAME ...]
"""
import argparse
import json
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
sys.dont_write_bytecode = True  # keep the source tree free of __pycache__

import svg  # noqa: E402
import street_art  # noqa: E402,F401  (each module registers its pictures on import)
import actors_art  # noqa: E402,F401
import weapons_art  # noqa: E402,F401
import props_art  # noqa: E402,F401
import hud_art  # noqa: E402,F401
import menu_art  # noqa: E402,F401

ROOT = os.path.normpath(os.path.join(HERE, '..', '..'))
ART = os.path.join(ROOT, 'assets', 'art')
MANIFEST = os.path.join(ROOT, 'assets', 'sprites.json')


def manifest_entry(s):
    e = {'w': s['w'], 'h': s['h'], 'frames': s['frames'], 'origin': s['origin'], 'outline': s['outline']}
    if s['tiles']:
        e['tiles'] = True
    return e


def write_if_changed(path, data):
    try:
        with open(path, encoding='utf-8') as f:
            if f.read() == data:
                return False
    except FileNotFoundError:
        pass
    with open(path, 'w', encoding='utf-8') as f:
        f.write(data)
    return True


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument('--only', nargs='*', help='write only these SVGs (the manifest is always complete)')
    args = ap.parse_args()
    os.makedirs(ART, exist_ok=True)
    names = sorted(svg.SPRITES)
    changed = 0
    for name in names:
        if args.only and name not in args.only:
            continue
        changed += write_if_changed(os.path.join(ART, name + '.svg'), svg.render(name))
    if not args.only:
        for f in os.listdir(ART):
            if f.endswith('.svg') and f[:-4] not in svg.SPRITES:
                os.remove(os.path.join(ART, f))
                print('removed stale', f)
    lines = [f'  {json.dumps(n)}: {json.dumps(manifest_entry(svg.SPRITES[n]))}' for n in names]
    write_if_changed(MANIFEST, '{\n' + ',\n'.join(lines) + '\n}\n')
    print(f'{len(names)} pictures, {changed} SVGs written')


if __name__ == '__main__':
    main()
