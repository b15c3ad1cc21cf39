#!/usr/bin/python3
"""Lists the program's translation units built without _FORTIFY_SOURCE or optimisation.

usage: unfortified_units.py COMPILE_COMMANDS.json
Fails when it finds such a unit, and when it finds no unit of the program at all.
"""
import json
import sys

OPTIMISED = {"-O1", "-O2", "-O3", "-Os", "-Og", "-Ofast"}
units = [entry for entry in json.load(open(sys.argv[1], encoding="utf-8"))
         if any(f"/{folder}/" in entry["file"] for folder in ("app", "form", "compute"))]
if not units:
    sys.exit("no unit of the program in the compile database")
bad = []
for entry in units:
    words = entry["arguments"] if "arguments" in entry else entry["command"].split()
    if not any(word.startswith("-D_FORTIFY_SOURCE=") for word in words) or not OPTIMISED & set(words):
        bad.append(entry["file"])
if bad:
    sys.exit("built without _FORTIFY_SOURCE or optimisation: " + " ".join(bad))
print(f"{len(units)} units of the program built with _FORTIFY_SOURCE, optimised")
