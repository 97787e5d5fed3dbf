# The Debian packages Tidewell builds and tests with, and the installer both entry scripts use.
# Sourced by ./run-tests and ./tidewell.

# Configuring the tree looks for GoogleTest and Google Benchmark too, so building the program
# needs them.
BUILD_PACKAGES=(cmake g++ make pkg-config libcli11-dev libncurses-dev googletest libgtest-dev
  libgmock-dev libbenchmark-dev libcpp-httplib-dev nlohmann-json3-dev)
TEST_PACKAGES=("${BUILD_PACKAGES[@]}" clang libclang-rt-14-dev openjdk-17-jdk-headless python3
  python3-aiosmtpd xvfb xauth tmux hyperfine chromium chromium-driver python3-selenium)

# Installs the packages of the list that are missing; apt-get update runs only when one is.
install_missing_packages() {
  local missing=() package
  for package in "$@"; do
    dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'install ok installed' ||
      missing+=("$package")
  done
  [[ ${#missing[@]} -eq 0 ]] && return 0
  echo "Installing missing packages: ${missing[*]}" >&2
  local sudo=()
  [[ $(id -u) -ne 0 ]] && sudo=(sudo)
  "${sudo[@]}" apt-get update -qq
  DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y -qq --no-install-recommends \
    "${missing[@]}" >/dev/null
}
