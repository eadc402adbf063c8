// Serves the browser game's page folder on 127.0.0.1 only.
//   node tools/web/serve.mjs DIR [--port N]     (default 8080; 0 picks a free port)
// Prints the address to open. The browser test imports serve() from here.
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
  '.wasm': 'application/wasm',
  '.data': 'application/octet-stream',
  '.png': 'image/png',
  '.otf': 'font/otf',
  '.ttf': 'font/ttf',
};

// Text and code shrink to a third or less; pictures, sound and the data
// package (which holds them) are sent as they are.
const COMPRESS = new Set(['.html', '.js', '.mjs', '.css', '.json', '.wasm']);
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
      const headers = {
        'Content-Type': TYPES[path.extname(file)] || 'application/octet-stream',
        // A rebuild is seen at the next reload.
        'Cache-Control': 'no-cache',
        Vary: 'Accept-Encoding',
      };
      if (COMPRESS.has(path.extname(file)) && /\bgzip\b/.test(req.headers['accept-encoding'] || '')) {
        gzipOf(file, st, (gerr, body) => {
          if (gerr) {
            res.writeHead(500).end();
            return;
          }
          res.writeHead(200, { ...headers, 'Content-Encoding': 'gzip', 'Content-Length': body.length });
          res.end(req.method === 'HEAD' ? undefined : body);
        });
        return;
      }
      res.writeHead(200, { ...headers, 'Content-Length': st.size });
      if (req.method === 'HEAD') res.end();
      else fs.createReadStream(file).pipe(res);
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
