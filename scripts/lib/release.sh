# What scripts/package and the release checks share: the version, and the
# checks every Debian package must pass.
# Usage: . scripts/lib/release.sh

# The project's version, from CMakeLists.txt.
project_version() {
  sed -n 's/^project(pomrel VERSION \([0-9.]*\) .*/\1/p' CMakeLists.txt
}

# The Debian revision of debian/changelog's newest entry, which must be of
# the project's version.
debian_revision() {  # debian_revision VERSION
  local entry
  entry="$(dpkg-parsechangelog -l debian/changelog -S Version)"
  if [ "${entry%-*}" != "$1" ]; then
    echo "debian/changelog's newest entry is $entry, not of version $1 (CMakeLists.txt)" >&2
    return 1
  fi
  echo "${entry##*-}"
}

# lintian with no error and no warning, and the desktop entry and the
# AppStream metadata as their validators want them.
check_debian_packages() {  # check_debian_packages DEB...
  local unpacked deb
  lintian --pedantic -I --fail-on error,warning "$@" ||
    { echo "package: lintian found errors or warnings" >&2; return 1; }
  unpacked="$(mktemp -d)"
  for deb in "$@"; do dpkg-deb -x "$deb" "$unpacked"; done
  desktop-file-validate "$unpacked"/usr/share/applications/*.desktop ||
    { echo "package: desktop-file-validate refused the desktop entry" >&2; return 1; }
  appstreamcli validate --pedantic --no-net "$unpacked"/usr/share/metainfo/*.metainfo.xml ||
    { echo "package: appstreamcli refused the AppStream metadata" >&2; return 1; }
  rm -rf "$unpacked"
}
