#!/usr/bin/env python3
"""Gives each keysym named on the command line a key of its own in the X server's keyboard
map, on a key code that has none, unless some key already has it.

xdotool types a keysym that no key has by mapping a spare key code to it for the moment of
the key press and taking the mapping back right after. A program that reads the map when the
MappingNotify comes sees it in time; Wine, which keeps a keyboard layout of its own, often
misses that short-lived mapping and the key press is lost (8 of 20 typed applications on a
busy machine). With the keysym on a key from the start, xdotool just presses that key."""
import sys

from Xlib import XK, display

# The dead keys are in the XKB group, which python-xlib does not load by itself.
XK.load_keysym_group("xkb")
d = display.Display()
first = d.display.info.min_keycode
count = d.display.info.max_keycode - first + 1
keymap = d.get_keyboard_mapping(first, count)
free = [first + i for i, syms in enumerate(keymap) if not any(syms)]
for name in sys.argv[1:]:
    keysym = XK.string_to_keysym(name)
    if keysym == 0:
        sys.exit("map_keysyms.py: no keysym %r" % name)
    if d.keysym_to_keycode(keysym) != 0:
        continue
    if not free:
        sys.exit("map_keysyms.py: no free key code for %r" % name)
    d.change_keyboard_mapping(free.pop(0), [(keysym, keysym)])
d.sync()
