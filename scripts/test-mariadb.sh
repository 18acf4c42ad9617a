# A private MariaDB server for the tests: its own data folder, socket and
# loopback port. Sourced by test.sh: start_test_mariadb <folder>; stop_test_mariadb.
# Exports EDITOR_TEST_MYSQL_{HOST,PORT,USER,PASSWORD,DATABASE,SOCKET} for the tests.

start_test_mariadb() {
  local base=$1
  rm -rf "$base"
  mkdir -p "$base/data"
  local port
  port=$(python3 -c 'import socket; s=socket.socket(); s.bind(("127.0.0.1",0)); print(s.getsockname()[1]); s.close()')
  TEST_MARIADB_SOCKET=$base/mysqld.sock
  mariadb-install-db --user="$(id -un)" --datadir="$base/data" --auth-root-authentication-method=socket \
    --skip-test-db >"$base/install.log" 2>&1 || { cat "$base/install.log"; return 1; }
  mariadbd --no-defaults --user="$(id -un)" --datadir="$base/data" --socket="$TEST_MARIADB_SOCKET" \
    --port="$port" --bind-address=127.0.0.1 --pid-file="$base/mysqld.pid" \
    --log-error="$base/error.log" --skip-name-resolve --innodb-buffer-pool-size=64M &
  TEST_MARIADB_PID=$!
  local i
  for i in $(seq 1 100); do
    if mariadb-admin --no-defaults --socket="$TEST_MARIADB_SOCKET" -uroot ping >/dev/null 2>&1; then
      break
    fi
    if ! kill -0 "$TEST_MARIADB_PID" 2>/dev/null; then
      cat "$base/error.log"
      return 1
    fi
    sleep 0.2
  done
  local password
  password=$(head -c 12 /dev/urandom | od -An -tx1 | tr -d ' \n')
  mariadb --no-defaults --socket="$TEST_MARIADB_SOCKET" -uroot <<SQL
CREATE DATABASE editor_test;
CREATE USER 'editor_test'@'127.0.0.1' IDENTIFIED BY '$password';
GRANT ALL PRIVILEGES ON *.* TO 'editor_test'@'127.0.0.1';
FLUSH PRIVILEGES;
SQL
  export EDITOR_TEST_MYSQL_HOST=127.0.0.1
  export EDITOR_TEST_MYSQL_PORT=$port
  export EDITOR_TEST_MYSQL_USER=editor_test
  export EDITOR_TEST_MYSQL_PASSWORD=$password
  export EDITOR_TEST_MYSQL_DATABASE=editor_test
  export EDITOR_TEST_MYSQL_SOCKET=$TEST_MARIADB_SOCKET
  echo "MariaDB test server on 127.0.0.1:$port"
}

stop_test_mariadb() {
  if [ -n "${TEST_MARIADB_PID:-}" ] && kill -0 "$TEST_MARIADB_PID" 2>/dev/null; then
    kill "$TEST_MARIADB_PID" 2>/dev/null || true
    wait "$TEST_MARIADB_PID" 2>/dev/null || true
  fi
  TEST_MARIADB_PID=
}
