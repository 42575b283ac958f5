# SPDX-License-Identifier: GPL-3.0-or-later
# The ways from each program's first screen to the screens perf-table measures, as xdotool
# input on the window $WID (window coordinates, the window at its own size). Sourced by the
# action guibench.sh runs once the first screen has settled: `. screens.sh; to_krt_play`.
# Each function returns once the screen is up; perf-table then lets it settle and measures.

# A press held as long as a hand holds it: a press and release in the same tick of a game
# can pass unseen.
click() {
  xdotool mousemove --window "$WID" "$1" "$2"; sleep 0.2
  xdotool mousedown 1; sleep 0.1; xdotool mouseup 1; sleep "${3:-0.6}"
}
key() { xdotool key --window "$WID" "$1"; sleep "${2:-0.6}"; }

# cryptfield: "Войти на кладбище!": the board of the last level, its clock running.
to_cryptfield_play() { click 364 429 1.5; }

# sparkfuse: "New game", then Beginner.
to_sparkfuse_play() { click 400 160; click 400 160; }

# krt: the intro skipped, then the first menu button, which starts the first level.
to_krt_play() { key Escape 1; click 128 553 2; }

# loco_z47: "New game" and level 1, once the menu has come in (it does not answer before).
to_loco_z47_play() { sleep 2; click 60 426; click 61 279 1.5; }
# loco_z47: in play, Escape back to the menu, where "Continue" waits.
to_loco_z47_pause() { to_loco_z47_play; key Escape; }
# loco_z47: level 1 left to the train, which crosses it untouched in about 45 s; the score
# then asks for the player's name, the caret fading. The strip's left edge, never black in
# play, turns the black of the score table.
pixel() { import -window "$WID" -crop "1x1+$1+$2" -depth 8 txt:- 2>/dev/null | sed -n 's/.* \(#[0-9A-F]\{6\}\) .*/\1/p'; }
to_loco_z47_name() {
  to_loco_z47_play
  for _ in $(seq 180); do
    [ "$(pixel 4 240)" = "#000000" ] && return 0
    sleep 1
  done
}

# minebot: its first screen is a splash that fades in and out over about 4.5 s; the menu
# that follows fades in for half a second and then stands still.
to_minebot_menu() { sleep 5.5; }
# minebot: "Начать игру" from the menu: the first level, its time budget running down
# while the robot stands.
to_minebot_play() { to_minebot_menu; click 512 283 3; }
