#!/usr/bin/env python3
"""Checks the -g graph against the -v report of the same run.

For every fixture grammar, a generated grammar of several hundred states,
a generated grammar with precedence, %nonassoc and error rules, and the
grammars of the shared corpus beside the checkout (when it is there),
quarn runs with -v -g and then with -v --graph-conflicts. The graph is
read back twice: by Graphviz's own reader (gc must count one node per
state and one edge per shift and goto line of the report; dot must render
the small ones), and by the reader below, which takes every node and edge
apart and compares them with what the report says of the same state:

- the transitions, symbol and target, and only those; a shift of error is
  drawn dashed, no other transition is;
- the kernel items;
- the reductions: for each rule the tokens the report reduces on plainly,
  the $default rule, and the tokens the report gives in brackets (lost to
  a shift or to an earlier rule); the tokens %nonassoc made errors;
- a state is drawn red exactly when the report lists it as containing
  conflicts, and its "conflict on" tokens are the tokens of its bracketed
  lines;
- the accepting state, YYFINAL of the parser, alone has the double border.

The conflict graph must draw each conflicting state, every state within
two transitions of one (either way), and a shortest path from state 0 to
each conflicting state, and nothing else; the rest is one node whose count
and edge counts must be those of the states left out. Finally the README's
picture of examples/conflicts/ifelse.y must show the nodes and edges of
that grammar's conflict graph. Skipped (status 77) when Graphviz is not
installed.

    check_graphs.py QUARN SKELETONS FIXTURE_DIR [CORPUS_DIR] [README_SVG EXAMPLE]
"""
import collections
import glob
import os
import random
import re
import shutil
import subprocess
import sys
import tempfile

# A symbol name as the report and the graph write it: a quoted literal
# (which may hold a blank) or a run of other characters.
NAME = r"'(?:\\.|[^'\\])+'|\"(?:\\.|[^\"\\])*\"|[^\s'\"]\S*"


def generated_grammar():
    """A seeded grammar of 150 nonterminals over 60 tokens."""
    rng = random.Random(3)
    lines = ["%token " + " ".join("T%d" % i for i in range(60)), "%%",
             "s : list ;", "list : item | list item ;",
             "item : " + " | ".join("n%d" % i for i in range(0, 150, 10)) + " ;"]
    for i in range(150):
        alternatives = []
        for _ in range(3):
            pool = ["T%d" % rng.randrange(60)] + (["n%d" % rng.randrange(i + 1, 150)] if i < 149 else [])
            alternatives.append(" ".join(rng.choice(pool) for _ in range(rng.randint(1, 4))))
        lines.append("n%d : %s ;" % (i, " | ".join(alternatives)))
    return "\n".join(lines) + "\n"


# Operators resolved by precedence, one %nonassoc, a reduce/reduce clash,
# error recovery and a dangling else: every kind of action in a few states.
MIXED_GRAMMAR = r"""%token NUM ID IF ELSE
%nonassoc '<'
%left '+' '-'
%left '*'
%%
prog  : /* empty */ | prog stmt ;
stmt  : expr ';' | IF '(' expr ')' stmt | IF '(' expr ')' stmt ELSE stmt
      | error ';' | name '=' expr ';' ;
expr  : expr '+' expr | expr '-' expr | expr '*' expr | expr '<' expr
      | '(' expr ')' | NUM | name | alias ;
name  : ID ;
alias : ID ;
"""


def unescape(text):
    """A DOT string's content: \\l ends a line; \\" and \\\\ stand for themselves."""
    lines, line, i = [], [], 0
    while i < len(text):
        c = text[i]
        if c == "\\" and i + 1 < len(text):
            following = text[i + 1]
            if following == "l":
                lines.append("".join(line))
                line = []
            else:
                line.append(following)
            i += 2
            continue
        line.append(c)
        i += 1
    if line:
        lines.append("".join(line))
    return lines


def read_report(text):
    """Per state: transitions {(symbol, target)}, kernel items, plain
    reductions {rule: tokens}, the $default rule, lost {rule: tokens},
    nonassociative errors; and the states listed as holding conflicts."""
    conflicts = {int(n) for n in re.findall(r"^State (\d+) contains", text, re.M)}
    states = {}
    for block in re.split(r"^(?=state \d+$)", text, flags=re.M)[1:]:
        lines = block.split("\n")
        number = int(lines[0].split()[1])
        state = {"edges": set(), "items": [], "plain": collections.defaultdict(set),
                 "default": None, "lost": collections.defaultdict(set), "errors": set()}
        for line in lines[1:]:
            if not line.startswith("    ") or line == "    NO ACTIONS":
                continue
            if "\t" not in line:
                state["items"].append(line[4:])
                continue
            name, action = line[4:].split("\t", 1)
            name = name.rstrip(" ") if name.strip() else name
            moved = re.fullmatch(r"(shift|goto)  (\d+)", action)
            reduced = re.fullmatch(r"(\[?)reduce  (\d+)  \((.*)\)\]?", action)
            if moved:
                state["edges"].add((name, int(moved.group(2))))
            elif action == "error (nonassociative)":
                state["errors"].add(name)
            elif reduced and name == "$default":
                state["default"] = int(reduced.group(2))
            elif reduced and reduced.group(1):
                state["lost"][int(reduced.group(2))].add(name)
            elif reduced:
                state["plain"][int(reduced.group(2))].add(name)
            else:
                raise ValueError("report line not understood: %r" % line)
        # The default rule's own lines only repeat what $default says.
        state["plain"].pop(state["default"], None)
        states[number] = state
    return states, conflicts


def token_list(text):
    return re.findall(NAME, text)


def read_graph(text):
    """Nodes {state: fields}, edges [(from, to, label, attributes)], the
    summary node's label, and the edges to and from it."""
    nodes, edges, summary, summary_edges = {}, [], None, []
    string = r'"((?:\\.|[^"\\])*)"'
    for line in text.split("\n"):
        node = re.fullmatch(r"  s(\d+) \[label=%s(.*)\];" % string, line)
        edge = re.fullmatch(r"  (s\d+|others) -> (s\d+|others) \[label=%s(.*)\];" % string, line)
        other = re.fullmatch(r"  others \[label=%s(.*)\];" % string, line)
        if node:
            nodes[int(node.group(1))] = read_node(unescape(node.group(2)), node.group(3))
        elif edge:
            if "others" in (edge.group(1), edge.group(2)):
                summary_edges.append((edge.group(1), edge.group(2), edge.group(3)))
            else:
                edges.append((int(edge.group(1)[1:]), int(edge.group(2)[1:]), edge.group(3),
                              edge.group(4)))
        elif other:
            summary = other.group(1)
        elif line not in ("digraph automaton {", '  node [shape=box, fontname="monospace"];',
                          "}", ""):
            raise ValueError("graph line not understood: %r" % line)
    return nodes, edges, summary, summary_edges


def read_node(lines, attributes):
    head = re.fullmatch(r"state (\d+)( \(accept\))?", lines[0])
    node = {"accept_label": bool(head.group(2)), "items": [], "plain": {}, "default": None,
            "lost": {}, "errors": set(), "conflict": set(),
            "red": "color=red" in attributes, "double": "peripheries=2" in attributes}
    # A long token list goes on over lines indented by four blanks.
    joined = []
    for line in lines[1:]:
        if line.startswith("    ") and joined:
            joined[-1] += line[3:]
        else:
            joined.append(line)
    for line in joined:
        plain = re.fullmatch(r"reduce (\d+) \(.*?\) on(.*)", line)
        lost = re.fullmatch(r"\[reduce (\d+) \(.*?\)\] on(.*)", line)
        if plain and plain.group(2) == " $default":
            node["default"] = int(plain.group(1))
        elif plain:
            node["plain"][int(plain.group(1))] = set(token_list(plain.group(2)))
        elif lost:
            node["lost"][int(lost.group(1))] = set(token_list(lost.group(2)))
        elif line.startswith("error on ") and line.endswith(" (nonassociative)"):
            node["errors"] = set(token_list(line[len("error on "):-len(" (nonassociative)")]))
        elif line.startswith("conflict on "):
            node["conflict"] = set(token_list(line[len("conflict on "):]))
        elif "  ->  " in line:
            node["items"].append(line)
        else:
            raise ValueError("node line not understood: %r" % line)
    return node


def compare_state(number, node, state, conflicts, final, problems, label):
    def differs(what, graph_value, report_value):
        if graph_value != report_value:
            problems.append("%s state %d: %s %r in the graph, %r in the report"
                            % (label, number, what, graph_value, report_value))
    differs("kernel items", node["items"], state["items"])
    differs("reductions", {r: t for r, t in node["plain"].items() if t},
            {r: t for r, t in state["plain"].items() if t})
    differs("default reduction", node["default"], state["default"])
    differs("lost reductions", node["lost"], dict(state["lost"]))
    differs("nonassociative errors", node["errors"], state["errors"])
    differs("conflict mark", node["red"], number in conflicts)
    differs("conflict tokens", node["conflict"], set().union(*state["lost"].values()))
    differs("accepting mark", (node["double"], node["accept_label"]),
            (number == final, number == final))


def check_edges(edges, states, shown, problems, label):
    drawn = collections.defaultdict(set)
    for source, target, symbol, attributes in edges:
        drawn[source].add((symbol.replace('\\"', '"').replace("\\\\", "\\"), target))
        if ("style=dashed" in attributes) != (symbol == "error"):
            problems.append("%s: edge %d -> %d on %s drawn %r" % (label, source, target, symbol,
                                                                   attributes))
    for number in shown:
        expected = {(s, t) for s, t in states[number]["edges"] if t in shown}
        if drawn[number] != expected:
            problems.append("%s state %d: edges %r in the graph, %r in the report"
                            % (label, number, sorted(drawn[number]), sorted(expected)))


def distances(starts, neighbours, limit=None):
    distance = {s: 0 for s in starts}
    queue = collections.deque(starts)
    while queue:
        state = queue.popleft()
        if limit is not None and distance[state] == limit:
            continue
        for following in neighbours(state):
            if following not in distance:
                distance[following] = distance[state] + 1
                queue.append(following)
    return distance


def check_focus(nodes, summary, summary_edges, states, conflicts, problems, label):
    """The conflict graph draws what it must, a shortest path to each
    conflicting state, and summarises the rest correctly."""
    targets = {n: {t for _, t in s["edges"]} for n, s in states.items()}
    sources = collections.defaultdict(set)
    for n, ts in targets.items():
        for t in ts:
            sources[t].add(n)
    near = distances(conflicts, lambda s: targets[s] | sources[s], limit=2)
    from_start = distances([0], lambda s: targets[s])
    shown = set(nodes)
    missing = set(near) - shown
    if missing:
        problems.append("%s: states near a conflict not drawn: %s" % (label, sorted(missing)))
    within = distances([0], lambda s: targets[s] & shown) if 0 in shown else {}
    for c in conflicts:
        if c in from_start and within.get(c) != from_start[c]:
            problems.append("%s: no shortest path from state 0 to state %d is drawn" % (label, c))
    for s in shown - set(near):
        to_conflict = distances([s], lambda x: targets[x])
        if not any(c in from_start and s in from_start and c in to_conflict and
                   from_start[s] + to_conflict[c] == from_start[c] for c in conflicts):
            problems.append("%s: state %d is drawn but neither near a conflict nor on a "
                            "shortest path to one" % (label, s))
    hidden = set(states) - shown
    if hidden:
        count = re.fullmatch(r"(\d+) other states?" if conflicts else r"(\d+) states?, no conflict",
                             summary or "")
        if not count or int(count.group(1)) != len(hidden):
            problems.append("%s: summary %r for %d states left out" % (label, summary, len(hidden)))
    elif summary is not None:
        problems.append("%s: a summary node with nothing left out" % label)
    expected = collections.Counter()
    for n, s in states.items():
        for _, t in s["edges"]:
            if n in shown and t in hidden:
                expected[("s%d" % n, "others")] += 1
            elif n in hidden and t in shown:
                expected[("others", "s%d" % t)] += 1
    got = collections.Counter()
    for source, target, text in summary_edges:
        count = re.fullmatch(r"(\d+) transitions?", text)
        got[(source, target)] += int(count.group(1)) if count else -1
    if got != expected:
        problems.append("%s: edges of the summary %r, expected %r" % (label, dict(got),
                                                                      dict(expected)))


def run_quarn(quarn, env, directory, options, grammar):
    return subprocess.run([quarn, "-v", "-o", "g.c"] + options + [grammar], cwd=directory,
                          env=env, capture_output=True, timeout=300)


def check(quarn, skeletons, grammar, directory, render, problems, optional=False):
    env = dict(os.environ, QUARN_SIMPLE=os.path.join(skeletons, "SIMPLE.PRS"))
    label = os.path.basename(grammar)
    result = run_quarn(quarn, env, directory, ["-g"], grammar)
    if result.returncode != 0:
        if not optional:
            problems.append("%s: quarn fails: %s" % (label, result.stderr.decode()))
        return
    with open(os.path.join(directory, "g.out")) as report:
        text = report.read()
    with open(os.path.join(directory, "g.c"), encoding="latin-1") as parser:
        final = int(re.search(r"#define\tYYFINAL\t\t(\d+)", parser.read()).group(1))
    states, conflicts = read_report(text)
    transitions = sum(len(s["edges"]) for s in states.values())
    counted = subprocess.run(["gc", "-n", "-e", "g.dot"], cwd=directory, capture_output=True,
                             text=True, timeout=60)
    if counted.returncode != 0 or counted.stdout.split()[:2] != [str(len(states)),
                                                                 str(transitions)]:
        problems.append("%s: gc says %r %s, the report has %d states and %d transitions"
                        % (label, counted.stdout, counted.stderr, len(states), transitions))
    if render:
        svg = subprocess.run(["dot", "-Tsvg", "g.dot"], cwd=directory, capture_output=True,
                             timeout=120)
        if svg.returncode != 0 or b"<svg" not in svg.stdout or svg.stderr:
            problems.append("%s: dot -Tsvg fails: %s" % (label, svg.stderr.decode()))

    for mode, options in (("-g", ["-g"]), ("--graph-conflicts", ["--graph-conflicts"])):
        if mode != "-g":
            run_quarn(quarn, env, directory, options, grammar)
        with open(os.path.join(directory, "g.dot")) as graph:
            nodes, edges, summary, summary_edges = read_graph(graph.read())
        where = "%s (%s)" % (label, mode)
        if mode == "-g" and set(nodes) != set(states):
            problems.append("%s: nodes %d, report states %d" % (where, len(nodes), len(states)))
        for number, node in nodes.items():
            compare_state(number, node, states[number], conflicts, final, problems, where)
        check_edges(edges, states, set(nodes), problems, where)
        if mode != "-g":
            check_focus(nodes, summary, summary_edges, states, conflicts, problems, where)


def check_readme_picture(quarn, skeletons, svg_path, example, directory, problems):
    """The picture shows the nodes and edges of the example's conflict graph."""
    env = dict(os.environ, QUARN_SIMPLE=os.path.join(skeletons, "SIMPLE.PRS"))
    run_quarn(quarn, env, directory, ["--graph-conflicts"], example)
    with open(os.path.join(directory, "g.dot")) as graph:
        nodes, edges, summary, summary_edges = read_graph(graph.read())
    expected = {"s%d" % n for n in nodes} | ({"others"} if summary else set())
    expected |= {"s%d&#45;&gt;s%d" % (a, b) for a, b, _, _ in edges}
    expected |= {"%s&#45;&gt;%s" % (a, b) for a, b, _ in summary_edges}
    with open(svg_path) as svg:
        titles = set(re.findall(r"<title>(.*?)</title>", svg.read())) - {"automaton"}
    if titles != expected:
        problems.append("%s does not show the conflict graph of %s: %s in the picture only, "
                        "%s in the graph only" % (os.path.basename(svg_path), example,
                                                  sorted(titles - expected),
                                                  sorted(expected - titles)))


def main(argv):
    quarn, skeletons, fixtures = (os.path.abspath(a) for a in argv[1:4])
    corpus = os.path.abspath(argv[4]) if len(argv) > 4 else None
    picture = [os.path.abspath(a) for a in argv[5:7]]
    if not shutil.which("dot") or not shutil.which("gc"):
        print("Graphviz is not installed: skipped")
        return 77
    problems = []
    with tempfile.TemporaryDirectory() as tmp:
        generated = []
        for name, text in (("big.y", generated_grammar()), ("mixed.y", MIXED_GRAMMAR)):
            path = os.path.join(tmp, name)
            with open(path, "w") as out:
                out.write(text)
            generated.append((path, name == "mixed.y", False))
        grammars = [(g, True, False) for g in sorted(glob.glob(os.path.join(fixtures, "*.y")))]
        if corpus and os.path.isdir(corpus):
            grammars += [(g, False, True) for g in sorted(glob.glob(os.path.join(corpus, "*.y")))]
        for n, (grammar, render, optional) in enumerate(grammars + generated):
            directory = os.path.join(tmp, str(n))
            os.mkdir(directory)
            check(quarn, skeletons, grammar, directory, render, problems, optional)
        if len(picture) == 2:
            directory = os.path.join(tmp, "picture")
            os.mkdir(directory)
            check_readme_picture(quarn, skeletons, picture[0], picture[1], directory, problems)
    for problem in problems:
        print(problem)
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
