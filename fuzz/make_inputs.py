#!/usr/bin/env python3
"""Writes the small seed corpus and the hostile regression inputs of fuzz/.

Run from the repository root; the files are committed, this only shows how
they were made (the JPEGs need ImageMagick's convert).
"""
import os, struct, subprocess, tempfile

ALPHABET = "K7XQ2MZ9AR4WFD5TBN3HVJ8EY6PCG1SU"

def encode(text: bytes) -> str:
    bits = "".join(format(b, "08b") for b in text)
    bits = "0" * ((5 - len(bits) % 5) % 5) + bits
    return "".join(ALPHABET[int(bits[i:i + 5], 2)] for i in range(0, len(bits), 5))

def checksum(body: bytes) -> int:
    a, b, i = 1, 0, 0
    M = (1 << 64) - 1
    while i + 4 <= len(body):
        a = (a + struct.unpack_from("<I", body, i)[0]) & M
        b = (b + a) & M
        i += 4
    while i < len(body):
        a = (a + body[i]) & M
        b = (b + a) & M
        i += 1
    return ((b << 32) & M) ^ a

def seal(body: bytes) -> bytes:
    return body + b"END!" + struct.pack("<Q", checksum(body))

def dxg(items, count=None):
    body = b"GRDXG\x1a\x00\x01" + struct.pack("<I", len(items) if count is None else count)
    for name, w, h, pw, ph, sw, sh, pixels in items:
        body += struct.pack("<H", len(name)) + name + struct.pack("<HHiiiiHH", w, h, pw, ph, sw, sh, 0xF81F, 0)
        body += pixels
    return seal(body)

def dxw(items, count=None):
    body = b"GRDXW\x1a\x00\x01" + struct.pack("<I", len(items) if count is None else count)
    for name, channels, frames, samples in items:
        body += struct.pack("<H", len(name)) + name
        body += struct.pack("<BBIIiiHHI", channels, 0, 22050, 0, 0, 100, 2, 0, frames) + samples
    return seal(body)

def put(folder, name, data):
    os.makedirs(folder, exist_ok=True)
    with open(os.path.join(folder, name), "wb") as f:
        f.write(data if isinstance(data, bytes) else data.encode("latin-1"))

def lines(*rows):
    return "".join(r + "\r\n" for r in rows)

def bmp(w, h, height_field=None):
    stride = (w * 3 + 3) // 4 * 4
    head = b"BM" + struct.pack("<IHHI", 54 + stride * h, 0, 0, 54)
    head += struct.pack("<IiiHHIIiiII", 40, w, h if height_field is None else height_field, 1, 24, 0, 0, 0, 0, 0, 0)
    return head + bytes((i * 7) & 255 for i in range(stride * h))

def jpeg(w, h, progressive):
    with tempfile.TemporaryDirectory() as d:
        out = os.path.join(d, "p.jpg")
        args = ["convert", "-size", f"{w}x{h}", "gradient:red-blue", "-quality", "80"]
        if progressive:
            args += ["-interlace", "JPEG"]
        subprocess.run(args + [out], check=True)
        return open(out, "rb").read()

def claiming(data, w, h):
    data = bytearray(data)
    for i in range(2, len(data) - 8):
        if data[i] == 0xFF and data[i + 1] in (0xC0, 0xC2):
            struct.pack_into(">HH", data, i + 5, h, w)
            return bytes(data)
    raise SystemExit("no frame header")

C, R = "fuzz/corpus", "fuzz/regressions"

# Collections.
pic = ("pic", 8, 4, 4, 4, 0, 0, bytes(range(64)))
put(f"{C}/graphic_collection", "two_pictures.dxg", dxg([(b"a", 8, 4, 4, 4, 0, 0, bytes(64)), (b"grid", 8, 4, 2, 2, 2, 0, bytes(range(64)))]))
put(f"{R}/graphic_collection", "count_without_pictures.dxg", dxg([], count=100000))
put(f"{R}/graphic_collection", "huge_picture_no_pixels.dxg", dxg([(b"big", 8192, 8192, 0, 0, 0, 0, b"")]))
put(f"{R}/graphic_collection", "skip_width_int_max.dxg", dxg([(b"s", 8, 4, 4, 4, 0x7FFFFFFF, 0x7FFFFFFF, bytes(64))]))
put(f"{C}/wave_collection", "two_sounds.dxw", dxw([(b"shot", 1, 8, bytes(16)), (b"st", 2, 4, bytes(range(16)))]))
put(f"{R}/wave_collection", "count_without_sounds.dxw", dxw([], count=100000))
put(f"{R}/wave_collection", "long_sound_no_samples.dxw", dxw([(b"long", 2, 44100 * 600, b"")]))
put(f"{R}/wave_collection", "sound_of_no_frames.dxw", dxw([(b"empty", 1, 0, b"")]))

# Settings and high-score file.
put(f"{C}/settings_file", "Config.cfg", lines(encode(b"false"), encode(b"true"), encode(b"false"), encode(b"text%"),
                                              encode(b"Player"), *[encode(b"Name%") if i % 2 == 0 else encode(b"1000%") for i in range(20)]))
put(f"{R}/settings_file", "long_line.cfg", lines(encode(b"false"), "K" * 70000, encode(b"false")))

# Codec.
put(f"{C}/codec", "line.txt", encode(b"Player name"))
put(f"{R}/codec", "outside_the_alphabet.txt", bytes(range(256)) * 4)

# Advertising settings.
ad = ["5", "3", "3", "0.5", "3", "2", "ads", "key", "start", "level", "exit", "imp_start", "imp_level", "imp_exit",
      "ad.jpg", "back.jpg", "5", "255 0 0", "300 400", "400 300"]
put(f"{C}/ad_settings", "game1.ini", lines(*ad))
hostile = dict(centre_int_max=(19, "2147483640 2147483640"), border_minus_two_billion=(16, "-2000000000"),
               area_huge=(18, "2147483647 2147483647"), rate_not_a_number=(3, "nan"), reports_zero=(5, "0"),
               windows_name=(14, "pics\\\xf0\xe5\xea\xeb\xe0\xec\xe0.jpg"), escaping_name=(14, "../x.jpg"),
               absolute_name=(14, "/etc/passwd"))
for name, (line, value) in hostile.items():
    rows = list(ad)
    rows[line] = value
    put(f"{R}/ad_settings", name + ".ini", lines(*rows))
rows = list(ad)
rows[8] = "z" * 70000
put(f"{R}/ad_settings", "long_line.ini", lines(*rows))

# Exit promo description.
promo = ["2", "wdata/a.bmp", "100 100 50 30", "102 102 46 26", "wdata/a.bmp", "wdata\\a.bmp", "wdata/t.url",
         "300 400 100 40", "305 405 90 30", "310 410 80 20", "wdata/a.bmp", "wdata/a.bmp", "wdata/a.bmp",
         "400 299", "5", "255 128 0", "TRUE", "24"]
put(f"{C}/promo_description", "config.ini", lines(*promo))
rows = list(promo)
rows[8] = "2147483647 2147483647 2147483647 2147483647"
put(f"{R}/promo_description", "button_at_int_max.ini", lines(*rows))
rows = list(promo)
rows[13] = "2147483647 2147483647"
put(f"{R}/promo_description", "countdown_at_int_max.ini", lines(*rows))
put(f"{R}/promo_description", "two_hundred_thousand_buttons.ini",
    lines("200000", "wdata/a.bmp", *(["1 1 1 1", "1 1 1 1", "wdata/a.bmp", "wdata/a.bmp", "wdata/t.url"] * 200)))
put(f"{R}/promo_description", "long_line.ini", lines("2", "w" * 70000))

# Online services file and the score server's greeting.
put(f"{C}/online_settings", "Online.cfg", lines("# services", "server=scores.example.org:8080", "site=www.example.org",
                                                "key=Q", "timeout=5000"))
put(f"{R}/online_settings", "long_line.cfg", lines("s" * 70000, "server=x.example.org"))
put(f"{C}/score_reply", "greeting.txt", "OK|1|2|3|token|rest")
put(f"{R}/score_reply", "bars_only.txt", "|" * 1000)

# Pictures.
put(f"{C}/pictures", "small.bmp", bmp(5, 3))
put(f"{C}/pictures", "baseline.jpg", jpeg(24, 16, False))
put(f"{C}/pictures", "progressive.jpg", jpeg(24, 16, True))
put(f"{R}/pictures", "height_int_min.bmp", bmp(5, 3, height_field=-2**31))
for w, h in ((20000, 20000), (65500, 65500), (8192, 8192)):
    put(f"{R}/pictures", f"progressive_claims_{w}x{h}.jpg", claiming(jpeg(16, 16, True), w, h))
put(f"{R}/pictures", "baseline_claims_65500x65500.jpg", claiming(jpeg(16, 16, False), 65500, 65500))
