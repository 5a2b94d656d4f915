#!/usr/bin/env python3
"""Benchmark of quarn and of the parsers it makes.

For every grammar:
  - rules, tokens, nonterminals, states and YYLAST, read from the parser made;
  - the whole run `quarn -v -d GRAMMAR`: median wall time of --runs runs,
    peak memory (Maximum resident set size of /usr/bin/time -v), and the
    instruction count under valgrind --tool=callgrind with the inclusive
    cost of every stage and of the table-packing functions, and the costliest
    functions and source files by their own cost;
  - the generated parser: compiled with parse_speed.c and run on a stream of
    random sentences (gen_sentences.py) of at least --parse-tokens tokens:
    tokens per second (median of --runs runs), instructions per token in
    yyparse without the lexer (callgrind), and allocations while parsing.

Grammars are named on the command line:
    PATH.y                     a grammar file
    shared                     every grammar of ../shared/bench
    gen:PROFILE:RULES[:SEED]   a grammar made by gen_grammar.py
    default                    shared and a ladder of generated grammars

    run_bench.py --quarn build/bin/quarn default --json build/bench/results.json

Instruction counts repeat exactly from run to run; times on a shared machine
do not, which is why the counts are the figures to compare.
"""

import argparse
import glob
import json
import os
import re
import shutil
import statistics
import subprocess
import sys
import time

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(HERE)
SHARED_BENCH = os.path.join(os.path.dirname(ROOT), "shared", "bench")

STAGES = [
    "read_grammar", "build_derivations", "find_nullable", "build_lr0_states",
    "compute_lalr_lookaheads", "resolve_conflicts", "write_state_report",
    "report_conflict_summary", "write_parser", "finish",
]
PACKING = [
    "build_action_row", "record_state_vector", "choose_default_goto",
    "record_goto_vector", "sort_vectors", "place_vectors",
    "find_identical_vector", "pack_vector",
]
# A ladder from small grammars to ones close to the bound of 32700 table
# cells, which each profile reaches first (see find_bounds.py).
DEFAULT_GENERATED = [
    "gen:expr:60:1", "gen:mixed:300:1", "gen:keyword:1000:1",
    "gen:expr:600:1", "gen:mixed:2000:1", "gen:keyword:4900:1",
    "gen:decl:7000:1",
]


def run(cmd, cwd=None, check=True, **kw):
    p = subprocess.run(cmd, cwd=cwd, stdout=subprocess.PIPE,
                       stderr=subprocess.PIPE, text=True, **kw)
    if check and p.returncode != 0:
        raise RuntimeError("%s failed (%d): %s" % (" ".join(cmd), p.returncode,
                                                    p.stderr[-2000:]))
    return p


def resolve_grammars(names, work):
    out = []
    for name in names:
        if name == "default":
            out += resolve_grammars(["shared"] + DEFAULT_GENERATED, work)
        elif name == "shared":
            out += sorted(glob.glob(os.path.join(SHARED_BENCH, "*.y")))
        elif name.startswith("gen:"):
            parts = name.split(":")
            profile, rules = parts[1], int(parts[2])
            seed = int(parts[3]) if len(parts) > 3 else 1
            path = os.path.join(work, "grammars", "%s-%d-s%d.y" % (profile, rules, seed))
            os.makedirs(os.path.dirname(path), exist_ok=True)
            run([sys.executable, os.path.join(HERE, "gen_grammar.py"),
                 "--profile", profile, "--rules", str(rules), "--seed", str(seed),
                 "-o", path])
            out.append(path)
        else:
            out.append(os.path.abspath(name))
    return out


def prepare_dir(work, grammar):
    """A directory of its own with the grammar linked in under its bare name,
    so that the outputs are named from it and land there."""
    name = os.path.basename(grammar)
    d = os.path.join(work, "runs", os.path.splitext(name)[0])
    shutil.rmtree(d, ignore_errors=True)
    os.makedirs(d)
    os.symlink(os.path.abspath(grammar), os.path.join(d, name))
    return d, name


def quarn_env(quarn):
    env = dict(os.environ)
    share = os.path.join(os.path.dirname(os.path.dirname(os.path.abspath(quarn))),
                         "share", "quarn")
    for var, skel in (("QUARN_SIMPLE", "SIMPLE.PRS"), ("QUARN_HAIRY", "HAIRY.PRS")):
        if var not in env and os.path.exists(os.path.join(share, skel)):
            env[var] = os.path.join(share, skel)
    return env


def table_facts(parser_text):
    facts = {}
    for key in ("YYFINAL", "YYNTBASE", "YYLAST"):
        m = re.search(r"#define\t%s\t+(-?\d+)" % key, parser_text)
        facts[key] = int(m.group(1)) if m else None

    def entries(table):
        m = re.search(r"static const \w+ %s\[\] = \{(.*?)\n\};" % table,
                      parser_text, re.S)
        return len(re.findall(r"-?\d+", m.group(1))) if m else None
    m = re.search(r"static const short yycheck\[\] = \{(.*?)\n\};", parser_text, re.S)
    if m:
        cells = re.findall(r"-?\d+", m.group(1))
        facts["used_cells"] = sum(1 for c in cells if c != "-1")
    r1 = entries("yyr1")
    facts["rules"] = r1 - 1 if r1 else None
    facts["states"] = entries("yydefact")
    facts["nonterminals"] = entries("yydefgoto")
    facts["tokens"] = facts["YYNTBASE"]
    return facts


def parse_annotate(text):
    """Rows of callgrind_annotate: (cost, file, function)."""
    rows = []
    total = None
    for line in text.splitlines():
        m = re.match(r"^\s*([\d,]+)\s+(?:\(\s*[\d.]+%\)\s+)?PROGRAM TOTALS", line)
        if m:
            total = int(m.group(1).replace(",", ""))
            continue
        m = re.match(r"^\s*([\d,]+)\s+(?:\(\s*[\d.]+%\)\s+)?(\S[^:]*):(.*?)(?: \[[^\]]*\])?\s*$", line)
        if m:
            rows.append((int(m.group(1).replace(",", "")), m.group(2), m.group(3)))
    return total, rows


def bare_name(function):
    name = function.split("(")[0]
    return name.split("::")[-1].strip()


def callgrind(cmd, cwd, env, out_file):
    run(["valgrind", "--tool=callgrind", "--callgrind-out-file=" + out_file] + cmd,
        cwd=cwd, env=env)
    inclusive = run(["callgrind_annotate", "--inclusive=yes", "--threshold=100",
                     "--auto=no", out_file], cwd=cwd).stdout
    exclusive = run(["callgrind_annotate", "--threshold=100", "--auto=no",
                     out_file], cwd=cwd).stdout
    total, inc_rows = parse_annotate(inclusive)
    _, exc_rows = parse_annotate(exclusive)
    # A function that holds code inlined from other source files is listed
    # once more for each of them with the share of that file; the entry of
    # its own file, the largest, is the function's inclusive cost.
    inc = {}
    for cost, _, fn in inc_rows:
        name = bare_name(fn)
        inc[name] = max(inc.get(name, 0), cost)
    return total, inc, exc_rows


def relative_source(path):
    if path.startswith(ROOT + "/"):
        return path[len(ROOT) + 1:]
    return path


def measure_quarn(quarn, grammar, work, runs, use_callgrind):
    d, name = prepare_dir(work, grammar)
    env = quarn_env(quarn)
    cmd = [os.path.abspath(quarn), "-v", "-d", name]
    first = run(cmd, cwd=d, env=env, check=False)
    result = {"grammar": os.path.basename(grammar), "path": grammar,
              "status": first.returncode, "stderr": first.stderr[-500:]}
    parsers = [f for f in glob.glob(os.path.join(d, "*.c"))]
    if first.returncode != 0 or not parsers:
        return result, d, None
    with open(parsers[0], encoding="latin-1") as f:
        result.update(table_facts(f.read()))
    report = glob.glob(os.path.join(d, "*.out"))
    if report:
        with open(report[0], encoding="latin-1") as f:
            head = f.read(20000)
        m = re.search(r"(\d+) shift/reduce", head)
        result["report_sr"] = int(m.group(1)) if m else 0
        m = re.search(r"(\d+) reduce/reduce", head)
        result["report_rr"] = int(m.group(1)) if m else 0
    result["conflict_summary"] = first.stderr.strip()[:300]

    times = []
    for _ in range(runs):
        t0 = time.perf_counter()
        run(cmd, cwd=d, env=env)
        times.append(time.perf_counter() - t0)
    result["seconds_median"] = statistics.median(times)
    result["seconds_all"] = times

    p = run(["/usr/bin/time", "-v"] + cmd, cwd=d, env=env)
    m = re.search(r"Maximum resident set size \(kbytes\): (\d+)", p.stderr)
    result["peak_rss_kb"] = int(m.group(1)) if m else None

    if use_callgrind:
        total, inc, exc_rows = callgrind(cmd, d, env, os.path.join(d, "callgrind.quarn"))
        result["instructions"] = total
        result["stages"] = {s: inc.get(s, 0) for s in STAGES}
        result["packing"] = {s: inc.get(s) for s in PACKING}
        by_fn = {}
        by_file = {}
        for cost, path, fn in exc_rows:
            key = fn.split("(")[0] if not fn.startswith("(") else fn
            by_fn[key] = by_fn.get(key, 0) + cost
            src = relative_source(path)
            by_file[src] = by_file.get(src, 0) + cost
        result["top_functions"] = sorted(by_fn.items(), key=lambda kv: -kv[1])[:15]
        result["top_files"] = sorted(by_file.items(), key=lambda kv: -kv[1])[:12]
    return result, d, parsers[0]


def measure_parser(grammar, parser, d, runs, tokens, use_callgrind, cc):
    result = {}
    exe = os.path.join(d, "parse_speed")
    run([cc, "-O2", "-w", "-o", exe, parser, os.path.join(HERE, "parse_speed.c"),
         "-Wl,--wrap=malloc,--wrap=realloc,--wrap=calloc"], cwd=d)
    stream = os.path.join(d, "tokens.bin")
    g = run([sys.executable, os.path.join(HERE, "gen_sentences.py"), grammar,
             parser, "-o", stream, "--tokens", "200000"], cwd=d)
    result["stream"] = g.stdout.strip()
    speeds = []
    for _ in range(runs):
        out = run([exe, stream, str(tokens)], cwd=d).stdout
        facts = dict(line.split() for line in out.splitlines())
        speeds.append(float(facts["tokens_per_second"]))
    result["tokens"] = int(facts["tokens"])
    result["sentences"] = int(facts["sentences"])
    result["allocations"] = int(facts["allocations"])
    result["tokens_per_second_median"] = statistics.median(speeds)
    if use_callgrind:
        total, inc, _ = callgrind([exe, stream, str(tokens)], d, None,
                                  os.path.join(d, "callgrind.parse"))
        out = run([exe, stream, str(tokens)], cwd=d).stdout
        parsed = int(dict(line.split() for line in out.splitlines())["tokens"])
        yyparse = inc.get("yyparse", 0)
        yylex = inc.get("yylex", 0)
        result["yyparse_instructions"] = yyparse
        result["yylex_instructions"] = yylex
        result["instructions_per_token"] = (yyparse - yylex) / parsed
    return result


def fmt_int(n):
    return "—" if n is None else "{:,}".format(n)


def markdown(results):
    lines = []
    lines.append("| grammar | rules | tokens | nonterminals | states | YYLAST | "
                 "cells used | instructions | instructions/state | time (median) | peak RSS |")
    lines.append("|---|---:|---:|---:|---:|---:|---:|---:|---:|---:|---:|")
    for r in results:
        q = r["quarn"]
        if q.get("status") != 0:
            lines.append("| %s | failed (status %s): %s |||||||||| "
                         % (q["grammar"], q.get("status"), q.get("stderr", "").strip()[:80]))
            continue
        per_state = (q["instructions"] // q["states"]) if q.get("instructions") and q.get("states") else None
        fill = ("%.0f %%" % (100.0 * q["used_cells"] / (q["YYLAST"] + 1))) if q.get("used_cells") else "—"
        lines.append("| %s | %s | %s | %s | %s | %s | %s | %s | %s | %.3f s | %.1f MB |" % (
            q["grammar"], fmt_int(q.get("rules")), fmt_int(q.get("tokens")),
            fmt_int(q.get("nonterminals")), fmt_int(q.get("states")),
            fmt_int(q.get("YYLAST")), fill, fmt_int(q.get("instructions")),
            fmt_int(per_state), q["seconds_median"], (q.get("peak_rss_kb") or 0) / 1024))
    lines.append("")
    lines.append("Share of each stage (inclusive instructions, % of the whole run):")
    lines.append("")
    shown = [s for s in STAGES if any(r["quarn"].get("stages", {}).get(s) for r in results)]
    lines.append("| grammar | " + " | ".join(shown) + " |")
    lines.append("|---|" + "---:|" * len(shown))
    for r in results:
        q = r["quarn"]
        if not q.get("instructions"):
            continue
        cells = ["%.1f" % (100.0 * q["stages"][s] / q["instructions"]) for s in shown]
        lines.append("| %s | %s |" % (q["grammar"], " | ".join(cells)))
    lines.append("")
    lines.append("Table packing inside write_parser (inclusive instructions, % of the whole run):")
    lines.append("")
    lines.append("| grammar | " + " | ".join(PACKING) + " |")
    lines.append("|---|" + "---:|" * len(PACKING))
    for r in results:
        q = r["quarn"]
        if not q.get("instructions"):
            continue
        cells = ["—" if q["packing"].get(s) is None else
                 "%.1f" % (100.0 * q["packing"][s] / q["instructions"]) for s in PACKING]
        lines.append("| %s | %s |" % (q["grammar"], " | ".join(cells)))
    lines.append("")
    lines.append("Generated parser:")
    lines.append("")
    lines.append("| grammar | tokens parsed | sentences | tokens/s (median) | "
                 "instructions/token (yyparse − yylex) | allocations while parsing |")
    lines.append("|---|---:|---:|---:|---:|---:|")
    for r in results:
        p = r.get("parser")
        if not p:
            continue
        if "error" in p:
            lines.append("| %s | failed: %s |||||" % (r["quarn"]["grammar"], p["error"][:100]))
            continue
        ipt = p.get("instructions_per_token")
        lines.append("| %s | %s | %s | %s | %s | %s |" % (
            r["quarn"]["grammar"], fmt_int(p["tokens"]), fmt_int(p["sentences"]),
            fmt_int(int(p["tokens_per_second_median"])),
            "—" if ipt is None else "%.1f" % ipt, fmt_int(p["allocations"])))
    return "\n".join(lines) + "\n"


def argument_parser(doc):
    """The options of every benchmark here: the grammars, --quarn, --work,
    --cc and --json; `doc` is the script's description."""
    ap = argparse.ArgumentParser(description=doc.split("\n")[0],
                                 formatter_class=argparse.RawDescriptionHelpFormatter,
                                 epilog=doc)
    ap.add_argument("grammars", nargs="*", default=["default"])
    ap.add_argument("--quarn", default=os.path.join(ROOT, "build", "bin", "quarn"))
    ap.add_argument("--work", default=os.path.join(ROOT, "build", "bench"))
    ap.add_argument("--cc", default="gcc")
    ap.add_argument("--json", help="write all figures to this file")
    return ap


def main():
    ap = argument_parser(__doc__)
    ap.add_argument("--runs", type=int, default=5)
    ap.add_argument("--parse-tokens", type=int, default=2000000)
    ap.add_argument("--no-callgrind", action="store_true")
    ap.add_argument("--no-parse", action="store_true")
    args = ap.parse_args()

    work = os.path.abspath(args.work)
    os.makedirs(work, exist_ok=True)
    results = []
    for grammar in resolve_grammars(args.grammars, work):
        print("==", grammar, file=sys.stderr, flush=True)
        q, d, parser = measure_quarn(args.quarn, grammar, work, args.runs,
                                     not args.no_callgrind)
        entry = {"quarn": q}
        if parser and not args.no_parse:
            try:
                entry["parser"] = measure_parser(grammar, parser, d, args.runs,
                                                 args.parse_tokens,
                                                 not args.no_callgrind, args.cc)
            except (RuntimeError, KeyError, ValueError) as e:
                entry["parser"] = {"error": str(e)}
        results.append(entry)
        print(json.dumps(entry, indent=1)[:3000], file=sys.stderr, flush=True)
    if args.json:
        with open(args.json, "w") as f:
            json.dump(results, f, indent=1)
    sys.stdout.write(markdown(results))
    failed = [r for r in results
              if r["quarn"].get("status") != 0 or "error" in r.get("parser", {})]
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
