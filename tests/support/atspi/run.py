#!/usr/bin/python3
"""Runs test cases that drive a program from outside its process over AT-SPI.

    /usr/bin/python3 run.py [--timeout S] [--app-timeout S] [--case NAME] \\
        SCRIPT.py -- PROGRAM [ARG...]

SCRIPT.py holds the cases: functions named test_... that take a harness.App
(harness.py, next to this file). All of them run in the order they are written,
or only the one --case names (CamelCase or the function's name:
--case ChoosingAnItem runs test_choosing_an_item). The program is started once
for the run; it must appear on the accessibility bus within --app-timeout seconds
(default 20). After the cases it is sent SIGTERM (then SIGKILL after 20 s) unless
it has ended; it must end with status 0 (or by that SIGTERM). Everything is
bounded by --timeout seconds (default 60), which ends the run with a message
saying where it was. The program runs with HOME in a folder of the run's own
(app.work_dir holds it, with home/ inside); "@WORK@" in an argument is replaced
by that folder, which is removed after the run.

Each run gets a session bus of its own (dbus-run-session), on which the session
bus activates Debian's at-spi-bus-launcher (/usr/libexec) for the accessibility
bus and, on that bus, at-spi2-registryd. Runs at the same time stay apart: each
has its own XDG_RUNTIME_DIR (the launcher's socket has a fixed name there), the
bus's address goes to the program and to pyatspi in AT_SPI_BUS_ADDRESS, and the
launcher runs without DISPLAY, so it cannot publish its bus on the X server's
root window, where other programs on the same display (other tests under one
xvfb-run) would find it.
GTK 3 loads its accessibility bridge by itself (NO_AT_BRIDGE is cleared; no
GTK_MODULES needed). Without DISPLAY the run goes under xvfb-run -a.

Exit status: 0 when every case passed, 1 when one failed, 2 for a usage error or
a missing tool, 124 when the run timed out.
"""

import argparse
import importlib.util
import inspect
import os
import re
import shutil
import signal
import subprocess
import sys
import tempfile
import time
import traceback

INNER = "KZO_ATSPI_INNER"
WORK_MARK = "@WORK@"
SAVED_DISPLAY = "KZO_ATSPI_DISPLAY"
HERE = os.path.dirname(os.path.abspath(__file__))


def say(text):
    sys.stdout.write(f"run.py: {text}\n")  # one write: the program's lines come between
    sys.stdout.flush()


def parse(argv):
    if "--" not in argv:
        say("usage: run.py [--timeout S] [--app-timeout S] [--case NAME] SCRIPT.py -- PROGRAM [ARG...]")
        sys.exit(2)
    split = argv.index("--")
    parser = argparse.ArgumentParser(prog="run.py")
    parser.add_argument("--timeout", type=float, default=60)
    parser.add_argument("--app-timeout", type=float, default=20)
    parser.add_argument("--case")
    parser.add_argument("script")
    options = parser.parse_args(argv[:split])
    program = argv[split + 1:]
    if not program:
        parser.error("no program after --")
    return options, program


# --- Outside the private session: set it up and bound it -----------------------

def tool(name):
    path = shutil.which(name)
    if path is None:
        say(f"{name} is not installed (scripts/bootstrap installs it)")
        sys.exit(2)
    return path


# How long the program has to end after SIGTERM before it is killed.
STOP_GRACE = 20


# The bounds of the layers around the cases, each above the one inside it with room
# for that one to stop what it runs: the private session's (the cases' --timeout,
# then the program's STOP_GRACE), then the X server's. ctest's limit
# (AtspiTest.cmake) is above both.
def session_limit(timeout):
    return timeout + STOP_GRACE + 10


def display_limit(timeout):
    return session_limit(timeout) + 10


def outer(options, argv):
    env = dict(os.environ)
    if not env.get("DISPLAY"):
        command = [tool("xvfb-run"), "-a", "-s", "-screen 0 1280x1024x24",
                   sys.executable, os.path.abspath(__file__)] + argv
        return run_bounded(command, env, display_limit(options.timeout))
    if not os.path.exists("/usr/libexec/at-spi-bus-launcher"):
        say("/usr/libexec/at-spi-bus-launcher is missing (package at-spi2-core)")
        sys.exit(2)
    env[SAVED_DISPLAY] = env.pop("DISPLAY")
    env[INNER] = "1"
    for variable in ("NO_AT_BRIDGE", "AT_SPI_BUS_ADDRESS", "DBUS_SESSION_BUS_ADDRESS"):
        env.pop(variable, None)
    command = [tool("dbus-run-session"), "--", sys.executable, os.path.abspath(__file__)] + argv
    # The launcher puts the accessibility bus's socket in XDG_RUNTIME_DIR/at-spi/
    # under a fixed name, so runs at the same time each need a folder of their own.
    with tempfile.TemporaryDirectory(prefix="kzo-atspi-") as runtime:
        env["XDG_RUNTIME_DIR"] = runtime
        return run_bounded(command, env, session_limit(options.timeout))


def run_bounded(command, env, limit):
    # A session of its own, so that a run that hangs is stopped with all it started.
    process = subprocess.Popen(command, env=env, start_new_session=True)
    try:
        return process.wait(limit)
    except subprocess.TimeoutExpired:
        say(f"the run did not end within {limit:g} s; stopping it")
    except KeyboardInterrupt:
        say("interrupted; stopping the run")
    for stop_signal, grace in ((signal.SIGTERM, 3), (signal.SIGKILL, 3)):
        try:
            os.killpg(process.pid, stop_signal)
        except ProcessLookupError:
            break
        try:
            process.wait(grace)
            break
        except subprocess.TimeoutExpired:
            continue
    return 124


# --- Inside the private session: run the program and the cases -------------------

class RunFailed(Exception):
    """The run cannot go on: it timed out, or the program is not there to drive."""


def accessibility_bus_address(timeout):
    import gi
    gi.require_version("Gio", "2.0")
    from gi.repository import Gio, GLib
    bus = Gio.bus_get_sync(Gio.BusType.SESSION, None)
    reply = bus.call_sync("org.a11y.Bus", "/org/a11y/bus", "org.a11y.Bus", "GetAddress",
                          None, GLib.VariantType.new("(s)"), Gio.DBusCallFlags.NONE,
                          int(timeout * 1000), None)
    return reply.unpack()[0]


def load_cases(path, wanted):
    module_source = importlib.util.spec_from_file_location("atspi_cases", path)
    module = importlib.util.module_from_spec(module_source)
    module_source.loader.exec_module(module)
    cases = [(name, function) for name, function in inspect.getmembers(module, inspect.isfunction)
             if name.startswith("test_") and function.__module__ == module.__name__]
    cases.sort(key=lambda case: case[1].__code__.co_firstlineno)
    if wanted is None:
        return cases
    snake = "test_" + re.sub(r"(?<!^)(?=[A-Z])", "_", wanted).lower()
    chosen = [case for case in cases if case[0] in (wanted, snake)]
    if not chosen:
        say(f"{path} has no case {wanted!r}; it has {[name for name, _ in cases]}")
        sys.exit(2)
    return chosen


def wait_for_application(process, pyatspi, timeout):
    deadline = time.monotonic() + timeout
    while True:
        status = process.poll()
        if status is not None:
            raise RunFailed(f"{process.args[0]} ended (status {status}) before it appeared "
                              "on the accessibility bus")
        desktop = pyatspi.Registry.getDesktop(0)
        for index in range(desktop.childCount):
            application = desktop.getChildAtIndex(index)
            try:
                if application is not None and application.get_process_id() == process.pid:
                    return application
            except Exception:  # an application that left meanwhile
                continue
        if time.monotonic() >= deadline:
            raise RunFailed(f"{process.args[0]} did not appear on the accessibility bus "
                              f"within {timeout:g} s (is GTK's bridge off? NO_AT_BRIDGE)")
        time.sleep(0.05)




def stop(process, harness_app):
    """Ends the program unless it ended; answers a complaint or None."""
    sent_term = False
    if process.poll() is None:
        process.send_signal(signal.SIGTERM)
        sent_term = True
        # A sanitizer build checks for leaks on the way out, which on a loaded
        # machine takes seconds; the run as a whole stays bounded by --timeout.
        try:
            process.wait(STOP_GRACE)
        except subprocess.TimeoutExpired:
            process.kill()
            process.wait()
            return f"the program did not end within {STOP_GRACE:g} s of SIGTERM and was killed"
    if harness_app is not None:
        harness_app._reader.join(2)
    status = process.returncode
    if status == 0 or (sent_term and status == -signal.SIGTERM):
        return None
    return f"the program ended with status {status}"


def inner(options, program):
    os.environ["DISPLAY"] = os.environ.pop(SAVED_DISPLAY)
    current = None

    def timed_out(signum, frame):
        raise RunFailed(f"timed out after {options.timeout:g} s"
                          + (f" in {current}" if current else ""))

    signal.signal(signal.SIGALRM, timed_out)
    signal.setitimer(signal.ITIMER_REAL, options.timeout)
    process = None
    app = None
    failures = []
    try:
        os.environ["AT_SPI_BUS_ADDRESS"] = accessibility_bus_address(options.app_timeout)
        sys.path.insert(0, HERE)
        import harness
        import pyatspi
        from gi.repository import Atspi
        Atspi.set_timeout(5000, 15000)  # no single call may outlast the run's bound
        cases = load_cases(options.script, options.case)
        # A folder of the run's own for what the program writes: its HOME, and
        # @WORK@ in an argument names it. It goes with the run's runtime folder.
        work = tempfile.mkdtemp(prefix="work-", dir=os.environ["XDG_RUNTIME_DIR"])
        os.makedirs(os.path.join(work, "home"))
        program = [argument.replace(WORK_MARK, work) for argument in program]
        environment = dict(os.environ, HOME=os.path.join(work, "home"))
        environment.pop("XDG_CONFIG_HOME", None)
        try:
            process = subprocess.Popen(program, stdout=subprocess.PIPE, text=True, bufsize=1,
                                       env=environment)
        except OSError as error:
            raise RunFailed(f"cannot start {program[0]}: {error.strerror}") from None
        app = harness.App(process, wait_for_application(process, pyatspi, options.app_timeout),
                          work)
        for name, function in cases:
            current = name
            say(f"RUN  {name}")
            try:
                function(app)
                say(f"PASS {name}")
            except AssertionError as error:
                failures.append(name)
                say(f"FAIL {name}: {error}")
                traceback.print_exc(limit=-3, file=sys.stdout)
            current = None
    except RunFailed as error:
        failures.append(current or "the run")
        say(f"FAIL {error}")
    except Exception:
        failures.append(current or "the run")
        say(f"ERROR in {current or 'the run'}:")
        traceback.print_exc(file=sys.stdout)
    finally:
        signal.setitimer(signal.ITIMER_REAL, 0)
        if process is not None:
            complaint = stop(process, app)
            if complaint:
                failures.append("the program")
                say(f"FAIL {complaint}")
    if failures:
        say(f"failed: {', '.join(failures)}")
        return 1
    say("all cases passed")
    return 0


def main():
    argv = sys.argv[1:]
    options, program = parse(argv)
    if os.environ.get(INNER) == "1":
        del os.environ[INNER]
        return inner(options, program)
    return outer(options, argv)


if __name__ == "__main__":
    sys.exit(main())
