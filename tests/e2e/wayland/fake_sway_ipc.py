#!/usr/bin/env python3
"""A stand-in for sway's IPC socket that misbehaves, for the tests of the
layout switch:

    fake_sway_ipc.py MODE SOCKET REAL_SOCKET

MODE refuse: the inputs are read from the real sway (REAL_SOCKET), and every
command is answered with a failure. MODE silent: connections are taken and
never answered. MODE garbage: every message is answered with bytes that are
no IPC message. Prints "listening" once SOCKET takes connections."""
import os
import socket
import struct
import sys
import threading

MAGIC = b"i3-ipc"
RUN_COMMAND = 0


def read_exactly(connection, count):
    data = b""
    while len(data) < count:
        chunk = connection.recv(count - len(data))
        if not chunk:
            raise EOFError
        data += chunk
    return data


def read_message(connection):
    header = read_exactly(connection, len(MAGIC) + 8)
    size, kind = struct.unpack("=II", header[len(MAGIC):])
    return kind, read_exactly(connection, size)


def message(kind, payload):
    return MAGIC + struct.pack("=II", len(payload), kind) + payload


def ask_real(path, kind, payload):
    with socket.socket(socket.AF_UNIX, socket.SOCK_STREAM) as real:
        real.connect(path)
        real.sendall(message(kind, payload))
        return read_message(real)[1]


def serve(connection, mode, real_path):
    held = []
    try:
        while True:
            kind, payload = read_message(connection)
            if mode == "silent":
                held.append(payload)  # read, never answered
            elif mode == "garbage":
                connection.sendall(b"not an answer at all\n")
            elif kind == RUN_COMMAND:
                connection.sendall(message(kind, b'[{"success": false, "error": "refused"}]'))
            else:
                connection.sendall(message(kind, ask_real(real_path, kind, payload)))
    except (EOFError, OSError):
        pass
    finally:
        connection.close()


def main():
    mode, path, real_path = sys.argv[1:4]
    if os.path.exists(path):
        os.unlink(path)
    server = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
    server.bind(path)
    server.listen(8)
    print("listening", flush=True)
    while True:
        connection, _ = server.accept()
        threading.Thread(target=serve, args=(connection, mode, real_path), daemon=True).start()


main()
