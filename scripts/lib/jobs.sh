# How many jobs a build runs at once: CMake's own CMAKE_BUILD_PARALLEL_LEVEL
# when it is set, else every core. A shared machine holds the build back
# with it (CMAKE_BUILD_PARALLEL_LEVEL=2 scripts/test).
# Usage: . scripts/lib/jobs.sh; make -j "$(build_jobs)"
build_jobs() {
  local level="${CMAKE_BUILD_PARALLEL_LEVEL:-}"
  case "$level" in
    '' ) nproc ;;
    *[!0-9]* | 0 ) echo "CMAKE_BUILD_PARALLEL_LEVEL must be a number above 0, not \"$level\"" >&2; return 1 ;;
    * ) echo "$level" ;;
  esac
}
