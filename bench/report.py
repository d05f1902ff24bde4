#!/usr/bin/env python3
"""Turns the JSON output of zarvo_bench into the tables of bench/RESULTS.md.

Every figure is the best of the repetitions (highest throughput, lowest
time), which is the steadiest figure on a shared machine. Ratios are
module / pugixml: above 1 is faster for throughput; below 1 is smaller for
memory. Geometric means are taken over the real files and, separately,
over the generated documents.

Beside every walk ratio stands the engine's work per element: the module's
walk minus the tape's (the module's recorded answers replayed behind the
same interface by the same host loop, bench/TapeEngine.h), in ns.
"""
import json
import math
import re
import sys

UNIT = {"ns": 1e-9, "us": 1e-6, "ms": 1e-3, "s": 1.0}


def key(name):
    parts = [p for p in name.split("/")
             if not re.fullmatch(r"iterations:\d+|manual_time|repeats:\d+", p)]
    return "/".join(parts)


def load(paths):
    best = {}
    for path in paths:
        try:
            data = json.load(open(path))
        except (OSError, ValueError):
            continue
        for b in data.get("benchmarks", []):
            if b.get("run_type") != "iteration" or b.get("error_occurred"):
                continue
            k = key(b["name"])
            seconds = b["real_time"] * UNIT[b["time_unit"]]
            entry = dict(b, seconds=seconds)
            old = best.get(k)
            if old is None or seconds < old["seconds"]:
                if old is not None and "bytes_per_second" in old:
                    entry["bytes_per_second"] = max(
                        old["bytes_per_second"], b.get("bytes_per_second", 0))
                best[k] = entry
    return best


def mbps(best, k):
    b = best.get(k)
    return b["bytes_per_second"] / 1e6 if b and "bytes_per_second" in b else None


def geomean(values):
    values = [v for v in values if v and v > 0]
    if not values:
        return None
    return math.exp(sum(math.log(v) for v in values) / len(values))


def numbers(best, pattern):
    """The numbers the one group of pattern matches in the benchmark names, sorted."""
    return sorted({int(m.group(1)) for k in best
                   for m in [re.fullmatch(pattern, k)] if m})


def fmt(v, digits=0):
    if v is None:
        return "-"
    return f"{v:.{digits}f}"


def read_table(best):
    inputs = []
    for k in best:
        m = re.fullmatch(r"parse/pugixml/(.+)", k)
        if m:
            inputs.append(m.group(1))
    generated = re.compile(r"(flat|deep|attrs|text)-\d+MB")
    real = [i for i in inputs if not generated.fullmatch(i)]
    made = [i for i in inputs if generated.fullmatch(i)]
    head = ("| input | MB | parse zarvo MB/s | parse pugixml MB/s | parse × | file load × "
            "| load+walk zarvo MB/s | load+walk pugixml MB/s | load+walk × "
            "| walk × | tape walk × | engine ns/element | peak heap zarvo MB | peak heap pugixml MB | memory × "
            "| zarvo B/element beyond text | memcpy MB/s | memchr MB/s |")
    lines = [head, "|" + "---|" * head.count("|")[:-1] if False else
             "|" + "|".join(["---"] * (head.count("|") - 1)) + "|"]
    groups = []
    for title, names in (("real files", real), ("generated", made)):
        ratios = {"parse": [], "fileload": [], "loadwalk": [], "walk": [], "tape": [],
                  "memory": []}
        for name in sorted(names, key=lambda n: -best[f"parse/pugixml/{n}"]
                           .get("bytes_per_second", 0)):
            size = None
            mem_z = best.get(f"memory/zarvo/{name}")
            mem_p = best.get(f"memory/pugixml/{name}")
            peak_z = mem_z["peak_bytes"] if mem_z else None
            peak_p = mem_p["peak_bytes"] if mem_p else None
            if mem_z:
                size = peak_z / mem_z["peak_per_input_byte"]
            walk = best.get(f"walk/zarvo/{name}")
            elements = walk.get("elements") if walk else None
            row = {}
            for fam in ("parse", "fileload", "loadwalk", "walk"):
                z = mbps(best, f"{fam}/zarvo/{name}")
                p = mbps(best, f"{fam}/pugixml/{name}")
                row[fam] = (z, p, z / p if z and p else None)
                ratios[fam].append(row[fam][2])
            floor = walk_floor(best, name)
            ratios["tape"].append(floor["tape_ratio"])
            mem_ratio = peak_z / peak_p if peak_z and peak_p else None
            ratios["memory"].append(mem_ratio)
            per_element = ((peak_z - size) / elements
                           if peak_z and size and elements else None)
            lines.append(
                f"| {name} | {fmt(size / 1e6 if size else None, 2)} "
                f"| {fmt(row['parse'][0])} | {fmt(row['parse'][1])} "
                f"| {fmt(row['parse'][2], 2)} | {fmt(row['fileload'][2], 2)} "
                f"| {fmt(row['loadwalk'][0])} | {fmt(row['loadwalk'][1])} "
                f"| {fmt(row['loadwalk'][2], 2)} | {fmt(row['walk'][2], 2)} "
                f"| {fmt(floor['tape_ratio'], 2)} | {fmt(floor['engine'], 1)} "
                f"| {fmt(peak_z / 1e6 if peak_z else None, 2)} "
                f"| {fmt(peak_p / 1e6 if peak_p else None, 2)} "
                f"| {fmt(mem_ratio, 2)} | {fmt(per_element, 1)} "
                f"| {fmt(mbps(best, f'memcpy/baseline/{name}'))} "
                f"| {fmt(mbps(best, f'memchr/baseline/{name}'))} |")
        if names:
            g = {f: geomean(v) for f, v in ratios.items()}
            lines.append(
                f"| **geometric mean, {title}** | | | | **{fmt(g['parse'], 2)}** "
                f"| **{fmt(g['fileload'], 2)}** | | | **{fmt(g['loadwalk'], 2)}** | **{fmt(g['walk'], 2)}** "
                f"| **{fmt(g['tape'], 2)}** | "
                f"| | | **{fmt(g['memory'], 2)}** | | | |")
            groups.append((title, g))
    return lines, groups


def ns_per_element(b):
    if not b or not b.get("elements"):
        return None
    return b["seconds"] / b["elements"] * 1e9


def walk_floor(best, name):
    """The walks of one input per element: pugixml, tape, module, in ns."""
    z = ns_per_element(best.get(f"walk/zarvo/{name}"))
    p = ns_per_element(best.get(f"walk/pugixml/{name}"))
    t = ns_per_element(best.get(f"walk/tape/{name}"))
    tape = best.get(f"walk/tape/{name}")
    return {
        "zarvo": z, "pugixml": p, "tape": t,
        "elements": tape.get("elements") if tape else None,
        "calls": (tape["slot_calls"] / tape["elements"]
                  if tape and tape.get("slot_calls") and tape.get("elements") else None),
        "ratio": p / z if p and z else None,
        "tape_ratio": p / t if p and t else None,
        "engine": z - t if z and t else None,
        "room": p - t if p and t else None,
    }


def floor_tables(best):
    """The tape floor of the walk per input, and the cheapest slot answers."""
    lines = []
    names = sorted((k.split("/", 2)[2] for k in best if k.startswith("walk/tape/")),
                   key=lambda n: (bool(re.fullmatch(r"(flat|deep|attrs|text)-\d+MB", n)), n))
    if names:
        lines += ["", "| input | elements | slot calls per element | pugixml walk ns/element "
                  "| tape walk ns/element | module walk ns/element | tape × | walk × "
                  "| engine ns/element (module − tape) | room at 1.0× ns/element (pugixml − tape) |",
                  "|---|---|---|---|---|---|---|---|---|---|"]
        real = []
        for name in names:
            f = walk_floor(best, name)
            if not re.fullmatch(r"(flat|deep|attrs|text)-\d+MB", name):
                real.append(f)
            lines.append(
                f"| {name} | {fmt(f['elements'])} | {fmt(f['calls'], 1)} "
                f"| {fmt(f['pugixml'], 1)} | {fmt(f['tape'], 1)} | {fmt(f['zarvo'], 1)} "
                f"| {fmt(f['tape_ratio'], 2)} | {fmt(f['ratio'], 2)} "
                f"| {fmt(f['engine'], 1)} | {fmt(f['room'], 1)} |")
        if real:
            lines.append(
                f"| **geometric mean, real files** | | | | | "
                f"| **{fmt(geomean([f['tape_ratio'] for f in real]), 2)}** "
                f"| **{fmt(geomean([f['ratio'] for f in real]), 2)}** | | |")
    slots = ("GetNodeType", "GetElementName", "GetAttributeNameAt", "GetElementAttribute",
             "GetElementText")
    inputs = sorted({k.split("/", 3)[3] for k in best if k.startswith("slotfloor/zarvo/")
                     and k.count("/") >= 3})
    if inputs:
        lines += ["", "| cheapest answers, ns per call (answer bytes) | "
                  + " | ".join(slots) + " |", "|---" * (len(slots) + 1) + "|"]
        for name in inputs:
            cells = []
            for slot in slots:
                b = best.get(f"slotfloor/zarvo/{slot}/{name}")
                ns = (b["seconds"] / b["calls_per_iteration"] * 1e9
                      if b and b.get("calls_per_iteration") else None)
                size = b.get("answer_bytes") if b and slot != "GetNodeType" else None
                cells.append(fmt(ns, 2) + (f" ({fmt(size)})" if size is not None else ""))
            lines.append(f"| {name} | " + " | ".join(cells) + " |")
    return lines


def edit_tables(best):
    lines = []
    appends = numbers(best, r"append/\w+/(\d+)")
    if appends:
        lines += ["", "| append N elements | zarvo ms | zarvo ns/element "
                  "| pugixml ms | pugixml ns/element |", "|---|---|---|---|---|"]
        for n in appends:
            z = best.get(f"append/zarvo/{n}")
            p = best.get(f"append/pugixml/{n}")
            lines.append(
                f"| {n} | {fmt(z['seconds'] * 1e3 if z else None, 1)} "
                f"| {fmt(z['seconds'] / n * 1e9 if z else None, 1)} "
                f"| {fmt(p['seconds'] * 1e3 if p else None, 1)} "
                f"| {fmt(p['seconds'] / n * 1e9 if p else None, 1)} |")
        z0, z1 = best.get(f"append/zarvo/{appends[0]}"), best.get(
            f"append/zarvo/{appends[-1]}")
        if z0 and z1:
            growth = (z1["seconds"] / appends[-1]) / (z0["seconds"] / appends[0])
            lines.append(f"\nPer-element cost at N={appends[-1]} over N={appends[0]}: "
                         f"{growth:.2f} (1.00 = linear).")
    z = best.get("setattr/zarvo/flat-2MB")
    p = best.get("setattr/pugixml/flat-2MB")
    if z or p:
        elements = (z or p).get("elements")
        lines += ["", "| set one attribute on every element of a 2 MB document "
                  "| elements | zarvo ms | pugixml ms |", "|---|---|---|---|",
                  f"| flat-2MB | {fmt(elements)} "
                  f"| {fmt(z['seconds'] * 1e3 if z else None, 1)} "
                  f"| {fmt(p['seconds'] * 1e3 if p else None, 1)} |"]
    sizes = numbers(best, r"insert/\w+/\w+/(\d+)")
    if sizes:
        lines += ["", "| one insertion | document MB | zarvo µs | pugixml µs "
                  "| memmove of the text behind µs | zarvo / memmove |",
                  "|---|---|---|---|---|---|"]
        for where in ("front", "middle", "end"):
            for s in sizes:
                z = best.get(f"insert/zarvo/{where}/{s}")
                p = best.get(f"insert/pugixml/{where}/{s}")
                m = best.get(f"insert/memmove/{where}/{s}")
                zt = z["seconds"] * 1e6 if z else None
                mt = m["seconds"] * 1e6 if m else None
                size = (z or p or {}).get("doc_bytes")
                lines.append(
                    f"| {where} | {fmt(size / 1e6 if size else None, 1)} "
                    f"| {fmt(zt, 1)} | {fmt(p['seconds'] * 1e6 if p else None, 2)} "
                    f"| {fmt(mt, 1)} | {fmt(zt / mt if zt and mt else None, 2)} |")
    return lines


def per_edit_ns(b):
    if not b or not b.get("edits"):
        return None
    return b["seconds"] / b["edits"] * 1e9


def pass_tables(best):
    """The edit passes, the walk after edits and the isolated insertions."""
    lines = []
    names = [n for n in ("setattr", "settext", "insert", "remove")
             if any(k.startswith(f"pass/zarvo/{n}/") for k in best)]
    for name in names:
        counts = numbers(best, rf"pass/\w+/{name}/(\d+)")
        lines += ["", f"| pass {name}, items | zarvo ns/edit | pugixml ns/edit | × pugixml "
                  "| zarvo peak MB | pugixml peak MB |", "|---|---|---|---|---|---|"]
        for n in counts:
            z = best.get(f"pass/zarvo/{name}/{n}")
            p = best.get(f"pass/pugixml/{name}/{n}")
            zn, pn = per_edit_ns(z), per_edit_ns(p)
            lines.append(
                f"| {n} | {fmt(zn, 1)} | {fmt(pn, 1)} "
                f"| {fmt(zn / pn if zn and pn else None, 2)} "
                f"| {fmt(z['peak_bytes'] / 1e6 if z and 'peak_bytes' in z else None, 1)} "
                f"| {fmt(p['peak_bytes'] / 1e6 if p and 'peak_bytes' in p else None, 1)} |")
        first = per_edit_ns(best.get(f"pass/zarvo/{name}/{counts[0]}"))
        last = per_edit_ns(best.get(f"pass/zarvo/{name}/{counts[-1]}"))
        if first and last:
            lines.append(f"\nPer-edit cost at {counts[-1]} items over {counts[0]}: "
                         f"{last / first:.2f} (1.00 = linear).")
    counts = numbers(best, r"walk-after/zarvo/edits/(\d+)")
    if counts:
        lines += ["", "| walk, items | after edits ms | after a parse ms | ratio |",
                  "|---|---|---|---|"]
        for n in counts:
            e = best.get(f"walk-after/zarvo/edits/{n}")
            f = best.get(f"walk-after/zarvo/parse/{n}")
            et = e["seconds"] * 1e3 if e else None
            ft = f["seconds"] * 1e3 if f else None
            lines.append(f"| {n} | {fmt(et, 2)} | {fmt(ft, 2)} "
                         f"| {fmt(et / ft if et and ft else None, 2)} |")
    sizes = numbers(best, r"isolated/\w+/\w+/(\d+)")
    if sizes:
        lines += ["", "| isolated insertion | document MB | zarvo µs "
                  "| memmove of the text behind by 22 bytes, warm µs | zarvo / memmove "
                  "| memmove by the gap, fresh copy µs | zarvo / that "
                  "| zarvo, no parse before (text warm) µs | that / memmove |",
                  "|---|---|---|---|---|---|---|---|---|"]

        def ratio(a, b):
            return a / b if a and b and b > 1 else None  # no ratio to a move of nothing
        for where in ("front", "middle", "end"):
            for s in sizes:
                z = best.get(f"isolated/zarvo/{where}/{s}")
                m = best.get(f"isolated/memmove/{where}/{s}")
                g = best.get(f"isolated/memmove-gap/{where}/{s}")
                w = best.get(f"isolated/zarvo-warm/{where}/{s}")
                wt = w["seconds"] * 1e6 if w else None
                zt = z["seconds"] * 1e6 if z else None
                mt = m["seconds"] * 1e6 if m else None
                gt = g["seconds"] * 1e6 if g else None
                size = (z or {}).get("doc_bytes")
                lines.append(
                    f"| {where} | {fmt(size / 1e6 if size else None, 1)} | {fmt(zt, 2)} "
                    f"| {fmt(mt, 2)} | {fmt(ratio(zt, mt), 2)} "
                    f"| {fmt(gt, 2)} | {fmt(ratio(zt, gt), 2)} "
                    f"| {fmt(wt, 2)} | {fmt(ratio(wt, mt), 2)} |")
    return lines


def scale_tables(best):
    """Reads at scale: stored positions, attributes of one element, whole texts."""
    lines = []
    for family, what in (("positions", "positions stored and recalled"),
                         ("attributes", "attributes of one element enumerated")):
        counts = numbers(best, rf"{family}/zarvo/(\d+)")
        if counts:
            lines += ["", f"| {what} | ms |", "|---|---|"]
            for n in counts:
                b = best.get(f"{family}/zarvo/{n}")
                lines.append(f"| {n} | {fmt(b['seconds'] * 1e3 if b else None, 1)} |")
    sizes = numbers(best, r"text/layer/(\d+)")
    if sizes:
        lines += ["", "| whole text, MB | through the layer ms | one exact-size call ms "
                  "| ratio |", "|---|---|---|---|"]
        for s in sizes:
            lt = best.get(f"text/layer/{s}")
            et = best.get(f"text/exact/{s}")
            a = lt["seconds"] * 1e3 if lt else None
            b = et["seconds"] * 1e3 if et else None
            lines.append(f"| {s} | {fmt(a, 1)} | {fmt(b, 1)} "
                         f"| {fmt(a / b if a and b else None, 2)} |")
    return lines


def main():
    best = load(sys.argv[1:])
    if any(k.startswith(("parse/", "walk/", "memory/")) for k in best):
        lines, groups = read_table(best)
        print("\n".join(lines))
    print("\n".join(floor_tables(best)))
    print("\n".join(edit_tables(best)))
    print("\n".join(pass_tables(best)))
    print("\n".join(scale_tables(best)))


if __name__ == "__main__":
    main()
