#!/bin/bash
# Plays the desktop game as a new player would, on a 1366x768 laptop screen
# under a window manager (Xvfb and openbox), and prints each check and its
# result:
#   - the first window, title bar and all, lies on the screen, 9:16, with
#     the keyboard focus and the game's icon;
#   - Esc steps back out of a close-up, then opens the menu, then closes it;
#   - F11 and Alt+Enter switch fullscreen and back to the same place;
#   - closing and opening again keeps the window's size and place (moved and
#     resized by its frame, as a player would), fullscreen, the volumes and
#     the progress; a window closed maximised opens at its own size.
#
#   tools/desktop_tryout.sh [PROGRAM]      (default: build/escape)
#
# `make desktop-tryout` installs what it needs (xvfb, openbox, xdotool,
# x11-utils, imagemagick) and runs it on build/escape. The screenshots stay
# in the folder it names at the end. The exit status is the number of failed
# checks. Adverts are off (--ads none): the stand-in's card comes up when an
# advert happens to be ready, which would make the screens differ from run
# to run. Sound goes to SDL's dummy driver.
set -u

program=${1:-build/escape}
if [ ! -x "$program" ]; then
    echo "no program $program (build it with make, or name it)" >&2
    exit 100
fi
for tool in Xvfb openbox xdotool xwininfo xprop import compare identify; do
    if ! command -v $tool >/dev/null; then
        echo "$tool is missing: make desktop-tryout installs what this needs" >&2
        exit 100
    fi
done

readonly SCREEN_W=1366 SCREEN_H=768
work=$(mktemp -d /tmp/desktop-tryout.XXXXXX)
shots=$work/shots
data=$work/data
mkdir -p "$shots"

export SDL_AUDIODRIVER=dummy

xvfb_pid= wm_pid= game_pid=
finish()
{
    [ -n "$game_pid" ] && kill "$game_pid" 2>/dev/null
    [ -n "$wm_pid" ] && kill "$wm_pid" 2>/dev/null
    [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null
    wait 2>/dev/null
}
trap finish EXIT

# Xvfb picks a free display number and writes it once it is ready.
Xvfb -displayfd 3 -screen 0 ${SCREEN_W}x${SCREEN_H}x24 -nolisten tcp 3>"$work/display" >"$work/xvfb.log" 2>&1 &
xvfb_pid=$!
for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.1; done
if [ ! -s "$work/display" ]; then
    echo "Xvfb did not start: $work/xvfb.log" >&2
    exit 100
fi
display=:$(head -1 "$work/display")
export DISPLAY=$display
openbox >"$work/openbox.log" 2>&1 &
wm_pid=$!
for _ in $(seq 50); do xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && break; sleep 0.1; done

failed=0
check()  # check WHAT CONDITION-STATUS [DETAIL]
{
    if [ "$2" = 0 ]; then
        printf '  ok    %s\n' "$1"
    else
        printf '  FAIL  %s%s\n' "$1" "${3:+: $3}"
        failed=$((failed + 1))
    fi
}
is() { "$@" >/dev/null 2>&1; echo $?; }

win=
start_game()
{
    "$program" --ads none --data-dir "$data" >>"$work/game.log" 2>&1 &
    game_pid=$!
    win=$(timeout 20 xdotool search --sync --onlyvisible --pid "$game_pid" 2>/dev/null | head -1)
    # Framed by the window manager and drawn.
    for _ in $(seq 50); do xprop -id "$win" _NET_FRAME_EXTENTS 2>/dev/null | grep -q = && break; sleep 0.1; done
    settle
}
# Closes the window as a player does (Alt+F4, the window manager's close),
# and waits for the game to end; its exit status is left in $closed.
closed=
close_game()
{
    xdotool windowactivate --sync "$win" key alt+F4 >/dev/null 2>&1
    closed="still running after 5 s"
    for _ in $(seq 50); do
        if ! kill -0 "$game_pid" 2>/dev/null; then
            wait "$game_pid"
            closed=$?
            break
        fi
        sleep 0.1
    done
    [ -n "${closed//[0-9]/}" ] && kill "$game_pid" 2>/dev/null
    game_pid=
}

# The window's inside: "X Y W H" on the screen.
geometry()
{
    xwininfo -id "$win" | awk '/Absolute upper-left X/ {x = $NF} /Absolute upper-left Y/ {y = $NF}
                               /Width:/ {w = $NF} /Height:/ {h = $NF} END {print x, y, w, h}'
}
# The frame's sizes: "LEFT RIGHT TOP BOTTOM".
extents() { xprop -id "$win" _NET_FRAME_EXTENTS | sed 's/.*= //; s/,//g'; }
fullscreen() { xprop -id "$win" _NET_WM_STATE | grep -q _NET_WM_STATE_FULLSCREEN; }
not_fullscreen() { ! fullscreen; }

# A point of the game's 1080x1920 reference screen, on the real screen: the
# scene is letterboxed into the window.
to_screen()
{
    local x y w h
    read -r x y w h < <(geometry)
    awk -v x="$x" -v y="$y" -v w="$w" -v h="$h" -v rx="$1" -v ry="$2" 'BEGIN {
        s = w / 1080; if (h / 1920 < s) s = h / 1920
        printf "%d %d\n", x + (w - 1080 * s) / 2 + rx * s, y + (h - 1920 * s) / 2 + ry * s }'
}
tap()  # tap REFX REFY
{
    local sx sy
    read -r sx sy < <(to_screen "$1" "$2")
    xdotool mousemove "$sx" "$sy" click 1
    settle
}
# A drag in small steps, as a hand moves, with the button held.
drag_screen()  # drag_screen X0 Y0 X1 Y1
{
    xdotool mousemove "$1" "$2"
    sleep 0.2
    xdotool mousedown 1
    sleep 0.2
    for i in $(seq 10); do
        xdotool mousemove $(($1 + ($3 - $1) * i / 10)) $(($2 + ($4 - $2) * i / 10))
        sleep 0.05
    done
    sleep 0.1
    xdotool mouseup 1
    sleep 0.5
}
drag()  # drag REFX0 REFY0 REFX1 REFY1
{
    local ax ay bx by
    read -r ax ay < <(to_screen "$1" "$2")
    read -r bx by < <(to_screen "$3" "$4")
    drag_screen "$ax" "$ay" "$bx" "$by"
    settle
}
key()
{
    xdotool key "$1"
    settle
}

# The window's inside as a picture.
shot()  # shot NAME
{
    local x y w h
    read -r x y w h < <(geometry)
    import -window root -crop "${w}x${h}+${x}+${y}" +repage "$shots/$1.png" 2>/dev/null
}
# Waits (up to 8 s) until the window's picture stops changing: the fades
# and the veil between screens have run.
settle()
{
    local last="$work/settle-last.png" now="$work/settle-now.png" x y w h
    sleep 0.3
    for _ in $(seq 16); do
        read -r x y w h < <(geometry)
        import -window root -crop "${w}x${h}+${x}+${y}" +repage "$now" 2>/dev/null
        if [ -f "$last" ] && [ "$(compare -metric AE "$last" "$now" null: 2>&1)" = 0 ]; then
            rm -f "$last" "$now"
            return
        fi
        mv "$now" "$last"
        sleep 0.5
    done
    rm -f "$last" "$now"
}
# Pixels that differ (by more than a slight shade) between two screenshots.
differing() { compare -metric AE -fuzz 4% "$shots/$1.png" "$shots/$2.png" null: 2>&1 | sed 's/ .*//'; }
same() { [ "$(differing "$1" "$2")" = 0 ]; }
# Something is drawn: the picture is not one flat colour.
drawn() { [ "$(identify -format '%[fx:int(standard_deviation*1000)]' "$shots/$1.png")" -gt 50 ]; }
# Mean brightness, 0 to 1000, of a part of the reference screen.
brightness()  # brightness NAME REFX REFY REFW REFH
{
    local x y w h
    read -r x y w h < <(geometry)
    local crop
    crop=$(awk -v w="$w" -v h="$h" -v rx="$2" -v ry="$3" -v rw="$4" -v rh="$5" 'BEGIN {
        s = w / 1080; if (h / 1920 < s) s = h / 1920
        printf "%dx%d+%d+%d\n", rw * s, rh * s, (w - 1080 * s) / 2 + rx * s, (h - 1920 * s) / 2 + ry * s }')
    identify -format '%[fx:int(mean*1000)]' "$shots/$1.png[$crop]"
}

echo "desktop try-out of $program on a ${SCREEN_W}x${SCREEN_H} screen under openbox ($display)"

# --- First start ---------------------------------------------------------
start_game
check "first start: the window opens" "$(is test -n "$win")" "no window within 20 s"
if [ -z "$win" ]; then
    echo "$failed checks failed; the game's output: $work/game.log"
    exit "$failed"
fi
read -r x y w h < <(geometry)
read -r left right top bottom < <(extents)
fx=$((x - left)) fy=$((y - top)) fw=$((w + left + right)) fh=$((h + top + bottom))
check "first start: the whole window and its title bar lie on the screen (frame ${fw}x${fh}+${fx}+${fy})" \
    "$(is test "$top" -gt 0 -a "$fx" -ge 0 -a "$fy" -ge 0 -a $((fx + fw)) -le $SCREEN_W -a $((fy + fh)) -le $SCREEN_H)"
check "first start: a 9:16 portrait (${w}x${h})" "$(is test $((w * 16 * 100 / (h * 9))) -ge 98 -a $((w * 16 * 100 / (h * 9))) -le 102)"
check "first start: the window has the keyboard focus" "$(is test "$(xdotool getactivewindow 2>/dev/null)" = "$win")"
check "the window shows the game's icon (_NET_WM_ICON)" "$(is sh -c "xprop -id $win _NET_WM_ICON | grep -q 'Icon ('")"
wmclass=$(sed -n 's/^StartupWMClass=//p' "$(dirname "$0")/../dist/org.ninerooms.Escape.desktop")
check "the window's class is the launcher's StartupWMClass ($wmclass)" \
      "$(is sh -c "xprop -id $win WM_CLASS | grep -q '\"$wmclass\", \"$wmclass\"'")"
shot 01-title
check "the title screen is drawn" "$(is drawn 01-title)"

# --- Fullscreen ------------------------------------------------------------
before=$(geometry)
key F11
check "F11 makes the window fullscreen" "$(is fullscreen)"
check "fullscreen covers the screen ($(geometry))" "$(is test "$(geometry)" = "0 0 $SCREEN_W $SCREEN_H")"
shot 02-fullscreen
key F11
check "F11 again leaves fullscreen" "$(is not_fullscreen)"
check "back at the size and place it had ($(geometry), was $before)" "$(is test "$(geometry)" = "$before")"
key alt+Return
check "Alt+Enter makes it fullscreen too" "$(is fullscreen)"
key alt+Return
check "Alt+Enter again puts it back ($(geometry))" "$(is test "$(geometry)" = "$before")"

# --- Moved and resized by its frame ------------------------------------------
read -r x y w h < <(geometry)
read -r left right top bottom < <(extents)
drag_screen $((x + w / 2)) $((y - top / 2)) $((x + w / 2 - 300)) $((y - top / 2 - 20))
read -r x y w h < <(geometry)
drag_screen $((x + w + right - 2)) $((y + h + bottom - 2)) $((x + w + right - 2 - 40)) $((y + h + bottom - 2 - 70))
settle
moved=$(geometry)
check "the window can be moved and resized by its frame ($before to $moved)" \
    "$(is test "${moved% * *}" != "${before% * *}" -a "${moved#* * }" != "${before#* * }")"
shot 03-title-resized
check "the title is drawn again at the new size" "$(is drawn 03-title-resized)"

# --- Esc -----------------------------------------------------------------
# A new game: はじめから, yes to wiping, はじめから again, スタート.
tap 540 1275
tap 540 1005
tap 540 1275
tap 540 1005
shot 04-room1
tap 317 1035                                # room 1's cabinet (the rooms start at y 160)
shot 05-cabinet
check "a tap on the cabinet opens its close-up" "$(is test "$(differing 04-room1 05-cabinet)" -gt 1000)"
key Escape
shot 06-after-esc
check "Esc steps back out of the close-up to the room" "$(is same 04-room1 06-after-esc)" \
    "$(differing 04-room1 06-after-esc) pixels differ from the room"
key Escape
shot 07-menu
check "Esc in the room, with nothing to go back to, opens the menu (the item bar dims behind it)" \
    "$(is test "$(brightness 07-menu 0 1500 1080 260)" -lt $(($(brightness 04-room1 0 1500 1080 260) * 8 / 10)))"
key Escape
shot 08-menu-closed
check "Esc closes the menu again" "$(is same 04-room1 08-menu-closed)"

# Progress: the binoculars from room 1's wall.
tap 310 580
shot 09-binoculars-taken
check "the binoculars are taken off the wall" "$(is test "$(differing 04-room1 09-binoculars-taken)" -gt 1000)"

# Volumes: the menu's 設定, both sliders pulled down.
key Escape
tap 540 870
shot 10-settings-before
drag 608 895 336 895                        # music from 0.6 to 0.2
drag 744 1125 540 1125                      # effects from 0.8 to 0.5
shot 11-settings-set
check "the volume sliders follow the mouse" "$(is test "$(differing 10-settings-before 11-settings-set)" -gt 100)"
key Escape
key Escape

# --- Closed and opened again -----------------------------------------------
close_game
check "closing the window ends the game with status 0" "$(is test "$closed" = 0)" "status $closed"
start_game
check "opened again: at the size and place it was left ($(geometry), was $moved)" "$(is test "$(geometry)" = "$moved")"
check "opened again: not fullscreen" "$(is not_fullscreen)"
tap 540 1485                                # つづきから
shot 12-room1-again
check "progress: つづきから comes back to the room without the binoculars" \
    "$(is same 09-binoculars-taken 12-room1-again)" "$(differing 09-binoculars-taken 12-room1-again) pixels differ"
key Escape
tap 540 870
shot 13-settings-again
check "volumes: the sliders are where they were left" "$(is same 11-settings-set 13-settings-again)" \
    "$(differing 11-settings-set 13-settings-again) pixels differ"
key Escape
key Escape

# --- Fullscreen is remembered ---------------------------------------------
key F11
close_game
start_game
check "closed fullscreen, opened again fullscreen" "$(is fullscreen)"
key F11
check "leaving that fullscreen puts back the window's own size and place ($(geometry))" \
    "$(is test "$(geometry)" = "$moved")"

# --- Maximised ---------------------------------------------------------------
read -r x y w h < <(geometry)
read -r left right top bottom < <(extents)
xdotool mousemove $((x + w / 2)) $((y - top / 2)) click --repeat 2 --delay 80 1
settle
check "a double click on the title bar maximises it ($(geometry))" \
    "$(is sh -c "xprop -id $win _NET_WM_STATE | grep -q MAXIMIZED")"
close_game
start_game
check "closed maximised, opened again at its own size and place ($(geometry))" "$(is test "$(geometry)" = "$moved")"
close_game

# --- The save on disk, read by the game itself ---------------------------------
printf 'expect store BioSave 1\n' >"$work/check.play"
"$program" --headless --play "$work/check.play" --data-dir "$data" >>"$work/game.log" 2>&1
check "the save on disk holds the binoculars (a headless run reads it)" "$?"

echo "screenshots: $shots"
echo "$failed checks failed"
exit "$failed"
