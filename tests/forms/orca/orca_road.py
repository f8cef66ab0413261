#!/usr/bin/env python3
"""A blind test-taker's road, walked by keyboard with a real screen reader listening.

    orca_road.py PROGRAM SAMPLE_FOLDER

Starts Orca and the program (run in SAMPLE_FOLDER, which holds imagelib/) on an X server and a
session bus of their own, walks registration, the questions, the clock and the results by
keyboard only, and checks what Orca spoke, as its debug output logs it: the main window's name,
whole values in the edits, the question number after each press, the time on request and the
results on arrival. Prints what Orca said at each step (and copies Orca's whole debug log to the
file IQTEST_ORCA_LOG names, if set). Exits 77 (skipped) where Orca or what it needs is not
installed.
"""

import os
import re
import shutil
import subprocess
import sys
import tempfile
import time

SKIPPED = 77
# Pauses long enough for Orca to have said what follows a step, on a loaded machine.
ORCA_START_SECONDS = 5
PROGRAM_START_SECONDS = 3
STEP_SECONDS = 1.2
TIME_READ = r"^Прошло времени (\d+):(\d\d)"


class Session:
    """Xvfb, a private session bus (the accessibility bus is started on it when Orca asks), Orca
    and the program, all stopped at the end."""

    def __init__(self, folder):
        self.folder = folder
        self.processes = []
        self.log = os.path.join(folder, "orca.log")
        self.env = dict(os.environ)
        for name in ("HOME", "XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME",
                     "XDG_RUNTIME_DIR"):
            path = os.path.join(folder, name.lower())
            os.makedirs(path, mode=0o700, exist_ok=True)
            self.env[name] = path
        # English role names; the program's own texts are Russian whatever the locale. Orca's log
        # stamps the time of day, read here in the same zone.
        self.env["LANG"] = self.env["LC_ALL"] = "C.UTF-8"
        self.env["TZ"] = "UTC"
        self.env.pop("QT_QPA_PLATFORM", None)
        self.env.pop("WAYLAND_DISPLAY", None)

    def start(self, arguments, **options):
        process = subprocess.Popen(arguments, env=self.env, stdin=subprocess.DEVNULL, **options)
        self.processes.append(process)
        return process

    def start_display(self):
        read, write = os.pipe()
        self.start(["Xvfb", "-displayfd", str(write), "-screen", "0", "1024x768x24",
                    "-nolisten", "tcp"], pass_fds=(write,), stdout=subprocess.DEVNULL,
                   stderr=subprocess.DEVNULL)
        os.close(write)
        with os.fdopen(read) as told:
            number = told.readline().strip()
        if not number:
            raise RuntimeError("Xvfb did not start")
        self.env["DISPLAY"] = ":" + number

    def start_bus(self):
        bus = self.start(["dbus-daemon", "--session", "--nofork", "--print-address=1"],
                         stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True)
        address = bus.stdout.readline().strip()
        if not address:
            raise RuntimeError("dbus-daemon did not start")
        self.env["DBUS_SESSION_BUS_ADDRESS"] = address

    def start_orca(self):
        prefs = os.path.join(self.folder, "orca-prefs")
        os.makedirs(prefs, exist_ok=True)
        self.start(["orca", "--user-prefs", prefs, "--debug-file", self.log],
                   stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)

    def start_program(self, program, sample):
        env = dict(self.env)
        # Qt otherwise asks the accessibility bus whether a reader runs before Orca has said so.
        env["QT_LINUX_ACCESSIBILITY_ALWAYS_ON"] = "1"
        process = subprocess.Popen([program], cwd=sample, env=env, stdin=subprocess.DEVNULL,
                                   stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        self.processes.append(process)

    def stop(self):
        """The program, then Orca (which writes out the rest of its log as it ends), then the bus
        and the display, each once the last has ended."""
        for process in reversed(self.processes):
            if process.poll() is None:
                process.terminate()
            try:
                process.wait(timeout=10)
            except subprocess.TimeoutExpired:
                process.kill()
                process.wait()


class Step:
    """One thing done, when it was done, and what Orca is to say after it."""

    def __init__(self, what, pattern, started):
        self.what = what
        self.pattern = pattern
        self.started = started
        self.heard = []


def said(log):
    """What Orca spoke, as (seconds since midnight, utterance), from its whole debug log. Orca
    writes the log through a buffer, so it is complete only once Orca has ended."""
    pattern = re.compile(r"^(\d\d):(\d\d):(\d\d\.\d+) - SPEECH OUTPUT: '(.*)' ?\{'established'")
    utterances = []
    with open(log, encoding="utf-8", errors="replace") as lines:
        for line in lines:
            found = pattern.match(line)
            if found:
                hours, minutes, seconds, text = found.groups()
                utterances.append((int(hours) * 3600 + int(minutes) * 60 + float(seconds), text))
    return utterances


def now():
    """The time of day as Orca's log gives it (both run in UTC)."""
    moment = time.time()
    return moment % 86400


def keys(env, *names):
    subprocess.run(["xdotool", "key", "--delay", "120", *names], env=env, check=True)


def typed(env, text):
    subprocess.run(["xdotool", "type", "--delay", "120", text], env=env, check=True)


def orca_command(env, key, presses):
    """Orca's modifier (Insert in the desktop layout) held while `key` is pressed."""
    subprocess.run(["xdotool", "keydown", "Insert"], env=env, check=True)
    keys(env, *([key] * presses))
    subprocess.run(["xdotool", "keyup", "Insert"], env=env, check=True)


def walk(session, program, sample):
    """Walks the road, a pause after each step for Orca to speak; returns the steps."""
    env = session.env
    steps = []

    def step(what, act, pattern):
        steps.append(Step(what, pattern, now()))
        act()
        time.sleep(STEP_SECONDS)

    # Orca is ready once it has said so; the log is not yet flushed, so give it its time.
    time.sleep(ORCA_START_SECONDS)
    step("the program starts", lambda: session.start_program(program, sample),
         r"^Тест IQ frame")
    time.sleep(PROGRAM_START_SECONDS)
    step("Space on Регистрация", lambda: keys(env, "space"), r"^Фамилия text")
    step("Иванова typed, Tab, Анна typed",
         lambda: (typed(env, "Иванова"), keys(env, "Tab"), typed(env, "Анна")), r"^Имя text")
    step("Shift+Tab back to the surname", lambda: keys(env, "shift+Tab"),
         r"^Иванова selected\.?$")
    step("Tab to the first name", lambda: keys(env, "Tab"), r"^Анна selected\.?$")
    step("Tab to Готово!", lambda: keys(env, "Tab"), r"^Готово! push button")
    # Back in the main window, which nothing here activates for the reader (no window manager):
    # Tab reaches Пройти тест unannounced.
    step("Space on Готово!, Tab", lambda: (keys(env, "space"), time.sleep(1), keys(env, "Tab")),
         r"^space")
    step("Space on Пройти тест", lambda: keys(env, "space"), r"^Вопрос 1 из 40\.?$")
    step("2 typed, Tab to Следующий вопрос", lambda: (typed(env, "2"), keys(env, "Tab")),
         r"^Следующий вопрос push button")
    step("Space on Следующий вопрос", lambda: keys(env, "space"), r"Вопрос 2 из 40")
    step("Space on Следующий вопрос", lambda: keys(env, "space"), r"Вопрос 3 из 40")
    step("Tab to Предыдущий вопрос", lambda: keys(env, "Tab"), r"^Предыдущий вопрос push button")
    step("Space on Предыдущий вопрос", lambda: keys(env, "space"), r"Вопрос 2 из 40")
    step("Space on Предыдущий вопрос", lambda: keys(env, "space"), r"Вопрос 1 из 40")
    step("Shift+Tab, Shift+Tab back to the answer", lambda: keys(env, "shift+Tab", "shift+Tab"),
         r"^2 selected\.?$")
    for _ in range(2):
        step("Orca's read-status-bar command", lambda: orca_command(env, "KP_Enter", 2),
             TIME_READ)
        time.sleep(1)
    step("Tab, Tab, Tab to Результат", lambda: keys(env, "Tab", "Tab", "Tab"),
         r"^Результат push button")
    step("Space on Результат", lambda: keys(env, "space"),
         r"^Результаты dialog Уважаемый\(ая\) Иванова Анна\. Правильных ответов: 0 из 40\. "
         r"Оценка IQ: 75\.")
    step("Tab to the count", lambda: keys(env, "Tab"), r"^0 selected\.?$")
    step("Tab to the surname", lambda: keys(env, "Tab"), r"^Уважаемый\(ая\), фамилия text")
    time.sleep(STEP_SECONDS)
    return steps


def judge(steps, utterances):
    """Puts each utterance under the step it followed; what the road needs that Orca missed."""
    for when, text in utterances:
        for step in reversed(steps):
            if step.started <= when:
                step.heard.append((when, text))
                break
    failures = []
    for step in steps:
        if not any(re.search(step.pattern, text) for _, text in step.heard):
            failures.append(f"{step.what}: nothing heard like /{step.pattern}/")
    # The time, read twice, each time as it stood then: the clock starts with the test window.
    start = next(step.started for step in steps if step.what == "Space on Пройти тест")
    readings = []
    for when, text in (heard for step in steps for heard in step.heard):
        found = re.match(TIME_READ, text)
        if found:
            shown = int(found.group(1)) * 60 + int(found.group(2))
            readings.append(shown)
            if not when - start - 3 <= shown <= when - start + 1:
                failures.append(f"the time read was {shown} s, {when - start:.0f} s into the test")
    if len(readings) == 2 and readings[1] <= readings[0]:
        failures.append(f"the time read again did not move on: {readings}")
    return failures


def main():
    if len(sys.argv) != 3:
        print(__doc__, file=sys.stderr)
        return 2
    program, sample = os.path.abspath(sys.argv[1]), os.path.abspath(sys.argv[2])
    needed = {"orca": "orca", "Xvfb": "xvfb", "xdotool": "xdotool", "dbus-daemon": "dbus-daemon"}
    missing = [package for tool, package in needed.items() if shutil.which(tool) is None]
    if not os.path.exists("/usr/share/dbus-1/services/org.a11y.Bus.service"):
        missing.append("at-spi2-core")
    if missing:
        print("SKIPPED: the screen-reader road needs the Debian packages " + ", ".join(missing) +
              " (and speech-dispatcher)")
        return SKIPPED

    with tempfile.TemporaryDirectory(prefix="iqtest-orca-") as folder:
        session = Session(folder)
        try:
            session.start_display()
            session.start_bus()
            session.start_orca()
            steps = walk(session, program, sample)
        finally:
            session.stop()
        failures = judge(steps, said(session.log))
        # Orca's whole log, for a reader of a failure.
        if os.environ.get("IQTEST_ORCA_LOG"):
            shutil.copy(session.log, os.environ["IQTEST_ORCA_LOG"])

    for step in steps:
        print(f"{step.what}:")
        for _, text in step.heard:
            print(f"    {text}")
    if failures:
        print("\nOrca did not say what the road needs:")
        for failure in failures:
            print("  " + failure)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
