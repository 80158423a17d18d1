#!/usr/bin/env bash
# An installed copy keeps veltra.ini and equations.txt in $XDG_CONFIG_HOME/veltra/
# (~/.config/veltra/ without it), and a copy of it outside its prefix where it is. Then, with the
# installed program's folder unwritable: --info names the files and makes nothing; in the
# window, "Save" and File > Exit make the folder (for the user alone) and both files in it, and
# nothing lands beside the program or in the current folder.
#
# The program's folder is made unwritable honestly: for a user by its permissions; for root,
# whom permissions do not stop, by a read-only bind mount of it in a mount namespace of the
# program's own (unshare), so that the program's own check and its saves meet a read-only file
# system as they would in /usr/bin for a user.
set -uo pipefail
build=${1:?usage: config_folder_test.sh <build folder> <source folder>}
source_dir=${2:?usage: config_folder_test.sh <build folder> <source folder>}
# shellcheck source=../support/real_window.sh
source "$source_dir/tests/support/real_window.sh"
need_tools "config folder test" Xvfb xdotool import convert compare

prefix=$work/prefix
cmake --install "$build" --prefix "$prefix" >"$work/install.log" 2>&1 || { cat "$work/install.log"; fail "cmake --install failed"; }
bin=$prefix/bin
home=$work/home
config=$work/xdg  # does not exist yet: the program makes it on its first save
mkdir -p "$home" "$work/cwd" "$work/copy"

# Installed by the install rules, it uses the config folder even where its user may write
# (root in /usr/bin, a user's own prefix); a copy of it elsewhere keeps today's places.
cp "$bin/veltra" "$work/copy/veltra"
for run in "$bin/veltra:$config/veltra/veltra.ini:$config/veltra/equations.txt" \
           "$work/copy/veltra:$work/copy/veltra.ini:$work/cwd/equations.txt"; do
  IFS=: read -r program settings equations <<<"$run"
  (cd "$work/cwd" && env HOME="$home" XDG_CONFIG_HOME="$config" "$program" --info) >"$work/info.txt" ||
    fail "$program --info failed"
  [ "$(tail -n 2 "$work/info.txt")" = "Settings file: $settings
Equation file: $equations" ] || fail "$program --info ends with: $(tail -n 3 "$work/info.txt")"
done

if [ "$(id -u)" -ne 0 ]; then
  chmod a-w "$bin"
  unwritable=()
else
  # $1 is the folder, the rest the command to run with it read-only.
  unwritable=(unshare --mount sh -c 'mount --bind -o ro "$1" "$1" && shift && exec "$@"' read-only "$bin")
fi
"${unwritable[@]}" sh -c 'touch "$1/probe"' probe "$bin" 2>/dev/null && fail "the program's folder could not be made unwritable"
[ -e "$bin/probe" ] && fail "the program's folder could not be made unwritable"

installed() {
  (cd "$work/cwd" && exec env HOME="$home" XDG_CONFIG_HOME="$config" "${unwritable[@]}" "$bin/veltra" "$@")
}

# --info names the files in the config folder, and neither it nor --render makes anything.
installed --info >"$work/info.txt" 2>"$work/info.err" || fail "--info failed: $(cat "$work/info.err")"
[ "$(tail -n 2 "$work/info.txt")" = "Settings file: $config/veltra/veltra.ini
Equation file: $config/veltra/equations.txt" ] || fail "--info ends with: $(tail -n 3 "$work/info.txt")"
installed --render "$work/out.png" --size 32x32 || fail "--render failed"
(cd "$work/cwd" && env HOME="$home" XDG_CONFIG_HOME= "${unwritable[@]}" "$bin/veltra" --info) >"$work/info2.txt" ||
  fail "--info without XDG_CONFIG_HOME failed"
[ "$(tail -n 2 "$work/info2.txt")" = "Settings file: $home/.config/veltra/veltra.ini
Equation file: $home/.config/veltra/equations.txt" ] || fail "--info without XDG_CONFIG_HOME ends with: $(tail -n 3 "$work/info2.txt")"
[ ! -e "$config" ] && [ -z "$(ls -A "$home")$(ls -A "$work/cwd")" ] || fail "--info or --render made files"

# The window: "Save" (found by its icon on the toolbar), then File > Exit.
start_server || fail "no X server started in 20 attempts"
installed >"$work/veltra.log" 2>&1 &
app_pid=$!
find_window "$app_pid" || fail "no window of the installed program (or it ended first)"

clicked=""
for _ in $(seq 20); do
  sleep 0.5
  import -window "$window" "$work/window.png" 2>/dev/null || continue
  convert "$work/window.png" -crop 850x60+0+20 +repage "$work/strip.png" || continue
  background=$(convert "$work/strip.png" -format '%[pixel:p{2,2}]' info:)
  convert "$source_dir/resources/icons/save.png" -background "$background" -flatten "$work/save.png"
  found=$(compare -metric RMSE -subimage-search "$work/strip.png" "$work/save.png" null: 2>&1)
  # "374.6 (0.0057) @ 697,6": a near match, and where its top-left corner is
  distance=$(echo "$found" | sed -n 's/.*(\([0-9.e-]*\)) @.*/\1/p')
  at=$(echo "$found" | sed -n 's/.*@ \([0-9]*\),\([0-9]*\).*/\1 \2/p')
  if [ -n "$at" ] && awk -v d="$distance" 'BEGIN { exit !(d < 0.05) }'; then
    read -r x y <<<"$at"
    xdotool mousemove --window "$window" $((x + 8)) $((y + 20 + 8)) click 1
    clicked=yes
    break
  fi
done
[ -n "$clicked" ] || fail "the Save button was not found on the toolbar: $found"
for _ in $(seq 50); do [ -f "$config/veltra/equations.txt" ] && break; sleep 0.1; done
[ -f "$config/veltra/equations.txt" ] || fail "Save made no $config/veltra/equations.txt"

exit_by_file_menu "$window" "$app_pid" || fail "the window did not close by File > Exit"
wait "$app_pid" || fail "the program ended with status $?"
app_pid=""

ini=$config/veltra/veltra.ini
[ -f "$ini" ] || fail "no veltra.ini in $config/veltra after the exit"
keys=$(grep -c '=' "$ini" || true)
[ "$keys" -eq 43 ] || fail "veltra.ini holds $keys keys, not 43"
head -c 17 "$config/veltra/equations.txt" | grep -qx 'sin(sqr(x\*x+y\*y))' || fail "equations.txt does not hold the default equation"
[ "$(stat -c %a "$config/veltra")" = 700 ] && [ "$(stat -c %a "$config")" = 700 ] ||
  fail "the config folders are $(stat -c %a "$config") and $(stat -c %a "$config/veltra"), not 700"
[ "$(ls -A "$config/veltra" | tr '\n' ' ')" = "equations.txt veltra.ini " ] || fail "config folder holds: $(ls -A "$config/veltra")"
[ -z "$(ls -A "$work/cwd")$(ls -A "$home")" ] || fail "files in the current or the home folder: $(ls -A "$work/cwd" "$home")"
[ "$(ls -A "$bin")" = veltra ] || fail "files beside the program: $(ls -A "$bin")"
echo "config folder: veltra.ini ($keys keys) and equations.txt in $config/veltra"
