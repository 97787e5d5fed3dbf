"""A virtual X server for one run of the generated dialogs. Xvfb picks a free display itself and
says which (-displayfd), so servers started at the same time never try to share one."""
import contextlib
import os
import select
import subprocess
import time

DEADLINE = 60


@contextlib.contextmanager
def VirtualScreen(screen):
    """Yields the environment of a program that should show its windows on the new server."""
    read_end, write_end = os.pipe()
    server = subprocess.Popen(["Xvfb", "-displayfd", str(write_end), "-screen", "0", screen, "-nolisten", "tcp"],
                              pass_fds=[write_end], stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)
    os.close(write_end)
    try:
        display = b""
        deadline = time.monotonic() + DEADLINE
        while not display.endswith(b"\n"):
            left = deadline - time.monotonic()
            if left <= 0 or not select.select([read_end], [], [], left)[0]:
                raise RuntimeError("Xvfb gave no display within %d s" % DEADLINE)
            chunk = os.read(read_end, 16)
            if not chunk:
                raise RuntimeError("Xvfb ended before it gave a display: " + server.stderr.read().decode())
            display += chunk
        yield {**os.environ, "DISPLAY": ":" + display.decode().strip()}
    finally:
        os.close(read_end)
        server.terminate()
        server.wait(timeout=DEADLINE)
