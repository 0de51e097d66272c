#!/usr/bin/env python3
"""Writes bubblejar's committed text content into content/ (or the folder given).

Run from anywhere: python3 tools/gen/make_content.py [CONTENT_DIR]
The output is committed; the build only copies it. Re-run after changing a generator."""

import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from text_content import write_text_content  # noqa: E402


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    root = sys.argv[1] if len(sys.argv) > 1 else os.path.join(here, "..", "..", "content")
    write_text_content(os.path.normpath(root))


if __name__ == "__main__":
    main()
