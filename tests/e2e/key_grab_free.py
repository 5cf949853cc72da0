#!/usr/bin/env python3
"""Whether a key combination is free on the X display: exit 0 when this
client could grab it on the root window (and lets it go at once), 1 when
another client holds it (BadAccess).

Usage: key_grab_free.py [--hold] ctrl+shift+k
With --hold, keeps the key grabbed until it is ended, once it has written
"holding" on standard output."""

import ctypes
import signal
import sys

xlib = ctypes.CDLL("libX11.so.6")
xlib.XOpenDisplay.restype = ctypes.c_void_p
xlib.XOpenDisplay.argtypes = [ctypes.c_char_p]
xlib.XDefaultRootWindow.restype = ctypes.c_ulong
xlib.XDefaultRootWindow.argtypes = [ctypes.c_void_p]
xlib.XStringToKeysym.restype = ctypes.c_ulong
xlib.XStringToKeysym.argtypes = [ctypes.c_char_p]
xlib.XKeysymToKeycode.restype = ctypes.c_ubyte
xlib.XKeysymToKeycode.argtypes = [ctypes.c_void_p, ctypes.c_ulong]
xlib.XGrabKey.argtypes = [ctypes.c_void_p, ctypes.c_int, ctypes.c_uint, ctypes.c_ulong,
                          ctypes.c_int, ctypes.c_int, ctypes.c_int]
xlib.XUngrabKey.argtypes = [ctypes.c_void_p, ctypes.c_int, ctypes.c_uint, ctypes.c_ulong]
xlib.XSync.argtypes = [ctypes.c_void_p, ctypes.c_int]

MODIFIERS = {"shift": 1 << 0, "ctrl": 1 << 2, "alt": 1 << 3, "super": 1 << 6, "meta": 1 << 6}
ERROR_HANDLER = ctypes.CFUNCTYPE(ctypes.c_int, ctypes.c_void_p, ctypes.c_void_p)

refused = []


@ERROR_HANDLER
def on_error(display, event):
    refused.append(True)
    return 0


def main():
    hold = sys.argv[1] == "--hold"
    chord = sys.argv[-1]
    # Key names are X's, whose case counts: k, Pause, Scroll_Lock.
    *modifier_names, key = chord.split("+")
    display = xlib.XOpenDisplay(None)
    if not display:
        print("no X display", file=sys.stderr)
        return 2
    xlib.XSetErrorHandler(on_error)
    keycode = xlib.XKeysymToKeycode(display, xlib.XStringToKeysym(key.encode()))
    if keycode == 0:
        print(f"no key {key} on this keyboard", file=sys.stderr)
        return 2
    modifiers = 0
    for name in modifier_names:
        modifiers |= MODIFIERS[name.lower()]
    root = xlib.XDefaultRootWindow(display)
    xlib.XGrabKey(display, keycode, modifiers, root, 0, 1, 1)
    xlib.XSync(display, 0)
    if refused:
        print(f"{chord} is held by another client")
        return 1
    if hold:
        print("holding", flush=True)
        signal.pause()
    xlib.XUngrabKey(display, keycode, modifiers, root)
    xlib.XSync(display, 0)
    print(f"{chord} is free")
    return 0


sys.exit(main())
