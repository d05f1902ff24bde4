#!/usr/bin/env python3
"""The interactive shell on a real terminal: zarvo-xml run - on a pseudo
terminal, keys typed as a person types them (a slip mended with the
arrows, a line recalled from the history, Ctrl-D to end). Usage:
terminal.py TOOL"""
import os
import select
import subprocess
import sys
import time

tool = sys.argv[1]
master, slave = os.openpty()
shell = subprocess.Popen([tool, "run", "-"], stdin=slave, stdout=slave, stderr=slave,
                         close_fds=True)
os.close(slave)
seen = b""


def read_until(wanted, timeout=20):
    """Reads the terminal until wanted has been shown after what was seen."""
    global seen
    start = len(seen)
    deadline = time.time() + timeout
    while wanted not in seen[start:]:
        ready, _, _ = select.select([master], [], [], max(0.0, deadline - time.time()))
        if not ready:
            sys.exit(f"terminal: no {wanted!r} within {timeout} s; shown:\n{seen!r}")
        try:
            chunk = os.read(master, 4096)
        except OSError:
            chunk = b""
        if not chunk:
            sys.exit(f"terminal: the shell ended before {wanted!r}; shown:\n{seen!r}")
        seen += chunk


def answer_of(keys, wanted):
    os.write(master, keys)
    read_until(wanted)


LEFT, UP = b"\x1b[D", b"\x1b[A"
read_until(b"zarvo> ")
answer_of(b'SetDocumentText "<a x=\\"1\\"/>"\r', b"\r\n1\r\nzarvo> ")
# "NextElemnt" mended: two steps left, the missing letter, Ctrl-E to the end.
answer_of(b'NextElemnt' + LEFT + LEFT + b'e\x05 null\r', b"\r\n1\r\nzarvo> ")
if b"unknown operation" in seen:
    sys.exit(f"terminal: the arrows were taken as text; shown:\n{seen!r}")
# The line two back, recalled and edited: Ctrl-A, Ctrl-K clear it first.
answer_of(UP + UP + b"\x01\x0bGetElementAttribute \"x\"\r", b'1 "1"\r\nzarvo> ')
answer_of(UP + b"\r", b'1 "1"\r\nzarvo> ')  # the last line once more
os.write(master, b"\x04")  # Ctrl-D on an empty line: the end
try:
    status = shell.wait(timeout=20)
except subprocess.TimeoutExpired:
    shell.kill()
    sys.exit("terminal: Ctrl-D did not end the shell")
if status != 0:
    sys.exit(f"terminal: exit status {status}; shown:\n{seen!r}")
print("terminal: line editing and history work")
