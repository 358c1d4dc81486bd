# Installs the Debian packages the project needs, skipping the step when all are present.
# Usage: . scripts/lib/packages.sh; ensure_packages PACKAGE...

# Installed without recommendations, so what the commands need of a package's
# recommendations is named here too: the X server's fonts (xfonts-base), which
# SDL's message boxes draw their text with.
#
# What the presentation is built and run with (scripts/run): the compilers,
# the libraries, and for a machine without a display the X server, the
# screenshot (ImageMagick's import) and the sound file (sox).
POMREL_BASE_PACKAGES="build-essential cmake pkg-config
  libjpeg62-turbo-dev libpng-dev zlib1g-dev
  libgl1-mesa-dev libglu1-mesa-dev libgl1-mesa-dri
  libsdl2-dev libopenmpt-dev libx11-dev libxcb1-dev libxrandr-dev
  xvfb xauth xfonts-base imagemagick sox"

# What the Windows program is built with (scripts/build-windows); the Win32
# conformance suite for Windows is built from GoogleTest's sources, and git
# gives the commit times the zip and the libraries' build dates take.
POMREL_WINDOWS_BUILD_PACKAGES="g++-mingw-w64-x86-64-posix g++-mingw-w64-i686-posix
  libz-mingw-w64-dev nasm make zip libgtest-dev git"

# What the test programs are built with (scripts/test, and scripts/fuzz for
# the fixtures it seeds from): GoogleTest, EGL for the offscreen upload tests,
# XFixes for the pointer checks and stb_image, one of the differential
# check's reference decoders.
POMREL_TEST_BUILD_PACKAGES="libgtest-dev libgmock-dev libegl-dev libxfixes-dev libstb-dev"

# What only running the tests needs: the X tools that drive and read the
# displays (xrandr among them), a real X server with real display modes
# (Xorg and its dummy video driver), the X server of a Wayland desktop
# (weston with XWayland), the window managers of two desktops (openbox, and
# Xfce's xfwm4 on a session bus of its own), a desktop's panel (tint2), two real sound servers
# (PulseAudio, with parec and paplay, and PipeWire with its PulseAudio
# service and WirePlumber, as GNOME has it) and the load of a busy machine
# (stress-ng), openmpt123 to check the module and render it, libjpeg-turbo's
# djpeg to decode CMYK JPEGs as a reference, strace to
# signal a tool at a chosen system call, Wine to run the Windows program,
# unzip for its package and clang-format for the layout check. (Debian's 32-bit Wine installs here but
# cannot run: these machines' kernels run no 32-bit programs, so the 32-bit
# program is linked, not run.)
POMREL_PIPEWIRE_PACKAGES="pipewire pipewire-bin pipewire-pulse wireplumber dbus-daemon"
POMREL_TEST_PACKAGES="x11-utils x11-xserver-utils xdotool
  xserver-xorg-core xserver-xorg-video-dummy weston xwayland openbox xfwm4 tint2 dbus-daemon
  pulseaudio pulseaudio-utils $POMREL_PIPEWIRE_PACKAGES stress-ng
  openmpt123 libjpeg-turbo-progs strace wine64 unzip clang-format"

# What the release files are made and checked with (scripts/package): the
# Debian package's tools, its checks, and the folder copy it builds from.
POMREL_PACKAGE_PACKAGES="debhelper dpkg-dev lintian desktop-file-utils appstream git tar"

# What checking the installed package needs besides the presentation's base
# (scripts/check-install), and what shows where two builds differ
# (scripts/check-reproducible).
POMREL_INSTALL_CHECK_PACKAGES="man-db"
POMREL_REPRODUCIBLE_CHECK_PACKAGES="diffoscope-minimal"

ensure_packages() {
  local missing=()
  local p
  for p in "$@"; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
      missing+=("$p")
    fi
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  echo "installing: ${missing[*]}"
  local sudo=""
  [ "$(id -u)" -ne 0 ] && sudo="sudo"
  $sudo apt-get update -qq || return 1
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}" || return 1
}
