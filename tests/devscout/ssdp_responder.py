#!/usr/bin/env python3
"""A stand-in printer for the discovery tests; runs inside the test's own network namespace.

usage: ssdp_responder.py CONFIG.json

CONFIG holds:
  "listen":  addresses whose interfaces join 239.255.255.250 (the socket listens on port 1900)
  "replies": [{"from": address, "text": reply}] sent for every M-SEARCH, each only to a
             searcher in the same /24 as its "from" address
  "flood":   optional {"from": address, "text": datagram, "seconds": n}: after the first
             M-SEARCH, sends the datagram to the searcher without pause for n seconds
  "record":  optional path; every request received is appended to it, followed by "\\0"
Prints "ready" once it listens, then serves until killed.
"""
import json
import socket
import struct
import sys
import time

GROUP = "239.255.255.250"


def same_subnet(a, b):
    return a.split(".")[:3] == b.split(".")[:3]


def main():
    with open(sys.argv[1]) as f:
        config = json.load(f)
    listener = socket.socket(socket.AF_INET, socket.SOCK_DGRAM)
    listener.setsockopt(socket.SOL_SOCKET, socket.SO_REUSEADDR, 1)
    listener.bind(("0.0.0.0", 1900))
    for address in config["listen"]:
        membership = struct.pack("4s4s", socket.inet_aton(GROUP), socket.inet_aton(address))
        listener.setsockopt(socket.IPPROTO_IP, socket.IP_ADD_MEMBERSHIP, membership)

    senders = {}

    def sender(address):
        if address not in senders:
            s = socket.socket(socket.AF_INET, socket.SOCK_DGRAM)
            s.bind((address, 0))
            senders[address] = s
        return senders[address]

    print("ready", flush=True)
    flooded = False
    while True:
        request, searcher = listener.recvfrom(65536)
        if not request.startswith(b"M-SEARCH"):
            continue
        if config.get("record"):
            with open(config["record"], "ab") as f:
                f.write(request + b"\0")
        for reply in config.get("replies", []):
            if same_subnet(reply["from"], searcher[0]):
                sender(reply["from"]).sendto(reply["text"].encode("latin-1"), searcher)
        flood = config.get("flood")
        if flood and not flooded and same_subnet(flood["from"], searcher[0]):
            flooded = True
            s = sender(flood["from"])
            data = flood["text"].encode("latin-1")
            end = time.monotonic() + flood["seconds"]
            while time.monotonic() < end:
                for _ in range(64):
                    try:
                        s.sendto(data, searcher)
                    except OSError:
                        pass


if __name__ == "__main__":
    main()
