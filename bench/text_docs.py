#!/usr/bin/env python3
"""Writes about 1 GB of text: 1,000 files of 1 MB (words of a fixed seed,
so every run writes the same bytes) in ten directories t0..t9 under TEXT,
the NEEDLE in the middle of every tenth file.

  text_docs.py TEXT NEEDLE
"""
import os
import random
import sys

text, needle = sys.argv[1], sys.argv[2].encode()
random.seed(7)
words = [("".join(random.choice("abcdefghijklmnopqrstuvwxyz") for _ in range(random.randint(2, 9)))).encode()
         for _ in range(5000)]
chunk = b"".join(b" ".join(random.choice(words) for _ in range(12)) + b"\n" for _ in range(4000))
for i in range(1000):
    path = "%s/t%d" % (text, i // 100)
    os.makedirs(path, exist_ok=True)
    body = (chunk * (1048576 // len(chunk) + 1))[:1048576 - 40]
    if i % 10 == 0:
        body = body[:len(body) // 2] + b" " + needle + b" " + body[len(body) // 2:]
    with open("%s/doc%d.txt" % (path, i), "wb") as out:
        out.write(body)
