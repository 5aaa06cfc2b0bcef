// A proxy between the browser and the real server that plays a bad network:
// it passes every request on as it came (Range and If-Range included) and
// can stall the game's data partway, hang every later request for it, or
// refuse everything as a machine without a network does. It notes what it
// was asked, so a test can see whether a download went on where it stopped.
import http from "node:http";

export class BadNetwork {
  constructor(upstream) {
    this.upstream = new URL(upstream);
    this.requests = [];         // {path, range, status} of every request
    this.stallDataAfter = null; // bytes of the data's next answer before it stops
    this.cutAtStall = false;    // and then its connection is cut instead of held
    this.hangAfterStall = false; // and from then on the data's answers never come
    this.hangData = false;      // the data's answers never come
    this.off = false;           // every connection is cut at once
    this.held = new Set();
    this.server = http.createServer((req, res) => this.handle(req, res));
  }

  async start() {
    await new Promise((ok) => this.server.listen(0, "127.0.0.1", ok));
    this.url = `http://127.0.0.1:${this.server.address().port}/`;
    return this.url;
  }

  async stop() {
    for (const s of this.held) s.destroy();
    this.server.closeAllConnections();
    await new Promise((ok) => this.server.close(ok));
  }

  // Lets go of the answers it holds (their connections are cut).
  release() {
    for (const s of this.held) s.destroy();
    this.held.clear();
  }

  hold(socket) {
    this.held.add(socket);
    socket.on("close", () => this.held.delete(socket));
  }

  handle(req, res) {
    const data = req.url.split("?")[0].endsWith("/grostan.data");
    const seen = { path: req.url, range: req.headers.range || "", status: 0 };
    this.requests.push(seen);
    if (this.off) return req.socket.destroy();
    if (data && this.hangData) return this.hold(req.socket);
    const stallAfter = data ? this.stallDataAfter : null;
    if (stallAfter !== null) {
      this.stallDataAfter = null;
      this.hangData = this.hangAfterStall;
    }
    const headers = { ...req.headers, host: this.upstream.host };
    const out = http.request({ host: this.upstream.hostname, port: this.upstream.port, path: req.url,
                               method: req.method, headers }, (answer) => {
      seen.status = answer.statusCode;
      res.writeHead(answer.statusCode, answer.headers);
      if (stallAfter === null) return answer.pipe(res);
      let sent = 0;
      answer.on("data", (chunk) => {
        if (sent >= stallAfter) return;
        const part = chunk.subarray(0, stallAfter - sent);
        sent += part.length;
        res.write(part);
        if (sent < stallAfter) return;
        answer.pause();
        if (this.cutAtStall) req.socket.destroy();
        else this.hold(req.socket);
      });
      answer.on("end", () => { if (sent < stallAfter) res.end(); });
    });
    out.on("error", () => req.socket.destroy());
    req.pipe(out);
  }

  // The data's requests so far, as {range, status}.
  dataRequests() {
    return this.requests.filter((r) => r.path.split("?")[0].endsWith("/grostan.data"));
  }
}
