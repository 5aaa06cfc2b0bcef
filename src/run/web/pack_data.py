#!/usr/bin/env python3
"""Packs the game's files for its web page.

    pack_data.py BLOB LIST SOURCE@PAGE_PATH ...

BLOB gets every file (a folder's files in name order), each starting on a
64-byte boundary: the page copies the blob into the program's memory once
and the collections are used where they lie, which their readers require to
be aligned. LIST (JSON) says where each file lies and how large the blob is,
so the page can make room before the first byte arrives.
"""
import json
import os
import sys

ALIGN = 64


def files_of(source, page_path):
    if os.path.isdir(source):
        for name in sorted(os.listdir(source)):
            yield from files_of(os.path.join(source, name), page_path.rstrip("/") + "/" + name)
    else:
        yield source, page_path


def main(argv):
    if len(argv) < 4 or any("@" not in a for a in argv[3:]):
        sys.exit("usage: pack_data.py BLOB LIST SOURCE@PAGE_PATH ...")
    blob_path, list_path = argv[1], argv[2]
    listed = []
    at = 0
    with open(blob_path + ".part", "wb") as blob:
        for arg in argv[3:]:
            source, page_path = arg.split("@", 1)
            for path, name in files_of(source, page_path):
                with open(path, "rb") as f:
                    data = f.read()
                padding = -at % ALIGN
                blob.write(b"\0" * padding)
                at += padding
                listed.append({"path": name, "start": at, "size": len(data)})
                blob.write(data)
                at += len(data)
    with open(list_path + ".part", "w", encoding="utf-8") as f:
        json.dump({"size": at, "align": ALIGN, "files": listed}, f, indent=1)
    os.replace(blob_path + ".part", blob_path)
    os.replace(list_path + ".part", list_path)


if __name__ == "__main__":
    main(sys.argv)
