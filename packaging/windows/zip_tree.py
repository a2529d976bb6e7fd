#!/usr/bin/env python3
"""Writes a ZIP of one folder that holds the same bytes whoever makes it.

    zip_tree.py ZIP ROOT FOLDER

ZIP gets every file under ROOT/FOLDER, named FOLDER/... as a user unpacks
them: in the order of their names (not in the order a file system lists
them, which differs from one file system to another), with their modes,
with SOURCE_DATE_EPOCH as their time (else their own), written as UTC
(a ZIP entry's time names no zone), and with no owner, group or other
extra fields of the one who packed them.
"""

import os
import sys
import time
import zipfile

# The earliest time a ZIP entry can hold.
ZIP_EPOCH = 315532800  # 1980-01-01 00:00:00 UTC
UNIX = 3  # the system an entry's attributes are of


def main():
    if len(sys.argv) != 4:
        sys.exit("usage: zip_tree.py ZIP ROOT FOLDER")
    zip_path, root, folder = sys.argv[1:]
    epoch = os.environ.get("SOURCE_DATE_EPOCH")

    names = []
    for directory, _, files in os.walk(os.path.join(root, folder)):
        names.extend(os.path.relpath(os.path.join(directory, name), root) for name in files)
    if not names:
        sys.exit(f"zip_tree.py: no files under {os.path.join(root, folder)}")

    partial = zip_path + ".partial"
    with zipfile.ZipFile(partial, "w") as archive:
        for name in sorted(names):
            path = os.path.join(root, name)
            status = os.stat(path)
            seconds = max(int(epoch) if epoch else int(status.st_mtime), ZIP_EPOCH)
            entry = zipfile.ZipInfo(name.replace(os.sep, "/"), time.gmtime(seconds)[:6])
            entry.create_system = UNIX
            entry.external_attr = (status.st_mode & 0xFFFF) << 16
            entry.compress_type = zipfile.ZIP_DEFLATED
            with open(path, "rb") as file:
                archive.writestr(entry, file.read(), compresslevel=9)
    os.replace(partial, zip_path)


if __name__ == "__main__":
    main()
