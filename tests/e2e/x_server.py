"""The tests' X server itself: a client whose connection came in as the last one left is kept,
as plotix's must be when it connects while a short-lived xdotool ends."""

import socket
import struct
import sys

import harness
from harness import check

# A connection set-up with no authorisation, least significant byte first.
SET_UP = struct.pack("<cxHHHHxx", b"l", 11, 0, 0, 0)
GET_INPUT_FOCUS = struct.pack("<BxH", 43, 1)


def connect(session):
    """A connection to the session's display, through the abstract socket xcb tries first."""
    client = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
    client.settimeout(harness.WAIT)
    client.connect("\0/tmp/.X11-unix/X" + session.display[1:])
    return client


def receive(client, size):
    data = b""
    while len(data) < size:
        chunk = client.recv(size - len(data))
        if not chunk:
            break
        data += chunk
    return data


def set_up(client):
    """Sends the set-up; the server's answer: 1 for success, b"" when it closed the connection."""
    try:
        client.sendall(SET_UP)
        head = receive(client, 8)
        if len(head) < 8:
            return b""
        receive(client, 4 * struct.unpack("<6xH", head)[0])
        return head[:1]
    except (BrokenPipeError, ConnectionResetError):
        return b""


def client_connecting_as_the_last_leaves(session):
    # Whether the newcomer's set-up or the last client's leaving reaches the server first is
    # theirs to decide: fifty rounds make sure that the second comes first many times.
    last = connect(session)
    check(set_up(last) == b"\x01", "the first client was refused")
    for _ in range(50):
        newcomer = connect(session)
        # The server takes in the pending connection in the round in which it answers this.
        last.sendall(GET_INPUT_FOCUS)
        check(len(receive(last, 32)) == 32, "no answer to GetInputFocus")
        last.close()
        answer = set_up(newcomer)
        check(answer == b"\x01", "the connection that came in as the last client left was %s"
              % ("closed" if answer == b"" else "refused"))
        last = newcomer
    last.close()


if __name__ == "__main__":
    sys.exit(harness.run({f.__name__: f for f in (client_connecting_as_the_last_leaves,)}))
