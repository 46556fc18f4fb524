#!/usr/bin/env python3
"""Draws the prize tab's icons (resources/) and the sandbox's prize pictures
(sandbox/data/image/prize/) as small RGBA PNGs, with no outside library."""
import math
import os
import struct
import zlib

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..")


class Canvas:
    def __init__(self, w, h, fill=(0, 0, 0, 0)):
        self.w, self.h = w, h
        self.px = [list(fill) for _ in range(w * h)]

    def blend(self, x, y, color, cover=1.0):
        if not (0 <= x < self.w and 0 <= y < self.h) or cover <= 0:
            return
        r, g, b, a = color
        a = a / 255.0 * min(1.0, cover)
        p = self.px[y * self.w + x]
        pa = p[3] / 255.0
        oa = a + pa * (1 - a)
        if oa <= 0:
            return
        for i, c in enumerate((r, g, b)):
            p[i] = int((c * a + p[i] * pa * (1 - a)) / oa + 0.5)
        p[3] = int(oa * 255 + 0.5)

    def shape(self, inside, color, samples=4):
        for y in range(self.h):
            for x in range(self.w):
                hits = 0
                for sy in range(samples):
                    for sx in range(samples):
                        if inside(x + (sx + 0.5) / samples, y + (sy + 0.5) / samples):
                            hits += 1
                if hits:
                    self.blend(x, y, color, hits / (samples * samples))

    def circle(self, cx, cy, r, color):
        self.shape(lambda x, y: (x - cx) ** 2 + (y - cy) ** 2 <= r * r, color)

    def ring(self, cx, cy, r, width, color):
        self.shape(lambda x, y: (r - width) ** 2 <= (x - cx) ** 2 + (y - cy) ** 2 <= r * r, color)

    def rect(self, x0, y0, x1, y1, color, radius=0):
        def inside(x, y):
            if not (x0 <= x <= x1 and y0 <= y <= y1):
                return False
            cx = min(max(x, x0 + radius), x1 - radius)
            cy = min(max(y, y0 + radius), y1 - radius)
            return (x - cx) ** 2 + (y - cy) ** 2 <= radius * radius
        self.shape(inside, color)

    def polygon(self, points, color):
        def inside(x, y):
            n, c = len(points), False
            for i in range(n):
                (xa, ya), (xb, yb) = points[i], points[(i + 1) % n]
                if (ya > y) != (yb > y) and x < (xb - xa) * (y - ya) / (yb - ya) + xa:
                    c = not c
            return c
        self.shape(inside, color)

    def line(self, xa, ya, xb, yb, width, color):
        def inside(x, y):
            dx, dy = xb - xa, yb - ya
            t = max(0, min(1, ((x - xa) * dx + (y - ya) * dy) / (dx * dx + dy * dy)))
            return (x - xa - t * dx) ** 2 + (y - ya - t * dy) ** 2 <= (width / 2) ** 2
        self.shape(inside, color)

    def save(self, path):
        raw = b"".join(b"\0" + bytes(v for p in self.px[y * self.w:(y + 1) * self.w] for v in p)
                       for y in range(self.h))
        def chunk(kind, data):
            return struct.pack(">I", len(data)) + kind + data + struct.pack(
                ">I", zlib.crc32(kind + data) & 0xFFFFFFFF)
        png = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", self.w, self.h, 8, 6, 0, 0, 0))
        png += chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b"")
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, "wb") as f:
            f.write(png)


RED = (243, 74, 81, 255)
BLUE = (79, 141, 255, 255)
GREEN = (143, 195, 31, 255)
GREY = (190, 190, 190, 255)
WHITE = (255, 255, 255, 255)


def icons():
    res = lambda name: os.path.join(ROOT, "resources", name + "@2x.png")
    c = Canvas(26, 22)
    c.circle(13, 11, 10, GREY)
    c.ring(13, 11, 7, 1.5, (230, 230, 230, 255))
    c.save(res("UsedGoldCoinIcon"))
    for name, up in (("ExchangedPrizeCellArrowUp", True), ("ExchangedPrizeCellArrowDown", False)):
        c = Canvas(18, 10)
        pts = [(1, 9), (9, 1), (17, 9)] if up else [(1, 1), (9, 9), (17, 1)]
        c.line(*pts[0], *pts[1], 2.2, GREY)
        c.line(*pts[1], *pts[2], 2.2, GREY)
        c.save(res(name))
    c = Canvas(36, 36)  # reviewing: a clock
    c.ring(18, 18, 16, 3, BLUE)
    c.line(18, 18, 18, 8, 3, BLUE)
    c.line(18, 18, 25, 22, 3, BLUE)
    c.save(res("PrizeExchange_reviewing"))
    c = Canvas(36, 36)  # rejected: a cross
    c.ring(18, 18, 16, 3, RED)
    c.line(11, 11, 25, 25, 3, RED)
    c.line(25, 11, 11, 25, 3, RED)
    c.save(res("PrizeExchange_Reject"))
    c = Canvas(36, 36)  # done: a tick
    c.ring(18, 18, 16, 3, GREEN)
    c.line(10, 19, 16, 25, 3, GREEN)
    c.line(16, 25, 27, 12, 3, GREEN)
    c.save(res("PrizeExchange_Done"))
    c = Canvas(50, 50)  # customer service: a handset
    c.circle(25, 25, 24, RED)
    c.rect(14, 12, 22, 22, WHITE, 3)
    c.rect(28, 28, 38, 36, WHITE, 3)
    c.line(18, 18, 33, 32, 6, WHITE)
    c.save(res("ContactToService"))
    c = Canvas(50, 50)  # share: three joined dots
    c.circle(25, 25, 24, RED)
    c.line(16, 25, 34, 15, 3, WHITE)
    c.line(16, 25, 34, 35, 3, WHITE)
    for x, y in ((16, 25), (34, 15), (34, 35)):
        c.circle(x, y, 5, WHITE)
    c.save(res("ShareToSNSIcon"))
    for name, color in (("v.png", GREEN), ("hui.png", GREY)):  # the bound-value markers
        c = Canvas(24, 24)
        c.circle(12, 12, 11.5, color)
        c.line(6.5, 12.5, 10.5, 16.5, 2.6, WHITE)
        c.line(10.5, 16.5, 17.5, 8, 2.6, WHITE)
        c.save(os.path.join(ROOT, "resources", name))
    c = Canvas(46, 36)  # the change mark of a titled row: a pen
    c.line(12, 26, 32, 6, 6, GREY)
    c.polygon([(8, 30), (9.5, 23), (15, 28.5)], GREY)
    c.rect(20, 31, 40, 33, GREY)
    c.save(res("profileChange"))


def pictures():
    out = lambda name: os.path.join(ROOT, "sandbox", "data", "image", "prize", name + ".png")
    palette = [(255, 196, 61, 255), (79, 141, 255, 255), (243, 74, 81, 255), (143, 195, 31, 255),
               (160, 110, 220, 255), (40, 180, 170, 255)]
    kinds = ["qcoin", "phone", "gift", "alipay", "goods", "cash"]
    for k, kind in enumerate(kinds):
        for v in range(2):
            color = palette[(k + v * 3) % len(palette)]
            c = Canvas(120, 120, (255, 255, 255, 255))
            c.rect(8, 8, 112, 112, color, 22)
            if kind == "qcoin":
                c.circle(60, 60, 34, WHITE)
                c.ring(60, 60, 26, 5, color)
                c.line(66, 66, 80, 80, 7, color)
            elif kind == "phone":
                c.rect(40, 22, 80, 98, WHITE, 8)
                c.rect(45, 30, 75, 84, color, 2)
                c.circle(60, 91, 3, color)
            elif kind == "gift":
                c.rect(28, 50, 92, 96, WHITE, 4)
                c.rect(24, 38, 96, 52, WHITE, 3)
                c.rect(55, 38, 65, 96, color)
                c.circle(50, 32, 9, WHITE)
                c.circle(70, 32, 9, WHITE)
            elif kind == "alipay":
                c.rect(22, 36, 98, 86, WHITE, 8)
                c.rect(22, 46, 98, 56, color)
                c.rect(30, 66, 58, 74, color, 2)
            elif kind == "goods":
                c.polygon([(60, 20), (98, 40), (60, 60), (22, 40)], WHITE)
                c.polygon([(22, 46), (57, 64), (57, 100), (22, 82)], WHITE)
                c.polygon([(98, 46), (63, 64), (63, 100), (98, 82)], WHITE)
            else:
                c.circle(60, 60, 36, WHITE)
                c.line(48, 40, 60, 56, 6, color)
                c.line(72, 40, 60, 56, 6, color)
                c.line(60, 56, 60, 84, 6, color)
                c.line(46, 62, 74, 62, 5, color)
                c.line(46, 74, 74, 74, 5, color)
            c.save(out("%s-%d" % (kind, v + 1)))


if __name__ == "__main__":
    import sys
    icons()
    if "--icons-only" not in sys.argv:
        pictures()
