# Sourced by the screenshot scripts: a throw-away toffola-server on a free port with its data in
# "$work/server", and the helpers that talk to it. Needs $bin and $work; sets server_pid and url.
start_screenshot_server() {
  "$bin/server/toffola-server" --port 0 --data-dir "$work/server" --outbox "$work/outbox" \
    >"$work/server.out" 2>"$work/server.err" &
  server_pid=$!
  for _ in $(seq 1 100); do
    grep -q "listening on" "$work/server.out" 2>/dev/null && break
    sleep 0.1
  done
  url="http://$(sed -n 's/^listening on //p' "$work/server.out")/"
}
sig() { printf '%s482917' "$1" | md5sum | cut -c1-32; }
post() { curl -s --data "$2" "$url$1"; }
