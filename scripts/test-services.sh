# Sourced by scripts/test.sh: starts the services the tests talk to, on this machine only, and
# exports where they are. Outside CI each is optional: a test that needs a missing one skips
# itself and the run's summary counts it. With CI=true a service this script is meant to start
# that cannot start ends the run with a message naming it.
#   TOFFOLA_TEST_PG       libpq URL of a PostgreSQL database to use; when set none is started
#   TOFFOLA_PG_BIN        folder of the PostgreSQL programs (default: the newest installed)
#   TOFFOLA_TEST_PG_PORT  port of the started cluster (default: a random one)
#   DISPLAY               an X display to use; when unset an Xvfb display is started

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

# SERVICE REASON [LOG]: the service could not start. Fatal under CI, else its tests skip.
toffola_service_failed() {
  if [ -n "${3:-}" ] && [ -s "$3" ]; then tail -n 20 "$3" >&2; fi
  if [ "${CI:-}" = true ]; then
    echo "error: $1 could not start ($2); CI runs every test, so the run stops here" >&2
    exit 1
  fi
  echo "warning: $1 could not start ($2); the tests that need it will skip" >&2
}

toffola_start_pg() {
  toffola_pg_dir="$toffola_services_dir/pg"
  local port=${TOFFOLA_TEST_PG_PORT:-$((20000 + RANDOM % 20000))}
  mkdir -p "$toffola_pg_dir"
  [ "$(id -u)" -ne 0 ] || chown postgres "$toffola_pg_dir"
  if ! toffola_as_pg "$toffola_pg_bin/initdb" -D "$toffola_pg_dir" -U toffola --auth=trust \
       >"$toffola_services_dir/initdb.log" 2>&1; then
    toffola_service_failed PostgreSQL "initdb failed" "$toffola_services_dir/initdb.log"
    return
  fi
  if ! toffola_as_pg "$toffola_pg_bin/pg_ctl" -D "$toffola_pg_dir" -w -l "$toffola_pg_dir/server.log" \
       -o "-p $port -k $toffola_pg_dir -c listen_addresses=127.0.0.1 -c fsync=off -c max_connections=200" \
       start >/dev/null 2>&1; then
    toffola_service_failed PostgreSQL "the server did not start on 127.0.0.1:$port" "$toffola_pg_dir/server.log"
    return
  fi
  if ! toffola_as_pg "$toffola_pg_bin/createdb" -h 127.0.0.1 -p "$port" -U toffola toffola_test \
       >"$toffola_services_dir/createdb.log" 2>&1; then
    toffola_service_failed PostgreSQL "createdb failed" "$toffola_services_dir/createdb.log"
    return
  fi
  export TOFFOLA_TEST_PG="postgresql://toffola@127.0.0.1:$port/toffola_test"
  echo "PostgreSQL for tests at $TOFFOLA_TEST_PG"
}

toffola_start_xvfb() {
  if ! command -v Xvfb >/dev/null 2>&1; then
    toffola_service_failed Xvfb "no Xvfb program on PATH"
    return
  fi
  # Xvfb picks a free display itself and writes its number once it accepts connections.
  Xvfb -displayfd 1 -screen 0 1280x1024x24 -nolisten tcp \
    >"$toffola_services_dir/xvfb.display" 2>"$toffola_services_dir/xvfb.log" &
  toffola_xvfb_pid=$!
  local display=""
  for _ in $(seq 1 200); do
    display=$(head -n 1 "$toffola_services_dir/xvfb.display")
    if [ -n "$display" ] || ! kill -0 "$toffola_xvfb_pid" 2>/dev/null; then break; fi
    sleep 0.05
  done
  if [ -z "$display" ]; then
    local reason="no display within 10 s"
    kill -0 "$toffola_xvfb_pid" 2>/dev/null || reason="it exited"
    toffola_service_failed Xvfb "$reason" "$toffola_services_dir/xvfb.log"
    return
  fi
  export DISPLAY=":$display"
  echo "Xvfb for tests at $DISPLAY"
}

if [ -z "${TOFFOLA_TEST_PG:-}" ]; then
  toffola_pg_bin=${TOFFOLA_PG_BIN:-$(ls -d /usr/lib/postgresql/*/bin 2>/dev/null | sort -V | tail -n 1)}
  if [ -z "$toffola_pg_bin" ] || [ ! -x "$toffola_pg_bin/initdb" ]; then
    toffola_service_failed PostgreSQL "no initdb in ${toffola_pg_bin:-/usr/lib/postgresql/*/bin}"
  else
    toffola_start_pg
  fi
fi

if [ -z "${DISPLAY:-}" ]; then toffola_start_xvfb; fi
