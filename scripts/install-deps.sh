#!/usr/bin/env bash
# Installs the Debian packages listed in deps/debian-packages.txt that are missing, saying
# which ones and showing apt's progress while it works. Prints one line and touches nothing
# when everything is already there.
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
mapfile -t wanted < <(grep -vE '^\s*(#|$)' "$here/deps/debian-packages.txt")
missing=()
for p in "${wanted[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done
if [ ${#missing[@]} -eq 0 ]; then
  echo "install-deps: all ${#wanted[@]} Debian packages are installed"
  exit 0
fi
echo "install-deps: ${#missing[@]} of ${#wanted[@]} Debian packages are missing:"
printf '  %s\n' "${missing[@]}"
sudo_cmd=()
if [ "$(id -u)" -ne 0 ]; then
  sudo_cmd=(sudo)
  echo "install-deps: installing them with sudo (it may ask for your password)"
fi
export DEBIAN_FRONTEND=noninteractive
echo "install-deps: updating the package lists (apt-get update)"
"${sudo_cmd[@]}" apt-get update -q
echo "install-deps: installing (apt-get install)"
# apt's own lines ("Unpacking ...", "Setting up ...") show each package as it goes in.
"${sudo_cmd[@]}" apt-get install -y -q --no-install-recommends "${missing[@]}"
echo "install-deps: done"
