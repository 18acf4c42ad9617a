# A private NATS server with two grid workers for the tests, on loopback.
# Sourced by test.sh: start_test_nats <folder> <jl-worker> <engine>;
# stop_test_nats. Exports EDITOR_TEST_NATS_URL for the tests.

start_test_nats() {
  local base=$1 worker=$2 engine=$3
  rm -rf "$base"
  mkdir -p "$base"
  local port
  port=$(python3 -c 'import socket; s=socket.socket(); s.bind(("127.0.0.1",0)); print(s.getsockname()[1]); s.close()')
  nats-server -a 127.0.0.1 -p "$port" -l "$base/nats.log" &
  TEST_NATS_PIDS=($!)
  local url=nats://127.0.0.1:$port
  local i n
  for n in 1 2; do
    for i in $(seq 1 50); do
      "$worker" --nats "$url" --engine "$engine" --slots 1 --name "test-worker-$n" \
        >"$base/worker-$n.log" 2>&1 &
      local pid=$!
      sleep 0.2
      if kill -0 "$pid" 2>/dev/null; then
        TEST_NATS_PIDS+=("$pid")
        break
      fi
    done
  done
  if [ ${#TEST_NATS_PIDS[@]} -ne 3 ]; then
    cat "$base"/*.log
    return 1
  fi
  export EDITOR_TEST_NATS_URL=$url
  echo "NATS test server on 127.0.0.1:$port with two workers"
}

stop_test_nats() {
  local pid
  for pid in "${TEST_NATS_PIDS[@]:-}"; do
    [ -n "$pid" ] && kill "$pid" 2>/dev/null || true
  done
  for pid in "${TEST_NATS_PIDS[@]:-}"; do
    [ -n "$pid" ] && wait "$pid" 2>/dev/null || true
  done
  TEST_NATS_PIDS=()
}
