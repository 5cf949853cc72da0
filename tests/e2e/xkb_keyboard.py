#!/usr/bin/env python3
"""The core keyboard of $DISPLAY, as the tests of the layout switch see it,
through Xlib's XKB and XTest calls (nothing of the program under test):

    xkb_keyboard.py group          prints the locked group (0, 1, ...)
    xkb_keyboard.py lock N         locks group N, as a layout indicator does
    xkb_keyboard.py press KEYCODE  presses and releases a key by its keycode,
                                   as a keyboard does: the group in force
                                   decides what it types
"""
import ctypes
import ctypes.util
import sys

USE_CORE_KEYBOARD = 0x100


def main():
    xlib = ctypes.CDLL(ctypes.util.find_library("X11") or "libX11.so.6")
    xlib.XOpenDisplay.restype = ctypes.c_void_p
    display = xlib.XOpenDisplay(None)
    if not display:
        sys.exit("xkb_keyboard.py: cannot open the display")
    display = ctypes.c_void_p(display)
    command = sys.argv[1] if len(sys.argv) > 1 else ""
    if command == "group" and len(sys.argv) == 2:
        # XkbStateRec begins with the effective group, then the locked one.
        state = ctypes.create_string_buffer(64)
        if xlib.XkbGetState(display, USE_CORE_KEYBOARD, state) != 0:
            sys.exit("xkb_keyboard.py: the server gave no keyboard state")
        print(state.raw[1])
    elif command == "lock" and len(sys.argv) == 3:
        if not xlib.XkbLockGroup(display, USE_CORE_KEYBOARD, int(sys.argv[2])):
            sys.exit("xkb_keyboard.py: the group was not locked")
    elif command == "press" and len(sys.argv) == 3:
        xtest = ctypes.CDLL(ctypes.util.find_library("Xtst") or "libXtst.so.6")
        keycode = int(sys.argv[2])
        for down in (True, False):
            if not xtest.XTestFakeKeyEvent(display, keycode, down, 0):
                sys.exit("xkb_keyboard.py: XTest refused the key")
    else:
        sys.exit(__doc__)
    xlib.XSync(display, 0)
    xlib.XCloseDisplay(display)


main()
