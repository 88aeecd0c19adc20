# Sourced by scripts/test.sh: starts the services the tests talk to, on this machine only, and
# exports where they are. Each is optional; a test that needs a missing one skips itself.
#   TOFFOLA_TEST_PG   libpq URL of a throw-away PostgreSQL cluster
#   DISPLAY           an Xvfb display when none is set

toffola_services_dir=$(mktemp -d /tmp/toffola-services.XXXXXX)
chmod 755 "$toffola_services_dir"

toffola_stop_services() {
  if [ -n "${toffola_pg_dir:-}" ] && [ -f "$toffola_pg_dir/postmaster.pid" ]; then
    toffola_as_pg "$toffola_pg_bin/pg_ctl" -D "$toffola_pg_dir" -m immediate stop >/dev/null 2>&1 || true
  fi
  if [ -n "${toffola_xvfb_pid:-}" ]; then kill "$toffola_xvfb_pid" 2>/dev/null || true; fi
  rm -rf "$toffola_services_dir"
}
trap toffola_stop_services EXIT

toffola_as_pg() {
  if [ "$(id -u)" -eq 0 ]; then runuser -u postgres -- "$@"; else "$@"; fi
}

toffola_pg_bin=$(ls -d /usr/lib/postgresql/*/bin 2>/dev/null | sort -V | tail -n 1)
if [ -z "${TOFFOLA_TEST_PG:-}" ] && [ -n "$toffola_pg_bin" ] && [ -x "$toffola_pg_bin/initdb" ]; then
  toffola_pg_dir="$toffola_services_dir/pg"
  toffola_pg_port=$((20000 + RANDOM % 20000))
  mkdir -p "$toffola_pg_dir"
  [ "$(id -u)" -ne 0 ] || chown postgres "$toffola_pg_dir"
  if toffola_as_pg "$toffola_pg_bin/initdb" -D "$toffola_pg_dir" -U toffola --auth=trust >"$toffola_services_dir/initdb.log" 2>&1 &&
     toffola_as_pg "$toffola_pg_bin/pg_ctl" -D "$toffola_pg_dir" -w -l "$toffola_pg_dir/server.log" \
       -o "-p $toffola_pg_port -k $toffola_pg_dir -c listen_addresses=127.0.0.1 -c fsync=off -c max_connections=200" \
       start >/dev/null; then
    toffola_as_pg "$toffola_pg_bin/createdb" -h 127.0.0.1 -p "$toffola_pg_port" -U toffola toffola_test
    export TOFFOLA_TEST_PG="postgresql://toffola@127.0.0.1:$toffola_pg_port/toffola_test"
    echo "PostgreSQL for tests at $TOFFOLA_TEST_PG"
  else
    echo "PostgreSQL could not start; its tests will skip" >&2
    cat "$toffola_services_dir/initdb.log" >&2 || true
  fi
fi

if [ -z "${DISPLAY:-}" ] && command -v Xvfb >/dev/null 2>&1; then
  toffola_display=":$((100 + RANDOM % 800))"
  Xvfb "$toffola_display" -screen 0 1280x1024x24 -nolisten tcp >"$toffola_services_dir/xvfb.log" 2>&1 &
  toffola_xvfb_pid=$!
  for _ in $(seq 1 100); do
    [ -S "/tmp/.X11-unix/X${toffola_display#:}" ] && break
    sleep 0.05
  done
  export DISPLAY="$toffola_display"
fi
