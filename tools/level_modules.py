"""Finds each level's content module: tools/<kind>/<level>.py, loaded in name order.

One file per level keeps a level's art, sounds and particles beside each other and out of
the shared generators. A module imports the generator it extends (`import make_art as art`)
for its helpers.
"""

import importlib.util
import os

HERE = os.path.dirname(os.path.abspath(__file__))


def level_modules(kind):
    folder = os.path.join(HERE, kind)
    if not os.path.isdir(folder):
        return []
    out = []
    for name in sorted(os.listdir(folder)):
        if not name.endswith(".py") or name.startswith("_"):
            continue
        found = importlib.util.spec_from_file_location("%s_%s" % (kind, name[:-3]), os.path.join(folder, name))
        module = importlib.util.module_from_spec(found)
        found.loader.exec_module(module)
        out.append(module)
    return out
