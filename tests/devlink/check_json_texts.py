#!/usr/bin/env python3
"""Parses encoded control messages with Python's own JSON parser.

Usage: check_json_texts.py MESSAGES EXPECTED
MESSAGES holds one encoded message per line. EXPECTED holds, per line, "x" and the hexadecimal
UTF-8 bytes of the text that every string value of that message must decode to. Exits non-zero with a
description of the first difference.
"""
import json
import sys


def strings(value):
    if isinstance(value, str):
        yield value
    elif isinstance(value, dict):
        for key, item in value.items():
            yield from strings(item)
    elif isinstance(value, list):
        for item in value:
            yield from strings(item)


def main():
    with open(sys.argv[1], "rb") as f:
        messages = f.read().split(b"\n")
    with open(sys.argv[2]) as f:
        expected = [bytes.fromhex(line.strip()[1:]).decode("utf-8") for line in f if line.strip()]
    messages = [m for m in messages if m]
    if len(messages) != len(expected):
        print(f"{len(messages)} messages, {len(expected)} expectations")
        return 1
    for number, (message, text) in enumerate(zip(messages, expected)):
        try:
            value = json.loads(message.decode("utf-8"))
        except ValueError as error:
            print(f"message {number} does not parse: {error}: {message!r}")
            return 1
        found = list(strings(value))
        if not found:
            print(f"message {number} holds no string")
            return 1
        for item in found:
            if item != text:
                print(f"message {number}: {item!r} != {text!r}")
                return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
