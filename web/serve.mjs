// Serves the built page (build/web/site) for trying the game: node web/serve.mjs DIR [PORT] [HOST].
// Files go out gzip-compressed when the browser takes it, as a real host would send them.
import { createServer } from "node:http";
import { readFile, stat } from "node:fs/promises";
import { extname, join, normalize, resolve } from "node:path";
import { gzipSync } from "node:zlib";

const root = resolve(process.argv[2] ?? "build/web/site");
const port = Number(process.argv[3] ?? 8080);
const host = process.argv[4] ?? "127.0.0.1";
const types = {
  ".html": "text/html; charset=utf-8", ".js": "text/javascript; charset=utf-8", ".css": "text/css; charset=utf-8",
  ".wasm": "application/wasm", ".data": "application/octet-stream", ".png": "image/png", ".json": "application/json",
};
const compressed = new Map();  // path -> { mtime, body }

const server = createServer(async (request, response) => {
  try {
    let path = decodeURIComponent(new URL(request.url, "http://x").pathname);
    if (path.endsWith("/")) path += "index.html";
    const file = normalize(join(root, path));
    if (!file.startsWith(root + "/")) throw Object.assign(new Error("outside"), { code: "ENOENT" });
    const info = await stat(file);
    let body = await readFile(file);
    const headers = {
      "Content-Type": types[extname(file)] ?? "application/octet-stream", "Cache-Control": "no-cache",
      // An isolated page gets the browser's fine clock (frame costs in microseconds).
      "Cross-Origin-Opener-Policy": "same-origin", "Cross-Origin-Embedder-Policy": "require-corp",
    };
    if (/\bgzip\b/.test(request.headers["accept-encoding"] ?? "")) {
      let cached = compressed.get(file);
      if (!cached || cached.mtime !== info.mtimeMs) {
        cached = { mtime: info.mtimeMs, body: gzipSync(body, { level: 6 }) };
        compressed.set(file, cached);
      }
      body = cached.body;
      headers["Content-Encoding"] = "gzip";
    }
    headers["Content-Length"] = body.length;
    response.writeHead(200, headers);
    response.end(request.method === "HEAD" ? undefined : body);
  } catch (error) {
    response.writeHead(error.code === "ENOENT" || error.code === "EISDIR" ? 404 : 500);
    response.end();
  }
});
server.listen(port, host, () => {
  const address = server.address();
  console.log(`serving ${root} on http://${address.address}:${address.port}/`);
});
