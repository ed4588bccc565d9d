#!/usr/bin/env bash
# Installs the Debian packages given as arguments that are not installed yet.
set -euo pipefail
missing=()
for package in "$@"; do
  if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$package")
  fi
done
[ ${#missing[@]} -eq 0 ] && exit 0
sudo=""
[ "$(id -u)" -ne 0 ] && sudo="sudo"

# Runs apt-get and waits for the package manager's locks instead of failing
# at once while another apt-get holds them (a machine that is updating).
# DPkg::Lock::Timeout waits for dpkg's lock; the package lists' lock that
# "update" takes is not covered by it, so a call refused for a lock is
# repeated, for ten minutes at most.
apt_get() {
  local errors attempt
  for attempt in $(seq 60); do
    if errors=$($sudo env DEBIAN_FRONTEND=noninteractive apt-get -o DPkg::Lock::Timeout=600 "$@" 2>&1 >/dev/null); then
      return 0
    fi
    grep -q "Could not get lock" <<<"$errors" || break
    echo "Waiting for the package manager's lock ($attempt)" >&2
    sleep 10
  done
  echo "$errors" >&2
  return 1
}

echo "Installing: ${missing[*]}"
apt_get update -qq
apt_get install -y -qq "${missing[@]}"
