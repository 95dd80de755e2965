#!/usr/bin/env python3
"""Every web address in the files that stores and package tools show
(desktop entry, AppStream metainfo, manual page, Debian control files) is
https and on a real domain: no placeholder such as example.org.

    links_test.py FILE...
"""
import argparse
import re
import sys
import urllib.parse

# Names that can never be a real site (RFC 2606 and RFC 6761).
RESERVED = re.compile(r"(^|\.)(example(\.(com|net|org))?|test|invalid|localhost)$")
URL = re.compile(r"""\b[a-z][a-z0-9+.-]*://[^\s"'<>)]+""", re.IGNORECASE)


def problems(text):
    for url in URL.findall(text):
        parts = urllib.parse.urlsplit(url)
        if parts.scheme != "https":
            yield f"{url}: not https"
        elif not parts.hostname or RESERVED.search(parts.hostname):
            yield f"{url}: a placeholder domain"


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("files", nargs="+")
    args = parser.parse_args()
    failures = []
    for path in args.files:
        with open(path, encoding="utf-8") as f:
            failures += [f"{path}: {p}" for p in problems(f.read())]
    for failure in failures:
        print("FAIL:", failure)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
