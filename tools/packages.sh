# The Debian packages Tidewell builds and tests with, and the installer both entry scripts use.
# Sourced by ./run-tests and ./tidewell.

# Configuring the tree looks for GoogleTest and Google Benchmark too, so building the program
# needs them. The names a project may not take are listed from a JDK's classes (jimage) by a
# Python script. The Java tests show AWT windows under xvfb, so they need openjdk-17-jre beside
# the headless JDK: it holds the X11 part of AWT (libawt_xawt.so).
BUILD_PACKAGES=(cmake g++ make pkg-config libcli11-dev libncurses-dev googletest libgtest-dev
  libgmock-dev libbenchmark-dev python3 openjdk-17-jdk-headless libgit2-dev)
TEST_PACKAGES=("${BUILD_PACKAGES[@]}" clang libclang-rt-14-dev openjdk-17-jre
  python3-aiosmtpd xvfb xauth tmux hyperfine git)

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
