// The page ships its fonts cut to the glyphs the game draws
// (tools/web/pack.mjs). This checks that no text the game can draw needs a
// glyph the cut fonts lack: every string in the game's sources (the
// platform's and the driver's aside: logs, the page's own words) and the
// characters numbers are written with, against the character map of each
// font in the game's packages and of the page's font.
//
//   node tests/web/font_test.mjs --page DIR [--modules DIR] [--shots DIR]
//
// Needs Debian's python3-fonttools (scripts/install-web-deps.sh) to read the
// fonts. Prints one line per check and "N passed, N failed".
import { execFileSync } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { fileURLToPath } from 'node:url';

import { check, option, runChecks } from './lib.mjs';

const pageDir = option('--page');
if (!pageDir) {
  console.error('usage: node tests/web/font_test.mjs --page DIR');
  process.exit(2);
}
const root = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '../..');
const PYTHON = process.env.MAVROK_PYTHON || '/usr/bin/python3';
// What formatted numbers add to the strings (counts, distances, "+5").
const NUMBER_CHARS = '0123456789-+.,';

// The string literals of C++ source text, comments left out, escapes read.
export function literals(text) {
  const out = [];
  const re = /\/\/[^\n]*|\/\*[\s\S]*?\*\/|'(?:\\.|[^'\\\n])*'|"((?:\\.|[^"\\\n])*)"/g;
  for (const m of text.matchAll(re)) {
    if (m[1] === undefined) continue;
    const bytes = [];
    const s = m[1];
    for (let i = 0; i < s.length; i++) {
      if (s[i] !== '\\') {
        bytes.push(...Buffer.from(s[i], 'utf8'));
        continue;
      }
      const e = s[++i];
      const hex = e === 'x' && /^[0-9a-fA-F]{1,2}/.exec(s.slice(i + 1));
      const uni = (e === 'u' || e === 'U') && /^[0-9a-fA-F]{4,8}/.exec(s.slice(i + 1));
      if (uni) {
        const digits = uni[0].slice(0, e === 'u' ? 4 : 8);
        bytes.push(...Buffer.from(String.fromCodePoint(parseInt(digits, 16)), 'utf8'));
        i += digits.length;
      } else if (hex) {
        bytes.push(parseInt(hex[0], 16));
        i += hex[0].length;
      } else {
        bytes.push(...Buffer.from({ n: '\n', t: '\t', r: '\r', 0: '\0' }[e] ?? e, 'utf8'));
      }
    }
    out.push(Buffer.from(bytes).toString('utf8'));
  }
  return out;
}

// The characters of `texts` a font with code points `cmap` cannot draw
// (line breaks and tabs are layout, not glyphs).
export function missingGlyphs(texts, cmap) {
  const missing = new Set();
  for (const t of texts) {
    for (const ch of t) if (!/[\n\r\t\0]/.test(ch) && !cmap.has(ch.codePointAt(0))) missing.add(ch);
  }
  return [...missing];
}

function codePoints(fontBytes) {
  const tmp = path.join(fs.mkdtempSync(path.join(os.tmpdir(), 'mavrok-font-')), 'font');
  fs.writeFileSync(tmp, fontBytes);
  try {
    const json = execFileSync(PYTHON, ['-c',
      'import json, sys\nfrom fontTools.ttLib import TTFont\nprint(json.dumps(sorted(TTFont(sys.argv[1]).getBestCmap())))', tmp]);
    return new Set(JSON.parse(json));
  } finally {
    fs.rmSync(path.dirname(tmp), { recursive: true, force: true });
  }
}

function sources(dir, out = []) {
  for (const e of fs.readdirSync(dir, { withFileTypes: true })) {
    const p = path.join(dir, e.name);
    if (e.isDirectory()) {
      if (!['platform', 'app'].includes(e.name)) sources(p, out);
    } else if (/\.(cpp|hpp)$/.test(e.name)) {
      out.push(p);
    }
  }
  return out;
}

// The fonts the game reads (from its first package) and the page's own.
function shippedFonts() {
  const html = fs.readFileSync(path.join(pageDir, 'index.html'), 'utf8');
  const plan = JSON.parse(html.match(/window\.mavrokDelivery = (\{.*\});/)[1]);
  const fonts = [];
  for (const p of plan.packages) {
    const buf = fs.readFileSync(path.join(pageDir, p.url));
    const n = buf.readUInt32LE(0);
    let at = 4 + n;
    for (const [file, size] of JSON.parse(buf.subarray(4, 4 + n).toString('utf8'))) {
      if (/\.(otf|ttf)$/i.test(file)) fonts.push({ name: file, bytes: buf.subarray(at, at + size) });
      at += size;
    }
  }
  const css = fs.readFileSync(path.join(pageDir, html.match(/href="(page\.[0-9a-f]+\.css)"/)[1]), 'utf8');
  const pageFont = css.match(/@font-face[^}]*url\(([^)]+)\)/)[1];
  fonts.push({ name: pageFont, bytes: fs.readFileSync(path.join(pageDir, pageFont)) });
  return fonts;
}

async function main() {
  // The checks themselves: a text with a letter outside a font is caught,
  // whether written as it is or as escaped UTF-8.
  const fixture = literals('c.text("hud_mid", "Caf\u00e9", x, y); // "\u00fc" in a comment\nsay("na\\xC3\\xAFve\\n", "\\u2014");');
  const ascii = new Set(Array.from({ length: 95 }, (_, i) => 0x20 + i));
  check(fixture.join('|') === 'hud_mid|Caf\u00e9|na\u00efve\n|\u2014' && missingGlyphs(fixture, ascii).join('') === '\u00e9\u00ef\u2014',
    'a text with a glyph outside the font is found (comments left out, escapes read)', fixture.join('|'));

  const files = sources(path.join(root, 'src'));
  const texts = [NUMBER_CHARS, ...files.flatMap((f) => literals(fs.readFileSync(f, 'utf8')))];
  check(files.length > 50 && texts.some((t) => t === 'Done!'), 'the game\'s texts are read from its sources',
    `${files.length} files, ${texts.length} strings`);
  const fonts = shippedFonts();
  check(fonts.length >= 2, 'the packages hold the game\'s font and the page has its own', fonts.map((f) => f.name).join(' '));
  for (const f of fonts) {
    const cmap = codePoints(f.bytes);
    const missing = missingGlyphs(texts, cmap);
    check(missing.length === 0, `${f.name} (${f.bytes.length} bytes) has a glyph for every character the game draws`,
      missing.length ? `missing ${missing.map((c) => JSON.stringify(c)).join(' ')}` : `${cmap.size} characters`);
  }
}

runChecks(main);
