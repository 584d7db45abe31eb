#!/usr/bin/env python3
"""Drives a real X display for the windowed tests, with nothing but libX11 and libXtst:
  xwindow.py size NAME            the named top-level window's width and height
  xwindow.py resize NAME W H      asks the window to take that size
  xwindow.py key KEYSYM...        presses and releases each key (e.g. F11, Return, Down)
  xwindow.py pointer X Y          moves the pointer (the focus follows it without a window manager)
  xwindow.py shot FILE.png        the whole screen as a PNG
  xwindow.py content NAME         the box of the named window's pixels that are not black: left top right bottom
  xwindow.py settled NAME W H     waits (up to 20 s) until the window has that size and its pixels that are
                                  not black stand in its middle (within 2 pixels); fails naming what it saw
"""
import ctypes
import struct
import sys
import time
import zlib

x11 = ctypes.CDLL("libX11.so.6")
xtst = ctypes.CDLL("libXtst.so.6")
x11.XOpenDisplay.restype = ctypes.c_void_p
x11.XOpenDisplay.argtypes = [ctypes.c_char_p]
x11.XDefaultRootWindow.restype = ctypes.c_ulong
x11.XDefaultRootWindow.argtypes = [ctypes.c_void_p]
x11.XQueryTree.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.POINTER(ctypes.c_ulong),
                           ctypes.POINTER(ctypes.c_ulong), ctypes.POINTER(ctypes.POINTER(ctypes.c_ulong)),
                           ctypes.POINTER(ctypes.c_uint)]
x11.XFetchName.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.POINTER(ctypes.c_char_p)]
x11.XStringToKeysym.restype = ctypes.c_ulong
x11.XStringToKeysym.argtypes = [ctypes.c_char_p]
x11.XKeysymToKeycode.restype = ctypes.c_ubyte
x11.XKeysymToKeycode.argtypes = [ctypes.c_void_p, ctypes.c_ulong]
x11.XResizeWindow.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_uint, ctypes.c_uint]
x11.XFlush.argtypes = [ctypes.c_void_p]
x11.XSync.argtypes = [ctypes.c_void_p, ctypes.c_int]
x11.XFree.argtypes = [ctypes.c_void_p]
xtst.XTestFakeKeyEvent.argtypes = [ctypes.c_void_p, ctypes.c_uint, ctypes.c_int, ctypes.c_ulong]
xtst.XTestFakeMotionEvent.argtypes = [ctypes.c_void_p, ctypes.c_int, ctypes.c_int, ctypes.c_int, ctypes.c_ulong]


class Attributes(ctypes.Structure):
    _fields_ = [("x", ctypes.c_int), ("y", ctypes.c_int), ("width", ctypes.c_int), ("height", ctypes.c_int),
                ("rest", ctypes.c_char * 256)]


class Image(ctypes.Structure):
    _fields_ = [("width", ctypes.c_int), ("height", ctypes.c_int), ("xoffset", ctypes.c_int),
                ("format", ctypes.c_int), ("data", ctypes.POINTER(ctypes.c_ubyte)), ("byte_order", ctypes.c_int),
                ("bitmap_unit", ctypes.c_int), ("bitmap_bit_order", ctypes.c_int), ("bitmap_pad", ctypes.c_int),
                ("depth", ctypes.c_int), ("bytes_per_line", ctypes.c_int), ("bits_per_pixel", ctypes.c_int)]


x11.XGetWindowAttributes.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.POINTER(Attributes)]
x11.XGetImage.restype = ctypes.POINTER(Image)
x11.XGetImage.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_int, ctypes.c_uint, ctypes.c_uint,
                          ctypes.c_ulong, ctypes.c_int]

display = x11.XOpenDisplay(None)
if not display:
    sys.exit("xwindow: no display")
root = x11.XDefaultRootWindow(display)


def windows(parent):
    root_return, parent_return = ctypes.c_ulong(), ctypes.c_ulong()
    children, count = ctypes.POINTER(ctypes.c_ulong)(), ctypes.c_uint()
    if not x11.XQueryTree(display, parent, ctypes.byref(root_return), ctypes.byref(parent_return),
                          ctypes.byref(children), ctypes.byref(count)):
        return []
    found = [children[i] for i in range(count.value)]
    if count.value:
        x11.XFree(children)
    return found + [w for child in found for w in windows(child)]


def named(name):
    for window in windows(root):
        text = ctypes.c_char_p()
        if x11.XFetchName(display, window, ctypes.byref(text)) and text.value:
            if text.value.decode() == name:
                return window
    sys.exit("xwindow: no window named " + name)


def size(window):
    attributes = Attributes()
    x11.XGetWindowAttributes(display, window, ctypes.byref(attributes))
    return attributes.width, attributes.height


def png(path, width, height, rows):
    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)
    header = struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0)
    raw = b"".join(b"\0" + row for row in rows)
    with open(path, "wb") as out:
        out.write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(raw, 6)) +
                  chunk(b"IEND", b""))


# The window's pixels, one bytes object of 4-byte BGRX pixels a row.
def pixel_rows(window):
    width, height = size(window)
    image = x11.XGetImage(display, window, 0, 0, width, height, 0xFFFFFFFF, 2).contents
    if image.bits_per_pixel != 32:
        sys.exit("xwindow: a screen of %d bits a pixel" % image.bits_per_pixel)
    data = ctypes.string_at(image.data, image.bytes_per_line * height)
    return width, height, [data[y * image.bytes_per_line: y * image.bytes_per_line + width * 4] for y in range(height)]


def shot(path):
    width, height, lines = pixel_rows(root)
    rows = []
    for line in lines:
        rgb = bytearray(width * 3)
        rgb[0::3], rgb[1::3], rgb[2::3] = line[2::4], line[1::4], line[0::4]
        rows.append(bytes(rgb))
    png(path, width, height, rows)


def content(window):
    width, height, lines = pixel_rows(window)
    box = [width, height, -1, -1]
    for y, line in enumerate(lines):
        colour = bytearray(line)
        colour[3::4] = bytes(width)  # the unused byte may be anything
        first = len(colour) - len(colour.lstrip(b"\0"))
        if first == len(colour):
            continue
        last = len(colour.rstrip(b"\0")) - 1
        box = [min(box[0], first // 4), min(box[1], y), max(box[2], last // 4 + 1), max(box[3], y + 1)]
    return box


def settled(name, width, height):
    seen = "no window named " + name
    for _ in range(100):
        try:
            window = named(name)
        except SystemExit:
            window = None
        if window is not None:
            shape = size(window)
            seen = "a window of %d x %d" % shape
            if shape == (width, height):
                left, top, right, bottom = content(window)
                seen += " with its content at %d %d %d %d" % (left, top, right, bottom)
                if right > left and abs(left - (width - right)) <= 2 and abs(top - (height - bottom)) <= 2:
                    return True
        time.sleep(0.2)
    print("xwindow: " + seen)
    return False


command, arguments = sys.argv[1], sys.argv[2:]
if command == "size":
    print("%d %d" % size(named(arguments[0])))
elif command == "resize":
    x11.XResizeWindow(display, named(arguments[0]), int(arguments[1]), int(arguments[2]))
elif command == "key":
    for name in arguments:
        code = x11.XKeysymToKeycode(display, x11.XStringToKeysym(name.encode()))
        if code == 0:
            sys.exit("xwindow: no key " + name)
        xtst.XTestFakeKeyEvent(display, code, 1, 0)
        x11.XSync(display, 0)
        time.sleep(0.08)
        xtst.XTestFakeKeyEvent(display, code, 0, 0)
        x11.XSync(display, 0)
        time.sleep(0.25)
elif command == "pointer":
    xtst.XTestFakeMotionEvent(display, -1, int(arguments[0]), int(arguments[1]), 0)
elif command == "shot":
    shot(arguments[0])
elif command == "settled":
    if not settled(arguments[0], int(arguments[1]), int(arguments[2])):
        sys.exit(1)
elif command == "content":
    print("%d %d %d %d" % tuple(content(named(arguments[0]))))
else:
    sys.exit(__doc__)
x11.XSync(display, 0)
