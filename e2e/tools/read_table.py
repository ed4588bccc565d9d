#!/usr/bin/python3
"""Reads a table of the running program through the desktop's accessibility
interface, as a screen reader does: its name, the row count it reports, and
for each of its rendered rows the row position it reports with the row's
text, and the sort each column header reports. Prints one JSON object; waits up to the given seconds for the table.

usage: read_table.py TABLE_NAME [SECONDS]
"""
import json
import sys
import time

import pyatspi
from atspi_nodes import attributes


def find(node, name, depth=0):
    if node is None or depth > 60:
        return None
    try:
        if node.getRole() == pyatspi.ROLE_TABLE and node.name == name:
            return node
        for index in range(node.childCount):
            found = find(node.getChildAtIndex(index), name, depth + 1)
            if found is not None:
                return found
    except Exception:
        return None
    return None


def text_of(node, depth=0):
    if depth > 8:
        return ""
    parts = [node.name or ""]
    for index in range(node.childCount):
        parts.append(text_of(node.getChildAtIndex(index), depth + 1))
    return " ".join(part for part in parts if part).strip()


def rows_of(table):
    """The table's rows, also through row groups (head, body)."""
    found = []
    for index in range(table.childCount):
        child = table.getChildAtIndex(index)
        role = child.getRole()
        if role == pyatspi.ROLE_TABLE_ROW:
            found.append(child)
        elif role not in (pyatspi.ROLE_TABLE_CELL, pyatspi.ROLE_TABLE_COLUMN_HEADER):
            found.extend(rows_of(child))
    return found


def main():
    name = sys.argv[1]
    deadline = time.time() + float(sys.argv[2] if len(sys.argv) > 2 else 30)
    table = None
    while table is None and time.time() < deadline:
        desktop = pyatspi.Registry.getDesktop(0)
        for index in range(desktop.childCount):
            table = find(desktop.getChildAtIndex(index), name)
            if table is not None:
                break
        if table is None:
            time.sleep(0.5)
    if table is None:
        print(json.dumps({"found": False}))
        return
    rows = []
    for row in rows_of(table):
        cells = [row.getChildAtIndex(index) for index in range(row.childCount)]
        first = cells[1] if len(cells) > 1 else row
        rows.append({
            "rowindex": attributes(row).get("rowindex") or attributes(first).get("rowindex"),
            "text": text_of(first),
        })
    headers = []
    for row in rows_of(table)[:1]:
        for index in range(row.childCount):
            cell = row.getChildAtIndex(index)
            headers.append({"text": text_of(cell), "sort": attributes(cell).get("sort")})
    print(json.dumps({"found": True, "name": table.name, "rowcount": attributes(table).get("rowcount"), "headers": headers, "rows": rows}))


main()
