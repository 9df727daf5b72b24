#!/usr/bin/env bash
# The installed KALTOR. Builds the Debian package from a build folder (cpack), checks its
# control fields, its dependencies and its contents, then runs the programs from copies
# laid out as an installation and checks that they find their data:
#   - the package unpacked into a scratch root (dpkg-deb -x): kaltor-cli report --manual,
#     calculations that read the shipped data files, a user's own copy read first;
#     kaltor started from the Exec line of its .desktop entry, offscreen, and on a
#     private Xvfb, where it opens the quick tax window, which reads the shipped tax
#     scales as it opens, without a warning; and the same with the data folder taken
#     away, when the warning must come;
#   - a prefix install (cmake --install --prefix): the same files and kaltor-cli;
#   - with --chroot, a fresh Debian 12 made by debootstrap (needs the Debian mirror):
#     apt-get install ./kaltor_*.deb, kaltor-cli report --manual and a calculation, kaltor
#     offscreen from the Exec line, and the installed kaltor on the Xvfb above opening
#     the quick tax window without a warning.
#
#   tools/test-install.sh [--chroot] [BUILD]     (default: build)
set -euo pipefail
cd "$(dirname "$0")/.."
source_dir=$(pwd)

chroot_check=0
if [ "${1:-}" = "--chroot" ]; then
  chroot_check=1
  shift
fi
build=$(cd "${1:-build}" && pwd)

passed=0
failed=0
pass() { passed=$((passed + 1)); echo "ok - $1"; }
fail() { failed=$((failed + 1)); echo "FAILED - $1"; }
check() { # check NAME COMMAND...: passes when the command succeeds
  local name=$1
  shift
  if "$@"; then pass "$name"; else fail "$name"; fi
}

scratch=$(mktemp -d)
pids=()
mounts=()
cleanup() {
  for pid in "${pids[@]}"; do
    kill "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
  done
  # A mount left in the scratch folder (the X socket folder is bound into the jail) must
  # never be emptied by the removal below.
  local held=0 m
  for m in "${mounts[@]}"; do
    umount "$m" 2>/dev/null || umount -l "$m" 2>/dev/null || true
    if mountpoint -q "$m"; then held=1; fi
  done
  if [ $held = 1 ]; then
    echo "test-install: $scratch left in place: a mount in it could not be undone" >&2
  else
    rm -rf "$scratch"
  fi
}
trap cleanup EXIT

# A private home for every program run: settings, user data, runtime folder.
new_home() {
  local home=$scratch/home-$1
  mkdir -p "$home/config" "$home/data" "$home/run"
  chmod 700 "$home/run"
  echo "$home"
}
home_env() {
  echo "XDG_CONFIG_HOME=$1/config XDG_DATA_HOME=$1/data XDG_RUNTIME_DIR=$1/run LC_ALL=C.UTF-8 TZ=UTC"
}

# ---- the package ----------------------------------------------------------------------
cmake --build "$build" --target kaltor kaltor-cli kaltor-cli-full kaltor_div7ex kaltor_icons >/dev/null
(cd "$build" && cpack -G DEB -B "$scratch/package" >"$scratch/cpack.log" 2>&1) || {
  cat "$scratch/cpack.log" >&2
  echo "test-install: cpack failed" >&2
  exit 1
}
deb=$(ls "$scratch"/package/kaltor_*.deb)
echo "package: $(basename "$deb") ($(du -h "$deb" | cut -f1))"

field() { dpkg-deb -f "$deb" "$1"; }
check "package name kaltor" test "$(field Package)" = kaltor
check "package version 16.00" test "$(field Version)" = 16.00
depends=$(field Depends)
echo "Depends: $depends"
depends_names=$(tr ',|' '\n\n' <<<"$depends" | sed -E 's/\(.*//; s/ //g')
for lib in libc6 libstdc++6 libqt6core6 libqt6gui6 libqt6widgets6 libqt6printsupport6 libcurl4 qt6-qpa-plugins; do
  check "depends on $lib" grep -Fqx "$lib" <<<"$depends_names"
done
# Every dependency (one alternative of each) is installed here, at the version asked.
satisfied() {
  local group alt name op version installed ok
  IFS=',' read -ra groups <<<"$depends"
  for group in "${groups[@]}"; do
    ok=0
    IFS='|' read -ra alts <<<"$group"
    for alt in "${alts[@]}"; do
      read -r name op version <<<"$(sed -E 's/^ *([^ (]+) *(\(([<>=]+) *([^)]+)\))? *$/\1 \3 \4/' <<<"$alt")"
      installed=$(dpkg-query -W -f='${Version}' "$name" 2>/dev/null) || continue
      [ -n "$installed" ] || continue
      if [ -z "$op" ] || dpkg --compare-versions "$installed" "$op" "$version"; then ok=1; fi
    done
    if [ $ok = 0 ]; then
      echo "  not satisfied here: $group" >&2
      return 1
    fi
  done
}
check "every dependency is satisfied on this Debian" satisfied

dpkg-deb -c "$deb" | awk '{print $NF}' | sed 's|^\./|/|' >"$scratch/contents"
contains() { grep -qx "$1" "$scratch/contents"; }
for f in /usr/bin/kaltor /usr/bin/kaltor-cli /usr/lib/kaltor/kaltor-cli-full /usr/share/kaltor/div7ex.pdf /usr/share/applications/kaltor.desktop \
         /usr/share/icons/hicolor/scalable/apps/kaltor.svg /usr/share/icons/hicolor/48x48/apps/kaltor.png; do
  check "package holds $f" contains "$f"
done
# Every file of data/ (the help pages among them) is shipped in share/kaltor.
missing_data=$(cd data && find . -type f | sed 's|^\./|/usr/share/kaltor/|' | while read -r f; do contains "$f" || echo "$f"; done)
check "package holds every file of data/" test -z "$missing_data"
[ -z "$missing_data" ] || echo "  missing: $missing_data"

root=$scratch/root
dpkg-deb -x "$deb" "$root"
desktop=$root/usr/share/applications/kaltor.desktop
if command -v desktop-file-validate >/dev/null; then
  check "the .desktop entry is valid" desktop-file-validate "$desktop"
fi
# The help contents and list of windows are shipped as the build writes them, lists filled in.
check "the shipped help lists are filled in" \
  bash -c "! grep -q '<!-- help ' '$root/usr/share/kaltor/help/index.html' '$root/usr/share/kaltor/help/windows.html' &&
           grep -q 'href=\"division7a.html\"' '$root/usr/share/kaltor/help/index.html' &&
           grep -q '<code>frmdiv7</code>' '$root/usr/share/kaltor/help/windows.html'"
check "the .desktop entry names the icon" grep -qx 'Icon=kaltor' "$desktop"
check "the PNG icon is a 48x48 image" bash -c "file '$root/usr/share/icons/hicolor/48x48/apps/kaltor.png' | grep -q '48 x 48'"

# ---- kaltor-cli from the unpacked package ---------------------------------------------
# Started by name through PATH from another folder, as a user would.
cli() { # cli HOME ARGS...
  local home=$1
  shift
  (cd "$scratch" && env PATH="$root/usr/bin:$PATH" $(home_env "$home") kaltor-cli "$@")
}
home=$(new_home cli)
if cli "$home" report --manual >"$scratch/manual.txt" 2>"$scratch/manual.err"; then
  pass "kaltor-cli report --manual runs from the package"
else
  fail "kaltor-cli report --manual runs from the package"
  cat "$scratch/manual.err"
fi
check "the manual is the shipped one" grep -q '16. DIVISION 7A LOANS' "$scratch/manual.txt"

cat >"$scratch/tax.ini" <<'EOF'
[TaxCase]
periodIncome=1000
taxYear=2027
EOF
cli "$home" solve "$scratch/tax.ini" >"$scratch/tax.out" 2>&1 || true
check "a pay packet is taxed by the shipped tax scales" grep -qx 'netTaxPayable=138' "$scratch/tax.out"
# A PDF is written by the printing part in usr/lib/kaltor, which finds the same data.
cli "$home" report "$scratch/tax.ini" --pdf "$scratch/tax.pdf" >"$scratch/tax-pdf.err" 2>&1 || true
check "kaltor-cli --pdf runs its printing part from the package" \
  bash -c "[ \"\$(head -c 5 '$scratch/tax.pdf')\" = %PDF- ] && pdftotext '$scratch/tax.pdf' - | grep -q '138'"
cli "$home" solve "$source_dir/tools/div7ex.ini" >"$scratch/div7a.out" 2>&1 || true
check "a Division 7A case takes the shipped benchmark rates" grep -qx 'minimumRepayment=40205.65' "$scratch/div7a.out"
# A user's own copy of a data file is read before the shipped one.
mkdir -p "$home/data/kaltor"
sed 's/^2027,8.77,/2027,9.00,/' "$root/usr/share/kaltor/DIV7ARATES.CSV" >"$home/data/kaltor/DIV7ARATES.CSV"
cli "$home" solve "$source_dir/tools/div7ex.ini" >"$scratch/div7a-user.out" 2>&1 || true
check "the user's copy of the rates is read first" grep -qx 'currentRate=9' "$scratch/div7a-user.out"
check "the shipped rates are left as they were" grep -q '^2027,8.77,' "$root/usr/share/kaltor/DIV7ARATES.CSV"

# ---- kaltor from its .desktop entry ----------------------------------------------------
exec_line=$(sed -n 's/^Exec=//p' "$desktop" | head -1 | sed -E 's/ *%[fFuUdDnNickvm]//g')
check "the Exec line starts kaltor" test "$(awk '{print $1}' <<<"$exec_line")" = kaltor

# start_kaltor NAME HOME PLATFORM [ENV...]: the Exec line in the background; prints its pid
start_kaltor() {
  local name=$1 home=$2 platform=$3
  shift 3
  (cd "$scratch" && exec env PATH="$root/usr/bin:$PATH" $(home_env "$home") QT_QPA_PLATFORM="$platform" \
     CUPS_SERVER="$scratch/no-cups.sock" "$@" sh -c "exec $exec_line") >"$scratch/$name.out" 2>"$scratch/$name.err" &
  echo $!
}
stop_kaltor() {
  kill -TERM "$1" 2>/dev/null || true
  for _ in $(seq 50); do kill -0 "$1" 2>/dev/null || break; sleep 0.1; done
  kill -KILL "$1" 2>/dev/null || true
  wait "$1" 2>/dev/null || true
}

home=$(new_home offscreen)
pid=$(start_kaltor offscreen "$home" offscreen)
pids+=("$pid")
sleep 3
if kill -0 "$pid" 2>/dev/null; then
  pass "kaltor starts offscreen from the .desktop Exec line and keeps running"
else
  fail "kaltor starts offscreen from the .desktop Exec line and keeps running"
  cat "$scratch/offscreen.err"
fi
stop_kaltor "$pid"
check "kaltor made its settings in the user's folders" test -f "$home/config/kaltor/QUOREL.INI"
# Qt's offscreen platform names what it cannot do (window size hints); nothing else may be said.
grep -v 'This plugin does not support' "$scratch/offscreen.err" >"$scratch/offscreen.warnings" || true
check "kaltor wrote no warning" test ! -s "$scratch/offscreen.warnings"
cat "$scratch/offscreen.warnings"

# On an X server: the windows that read the shipped files as they open.
if command -v Xvfb >/dev/null && command -v xdotool >/dev/null; then
  Xvfb -displayfd 3 -screen 0 1600x1000x24 -nolisten tcp 3>"$scratch/display" 2>"$scratch/xvfb.log" &
  pids+=($!)
  for _ in $(seq 100); do [ -s "$scratch/display" ] && break; sleep 0.1; done
  export DISPLAY=":$(tr -d '[:space:]' <"$scratch/display")"

  window() { timeout 20 xdotool search --sync --onlyvisible --name "$1" 2>/dev/null | head -1; }
  keys() { # keys WINDOW KEY...: focus the window, then type the keys
    xdotool windowfocus --sync "$1" 2>/dev/null || true
    shift
    for k in "$@"; do xdotool key --clearmodifiers "$k"; sleep 0.3; done
  }
  warned() { xdotool search --onlyvisible --name '^KALTOR Message$' >/dev/null 2>&1; }
  # The unpacked package on this display, with no system data folder to fall back on.
  start_unpacked() {
    start_kaltor "$1" "$(new_home "$1")" xcb XDG_DATA_DIRS="$scratch/no-system-data"
  }
  # gui_run NAME STARTER: starts kaltor (STARTER NAME prints its pid), enters the main menu
  # and opens the quick tax window, which reads the tax scales as it opens. 0: no warning;
  # 1: "KALTOR Message" came; 2: a window did not open.
  gui_run() {
    local name=$1 starter=$2 start main pid try
    pid=$("$starter" "$name")
    pids+=("$pid")
    start=$(window '^KALTOR Version 16\.00$')
    [ -n "$start" ] || { echo "no start window"; stop_kaltor "$pid"; return 2; }
    # Keys can be lost while a window is still coming up: each step is tried again.
    for try in 1 2 3; do
      keys "$start" Return
      main=$(timeout 10 xdotool search --sync --onlyvisible --name '^KALTOR$' 2>/dev/null | head -1)
      [ -n "$main" ] && break
    done
    [ -n "$main" ] || { echo "no main menu"; stop_kaltor "$pid"; return 2; }
    # Other Functions, then Quick Personal Tax Calculator by their access keys.
    keys "$main" alt+o
    sleep 1
    keys "$main" q
    # The warning may stand before the window is shown: whichever comes first.
    local result=2 waited
    for waited in $(seq 100); do
      if warned; then result=1; break; fi
      if xdotool search --onlyvisible --name '^Quick Tax Calculator$' >/dev/null 2>&1; then
        sleep 1
        result=0
        warned && result=1
        break
      fi
      sleep 0.2
    done
    stop_kaltor "$pid"
    return $result
  }
  set +e
  gui_run gui start_unpacked
  rc=$?
  set -e
  check "kaltor on X finds its tax scales (no warning as the tax window opens)" test $rc = 0
  # Without its data folder the same window must warn: the check above can fail.
  mv "$root/usr/share/kaltor" "$root/usr/share/kaltor.away"
  set +e
  gui_run gui-nodata start_unpacked
  rc=$?
  set -e
  mv "$root/usr/share/kaltor.away" "$root/usr/share/kaltor"
  check "kaltor without its data folder warns as the tax window opens" test $rc = 1
else
  echo "skipped: kaltor on an X server (Xvfb or xdotool missing)"
fi

# ---- a prefix install --------------------------------------------------------------------
prefix=$scratch/prefix
cmake --install "$build" --prefix "$prefix" >/dev/null
(cd "$prefix" && find . -type f | sed 's|^\./|/usr/|' | sort) >"$scratch/prefix-files"
grep -v '/$' "$scratch/contents" | while read -r f; do [ -f "$root$f" ] && echo "$f"; done | sort >"$scratch/package-files"
check "the prefix install lays out the package's files" diff -u "$scratch/package-files" "$scratch/prefix-files"
home=$(new_home prefix)
(cd "$scratch" && env $(home_env "$home") "$prefix/bin/kaltor-cli" report --manual >"$scratch/prefix-manual.txt" 2>&1) || true
check "kaltor-cli report --manual runs from a prefix install" grep -q '16. DIVISION 7A LOANS' "$scratch/prefix-manual.txt"
(cd "$scratch" && env $(home_env "$home") "$prefix/bin/kaltor-cli" report "$scratch/tax.ini" --pdf "$scratch/prefix-tax.pdf") >/dev/null 2>&1 || true
check "kaltor-cli --pdf runs from a prefix install" bash -c "[ \"\$(head -c 5 '$scratch/prefix-tax.pdf')\" = %PDF- ]"

# ---- a fresh Debian 12 -------------------------------------------------------------------
if [ $chroot_check = 1 ]; then
  mirror=$(sed -n 's/^URIs: *//p' /etc/apt/sources.list.d/debian.sources 2>/dev/null | head -1)
  mirror=${mirror:-http://deb.debian.org/debian}
  jail=$scratch/debian12
  tarball=$build/debootstrap-bookworm.tgz
  if [ ! -f "$tarball" ]; then
    debootstrap --variant=minbase --make-tarball="$tarball" bookworm "$scratch/tarball-work" "$mirror" \
      >"$scratch/debootstrap.log" 2>&1 || { tail -20 "$scratch/debootstrap.log"; rm -f "$tarball"; exit 1; }
  fi
  debootstrap --variant=minbase --unpack-tarball="$tarball" bookworm "$jail" "$mirror" >>"$scratch/debootstrap.log" 2>&1 ||
    { tail -20 "$scratch/debootstrap.log"; exit 1; }
  mount -t proc proc "$jail/proc" && mounts+=("$jail/proc")
  cp /etc/resolv.conf "$jail/etc/resolv.conf"
  cp "$deb" "$jail/tmp/"
  in_jail() { chroot "$jail" env -i PATH=/usr/sbin:/usr/bin:/sbin:/bin HOME=/root LC_ALL=C.UTF-8 "$@"; }
  if in_jail sh -c "apt-get update -qq && DEBIAN_FRONTEND=noninteractive apt-get install -y -qq /tmp/$(basename "$deb")" \
       >"$scratch/apt.log" 2>&1; then
    pass "apt-get install ./$(basename "$deb") in a fresh Debian 12"
  else
    fail "apt-get install ./$(basename "$deb") in a fresh Debian 12"
    tail -30 "$scratch/apt.log"
  fi
  mkdir -p "$jail/root/run" && chmod 700 "$jail/root/run"
  cp "$scratch/tax.ini" "$jail/tmp/tax.ini"
  jail_env=(env -i PATH=/usr/bin:/bin HOME=/root XDG_RUNTIME_DIR=/root/run LC_ALL=C.UTF-8)
  chroot "$jail" "${jail_env[@]}" kaltor-cli report --manual >"$scratch/jail-manual.txt" 2>&1 || true
  check "kaltor-cli report --manual in the fresh Debian 12" grep -q 'KALTOR MANUAL' "$scratch/jail-manual.txt"
  chroot "$jail" "${jail_env[@]}" kaltor-cli solve /tmp/tax.ini >"$scratch/jail-tax.out" 2>&1 || true
  check "kaltor-cli finds the tax scales in the fresh Debian 12" grep -qx 'netTaxPayable=138' "$scratch/jail-tax.out"
  jail_exec=$(sed -n 's/^Exec=//p' "$jail/usr/share/applications/kaltor.desktop" | head -1 | sed -E 's/ *%[fFuUdDnNickvm]//g')
  chroot "$jail" "${jail_env[@]}" QT_QPA_PLATFORM=offscreen sh -c "exec $jail_exec" >"$scratch/jail-kaltor.out" 2>"$scratch/jail-kaltor.err" &
  pid=$!
  pids+=("$pid")
  sleep 4
  if kill -0 "$pid" 2>/dev/null; then
    pass "kaltor starts offscreen from the .desktop Exec line in the fresh Debian 12"
  else
    fail "kaltor starts offscreen from the .desktop Exec line in the fresh Debian 12"
    cat "$scratch/jail-kaltor.err"
  fi
  stop_kaltor "$pid"
  check "kaltor made its settings in the fresh Debian 12" test -f "$jail/root/.config/kaltor/QUOREL.INI"
  # The installed kaltor on the X server of the checks above (its socket shown in the
  # jail), driven from outside as before.
  if [ -n "${DISPLAY:-}" ] && declare -F gui_run >/dev/null; then
    mkdir -p "$jail/tmp/.X11-unix"
    mount --bind /tmp/.X11-unix "$jail/tmp/.X11-unix" && mounts+=("$jail/tmp/.X11-unix")
    start_jailed() {
      chroot "$jail" "${jail_env[@]}" DISPLAY="$DISPLAY" QT_QPA_PLATFORM=xcb sh -c "exec $jail_exec" \
        >"$scratch/$1.out" 2>"$scratch/$1.err" &
      echo $!
    }
    set +e
    gui_run jail-gui start_jailed
    rc=$?
    set -e
    check "kaltor in the fresh Debian 12 finds its tax scales on X (no warning)" test $rc = 0
  fi
fi

echo "install: $passed passed, $failed failed"
[ "$failed" = 0 ]
