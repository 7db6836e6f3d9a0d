"""Writes the seed corpus of the fuzz targets in tests/fuzz, independently of the C++ code."""
import os
import struct
import sys


def write(folder, name, data):
    os.makedirs(folder, exist_ok=True)
    with open(os.path.join(folder, name), "wb") as f:
        f.write(data)


def vlq(n):
    out = [n & 0x7F]
    n >>= 7
    while n:
        out.append(0x80 | (n & 0x7F))
        n >>= 7
    return bytes(reversed(out))


def midi_file(tracks, division=480, fmt=1):
    data = b"MThd" + struct.pack(">IHHH", 6, fmt, len(tracks), division)
    for t in tracks:
        data += b"MTrk" + struct.pack(">I", len(t)) + t
    return data


def main():
    out = sys.argv[1]
    notes = b"".join(vlq(d) + m for d, m in [
        (0, b"\x90\x3c\x64"), (240, b"\x3c\x00"), (0, b"\xb0\x07\x50"),
        (0, b"\xff\x51\x03\x07\xa1\x20"), (120, b"\xc0\x05"), (0, b"\xe0\x00\x40"),
        (0, b"\xf0\x03\x43\x10\xf7"), (0, b"\xff\x2f\x00")])
    write(os.path.join(out, "midifile"), "two-tracks.mid", midi_file([notes, notes]))
    write(os.path.join(out, "midifile"), "smpte.mid", midi_file([notes], division=0xE728, fmt=0))

    write(os.path.join(out, "midibytes"), "channel.bin",
          bytes([0x90, 60, 100, 60, 0, 0xB0, 7, 100, 0xB0, 6, 1, 0xB0, 38, 2,
                 0xE0, 0, 64, 0xD0, 50, 0xA0, 60, 30, 0xC0, 5]))
    write(os.path.join(out, "midibytes"), "system.bin",
          bytes([0xF0, 0x7E, 0x7F, 0x09, 0x01, 0xF7, 0xF8, 0xFA, 0xF2, 0x10, 0x20, 0xF1, 0x31,
                 0xF3, 0x02, 0xFC, 0xFF]))

    # A settings list: count, then (flag, id, length, value) per setting, in the byte order
    # of the machine as the host's memory stream writes it; numbers as text end with a 0.
    def setting(pid, value, flag=0):
        return struct.pack("<bii", flag, pid, len(value)) + value
    items = [setting(1, struct.pack("<d", 0.5)), setting(2, struct.pack("<h", 3)),
             setting(3, struct.pack("<d", -2.0)), setting(4, b"0.25\0"),
             setting(5, b"\x01\x02\x03"), setting(0, b"\x01", flag=1)]
    write(os.path.join(out, "settings"), "list.bin",
          struct.pack("<h", len(items)) + b"".join(items))

    write(os.path.join(out, "xml"), "strings.xml",
          b'<?xml version="1.0" encoding="UTF-8"?>\n<StringTables><StringTable id="Main">'
          b'<String><Key>Gain</Key><Val>Verst\xc3\xa4rkung</Val></String></StringTable>'
          b'</StringTables>\n')
    write(os.path.join(out, "xml"), "layout.xml",
          b'<?xml version="1.0"?>\n<Layout><RectSet id="1"><TLBR id="1">0, 0, 20, 40</TLBR>'
          b'<TLBR id="2">10,10,30,50</TLBR></RectSet></Layout>\n')

    # A file list (header of 20 bytes, wide paths) and a file-group descriptor of one record.
    paths = "/tmp/a.vexapreset\0/tmp/b c\0\0".encode("utf-16-le")
    write(os.path.join(out, "dropped"), "hdrop.bin", struct.pack("<IiiII", 20, 0, 0, 0, 1) + paths)
    name = "Preset.vexapreset".encode("utf-16-le").ljust(520, b"\0")
    record = struct.pack("<I", 0x80000040) + bytes(16) + bytes(8) + bytes(8) + struct.pack(
        "<I", 0) + bytes(24) + struct.pack("<II", 0, 100) + name
    write(os.path.join(out, "dropped"), "groups.bin", struct.pack("<I", 1) + record)

    # Clipboard blocks: the first byte picks the format (0 text, 1 8-bit text, 2 file list,
    # 3 file-group descriptor, 4 a registered format).
    write(os.path.join(out, "clipboard"), "text.bin", b"\0" + "Gain 0.75\0".encode("utf-16-le"))
    write(os.path.join(out, "clipboard"), "odd.bin", b"\0" + "ab".encode("utf-16-le") + b"c")
    write(os.path.join(out, "clipboard"), "ansi.bin", b"\1" + b"plain text\0")
    write(os.path.join(out, "clipboard"), "hdrop.bin",
          b"\2" + struct.pack("<IiiII", 20, 0, 0, 0, 1) + paths)
    write(os.path.join(out, "clipboard"), "groups.bin",
          b"\3" + struct.pack("<I", 1) + record)
    write(os.path.join(out, "clipboard"), "notes.bin", b"\4" + bytes(range(32)))

    # The test product's settings (1 gain, 2 mode, 3 pan, 4 drive as a double, 5 steps as an
    # int32, 6 a number as text, bypass 32766) in a settings list as vexahost writes it.
    test_items = [setting(1, struct.pack("<d", 0.75)), setting(2, struct.pack("<d", 2.0)),
                  setting(4, struct.pack("<d", 1.25)), setting(5, struct.pack("<i", 9)),
                  setting(6, b"0.125\0"), setting(0, b"\x01", flag=1)]
    write(os.path.join(out, "settingslist"), "list.bin",
          struct.pack("<h", len(test_items)) + b"".join(test_items))
    write(os.path.join(out, "settingslist"), "empty.bin", struct.pack("<h", 0))

    # One setting for the effect's settings object: a selector byte (bit 7: the length is
    # the rest; low bits 0 an id of the effect by index, 1 the state chunk, 2 the bytes as a
    # host preset's chunk stream, 3 the raw id),
    # the id or index, the claimed length and the extra word, then the setting's bytes.
    def one(selector, pid, value, extra=0):
        return struct.pack("<Bii", selector, pid, len(value)) + bytes([extra]) + value
    product = struct.unpack(">I", b"Test")[0]
    records = b"".join(struct.pack("<Ii", pid, 8) + struct.pack("<d", v)
                       for pid, v in [(1, 0.5), (2, 1.0), (4, 3.0), (5, 2.0), (6, 0.25)])
    body = struct.pack("<IIIIi", struct.unpack(">I", b"bnry")[0], 1, product, 0,
                       len(records)) + records
    native = b"com.vexasystems.preset" + struct.pack("<i", len(body)) + body
    write(os.path.join(out, "effectsetting"), "gain.bin", one(0x80, 0, struct.pack("<d", 0.5)))
    write(os.path.join(out, "effectsetting"), "drive.bin", one(0x83, 4, struct.pack("<d", 1.25)))
    write(os.path.join(out, "effectsetting"), "steps.bin", one(0x83, 5, struct.pack("<i", 3)))
    write(os.path.join(out, "effectsetting"), "label.bin", one(0x83, 6, b"0.5\0"))
    write(os.path.join(out, "effectsetting"), "state.bin", one(0x81, 0, native))

    # QZ7's settings: its parameters by index, as floats, doubles and whole numbers.
    qz7 = os.path.join(out, "qz7effectsetting")
    write(qz7, "float.bin", one(0x80, 3, struct.pack("<f", 0.5)))
    write(qz7, "double.bin", one(0x80, 10, struct.pack("<d", 0.25)))
    write(qz7, "whole.bin", one(0x80, 40, struct.pack("<i", 2)))
    write(qz7, "state.bin", one(0x81, 0, native))
    write(os.path.join(out, "qz7settingslist"), "empty.bin", struct.pack("<h", 0))
    write(os.path.join(out, "qz7settingslist"), "bypass.bin",
          struct.pack("<h", 1) + setting(0, b"\x01", flag=1))

    # The bridge's settings: the plug-in's component and controller states and its class id,
    # as settings and as the chunk stream of a host preset with the component state in 'VEXA'.
    def state_chunk(cid, payload, flag=0):
        return struct.pack("<bii", flag, struct.unpack(">i", cid)[0], len(payload)) + payload
    def raw(cid):
        return struct.unpack(">i", cid)[0]
    bridge = os.path.join(out, "bridgeeffectsetting")
    write(bridge, "component.bin", one(0x83, raw(b"Cmpt"), bytes(range(24))))
    write(bridge, "controller.bin", one(0x83, raw(b"Cntl"), b"CNTL" + struct.pack("<ii", 400, 300)))
    write(bridge, "classid.bin", one(0x83, raw(b"Vst3"), bytes(16)))
    write(bridge, "hostpreset.bin", one(0x82, 0, struct.pack("<h", 2) +
                                        state_chunk(b"Abcd", b"skip") +
                                        state_chunk(b"VEXA", bytes(range(24)))))
    write(os.path.join(out, "bridgesettingslist"), "states.bin", struct.pack("<h", 3) +
          state_chunk(b"Cmpt", bytes(range(24))) + state_chunk(b"Cntl", b"CNTL" + bytes(8)) +
          state_chunk(b"Vst3", bytes(16)))

    # Audio inputs: WAV (16-bit PCM, float with a fact chunk, an odd chunk before the format,
    # one cut short of what its data chunk promises) and AIFF, written here byte by byte.
    def wav(fmt_tag, channels, bits, frames, extra=b"", cut=0):
        block = channels * bits // 8
        fmt = struct.pack("<HHIIHH", fmt_tag, channels, 8000, 8000 * block, block, bits)
        data = bytes((i * 37) & 0xFF for i in range(frames * block))
        body = (b"WAVE" + extra + b"fmt " + struct.pack("<I", len(fmt)) + fmt + b"data" +
                struct.pack("<I", len(data)) + data[:len(data) - cut])
        return b"RIFF" + struct.pack("<I", len(body)) + body
    audio = os.path.join(out, "audio")
    write(audio, "pcm16.wav", wav(1, 1, 16, 16))
    write(audio, "float.wav", wav(3, 2, 32, 8, extra=b"fact" + struct.pack("<II", 4, 8)))
    write(audio, "odd-chunk.wav", wav(1, 1, 8, 9, extra=b"LIST" + struct.pack("<I", 3) + b"abc\0"))
    write(audio, "cut.wav", wav(1, 2, 16, 32, cut=40))
    # AIFF: COMM with an 80-bit rate of 8000 Hz, then SSND.
    rate = bytes([0x40, 0x0B, 0xFA, 0, 0, 0, 0, 0, 0, 0])
    comm = struct.pack(">hIh", 1, 12, 16) + rate
    ssnd = struct.pack(">II", 0, 0) + bytes(24)
    body = (b"AIFF" + b"COMM" + struct.pack(">I", len(comm)) + comm + b"SSND" +
            struct.pack(">I", len(ssnd)) + ssnd)
    write(audio, "short.aiff", b"FORM" + struct.pack(">I", len(body)) + body)

    # Editor scripts: every kind of line, with comments and blank lines.
    write(os.path.join(out, "editorscript"), "all.txt",
          b"# a script\nmove 10 20\ndown right\nup right\nclick 60 42 left\n"
          b"drag 60 100 60 60 8\nwheel -240 h\nkey shift down\nkey a\nkey shift up\n"
          b"\nwait 20\nset 4 7.5\nmenu 1 0 2\nmenu dismiss\n")
    write(os.path.join(out, "editorscript"), "bad.txt", b"drag 1 2\nkey nosuchkey\n")

    # The bridge's class records (integers little-endian, texts C strings): length, id, module
    # stamp, SDK, name, vendor, 4 flags, state, parameters (each ending in the magic), channel
    # formats of 36 bytes, the magic. A journal item is a version, the class entry (module path,
    # module name, stamp, id, class name) and a record; the examiner's list a count and
    # (id, name) pairs.
    magic = 0xA68904F1

    def c(text):
        return text.encode() + b"\0"
    class_id = bytes(range(0x10, 0x20))
    param = (struct.pack("<iiii", 4, 2, 0, 1) + c("Mix") + struct.pack("<dB", 0.5, 1) + c("Mix")
             + c("%") + struct.pack("<h", 3) + c("a") + c("b") + c("c") + struct.pack("<I", magic))
    formats = struct.pack("<iiiiqqI", 2, 2, 2, 1, 3, 3, magic)
    body = (class_id + struct.pack("<q", 1234567) + c("VST 3.7.0") + c("Delay") + c("Vendor")
            + struct.pack("<4Bi", 1, 0, 1, 1, 0x1000000) + struct.pack("<i", 1) + param
            + struct.pack("<i", 1) + formats)
    record = struct.pack("<i", 4 + len(body)) + body + struct.pack("<I", magic)
    entry = c("/usr/lib/vst3/Delay.vst3") + c("Delay") + struct.pack("<q", 1234567) + class_id + c(
        "Delay")
    records = os.path.join(out, "vst3records")
    write(records, "two-records.bin", record + record)
    # The saved information cache: magic, version 4, a count, then per class its key (module
    # name, class id) and record.
    write(records, "info-cache.bin", struct.pack("<Iii", magic, 4, 1) + c("Delay.vst3") +
          class_id + record)
    write(records, "journal-item.bin", struct.pack("<i", 4) + entry + record)
    write(records, "class-list.bin", struct.pack("<i", 2) + class_id + c("Delay") + class_id + c(
        "Echo"))

    # QZ7 patch documents (plain XML, which the reader takes as well as gzip) for a definition
    # with Level, Wave, Mask, Amount, ReadOnly and WriteOnly attributes, a Depth element and
    # three LFO groups with a Rate each; a patch cache ("ehcac7ZQ", version 1, entries of
    # program, stamp, name length and UTF-8 name).
    patches = os.path.join(out, "qz7patch")
    write(patches, "sample.xml",
          b'<?xml version="1.0" encoding="UTF-8"?>\n<Patch><TitlePage><Name>Bass &amp; Co</Name>'
          b'<Author>A. Author</Author><Copyright>(c) 2026</Copyright><Comment>one</Comment>'
          b'<Keywords><Keyword>warm</Keyword><Keyword>bass</Keyword></Keywords></TitlePage>'
          b'<Settings Level="-0.5" Wave="Square" Mask="1010" Amount="Max" ReadOnly="3" '
          b'WriteOnly="4"><Depth>2.5</Depth><LFO index="1" Rate="0.25"/><LFO index="2" Rate="7"/>'
          b'<LFO index="3" Rate="19.5"/></Settings></Patch>\n')
    entries = [(3, 1000, "Init"), (12, 2**64 - 1, "\u00e9t\u00e9")]
    cache = b"ehcac7ZQ" + struct.pack("<II", 1, len(entries))
    for program, stamp, text in entries:
        cache += struct.pack("<IQI", program, stamp, len(text.encode())) + text.encode()
    write(patches, "cache.bin", cache)
    # An imported folder's bank names.
    write(patches, "banknames.xml",
          b'<?xml version="1.0" encoding="UTF-8"?>\n<BankNames><Bank Number="0" Name="Factory"/>'
          b'<Bank Number=" +12x" Name="Mine &amp; yours"/><Bank Name="no number"/>'
          b'<Bank Number="4294967295" Name="\xc3\xa9t\xc3\xa9"/></BankNames>\n')

    # VST 3 preset files (little-endian): 'VST3', version 1, the class id as 32 hexadecimal
    # digits, the list's position, the chunk data, then 'List', a count and per entry an id,
    # a 64-bit position and a 64-bit size. The host's chunk stream: a 16-bit count, then flag,
    # id, size and bytes per chunk.
    presets = os.path.join(out, "vst3preset")

    def vstpreset(chunks):
        data = b""
        entries = b""
        for cid, payload in chunks:
            entries += cid + struct.pack("<qq", 48 + len(data), len(payload))
            data += payload
        head = b"VST3" + struct.pack("<i", 1) + class_id.hex().upper().encode()
        return (head + struct.pack("<q", 48 + len(data)) + data + b"List"
                + struct.pack("<i", len(chunks)) + entries)
    write(presets, "both-states.vstpreset",
          vstpreset([(b"Comp", bytes(range(40))), (b"Cont", b"controller")]))
    write(presets, "component.vstpreset", vstpreset([(b"Comp", b"state"), (b"Info", b"<x/>")]))

    def chunk(cid, payload, flag=0):
        return struct.pack("<bii", flag, struct.unpack(">i", cid)[0], len(payload)) + payload
    write(presets, "chunks.bin", struct.pack("<h", 3) + chunk(b"Cmpt", b"state") +
          chunk(b"Cntl", b"controller") + chunk(b"Vst3", class_id))


if __name__ == "__main__":
    main()
