#!/usr/bin/env python3
"""Prints the window that owns each named X selection, in hex (0x0: none).

No command-line tool of the desktop prints a selection's owner, so this asks
the X server through libX11 itself. Usage: selection_owner.py NAME...
"""
import ctypes
import ctypes.util
import sys

libx11 = ctypes.CDLL(ctypes.util.find_library("X11") or "libX11.so.6")
libx11.XOpenDisplay.restype = ctypes.c_void_p
libx11.XOpenDisplay.argtypes = [ctypes.c_char_p]
libx11.XInternAtom.restype = ctypes.c_ulong
libx11.XInternAtom.argtypes = [ctypes.c_void_p, ctypes.c_char_p, ctypes.c_int]
libx11.XGetSelectionOwner.restype = ctypes.c_ulong
libx11.XGetSelectionOwner.argtypes = [ctypes.c_void_p, ctypes.c_ulong]
libx11.XCloseDisplay.argtypes = [ctypes.c_void_p]

display = libx11.XOpenDisplay(None)
if not display:
    sys.exit("cannot open the display")
for name in sys.argv[1:]:
    atom = libx11.XInternAtom(display, name.encode(), 0)
    print(hex(libx11.XGetSelectionOwner(display, atom)))
libx11.XCloseDisplay(display)
