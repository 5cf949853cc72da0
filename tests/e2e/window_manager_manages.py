#!/usr/bin/env python3
"""Waits until the window manager manages a window that is mapped now.

openbox announces itself (_NET_SUPPORTING_WM_CHECK) a moment before it
handles map requests, and a request that comes in that moment is lost: the
window stays unmapped. This maps a small window of its own, again and again,
until the window manager has taken it (it lists it in _NET_CLIENT_LIST), so
that a program started afterwards is sure to be shown. Exits 0 once it was
taken, 1 after the number of seconds given (default 30).
Usage: window_manager_manages.py [SECONDS]
"""
import ctypes
import ctypes.util
import sys
import time

libx11 = ctypes.CDLL(ctypes.util.find_library("X11") or "libX11.so.6")
libx11.XOpenDisplay.restype = ctypes.c_void_p
libx11.XOpenDisplay.argtypes = [ctypes.c_char_p]
libx11.XDefaultRootWindow.restype = ctypes.c_ulong
libx11.XDefaultRootWindow.argtypes = [ctypes.c_void_p]
libx11.XCreateSimpleWindow.restype = ctypes.c_ulong
libx11.XCreateSimpleWindow.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int,
                                       ctypes.c_int, ctypes.c_uint, ctypes.c_uint,
                                       ctypes.c_uint, ctypes.c_ulong, ctypes.c_ulong]
for name in ("XMapWindow", "XUnmapWindow", "XDestroyWindow"):
    getattr(libx11, name).argtypes = [ctypes.c_void_p, ctypes.c_ulong]
libx11.XFlush.argtypes = [ctypes.c_void_p]
libx11.XSync.argtypes = [ctypes.c_void_p, ctypes.c_int]
libx11.XCloseDisplay.argtypes = [ctypes.c_void_p]
libx11.XInternAtom.restype = ctypes.c_ulong
libx11.XInternAtom.argtypes = [ctypes.c_void_p, ctypes.c_char_p, ctypes.c_int]
libx11.XGetWindowProperty.argtypes = [
    ctypes.c_void_p, ctypes.c_ulong, ctypes.c_ulong, ctypes.c_long, ctypes.c_long,
    ctypes.c_int, ctypes.c_ulong, ctypes.POINTER(ctypes.c_ulong), ctypes.POINTER(ctypes.c_int),
    ctypes.POINTER(ctypes.c_ulong), ctypes.POINTER(ctypes.c_ulong),
    ctypes.POINTER(ctypes.c_void_p)]
libx11.XFree.argtypes = [ctypes.c_void_p]


def listed_clients(display, root, client_list):
    kind, size = ctypes.c_ulong(), ctypes.c_int()
    count, left, data = ctypes.c_ulong(), ctypes.c_ulong(), ctypes.c_void_p()
    if libx11.XGetWindowProperty(display, root, client_list, 0, 4096, 0, 33,  # XA_WINDOW
                                 ctypes.byref(kind), ctypes.byref(size), ctypes.byref(count),
                                 ctypes.byref(left), ctypes.byref(data)) != 0 or not data:
        return []
    windows = ctypes.cast(data, ctypes.POINTER(ctypes.c_ulong))
    found = [windows[i] for i in range(count.value)]
    libx11.XFree(data)
    return found


def main():
    limit = float(sys.argv[1]) if len(sys.argv) > 1 else 30.0
    display = libx11.XOpenDisplay(None)
    if not display:
        sys.exit("cannot open the display")
    root = libx11.XDefaultRootWindow(display)
    client_list = libx11.XInternAtom(display, b"_NET_CLIENT_LIST", 0)
    probe = libx11.XCreateSimpleWindow(display, root, 0, 0, 1, 1, 0, 0, 0)
    deadline = time.monotonic() + limit
    taken = False
    while not taken and time.monotonic() < deadline:
        libx11.XUnmapWindow(display, probe)
        libx11.XMapWindow(display, probe)
        libx11.XSync(display, 0)
        retry = time.monotonic() + 0.5
        while time.monotonic() < retry:
            if probe in listed_clients(display, root, client_list):
                taken = True
                break
            time.sleep(0.02)
    libx11.XDestroyWindow(display, probe)
    libx11.XSync(display, 0)
    libx11.XCloseDisplay(display)
    sys.exit(0 if taken else 1)


main()
