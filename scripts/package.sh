#!/usr/bin/env bash
# Builds the Debian packages from a build folder (default: the tests' own,
# build-tests, which scripts/test.sh has built) and checks them: unpacked
# into a temporary folder, hivepad-reg runs and answers --version, the
# desktop entry validates, every file is where the desktop and man expect
# it, and the command-line package depends on no Qt.
#   scripts/package.sh [BUILD_DIR] [--install]
# --install also installs both packages with dpkg, checks the installed
# programs, and purges them again (as root, or with sudo).
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"
install_missing_packages

dir="$HIVEPAD_ROOT/build-tests"
install=0
for arg in "$@"; do
  case "$arg" in
    --install) install=1 ;;
    *) dir=$arg ;;
  esac
done
[ -f "$dir/CPackConfig.cmake" ] || build_project "$dir" -DCMAKE_BUILD_TYPE=Release

packages="$dir/packages"
rm -rf "$packages"
(cd "$dir" && cpack -G DEB -B "$packages" >/dev/null)
editor=$(ls "$packages"/hivepad_*.deb)
cli=$(ls "$packages"/hivepad-reg_*.deb)

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() {
  echo "package check: $*" >&2
  exit 1
}
# The version the programs say: the package's, major and minor.
full_version=$(sed -n 's/^set(CPACK_PACKAGE_VERSION "\(.*\)")$/\1/p' "$dir/CPackConfig.cmake")
short_version=${full_version%.*}
[ -n "$short_version" ] || fail "no package version in $dir/CPackConfig.cmake"

dpkg -x "$editor" "$work/editor"
dpkg -x "$cli" "$work/cli"

# The command-line tool: its files, its version, a change and a query.
for f in usr/bin/hivepad-reg usr/share/man/man1/hivepad-reg.1.gz \
         usr/share/bash-completion/completions/hivepad-reg usr/share/doc/hivepad-reg/copyright; do
  [ -f "$work/cli/$f" ] || fail "hivepad-reg package lacks $f"
done
version=$("$work/cli/usr/bin/hivepad-reg" --version) || fail "hivepad-reg --version failed"
[ "$version" = "hivepad-reg $short_version" ] || fail "hivepad-reg --version says '$version'"
registry="$work/registry.db"
"$work/cli/usr/bin/hivepad-reg" --registry "$registry" set 'HKLM\Comm' Mtu --type REG_DWORD --data 1500
[ "$("$work/cli/usr/bin/hivepad-reg" --registry "$registry" query 'HKLM\Comm' --value Mtu)" != "" ] ||
  fail "the unpacked hivepad-reg did not keep a value"
depends=$(dpkg-deb -f "$cli" Depends)
echo "hivepad-reg depends on: $depends"
if grep -qiE 'qt|libgl|libegl|libopengl|dbus|libx11|libxcb' <<<"$depends"; then
  fail "hivepad-reg depends on a windowing library: $depends"
fi
grep -q libsqlite3 <<<"$depends" || fail "hivepad-reg does not depend on SQLite: $depends"
if ldd "$work/cli/usr/bin/hivepad-reg" | grep -qiE 'libQt|libGL|libEGL|libOpenGL|libdbus'; then
  fail "the unpacked hivepad-reg loads a windowing library"
fi
bash -n "$work/cli/usr/share/bash-completion/completions/hivepad-reg" ||
  fail "the bash completion does not parse"

# The editor: its files, the desktop entry and the icon it names.
for f in usr/bin/hivepad usr/share/applications/hivepad.desktop \
         usr/share/icons/hicolor/scalable/apps/hivepad.svg usr/share/man/man1/hivepad.1.gz \
         usr/share/hivepad/device/Windows/Hivepad/Contents.htm usr/share/doc/hivepad/copyright; do
  [ -f "$work/editor/$f" ] || fail "hivepad package lacks $f"
done
desktop-file-validate "$work/editor/usr/share/applications/hivepad.desktop" ||
  fail "the desktop entry does not validate"
grep -qx 'Icon=hivepad' "$work/editor/usr/share/applications/hivepad.desktop" ||
  fail "the desktop entry names another icon"
grep -q 'License: Expat' "$work/editor/usr/share/doc/hivepad/copyright" ||
  fail "the editor's copyright file has no license field"
editor_depends=$(dpkg-deb -f "$editor" Depends)
echo "hivepad depends on: $editor_depends"
grep -q libqt6widgets6 <<<"$editor_depends" || fail "hivepad does not depend on Qt Widgets"
grep -q qt6-qpa-plugins <<<"$editor_depends" || fail "hivepad does not depend on Qt's platform plugins"
for page in "$work"/editor/usr/share/man/man1/hivepad.1.gz "$work"/cli/usr/share/man/man1/hivepad-reg.1.gz; do
  warnings=$(zcat "$page" | groff -man -ww -z 2>&1) || fail "$page does not format"
  [ -z "$warnings" ] || fail "$page: $warnings"
done

if [ "$install" = 1 ]; then
  sudo=""
  [ "$(id -u)" -ne 0 ] && sudo="sudo"
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends \
    "$editor" "$cli" >/dev/null
  [ "$(/usr/bin/hivepad-reg --version)" = "hivepad-reg $short_version" ] || fail "installed hivepad-reg"
  [ "$(/usr/bin/hivepad --version)" = "Hivepad $short_version" ] || fail "installed hivepad"
  $sudo dpkg --purge hivepad hivepad-reg >/dev/null
  for f in /usr/bin/hivepad /usr/bin/hivepad-reg /usr/share/applications/hivepad.desktop \
           /usr/share/hivepad; do
    [ ! -e "$f" ] || fail "$f is left after the packages were purged"
  done
fi
echo "packages: $(basename "$editor") $(basename "$cli")"
