// Reads a PNG into straight (not premultiplied) 8-bit RGBA: every colour
// type and bit depth the picture tools write (rsvg-convert's RGBA,
// zopflipng's grey, RGB and lossless palettes, pngquant's palettes with
// tRNS at 1 to 8 bits), not interlaced. 16-bit samples keep their high byte.
import zlib from 'node:zlib';

const CHANNELS = { 0: 1, 2: 3, 3: 1, 4: 2, 6: 4 };

export function readPng(buf) {
  if (buf.readUInt32BE(0) !== 0x89504e47) throw new Error('not a PNG');
  let pos = 8;
  let width = 0, height = 0, depth = 0, colorType = 0;
  let palette = null, trns = null;
  const idat = [];
  while (pos < buf.length) {
    const len = buf.readUInt32BE(pos);
    const type = buf.toString('latin1', pos + 4, pos + 8);
    const data = buf.subarray(pos + 8, pos + 8 + len);
    if (type === 'IHDR') {
      width = data.readUInt32BE(0);
      height = data.readUInt32BE(4);
      depth = data[8];
      colorType = data[9];
      if (data[12] !== 0) throw new Error('interlaced PNG');
    } else if (type === 'PLTE') {
      palette = data;
    } else if (type === 'tRNS') {
      trns = data;
    } else if (type === 'IDAT') {
      idat.push(data);
    } else if (type === 'IEND') {
      break;
    }
    pos += 12 + len;
  }
  const channels = CHANNELS[colorType];
  if (!channels) throw new Error(`PNG colour type ${colorType}`);
  if (colorType === 3 && !palette) throw new Error('palette PNG without PLTE');
  const bitsPerPixel = channels * depth;
  const bpp = Math.max(1, bitsPerPixel >> 3);  // the filters' byte distance
  const stride = Math.ceil((width * bitsPerPixel) / 8);
  const raw = zlib.inflateSync(Buffer.concat(idat));
  if (raw.length < height * (stride + 1)) throw new Error('PNG data too short');

  const rgba = Buffer.alloc(width * height * 4);
  const index = colorType === 3 ? new Uint8Array(width * height) : null;
  let prev = Buffer.alloc(stride);
  const maxSample = (1 << Math.min(depth, 8)) - 1;
  for (let y = 0; y < height; y++) {
    const filter = raw[y * (stride + 1)];
    const line = Buffer.from(raw.subarray(y * (stride + 1) + 1, (y + 1) * (stride + 1)));
    for (let i = 0; i < stride; i++) {
      const a = i >= bpp ? line[i - bpp] : 0, b = prev[i], c = i >= bpp ? prev[i - bpp] : 0;
      let v = 0;
      if (filter === 1) v = a;
      else if (filter === 2) v = b;
      else if (filter === 3) v = (a + b) >> 1;
      else if (filter === 4) {
        const p = a + b - c, pa = Math.abs(p - a), pb = Math.abs(p - b), pc = Math.abs(p - c);
        v = pa <= pb && pa <= pc ? a : pb <= pc ? b : c;
      }
      line[i] = (line[i] + v) & 255;
    }
    // Sample s of this line, as 0..255 (the index itself for a palette).
    const sample = depth === 16 ? (s) => line[s * 2]
      : depth === 8 ? (s) => line[s]
      : (s) => (line[(s * depth) >> 3] >> (8 - depth - ((s * depth) & 7))) & maxSample;
    const scale = colorType === 3 || depth >= 8 ? 1 : 255 / maxSample;
    for (let x = 0; x < width; x++) {
      const o = (y * width + x) * 4, s = x * channels;
      if (colorType === 3) {
        const k = sample(s);
        index[y * width + x] = k;
        rgba[o] = palette[k * 3];
        rgba[o + 1] = palette[k * 3 + 1];
        rgba[o + 2] = palette[k * 3 + 2];
        rgba[o + 3] = trns && k < trns.length ? trns[k] : 255;
      } else if (colorType === 0 || colorType === 4) {
        const g = Math.round(sample(s) * scale);
        rgba[o] = rgba[o + 1] = rgba[o + 2] = g;
        rgba[o + 3] = colorType === 4 ? sample(s + 1) : 255;
        if (colorType === 0 && trns && depth <= 8 && sample(s) === trns.readUInt16BE(0)) rgba[o + 3] = 0;
      } else {
        rgba[o] = sample(s);
        rgba[o + 1] = sample(s + 1);
        rgba[o + 2] = sample(s + 2);
        rgba[o + 3] = colorType === 6 ? sample(s + 3) : 255;
        if (colorType === 2 && trns && depth === 8 && line[s] === trns[1] && line[s + 1] === trns[3] && line[s + 2] === trns[5]) rgba[o + 3] = 0;
      }
    }
    prev = line;
  }
  // For a palette PNG also its entries as RGBA and each pixel's entry.
  const entries = palette && colorType === 3
    ? Array.from({ length: palette.length / 3 }, (_, k) => [palette[k * 3], palette[k * 3 + 1], palette[k * 3 + 2], trns && k < trns.length ? trns[k] : 255])
    : null;
  return { width, height, colorType, depth, rgba, entries, index };
}

const CRC_TABLE = Array.from({ length: 256 }, (_, n) => {
  let c = n;
  for (let k = 0; k < 8; k++) c = c & 1 ? 0xedb88320 ^ (c >>> 1) : c >>> 1;
  return c >>> 0;
});
function crc32(buf) {
  let c = 0xffffffff;
  for (const b of buf) c = CRC_TABLE[(c ^ b) & 255] ^ (c >>> 8);
  return (c ^ 0xffffffff) >>> 0;
}

function chunk(type, data) {
  const head = Buffer.alloc(8);
  head.writeUInt32BE(data.length);
  head.write(type, 4, 'latin1');
  const crc = Buffer.alloc(4);
  crc.writeUInt32BE(crc32(Buffer.concat([head.subarray(4), data])));
  return Buffer.concat([head, data, crc]);
}

// An 8-bit palette PNG of `entries` ([r, g, b, a] each, at most 256) and one
// entry a pixel; plainly compressed (zopflipng does better afterwards).
export function writePalettePng(width, height, entries, index) {
  if (entries.length > 256) throw new Error('more than 256 palette entries');
  const ihdr = Buffer.alloc(13);
  ihdr.writeUInt32BE(width, 0);
  ihdr.writeUInt32BE(height, 4);
  ihdr[8] = 8;
  ihdr[9] = 3;
  const plte = Buffer.from(entries.flatMap(([r, g, b]) => [r, g, b]));
  let last = entries.length;
  while (last > 0 && entries[last - 1][3] === 255) last--;
  const raw = Buffer.alloc(height * (width + 1));
  for (let y = 0; y < height; y++) raw.set(index.subarray(y * width, (y + 1) * width), y * (width + 1) + 1);
  return Buffer.concat([
    Buffer.from([0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a]),
    chunk('IHDR', ihdr),
    chunk('PLTE', plte),
    ...(last > 0 ? [chunk('tRNS', Buffer.from(entries.slice(0, last).map((e) => e[3])))] : []),
    chunk('IDAT', zlib.deflateSync(raw, { level: 9 })),
    chunk('IEND', Buffer.alloc(0)),
  ]);
}
