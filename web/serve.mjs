// Serves the built page (build/web/site) for trying the game:
//   node web/serve.mjs DIR [PORT] [--lan]
// On 127.0.0.1 only, unless --lan asks for every address of this machine (it prints the one a
// tablet on the same network opens, and a warning). Files go out compressed when the browser
// takes it (brotli where the build made a FILE.br, gzip otherwise), with a validator (ETag) so
// that a second visit moves only small answers.
import { createHash } from "node:crypto";
import { createServer } from "node:http";
import { readFile, stat } from "node:fs/promises";
import { networkInterfaces } from "node:os";
import { extname, join, normalize, resolve } from "node:path";
import { gzipSync } from "node:zlib";

const args = process.argv.slice(2);
const lan = args.includes("--lan");
const [dir, portText] = args.filter((a) => a !== "--lan");
const root = resolve(dir ?? "build/web/site");
const port = Number(portText ?? 8080);
const host = lan ? "0.0.0.0" : "127.0.0.1";
const types = {
  ".html": "text/html; charset=utf-8", ".js": "text/javascript; charset=utf-8", ".css": "text/css; charset=utf-8",
  ".wasm": "application/wasm", ".data": "application/octet-stream", ".png": "image/png", ".json": "application/json",
  ".webmanifest": "application/manifest+json",
};
const files = new Map();  // path -> { mtime, size, etag, body, gzipped }

async function load(file) {
  const info = await stat(file);
  let kept = files.get(file);
  if (!kept || kept.mtime !== info.mtimeMs || kept.size !== info.size) {
    const body = await readFile(file);
    const etag = `"${createHash("sha1").update(body).digest("base64url")}"`;
    kept = { mtime: info.mtimeMs, size: info.size, etag, body, gzipped: null };
    files.set(file, kept);
  }
  return kept;
}

// The request's path inside the site, or null when the address is not one.
function pathOf(url) {
  try {
    const path = decodeURIComponent(new URL(url, "http://x").pathname);
    return path.includes("\0") ? null : path;
  } catch {
    return null;
  }
}

const server = createServer(async (request, response) => {
  let path = pathOf(request.url);
  if (path === null) {
    response.writeHead(400);
    response.end();
    return;
  }
  try {
    if (path.endsWith("/")) path += "index.html";
    const file = normalize(join(root, path));
    if (!file.startsWith(root + "/")) throw Object.assign(new Error("outside"), { code: "ENOENT" });
    const kept = await load(file);
    const accepted = request.headers["accept-encoding"] ?? "";
    const gzip = /\bgzip\b/.test(accepted);
    const brotli = /\bbr\b/.test(accepted) ? await load(file + ".br").catch(() => null) : null;
    const headers = {
      "Content-Type": types[extname(file)] ?? "application/octet-stream",
      // Kept, and asked about again on each visit: a new build is seen at once.
      "Cache-Control": "no-cache",
      "ETag": kept.etag,
      "Vary": "Accept-Encoding",
      // An isolated page gets the browser's fine clock (frame costs in microseconds).
      "Cross-Origin-Opener-Policy": "same-origin", "Cross-Origin-Embedder-Policy": "require-corp",
    };
    if (request.headers["if-none-match"] === kept.etag) {
      response.writeHead(304, headers);
      response.end();
      return;
    }
    let body = kept.body;
    if (brotli && brotli.mtime >= kept.mtime) {
      body = brotli.body;
      headers["Content-Encoding"] = "br";
    } else if (gzip) {
      kept.gzipped ??= gzipSync(kept.body, { level: 6 });
      body = kept.gzipped;
      headers["Content-Encoding"] = "gzip";
    }
    headers["Content-Length"] = body.length;
    response.writeHead(200, headers);
    response.end(request.method === "HEAD" ? undefined : body);
  } catch (error) {
    response.writeHead(error.code === "ENOENT" || error.code === "EISDIR" || error.code === "ENOTDIR" ? 404 : 500);
    response.end();
  }
});

server.listen(port, host, () => {
  const address = server.address();
  console.log(`serving ${root} on http://127.0.0.1:${address.port}/`);
  if (!lan) return;
  const outside = Object.values(networkInterfaces()).flat().find((a) => a && a.family === "IPv4" && !a.internal);
  if (outside) console.log(`On a tablet or phone on the same network: http://${outside.address}:${address.port}/`);
  console.log("  This server is for trying the game on your own devices, not for hosting it: it is");
  console.log("  reachable by every machine on this network while it runs, over plain HTTP.");
});
