"""Every translation of what a screen reader says is complete and up to date: lupdate, run over
the window's sources into a copy of each .ts file, finds no text that the file lacks and none
that the sources have dropped, and every text has a translation of its own, none left empty,
unfinished or in English, the sources' language.

Usage: python3 translations_test.py LUPDATE SOURCE_DIR TS_FILE..."""

import re
import shutil
import subprocess
import sys
import tempfile
import xml.etree.ElementTree as ElementTree


def problems(lupdate, sources, ts_file, scratch):
    copy = f"{scratch}/{ts_file.rsplit('/', 1)[-1]}"
    shutil.copyfile(ts_file, copy)
    # The sources include each other from the folder above them, which names their classes'
    # namespaces for the texts' contexts.
    run = subprocess.run([lupdate, "-locations", "none", "-no-obsolete", "-extensions", "cpp,h",
                          "-I", f"{sources}/..", sources, "-ts", copy],
                         capture_output=True, text=True, check=True)
    found = re.search(r"Found (\d+) source text\(s\) \((\d+) new and (\d+) already existing\)",
                      run.stdout)
    if not found:
        return [f"lupdate said: {run.stdout}{run.stderr}"]
    if found[2] != "0":
        yield f"{found[2]} text(s) of the sources are not in the file: run the update_translations target"
    removed = re.search(r"Removed (\d+) obsolete", run.stdout)
    if removed:
        yield f"{removed[1]} text(s) of the file are gone from the sources"
    for context in ElementTree.parse(copy).getroot().iter("context"):
        name = context.findtext("name")
        for message in context.iter("message"):
            source = message.findtext("source")
            translation = message.find("translation")
            where = f"{name}: {source!r}"
            if translation is None or translation.get("type") in ("unfinished", "vanished",
                                                                  "obsolete"):
                yield f"{where} is not translated"
            elif not (translation.text or "").strip():
                yield f"{where} has an empty translation"
            elif translation.text == source:
                yield f"{where} is left in English"


def main():
    lupdate, sources, *ts_files = sys.argv[1:]
    failed = 0
    with tempfile.TemporaryDirectory() as scratch:
        for ts_file in ts_files:
            for problem in problems(lupdate, sources, ts_file, scratch):
                print(f"FAIL: {ts_file}: {problem}", file=sys.stderr)
                failed += 1
    print(f"{len(ts_files) - bool(failed)} passed, {failed} failed")
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
