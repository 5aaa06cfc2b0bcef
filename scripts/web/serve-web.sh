# Sourced by the web scripts: starts grostan-server --web build/web on a free
# loopback port with a throw-away table, sets $web_url, and stops the server
# when the calling script ends.   serve_web WORK_DIR
serve_web() {
  local work="$1"
  build/server/grostan-server --port 0 --rate 0 --db "$work/scores.sqlite" --web build/web \
    2>"$work/server.log" &
  web_server_pid=$!
  trap 'kill "$web_server_pid" 2>/dev/null; wait "$web_server_pid" 2>/dev/null || true' EXIT
  for _ in $(seq 100); do
    web_url="$(grep -o 'listening on http://[^ ]*' "$work/server.log" | cut -d' ' -f3 || true)"
    [ -n "$web_url" ] && return 0
    kill -0 "$web_server_pid" 2>/dev/null || break
    sleep 0.1
  done
  echo "serve-web: the server did not start:" >&2
  cat "$work/server.log" >&2
  return 1
}
