# Installs the Debian packages the project needs, only those that are missing.
# Sourced by run.sh and test.sh: ensure_packages [extra packages...]

EDITOR_PACKAGES=(
  build-essential cmake ninja-build pkg-config ccache
  libgtest-dev libgmock-dev libbenchmark-dev
  qt6-base-dev qtkeychain-qt6-dev libsqlite3-dev libmariadb-dev libtinyxml2-dev
  libsodium-dev libnats-dev nats-server
  fonts-noto-cjk
)

ensure_packages() {
  local wanted=("${EDITOR_PACKAGES[@]}" "$@")
  local missing=()
  local pkg
  for pkg in "${wanted[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q "install ok installed"; then
      missing+=("$pkg")
    fi
  done
  if [ ${#missing[@]} -gt 0 ]; then
    echo "Installing missing packages: ${missing[*]}"
    local sudo=()
    [ "$(id -u)" -eq 0 ] || sudo=(sudo)
    "${sudo[@]}" apt-get update -q
    DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y -q "${missing[@]}"
  fi
}
