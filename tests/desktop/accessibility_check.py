"""What a screen reader gets from the running program, over AT-SPI.

Drives the window through the accessibility interfaces only, as assistive
technology would, and checks that:
  - a failure message reads without the invisible direction isolates;
  - the progress bar is named;
  - a new result in r is announced with a text-changed event;
  - Orca, listening meanwhile, speaks the new result and the failure message
    (what it says is in the log file ZOLK_ORCA_LOG names).
Prints one line a check and ends with 'N passed, N failed'.
"""
import os
import re
import sys
import time

import pyatspi
from gi.repository import GLib

ISOLATES = ("\u2068", "\u2069")
DEADLINE = 30  # seconds for any one state to show

passed = 0
failed = 0


def check(ok, what, seen=""):
    global passed, failed
    if ok:
        passed += 1
        print(f"ok: {what}")
    else:
        failed += 1
        print(f"FAIL: {what} (saw: {seen!r})")


def wait_for(describe, probe):
    """Polls probe() until it returns something true; None at the deadline,
    after saying what the last try saw."""
    end = time.monotonic() + DEADLINE
    seen = None
    while time.monotonic() < end:
        try:
            seen = probe()
        except Exception as error:  # an object vanishing under the probe: look again
            seen = error
        if seen and not isinstance(seen, Exception):
            return seen
        time.sleep(0.1)
    print(f"deadline passed waiting for {describe}; last saw: {seen!r}")
    return None


def utterances():
    """What Orca has said so far, one text an utterance, from its debug log lines
    "... SPEECH OUTPUT: 'TEXT'", which a "{...}" may follow."""
    with open(os.environ["ZOLK_ORCA_LOG"], encoding="utf-8", errors="replace") as log:
        return [match.group(1) for line in log
                if (match := re.search(r"SPEECH OUTPUT: '(.*)'(?:\s*\{.*\})?\s*$", line))]


def spoken(phrase):
    """What Orca said that holds phrase, if it has said it yet: in one utterance,
    or in a few in a row, as Orca 48 says a role ("notification") and the text
    apart where Orca 43 says them in one."""
    said = utterances()
    for start in range(len(said)):
        joined = " ".join(said[start:start + 3])
        if phrase in joined:
            return joined
    return None


def last_spoken():
    with open(os.environ["ZOLK_ORCA_LOG"], encoding="utf-8", errors="replace") as log:
        said = [line.strip() for line in log if "SPEECH OUTPUT:" in line]
    return said[-3:]


def check_spoken(phrase, what):
    line = wait_for(f"Orca to say {phrase!r}", lambda: spoken(phrase))
    check(line is not None, what, line or last_spoken())


def application():
    desktop = pyatspi.Registry.getDesktop(0)
    return next((app for app in desktop if app and app.name == "calcul-de-zolk"), None)


def find(root, predicate):
    return pyatspi.findDescendant(root, predicate) if root else None


def named(role, name):
    return lambda node: node and node.getRole() == role and node.name == name


def field(app, name):
    return find(app, named(pyatspi.ROLE_TEXT, name))


def text_of(node):
    text = node.queryText()
    return text.getText(0, text.characterCount)


def set_text(node, value):
    node.queryEditableText().setTextContents(value)


def press_trouver(app):
    button = find(app, named(pyatspi.ROLE_PUSH_BUTTON, "Trouver"))
    action = button.queryAction()
    names = [action.getName(i) for i in range(action.nActions)]
    action.doAction(names.index("Press") if "Press" in names else 0)


def message_dialog(app):
    return find(app, lambda node: node and node.getRole() in (pyatspi.ROLE_DIALOG, pyatspi.ROLE_ALERT)
                and find(node, lambda label: label and label.getRole() == pyatspi.ROLE_LABEL
                         and "nombre" in label.name))


def main():
    app = wait_for("the program on the accessibility bus", application)
    if not app:
        check(False, "the program shows on the accessibility bus")
        return
    a, b, r = (wait_for(f"field {name}", lambda name=name: field(app, name))
               for name in ("Premier nombre", "Second nombre", "Résultat"))
    check(a and b and r, "the three fields are found by their names", [a, b, r])
    if not (a and b and r):
        return

    # A quoted right-to-left text: the isolates are shown, never spoken.
    set_text(a, "مرحبا 12")
    set_text(b, "18")
    press_trouver(app)
    dialog = wait_for("the failure message", lambda: message_dialog(app))
    labels = []
    if dialog:
        labels = [node.name for node in pyatspi.findAllDescendants(dialog, lambda n: n and n.getRole() == pyatspi.ROLE_LABEL)]
    spoken = " | ".join(labels)
    check(dialog is not None and "مرحبا 12" in spoken, "the message names the text at fault", spoken)
    check(dialog is not None and not any(mark in spoken for mark in ISOLATES),
          "the message reads without direction isolates", spoken)
    check(dialog is not None and not any(mark in (dialog.description or "") for mark in ISOLATES),
          "the message's description has no direction isolates", dialog.description if dialog else "")
    check_spoken("alert Calcul de ZOLK", "Orca says a failure message is an alert")
    check_spoken("Incompatibilité de type « مرحبا 12 » n'est pas un nombre.",
                 "Orca reads the message without direction isolates")
    if dialog:
        ok = find(dialog, named(pyatspi.ROLE_PUSH_BUTTON, "OK"))
        ok.queryAction().doAction(0)
        wait_for("the message to close", lambda: message_dialog(app) is None or None)

    # A result is told with a text-changed event on r, the focus elsewhere.
    changes = []

    def on_change(event):
        if event.source and event.source.name == "Résultat":
            changes.append(text_of(event.source))
            if "6" in changes:
                pyatspi.Registry.stop()

    pyatspi.Registry.registerEventListener(on_change, "object:text-changed")
    set_text(a, "12")
    set_text(b, "18")
    GLib.timeout_add(200, lambda: press_trouver(app) and False)
    GLib.timeout_add_seconds(DEADLINE, lambda: pyatspi.Registry.stop() or False)
    pyatspi.Registry.start()
    pyatspi.Registry.deregisterEventListener(on_change, "object:text-changed")
    check("6" in changes, "a new result in r is announced", changes)
    check_spoken("notification Le ZOLK est : 6", "Orca speaks the new result, the focus elsewhere")

    # The progress bar of a long run is named.
    set_text(a, "1")
    set_text(b, "999999999999999")
    press_trouver(app)
    bar = wait_for("the progress bar", lambda: find(app, lambda n: n and n.getRole() == pyatspi.ROLE_PROGRESS_BAR))
    check(bar is not None and bar.name == "Progression du calcul", "the progress bar is named",
          bar.name if bar else None)
    if bar:
        cancel = find(app, named(pyatspi.ROLE_PUSH_BUTTON, "Annuler"))
        cancel.queryAction().doAction(0)


if __name__ == "__main__":
    main()
    print(f"{passed} passed, {failed} failed")
    sys.exit(1 if failed or not passed else 0)
