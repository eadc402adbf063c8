// How close Ogg Vorbis effects sound to the rendered WAVs, by their spectra.
//   node tools/web/effect-spectra.mjs WAV_DIR OGG_DIR [--ext .ogg]
// For every effect: the average power in third-octave bands (50 Hz to
// 20 kHz, both channels), and the largest gap between the two in any band
// no more than 50 dB under the effect's loudest band (quieter bands are
// under the mix and the encoder rightly spends nothing there), and the
// whole error's level under the signal. Decodes with oggdec. Prints one row
// per effect and the worst of each column. pack.mjs and the tests take
// effectFigures and the bound from here.
import { execFileSync } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { pathToFileURL } from 'node:url';

// What an effect's encoding must keep: every band within `gap` dB of the
// WAV's and the error at least `snr` dB under the signal. It is what quality
// 5, once the one quality of all effects, keeps for every effect but two of
// the shields' rings (worst there: a 3.31 dB gap, snd_xp; an error 13.4 dB
// under, snd_P90). pack.mjs gives each effect the lowest of
// EFFECT_QUALITIES that keeps it, and one that none keeps the quality of
// before, EFFECT_FALLBACK_QUALITY.
export const EFFECT_BOUND = { gap: 3.4, snr: 13 };
export const EFFECT_QUALITIES = [3, 4, 5, 6];
export const EFFECT_FALLBACK_QUALITY = 5;

export const withinEffectBound = (f, bound = EFFECT_BOUND) => f.gap <= bound.gap && f.snr >= bound.snr;

export function readWav(file) {
  const b = fs.readFileSync(file);
  let pos = 12, rate = 0, channels = 0, bits = 0, data = null;
  while (pos + 8 <= b.length) {
    const id = b.toString('latin1', pos, pos + 4), len = b.readUInt32LE(pos + 4);
    if (id === 'fmt ') {
      channels = b.readUInt16LE(pos + 10);
      rate = b.readUInt32LE(pos + 12);
      bits = b.readUInt16LE(pos + 22);
    } else if (id === 'data') {
      data = b.subarray(pos + 8, pos + 8 + len);
    }
    pos += 8 + len + (len & 1);
  }
  if (bits !== 16 || !data) throw new Error(`${file}: not 16-bit PCM`);
  const n = data.length / 2 / channels;
  const ch = Array.from({ length: channels }, () => new Float64Array(n));
  for (let i = 0; i < n; i++) for (let c = 0; c < channels; c++) ch[c][i] = data.readInt16LE((i * channels + c) * 2) / 32768;
  return { rate, ch };
}

function fft(re, im) {
  const n = re.length;
  for (let i = 1, j = 0; i < n; i++) {
    let bit = n >> 1;
    for (; j & bit; bit >>= 1) j ^= bit;
    j ^= bit;
    if (i < j) {
      [re[i], re[j]] = [re[j], re[i]];
      [im[i], im[j]] = [im[j], im[i]];
    }
  }
  for (let len = 2; len <= n; len <<= 1) {
    const a = -2 * Math.PI / len;
    for (let i = 0; i < n; i += len) {
      for (let k = 0; k < len / 2; k++) {
        const wr = Math.cos(a * k), wi = Math.sin(a * k);
        const xr = re[i + k + len / 2] * wr - im[i + k + len / 2] * wi;
        const xi = re[i + k + len / 2] * wi + im[i + k + len / 2] * wr;
        re[i + k + len / 2] = re[i + k] - xr;
        im[i + k + len / 2] = im[i + k] - xi;
        re[i + k] += xr;
        im[i + k] += xi;
      }
    }
  }
}

const N = 2048;
export const BANDS = [];
for (let f = 50; f < 20000; f *= 2 ** (1 / 3)) BANDS.push([f, f * 2 ** (1 / 3)]);

// Average power per band over Hann windows that overlap by half.
export function bandPower(wav) {
  const power = new Float64Array(N / 2);
  const win = Float64Array.from({ length: N }, (_, i) => 0.5 - 0.5 * Math.cos((2 * Math.PI * i) / N));
  let frames = 0;
  for (const x of wav.ch) {
    for (let start = 0; start + N <= Math.max(x.length, N); start += N / 2) {
      const re = new Float64Array(N), im = new Float64Array(N);
      for (let i = 0; i < N; i++) re[i] = (x[start + i] || 0) * win[i];
      fft(re, im);
      for (let k = 0; k < N / 2; k++) power[k] += re[k] * re[k] + im[k] * im[k];
      frames++;
    }
  }
  return BANDS.map(([lo, hi]) => {
    let s = 0;
    for (let k = Math.ceil((lo * N) / wav.rate); k < Math.min(N / 2, (hi * N) / wav.rate); k++) s += power[k];
    return 10 * Math.log10(s / frames + 1e-20);
  });
}

export function errorLevel(a, b) {
  let sig = 0, err = 0;
  for (let c = 0; c < a.ch.length; c++) {
    const n = Math.min(a.ch[c].length, b.ch[c].length);
    for (let i = 0; i < n; i++) {
      sig += a.ch[c][i] ** 2;
      err += (a.ch[c][i] - b.ch[c][i]) ** 2;
    }
  }
  return 10 * Math.log10(sig / Math.max(err, 1e-20));
}

// The largest band gap (dB, and the band's lower edge in Hz) and the error's
// level under the signal (dB) of an encoding against its WAV.
export function effectFigures(wavFile, oggFile) {
  const tmp = fs.mkdtempSync(path.join(os.tmpdir(), 'spectra-'));
  try {
    const dec = path.join(tmp, 'decoded.wav');
    execFileSync('oggdec', ['--quiet', '-o', dec, oggFile]);
    const a = readWav(wavFile), b = readWav(dec);
    const pa = bandPower(a), pb = bandPower(b);
    const top = Math.max(...pa);
    let gap = 0, at = 0;
    pa.forEach((v, i) => {
      if (v >= top - 50 && Math.abs(v - pb[i]) > gap) {
        gap = Math.abs(v - pb[i]);
        at = BANDS[i][0];
      }
    });
    return { gap, at, snr: errorLevel(a, b) };
  } finally {
    fs.rmSync(tmp, { recursive: true, force: true });
  }
}

if (process.argv[1] && import.meta.url === pathToFileURL(path.resolve(process.argv[1])).href) {
  const [wavDir, oggDir] = process.argv.slice(2).filter((a) => !a.startsWith('--'));
  const ei = process.argv.indexOf('--ext');
  const ext = ei >= 0 ? process.argv[ei + 1] : '.ogg';
  if (!wavDir || !oggDir) {
    console.error('usage: node tools/web/effect-spectra.mjs WAV_DIR OGG_DIR [--ext .ogg]');
    process.exit(2);
  }
  let worstGap = 0, worstSnr = Infinity, wavBytes = 0, oggBytes = 0;
  console.log('effect                     band gap dB   at Hz   error under signal dB');
  for (const name of fs.readdirSync(wavDir).filter((f) => f.endsWith('.wav')).sort()) {
    const base = name.slice(0, -4);
    const ogg = path.join(oggDir, base + ext);
    const { gap, at, snr } = effectFigures(path.join(wavDir, name), ogg);
    worstGap = Math.max(worstGap, gap);
    worstSnr = Math.min(worstSnr, snr);
    wavBytes += fs.statSync(path.join(wavDir, name)).size;
    oggBytes += fs.statSync(ogg).size;
    console.log(`${base.padEnd(26)} ${gap.toFixed(2).padStart(11)} ${Math.round(at).toString().padStart(7)} ${snr.toFixed(1).padStart(23)}`);
  }
  console.log(`worst band gap ${worstGap.toFixed(2)} dB, worst error ${worstSnr.toFixed(1)} dB under the signal; ` +
    `${(wavBytes / 1e6).toFixed(2)} MB of WAV, ${(oggBytes / 1e6).toFixed(2)} MB of Ogg`);
}
