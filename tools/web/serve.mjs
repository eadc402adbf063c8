// Serves the browser game's page folder on 127.0.0.1 only.
//   node tools/web/serve.mjs DIR [--port N]     (default 8080; 0 picks a free port)
// Prints the address to open. The browser tests import serve() from here.
//
// It serves the folder as any static host should (src/platform/web/README.md):
// files with a content hash in their name are cached for a year and never
// asked for again; the rest (the page, the service worker, the manifest)
// are revalidated each time, by ETag. Where the folder holds a .br or .gz
// beside a file (tools/web/pack.mjs writes them), a browser that takes it
// gets that instead.
import fs from 'node:fs';
import http from 'node:http';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import zlib from 'node:zlib';

const TYPES = {
  '.html': 'text/html; charset=utf-8',
  '.js': 'text/javascript; charset=utf-8',
  '.mjs': 'text/javascript; charset=utf-8',
  '.css': 'text/css; charset=utf-8',
  '.json': 'application/json',
  '.webmanifest': 'application/manifest+json',
  '.wasm': 'application/wasm',
  '.data': 'application/octet-stream',
  '.png': 'image/png',
  '.webp': 'image/webp',
  '.ogg': 'audio/ogg',
  '.otf': 'font/otf',
  '.ttf': 'font/ttf',
};

export const HASHED = /\.[0-9a-f]{12}\.[a-z0-9]+$/;
export const IMMUTABLE = 'public, max-age=31536000, immutable';

// A folder not made by pack.mjs (no precompressed copies): text and code
// are compressed as they are sent.
const COMPRESS = new Set(['.html', '.js', '.mjs', '.css', '.json', '.webmanifest', '.wasm']);
const gzipped = new Map();  // file -> { mtimeMs, body }

function gzipOf(file, st, done) {
  const hit = gzipped.get(file);
  if (hit && hit.mtimeMs === st.mtimeMs) {
    done(null, hit.body);
    return;
  }
  fs.readFile(file, (err, data) => {
    if (err) return done(err);
    zlib.gzip(data, (zerr, body) => {
      if (zerr) return done(zerr);
      gzipped.set(file, { mtimeMs: st.mtimeMs, body });
      done(null, body);
    });
  });
}

function accepts(req, coding) {
  return new RegExp(`\\b${coding}\\b`).test(req.headers['accept-encoding'] || '');
}

// Resolves with { server, url } once listening.
export function serve(dir, port = 0) {
  const root = path.resolve(dir);
  const server = http.createServer((req, res) => {
    if (req.method !== 'GET' && req.method !== 'HEAD') {
      res.writeHead(405, { Allow: 'GET, HEAD' }).end();
      return;
    }
    let rel;
    try {
      rel = decodeURIComponent(new URL(req.url, 'http://127.0.0.1').pathname);
    } catch {
      res.writeHead(400).end();
      return;
    }
    if (rel.endsWith('/')) rel += 'index.html';
    const file = path.resolve(root, '.' + rel);
    // Nothing outside the folder, whatever the address says.
    if (file !== root && !file.startsWith(root + path.sep)) {
      res.writeHead(404).end();
      return;
    }
    fs.stat(file, (err, st) => {
      if (err || !st.isFile()) {
        res.writeHead(404, { 'Content-Type': 'text/plain' }).end('not found\n');
        return;
      }
      const ext = path.extname(file);
      const etag = `"${st.size.toString(16)}-${Math.floor(st.mtimeMs).toString(16)}"`;
      const headers = {
        'Content-Type': TYPES[ext] || 'application/octet-stream',
        'Cache-Control': HASHED.test(file) ? IMMUTABLE : 'no-cache',
        ETag: etag,
        Vary: 'Accept-Encoding',
      };
      if (req.headers['if-none-match'] === etag) {
        res.writeHead(304, headers).end();
        return;
      }
      const send = (body, size, coding) => {
        res.writeHead(200, { ...headers, ...(coding ? { 'Content-Encoding': coding } : {}), 'Content-Length': size });
        if (req.method === 'HEAD') res.end();
        else if (Buffer.isBuffer(body)) res.end(body);
        else fs.createReadStream(body).pipe(res);
      };
      for (const [coding, suffix] of [['br', '.br'], ['gzip', '.gz']]) {
        if (!accepts(req, coding)) continue;
        try {
          const pre = fs.statSync(file + suffix);
          if (pre.isFile()) return send(file + suffix, pre.size, coding);
        } catch {}
      }
      if (COMPRESS.has(ext) && accepts(req, 'gzip') && !fs.existsSync(file + '.br')) {
        gzipOf(file, st, (gerr, body) => {
          if (gerr) res.writeHead(500).end();
          else send(body, body.length, 'gzip');
        });
        return;
      }
      send(file, st.size, null);
    });
  });
  return new Promise((resolve, reject) => {
    server.once('error', reject);
    server.listen(port, '127.0.0.1', () => {
      server.off('error', reject);
      resolve({ server, url: `http://127.0.0.1:${server.address().port}/` });
    });
  });
}

if (process.argv[1] && path.resolve(process.argv[1]) === fileURLToPath(import.meta.url)) {
  const args = process.argv.slice(2);
  const dir = args.find((a, i) => !a.startsWith('--') && args[i - 1] !== '--port');
  const pi = args.indexOf('--port');
  const port = pi >= 0 ? Number(args[pi + 1]) : 8080;
  if (!dir || !fs.existsSync(path.join(dir, 'index.html')) || !Number.isInteger(port) || port < 0 || port > 65535) {
    console.error('usage: node tools/web/serve.mjs DIR [--port N]   (DIR holds index.html)');
    process.exit(2);
  }
  serve(dir, port).then(({ url }) => {
    console.log(`Mavrok is at ${url}  (Ctrl+C stops the server)`);
  }, (err) => {
    console.error(`cannot serve on 127.0.0.1:${port}: ${err.message}`);
    process.exit(1);
  });
}
