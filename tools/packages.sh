# The Debian packages Tidewell builds and tests with, and the installer both entry scripts use.
# Sourced by ./run-tests and ./tidewell.

# The program and its module, man page and completion, and the web part (the HTTP server:
# Boost.Beast on Boost.Asio, header-only from libboost-dev). The page's own tests run under node.
# The names a project may not take are listed from the JDKs' classes (jimage) by a Python script.
# GoogleTest and Google Benchmark are only needed for the tests (./run-tests turns them on). The
# Java tests show AWT windows under xvfb, so they need openjdk-17-jre beside the headless JDK: it
# holds the X11 part of AWT (libawt_xawt.so). lintian checks the Debian package,
# python3-jsonschema checks the --json form against its schema, strace which writes are
# flushed to the disk, and patch applies update's dry-run diff.
BUILD_PACKAGES=(cmake g++ make pkg-config libncurses-dev nlohmann-json3-dev scdoc
  libboost-dev python3 openjdk-17-jdk-headless)
# The Windows build: Debian's MinGW-w64 cross compiler (posix threads) and Wine with its fonts to
# run its tests in a virtual X server, xdotool to give its windows input, and nsis to make its
# installer (cpack -G NSIS).
WINDOWS_PACKAGES=(g++-mingw-w64-x86-64-posix binutils-mingw-w64-x86-64 wine64 wine fonts-wine xdotool nsis)
TEST_PACKAGES=("${BUILD_PACKAGES[@]}" googletest libgtest-dev libgmock-dev libbenchmark-dev clang
  libclang-rt-14-dev openjdk-17-jre python3-aiosmtpd xvfb xauth tmux hyperfine time git dpkg-dev
  man-db chromium chromium-driver python3-selenium nodejs lintian python3-jsonschema strace patch
  "${WINDOWS_PACKAGES[@]}")
# docs/windows/screenshots.py takes the pictures of the Windows build's window with ImageMagick.
TEST_PACKAGES+=(imagemagick)
# Browser-side JavaScript the web tests inject into the page, from the npm registry.
NPM_PACKAGES=(axe-core@4)

# The programs of each list, checked one by one on a machine without dpkg.
BUILD_TOOLS=(cmake g++ make pkg-config scdoc python3)
TEST_TOOLS=("${BUILD_TOOLS[@]}" clang++ javac java Xvfb tmux hyperfine man git chromium chromedriver node npm strace patch
  x86_64-w64-mingw32-g++-posix x86_64-w64-mingw32-windres wine xdotool makensis)

# Says which of the programs are missing and fails when one is: a machine without dpkg gets its
# tools some other way, and the build itself reports a missing library.
check_tools() {
  local missing=() tool
  for tool in "$@"; do
    command -v "$tool" >/dev/null 2>&1 || missing+=("$tool")
  done
  [[ ${#missing[@]} -eq 0 ]] && return 0
  echo "tidewell: this machine has no dpkg, and these programs are missing: ${missing[*]}" >&2
  echo "tidewell: install them with the system's package manager (on Debian: the packages listed in tools/packages.sh)" >&2
  return 1
}

# Installs the packages of the list that are missing; apt-get update runs only when one is.
install_missing_packages() {
  local missing=() package
  for package in "$@"; do
    dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'install ok installed' ||
      missing+=("$package")
  done
  [[ ${#missing[@]} -eq 0 ]] && return 0
  echo "Installing missing packages (apt-get, as root or through sudo): ${missing[*]}" >&2
  local sudo=()
  [[ $(id -u) -ne 0 ]] && sudo=(sudo)
  "${sudo[@]}" apt-get update -qq
  DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y -qq --no-install-recommends \
    "${missing[@]}" >/dev/null
}

# The packages of a list through dpkg and apt-get, or on a machine without dpkg the list's
# programs: ensure_tools BUILD or ensure_tools TEST.
ensure_tools() {
  local packages="${1}_PACKAGES[@]" tools="${1}_TOOLS[@]"
  if command -v dpkg-query >/dev/null 2>&1; then
    install_missing_packages "${!packages}"
  else
    check_tools "${!tools}"
  fi
}

# Installs NPM_PACKAGES into FOLDER (the web tests look in BUILD/npm) unless they are there. npm
# itself comes from Debian's package unless the machine has one already (Node.js's own packages
# bring theirs, which Debian's would conflict with).
ensure_npm_packages() {
  local folder=$1
  [[ -f $folder/node_modules/axe-core/axe.min.js ]] && return 0
  command -v npm >/dev/null 2>&1 || install_missing_packages npm || return 1
  mkdir -p "$folder" && npm install --no-audit --no-fund --silent --prefix "$folder" "${NPM_PACKAGES[@]}"
}
