// A small static file server for the browser build, on 127.0.0.1 only: GET and HEAD of files
// under the folders it is given, nothing outside them, no listings. Used by scripts/serve-web
// for a person and by the browser test (tests/web), which also mounts its trace folder.
//
//   node apps/web/serve.mjs [--port N] [--mount /url/prefix=DIR]... DIR
//
// Port 0 takes any free port; the address is printed as "serving http://127.0.0.1:PORT/".

import { createServer } from 'node:http';
import { createReadStream, promises as fs } from 'node:fs';
import path from 'node:path';
import { fileURLToPath } from 'node:url';

const kTypes = {
  '.html': 'text/html; charset=utf-8',
  '.js': 'text/javascript; charset=utf-8',
  '.mjs': 'text/javascript; charset=utf-8',
  '.wasm': 'application/wasm',
  '.data': 'application/octet-stream',
  '.json': 'application/json',
  '.png': 'image/png',
  '.trace': 'text/plain; charset=utf-8',
  '.txt': 'text/plain; charset=utf-8',
};

// The file a request names, or null when it names nothing under the mounts.
async function resolveRequest(mounts, url) {
  let pathname;
  try {
    pathname = decodeURIComponent(new URL(url, 'http://127.0.0.1').pathname);
  } catch {
    return null;
  }
  if (pathname.includes('\0')) return null;
  for (const mount of mounts) {
    if (!pathname.startsWith(mount.prefix)) continue;
    const rest = pathname.slice(mount.prefix.length);
    const file = path.resolve(mount.dir, '.' + path.posix.normalize('/' + rest));
    if (file !== mount.dir && !file.startsWith(mount.dir + path.sep)) return null;
    try {
      const stat = await fs.stat(file);
      if (stat.isDirectory()) {
        const index = path.join(file, 'index.html');
        const indexStat = await fs.stat(index).catch(() => null);
        return indexStat && indexStat.isFile() ? { file: index, size: indexStat.size } : null;
      }
      return stat.isFile() ? { file, size: stat.size } : null;
    } catch {
      return null;
    }
  }
  return null;
}

// Starts serving; resolves to { server, url } once it listens.
export function serve({ root, port = 8080, mounts = [] }) {
  const all = [...mounts, { prefix: '/', dir: root }].map((m) => ({
    prefix: m.prefix.endsWith('/') ? m.prefix : m.prefix + '/',
    dir: path.resolve(m.dir),
  }));
  const server = createServer(async (request, response) => {
    if (request.method !== 'GET' && request.method !== 'HEAD') {
      response.writeHead(405, { Allow: 'GET, HEAD' }).end();
      return;
    }
    const found = await resolveRequest(all, request.url);
    if (!found) {
      response.writeHead(404, { 'Content-Type': 'text/plain' }).end('not found\n');
      return;
    }
    response.writeHead(200, {
      'Content-Type': kTypes[path.extname(found.file)] || 'application/octet-stream',
      'Content-Length': found.size,
      'Cache-Control': 'no-cache',
      'X-Content-Type-Options': 'nosniff',
    });
    if (request.method === 'HEAD') {
      response.end();
      return;
    }
    createReadStream(found.file).on('error', () => response.destroy()).pipe(response);
  });
  return new Promise((resolve, reject) => {
    server.once('error', reject);
    server.listen(port, '127.0.0.1', () => {
      resolve({ server, url: `http://127.0.0.1:${server.address().port}/` });
    });
  });
}

function parseArguments(argv) {
  const options = { port: 8080, mounts: [], root: null };
  for (let i = 0; i < argv.length; ++i) {
    const arg = argv[i];
    if (arg === '--port') {
      options.port = Number(argv[++i]);
      if (!Number.isInteger(options.port) || options.port < 0 || options.port > 65535)
        throw new Error(`bad port ${argv[i]}`);
    } else if (arg === '--mount') {
      const [prefix, dir] = String(argv[++i]).split('=');
      if (!prefix.startsWith('/') || !dir) throw new Error(`bad mount ${argv[i]} (want /prefix=DIR)`);
      options.mounts.push({ prefix, dir });
    } else if (!options.root && !arg.startsWith('--')) {
      options.root = arg;
    } else {
      throw new Error(`unknown argument ${arg}`);
    }
  }
  if (!options.root) throw new Error('no folder to serve');
  return options;
}

if (process.argv[1] && path.resolve(process.argv[1]) === fileURLToPath(import.meta.url)) {
  let options;
  try {
    options = parseArguments(process.argv.slice(2));
  } catch (error) {
    console.error(`serve: ${error.message}\nusage: node serve.mjs [--port N] [--mount /prefix=DIR]... DIR`);
    process.exit(2);
  }
  serve(options).then(({ url }) => {
    console.log(`serving ${url}`);
  }, (error) => {
    console.error(`serve: cannot listen on 127.0.0.1:${options.port}: ${error.message}`);
    process.exit(1);
  });
}
