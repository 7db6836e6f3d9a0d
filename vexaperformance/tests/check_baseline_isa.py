#!/usr/bin/env python3
"""Fails when a baseline object of the vector library holds an instruction above SSE2.

Usage: check_baseline_isa.py OBJECT...
       check_baseline_isa.py --forbid MNEMONIC[,MNEMONIC...] OBJECT...
The level files (*_L<n>.cpp) are not passed; everything else must run on any x86-64 processor.
With --forbid, only the named instructions count (for level objects that must do without one).
"""
import re
import subprocess
import sys

ABOVE_SSE2 = set("""
addsubps addsubpd haddps haddpd hsubps hsubpd lddqu movddup movshdup movsldup fisttp monitor mwait
pabsb pabsw pabsd palignr phaddw phaddd phaddsw phsubw phsubd phsubsw pmaddubsw pmulhrsw pshufb
psignb psignw psignd
blendpd blendps blendvpd blendvps dppd dpps extractps insertps movntdqa mpsadbw packusdw pblendvb
pblendw pcmpeqq pextrb pextrd pextrq phminposuw pinsrb pinsrd pinsrq pmaxsb pmaxsd pmaxud pmaxuw
pminsb pminsd pminud pminuw pmuldq pmulld ptest roundpd roundps roundsd roundss
crc32 pcmpestri pcmpestrm pcmpistri pcmpistrm pcmpgtq popcnt
movbe lzcnt tzcnt andn bextr blsi blsmsk blsr bzhi mulx pdep pext rorx sarx shlx shrx adcx adox
rdrand rdseed aesenc aesenclast aesdec aesdeclast aesimc aeskeygenassist pclmulqdq
""".split())
PREFIXES = ("pmovsx", "pmovzx", "v")
ALLOWED_V = set()
WIDE_REG = re.compile(r"%[yz]mm\d+|%k[0-7]\b")

def main(objects, forbidden=None):
    bad = []
    for obj in objects:
        out = subprocess.run(["objdump", "-d", "--no-show-raw-insn", "-M", "att", obj],
                             check=True, capture_output=True, text=True).stdout
        func = "?"
        for line in out.splitlines():
            m = re.match(r"^[0-9a-f]+ <(.*)>:$", line)
            if m:
                func = m.group(1)
                continue
            m = re.match(r"^\s+[0-9a-f]+:\s+(\S+)\s*(.*)$", line)
            if not m:
                continue
            mnem, ops = m.group(1), m.group(2)
            base = mnem.rstrip("lqwb") if mnem.startswith(("crc32", "popcnt", "lzcnt", "tzcnt", "movbe", "andn", "shlx", "sarx", "shrx", "rorx")) else mnem
            if forbidden is not None:
                if base in forbidden or mnem in forbidden:
                    bad.append(f"{obj}: {func}: {mnem} {ops}")
                continue
            if (base in ABOVE_SSE2 or mnem in ABOVE_SSE2
                    or (mnem.startswith(PREFIXES) and mnem not in ALLOWED_V and not mnem.startswith("verr") and not mnem.startswith("verw"))
                    or WIDE_REG.search(ops)):
                bad.append(f"{obj}: {func}: {mnem} {ops}")
    for b in bad[:50]:
        print(b)
    what = "forbidden" if forbidden is not None else "above SSE2"
    if bad:
        print(f"{len(bad)} instruction(s) {what} in the objects")
        return 1
    if not objects:
        print("no objects given")
        return 1
    print(f"checked {len(objects)} objects: none {what}")
    return 0

if __name__ == "__main__":
    args = sys.argv[1:]
    if args[:1] == ["--forbid"]:
        sys.exit(main(args[2:], set(args[1].split(","))))
    sys.exit(main(args))
