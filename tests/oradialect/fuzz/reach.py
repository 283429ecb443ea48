#!/usr/bin/env python3
"""What a corpus reaches of the Oracle functions and format elements.

usage: reach.py BINARY PROFDATA [--missing]
BINARY is built with -DKAVRO_COVERAGE=ON (clang); PROFDATA comes from llvm-profdata-14 merge of a
run over the corpus. Counts each SQL function of functions.cpp that ran, and each TO_CHAR/TO_DATE
date element (its own `case DE::X` label in the formatting and the parsing switch) and number mask
element whose code ran.
"""
import json
import re
import subprocess
import sys

SRC = "src/oradialect/"
NUMBER_ELEMENTS = {  # the statement that runs when a number mask holds the element
    "FM": "fm = true;", "TM": "out = numberText(v);", "S (leading)": "sign = Sign::Leading;",
    "S (trailing)": "sign = Sign::Trailing;", "MI": "sign = Sign::Minus;", "PR": "sign = Sign::Brackets;",
    "B": "blankZero = true;", "$": "dollar = true;", "EEEE": "sci = true;", "D or .": "point = true;",
    "G or ,": "intMask.append(u',');",
}


def export(binary, profdata):
    out = subprocess.run(["llvm-cov-14", "export", "-format=text", binary, "-instr-profile=" + profdata,
                          SRC + "functions.cpp", SRC + "oraformat.cpp"],
                         check=True, capture_output=True, text=True).stdout
    return json.loads(out)["data"][0]


def count_at(segments, line, col):
    """Execution count of the region in force at (line, col)."""
    best = None
    for s in segments:
        if (s[0], s[1]) <= (line, col) and s[3]:
            best = s
        elif (s[0], s[1]) > (line, col):
            break
    return best[2] if best else 0


def main():
    binary, profdata = sys.argv[1], sys.argv[2]
    missing = "--missing" in sys.argv
    data = export(binary, profdata)
    files = {f["filename"].split("/src/oradialect/")[-1]: f for f in data["files"]}

    # SQL functions: the fn* callbacks registered on the connection
    src = open(SRC + "functions.cpp").read()
    names = sorted(set(re.findall(r'\{"ORA_\w+", -?\d+, (fn\w+),', src)))
    ran = {}
    for f in data["functions"]:
        # mangled: ...N_1<length><name>EP15sqlite3_context...
        m = re.search(r"_GLOBAL__N_1(\d+)(fn\w+)", f["name"])
        if m and any(fn.endswith("functions.cpp") for fn in f["filenames"]):
            name = m.group(2)[: int(m.group(1))]
            ran[name] = ran.get(name, 0) + f["count"]
    hit = [n for n in names if ran.get(n, 0) > 0]
    print(f"SQL functions: {len(hit)}/{len(names)}")
    if missing:
        print("  not reached:", " ".join(n for n in names if n not in hit))

    # date elements: each case label in formatDate (TO_CHAR) and parseWithMask (TO_DATE)
    lines = open(SRC + "oraformat.cpp").read().split("\n")
    segs = files["oraformat.cpp"]["segments"]

    def func_range(signature):
        start = next(i for i, l in enumerate(lines) if l.startswith(signature)) + 1
        end = next(i for i in range(start, len(lines)) if lines[i] == "}") + 1
        return start, end

    # (parsing skips FM and FX before its switch: their labels there never run)
    for title, sig, skip in (("TO_CHAR date elements", "bool formatDate(", ("Literal",)),
                             ("TO_DATE date elements", "bool parseWithMask(", ("Literal", "FM", "FX"))):
        lo, hi = func_range(sig)
        labels = {}
        for ln in range(lo, hi + 1):
            for m in re.finditer(r"case DE::(\w+):", lines[ln - 1]):
                if m.group(1) in skip:
                    continue
                labels[m.group(1)] = labels.get(m.group(1), 0) + count_at(segs, ln, m.start() + 1)
        hit = [k for k, v in labels.items() if v > 0]
        print(f"{title}: {len(hit)}/{len(labels)}")
        if missing:
            print("  not reached:", " ".join(k for k, v in labels.items() if v == 0))

    # number mask elements in formatNumber
    lo, hi = func_range("bool formatNumber(")
    hit = []
    for name, stmt in NUMBER_ELEMENTS.items():
        ln = next(i for i in range(lo, hi + 1) if stmt in lines[i - 1])
        if count_at(segs, ln, lines[ln - 1].index(stmt) + 1) > 0:
            hit.append(name)
    print(f"TO_CHAR number mask elements: {len(hit)}/{len(NUMBER_ELEMENTS)}")
    if missing:
        print("  not reached:", " ".join(n for n in NUMBER_ELEMENTS if n not in hit))


if __name__ == "__main__":
    main()
