#!/usr/bin/env bash
# Builds the Debian package from the build in build/ and checks it as a user
# would meet it: it installs into a scratch root and is removed cleanly, its
# installed linkforger-cli runs and names the per-user working folder, and its
# installed configurator starts under a virtual display of its own with no
# folder given and makes its per-user folders. When lintian is installed, it
# must report no error and no warning (its informational and pedantic notes
# are shown, not fatal). The package is left in build/.
set -euo pipefail
cd "$(dirname "$0")/.."
export PATH="$PATH:/usr/sbin:/sbin"

echo "Building the Debian package (log: build/cpack.log) ..."
if ! (cd build && cpack -G DEB) >build/cpack.log 2>&1; then
  tail -n 40 build/cpack.log
  echo "The package could not be built; the whole log is in build/cpack.log" >&2
  exit 1
fi
deb=$(ls -t build/linkforger_*.deb | head -n 1)
echo "Package: $deb"
depends=$(dpkg-deb -f "$deb" Depends)
echo "Depends: $depends"

scratch=$(mktemp -d)
xvfb_pid=""
cleanup() {
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null
  rm -rf "$scratch"
}
trap cleanup EXIT
fail() {
  echo "package check: $*" >&2
  exit 1
}

case "$depends" in *libqt6core6*) ;; *) fail "the dependencies lack Qt's libraries: $depends" ;; esac

if command -v lintian >/dev/null; then
  echo "lintian -I --pedantic $deb ..."
  lintian -I --pedantic --fail-on none --tag-display-limit 0 "$deb" >"$scratch/lintian.log" 2>&1 ||
    { cat "$scratch/lintian.log"; fail "lintian could not check the package"; }
  cat "$scratch/lintian.log"
  if grep -qE '^[EW]: ' "$scratch/lintian.log"; then
    fail "lintian reports errors or warnings (E: or W: above)"
  fi
  echo "lintian: no error or warning"
else
  echo "lintian is not installed: the package is not linted (tools/install-deps.sh installs it)"
fi

# A root of its own with an empty package database: the package's own
# dependencies are the system's, so they are not asked for there.
root="$scratch/root"
mkdir -p "$root/var/lib/dpkg/info" "$root/var/lib/dpkg/updates" "$root/var/lib/dpkg/triggers"
touch "$root/var/lib/dpkg/status" "$root/var/lib/dpkg/available"
dpkg_root=(dpkg --root="$root" --force-depends --force-not-root --force-script-chrootless)
"${dpkg_root[@]}" -i "$deb" >"$scratch/install.log" 2>&1 || { cat "$scratch/install.log"; fail "dpkg -i failed"; }

for file in usr/bin/linkforger usr/bin/linkforger-cli \
    usr/share/applications/example.linkforger.Linkforger.desktop \
    usr/share/metainfo/example.linkforger.Linkforger.metainfo.xml \
    usr/share/icons/hicolor/scalable/apps/linkforger.svg \
    usr/share/icons/hicolor/48x48/apps/linkforger.png \
    usr/share/icons/hicolor/256x256/apps/linkforger.png \
    usr/share/man/man1/linkforger.1.gz usr/share/man/man1/linkforger-cli.1.gz \
    usr/share/bash-completion/completions/linkforger-cli \
    usr/share/zsh/vendor-completions/_linkforger-cli \
    usr/share/fish/vendor_completions.d/linkforger-cli.fish \
    usr/share/doc/linkforger/copyright usr/share/doc/linkforger/changelog.gz; do
  [ -f "$root/$file" ] || fail "not installed: /$file"
done
for file in data/LANGUAGE/*; do
  [ -e "$file" ] || continue
  [ -f "$root/usr/share/linkforger/LANGUAGE/$(basename "$file")" ] ||
    fail "the shipped language file $(basename "$file") is not installed"
done
[ ! -e "$root/usr/bin/portable" ] || fail "the build tree's portable marker was installed"

# The installed programs, as a user without a working folder of their own.
home="$scratch/home"
mkdir -p "$home"
run_installed() {
  env -u LINKFORGER_HOME -u XDG_DATA_HOME -u XDG_CONFIG_HOME -u QT_QPA_PLATFORM \
    HOME="$home" XDG_DATA_DIRS="$root/usr/share" \
    LINKFORGER_UPDATE_URL="http://127.0.0.1:9" "$@"
}
version=$(run_installed "$root/usr/bin/linkforger-cli" --version) || fail "linkforger-cli --version failed"
expected=$'linkforger-cli 1.000\nSoftware code: VOR8A31\nWorking folder: '"$home/.local/share/linkforger"
[ "$version" = "$expected" ] || fail "linkforger-cli --version said: $version"

# The configurator on a virtual display of this script's own.
display=""
for n in $(seq 157 199); do
  if [ ! -e "/tmp/.X11-unix/X$n" ] && [ ! -e "/tmp/.X$n-lock" ]; then display=":$n"; break; fi
done
[ -n "$display" ] || fail "no free display number for Xvfb"
Xvfb "$display" -screen 0 1024x768x24 -nolisten tcp >"$scratch/xvfb.log" 2>&1 &
xvfb_pid=$!
for _ in $(seq 1 50); do [ -e "/tmp/.X11-unix/X${display#:}" ] && break; sleep 0.1; done
if ! run_installed DISPLAY="$display" timeout 60 "$root/usr/bin/linkforger" --exit-when-shown \
    >"$scratch/app.log" 2>&1; then
  cat "$scratch/app.log"
  fail "the installed configurator did not start and end by itself"
fi
for folder in PROJECTS LANGUAGE MASTER; do
  [ -d "$home/.local/share/linkforger/$folder" ] || fail "the per-user folder $folder was not made"
done
if grep -q "Cannot" "$scratch/app.log"; then cat "$scratch/app.log"; fail "the configurator reported a problem"; fi
kill "$xvfb_pid"
wait "$xvfb_pid" 2>/dev/null || true
xvfb_pid=""

"${dpkg_root[@]}" -r linkforger >"$scratch/remove.log" 2>&1 || { cat "$scratch/remove.log"; fail "dpkg -r failed"; }
left=$(cd "$root" && find . -path ./var -prune -o -type f -print)
[ -z "$left" ] || fail "files left after removal: $left"
echo "The package installs, runs and is removed cleanly"
