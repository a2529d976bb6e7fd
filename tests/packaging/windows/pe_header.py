#!/usr/bin/env python3
"""Reads a 64-bit Windows program's PE header and checks the protections the
loader gives it and the build put in:

  - ASLR: DYNAMIC_BASE, with the base relocations it needs (an image without
    them is loaded at its preferred base whatever the flag says), and
    HIGH_ENTROPY_VA, so that the addresses are chosen from the 64-bit space;
  - DEP: NX_COMPAT;
  - the stack protector: GCC's __stack_chk_fail, linked only when compiled
    code calls it, and recognised by the message it reports with.

    pe_header.py PROGRAM.exe [--time-stamp SECONDS] [--commit ID]

--time-stamp also requires the header's time stamp to be SECONDS (the
release's SOURCE_DATE_EPOCH), --commit the version resource's comment to name
the commit ID. Prints what it read; exits 1 naming everything missing.
"""

import argparse
import re
import struct
import sys

MACHINE_AMD64 = 0x8664
RELOCS_STRIPPED = 0x0001
PE32_PLUS = 0x20B
BASE_RELOCATION_DIRECTORY = 5
# DllCharacteristics bits and what each one means.
PROTECTIONS = {
    0x0020: "HIGH_ENTROPY_VA",
    0x0040: "DYNAMIC_BASE",
    0x0100: "NX_COMPAT",
}
STACK_PROTECTOR_MESSAGE = b"stack smashing detected"


def read_header(data):
    """The facts of the PE header as a dict; ValueError if it is none."""
    if data[:2] != b"MZ":
        raise ValueError("no MZ header")
    (pe_offset,) = struct.unpack_from("<I", data, 0x3C)
    if data[pe_offset:pe_offset + 4] != b"PE\0\0":
        raise ValueError("no PE signature")
    coff = pe_offset + 4
    machine, _, time_stamp, _, _, _, characteristics = struct.unpack_from("<HHIIIHH", data, coff)
    optional = coff + 20
    (magic,) = struct.unpack_from("<H", data, optional)
    if magic != PE32_PLUS:
        raise ValueError(f"optional header magic {magic:#x}, not PE32+")
    # PE32+ optional header: ImageBase at 24, DllCharacteristics at 70,
    # NumberOfRvaAndSizes at 108 and the data directories from 112.
    (image_base,) = struct.unpack_from("<Q", data, optional + 24)
    (dll_characteristics,) = struct.unpack_from("<H", data, optional + 70)
    (directories,) = struct.unpack_from("<I", data, optional + 108)
    relocations = 0
    if directories > BASE_RELOCATION_DIRECTORY:
        _, relocations = struct.unpack_from("<II", data, optional + 112 + 8 * BASE_RELOCATION_DIRECTORY)
    return {
        "machine": machine,
        "time_stamp": time_stamp,
        "characteristics": characteristics,
        "image_base": image_base,
        "dll_characteristics": dll_characteristics,
        "relocations": relocations,
    }


def version_string(data, key):
    """The value of KEY in the version resource's string table, or None.

    A String entry is its key in UTF-16, NUL-terminated and padded to four
    bytes, followed by its value, NUL-terminated."""
    pattern = re.escape(key.encode("utf-16-le")) + rb"\0\0(?:\0\0)?((?:[^\0].|\0[^\0])*?)\0\0"
    for match in re.finditer(pattern, data, re.DOTALL):
        start = match.start(1)
        if (match.start() % 2) == 0 and (start % 2) == 0:
            return match.group(1).decode("utf-16-le")
    return None


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("program")
    parser.add_argument("--time-stamp", type=int)
    parser.add_argument("--commit")
    arguments = parser.parse_args()

    with open(arguments.program, "rb") as file:
        data = file.read()
    try:
        header = read_header(data)
    except ValueError as error:
        print(f"{arguments.program}: {error}")
        return 1

    flags = [name for bit, name in PROTECTIONS.items() if header["dll_characteristics"] & bit]
    protector = STACK_PROTECTOR_MESSAGE in data
    comment = version_string(data, "Comments")
    print(f"{arguments.program}:")
    print(f"  machine {header['machine']:#06x}, image base {header['image_base']:#x}, "
          f"time stamp {header['time_stamp']}")
    print(f"  DllCharacteristics {header['dll_characteristics']:#06x}: {' '.join(flags) or '-'}")
    print(f"  base relocations: {header['relocations']} bytes"
          f"{', stripped' if header['characteristics'] & RELOCS_STRIPPED else ''}")
    print(f"  stack protector: {'linked' if protector else 'absent'}")
    print(f"  version comment: {comment if comment is not None else '-'}")

    missing = []
    if header["machine"] != MACHINE_AMD64:
        missing.append("an x86-64 image")
    for bit, name in PROTECTIONS.items():
        if not header["dll_characteristics"] & bit:
            missing.append(name)
    if header["characteristics"] & RELOCS_STRIPPED or header["relocations"] == 0:
        missing.append("base relocations (without them DYNAMIC_BASE moves nothing)")
    if not protector:
        missing.append("the stack protector (__stack_chk_fail)")
    if arguments.time_stamp is not None and header["time_stamp"] != arguments.time_stamp:
        missing.append(f"the time stamp {arguments.time_stamp}")
    if arguments.commit is not None and comment != f"Built from commit {arguments.commit}":
        missing.append(f"the comment 'Built from commit {arguments.commit}'")
    for what in missing:
        print(f"FAIL: {arguments.program} lacks {what}")
    return 1 if missing else 0


if __name__ == "__main__":
    sys.exit(main())
