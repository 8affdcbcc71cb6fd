#!/usr/bin/env bash
# Installs the Debian packages the build and the tests need; does nothing when all are present.
set -euo pipefail

packages=(
  cmake ninja-build g++ pkg-config ccache
  qt6-base-dev qt6-base-dev-tools libqt6sql6-sqlite
  libpugixml-dev libpcre2-dev libsimpleini-dev libsqlite3-dev
  libacl1-dev libattr1-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  libx11-dev
  xvfb openbox # a real X server with a window manager in the real-screen tests
  dbus-daemon dbus-bin at-spi2-core # a session bus with the accessibility bus in the desktop tests
  exfatprogs exfat-fuse # a real exFAT stick in the save tests
  # live shares on loopback in the save tests: SMB, SFTP and WebDAV servers and their FUSE clients
  fuse3 samba smbnetfs openssh-server openssh-client sshfs rclone davfs2
)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

# Installing packages needs root: as root directly, else through sudo.
sudo_cmd=()
if [ "$(id -u)" -ne 0 ]; then
  if ! command -v sudo >/dev/null 2>&1; then
    echo "setup: these packages are missing: ${missing[*]}" >&2
    echo "setup: installing them needs root, and this account is not root and has no sudo;" >&2
    echo "setup: as root run: apt-get update && apt-get install ${missing[*]}" >&2
    exit 1
  fi
  sudo_cmd=(sudo)
fi
echo "setup: installing ${missing[*]}" >&2
export DEBIAN_FRONTEND=noninteractive
"${sudo_cmd[@]}" apt-get update -qq
"${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
