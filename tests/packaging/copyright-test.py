#!/usr/bin/python3
"""Reads Debian's copyright file as Debian's machine-readable format (copyright-format
1.0) with python3-debian's strict parser, and checks that it licenses every file under the
project's LICENSE, word for word."""
import sys

from debian.copyright import Copyright, MachineReadableFormatError

copyright_path, license_path = sys.argv[1:]
try:
    with open(copyright_path, encoding="utf-8") as f:
        copyright = Copyright(f, strict=True)
except (MachineReadableFormatError, ValueError) as error:
    sys.exit(f"FAIL: {copyright_path} is not copyright-format 1.0: {error}")

header = copyright.header
if header.format != "https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/":
    sys.exit(f"FAIL: Format is {header.format!r}")
if header.upstream_name != "calc87":
    sys.exit(f"FAIL: Upstream-Name is {header.upstream_name!r}")

everything = copyright.find_files_paragraph("calc87.cpp")
if everything is None or everything.files != ("*",):
    sys.exit("FAIL: no Files: * paragraph")
license = everything.license
# copyright-format 1.0 names the MIT text of LICENSE "Expat".
if license.synopsis != "Expat":
    sys.exit(f"FAIL: the files are under {license.synopsis!r}, not Expat")
if "the calc87 developers" not in everything.copyright:
    sys.exit(f"FAIL: Copyright is {everything.copyright!r}")

with open(license_path, encoding="utf-8") as f:
    words = f.read().split()
granted = words[words.index("Permission"):]
if license.text.split() != granted:
    sys.exit("FAIL: the licence text differs from LICENSE")
print(f"copyright OK: copyright-format 1.0, Files: * under Expat, {len(granted)} words of licence")
