#!/usr/bin/python3
"""Listens to the running program through the desktop's accessibility
interface as a screen reader does, until its standard input closes: prints
one JSON object a line for each focus that lands (the focused object's role,
name and description, and the dialog around it with its name and
description) and for each text that comes into a live region (its text and
the region's politeness). Prints {"ready": true} once it listens.

usage: read_events.py
"""
import json
import sys

import pyatspi
from atspi_nodes import attributes
from gi.repository import GLib


def text_of(node, depth=0):
    if node is None or depth > 8:
        return ""
    try:
        text = node.queryText().getText(0, -1)
    except Exception:
        text = ""
    parts = [text or node.name or ""]
    if not text:
        for index in range(node.childCount):
            parts.append(text_of(node.getChildAtIndex(index), depth + 1))
    return " ".join(part for part in parts if part).strip()


def dialog_around(node):
    depth = 0
    while node is not None and depth < 40:
        try:
            if node.getRole() in (pyatspi.ROLE_DIALOG, pyatspi.ROLE_ALERT):
                return {"role": node.getRoleName(), "name": node.name, "description": node.description}
            node = node.parent
        except Exception:
            return None
        depth += 1
    return None


def say(record):
    print(json.dumps(record, ensure_ascii=False), flush=True)


def on_event(event):
    try:
        source = event.source
        if event.type.startswith("object:state-changed:focused"):
            if event.detail1 != 1:
                return
            say({
                "kind": "focus",
                "role": source.getRoleName(),
                "name": source.name,
                "description": source.description,
                "dialog": dialog_around(source),
            })
        elif event.type.startswith("object:text-changed:insert") or event.type.startswith("object:children-changed:add"):
            # The engine tells a region's first text as the region itself
            # coming into the page, its later texts as changes inside it.
            child = None if isinstance(event.any_data, str) or event.any_data is None else event.any_data
            live = attributes(source).get("container-live") or (attributes(child).get("container-live") if child else None)
            if live in (None, "", "off"):
                return
            text = event.any_data if isinstance(event.any_data, str) else text_of(child)
            if text.strip():
                say({"kind": "live", "live": live, "text": text})
    except Exception:
        pass


def main():
    loop = GLib.MainLoop()
    pyatspi.Registry.registerEventListener(
        on_event, "object:state-changed:focused", "object:text-changed:insert", "object:children-changed:add"
    )

    def closed(*_):
        loop.quit()
        return False

    GLib.io_add_watch(GLib.IOChannel.unix_new(sys.stdin.fileno()), GLib.IO_HUP | GLib.IO_IN, closed)
    GLib.idle_add(lambda: say({"ready": True}) and False)
    loop.run()


main()
