#!/usr/bin/env python3
"""Runs the example programs on tables of inputs.

    check_examples.py calc PROGRAM
    check_examples.py json PROGRAM
    check_examples.py semantic PROGRAM

Every expected result below was worked out by hand from the examples'
grammars (and, for the large generated JSON documents, by Python's own
json module, an independent implementation).
"""
import json
import re
import subprocess
import sys
import tempfile

FAILURES = []


def check(condition, message):
    if not condition:
        FAILURES.append(message)
        print("FAIL: " + message)
    return condition


def run(command, stdin, timeout=60):
    try:
        return subprocess.run(command, input=stdin, capture_output=True,
                              timeout=timeout)
    except subprocess.TimeoutExpired:
        return None


def text(data):
    return data.decode("utf-8", "replace")


# ---------------------------------------------------------------- calc

# (input, expected standard output, lines of the error messages, status)
CALC_CASES = [
    ("1 + 2 * 3\n", "7\n", [], 0),
    ("2 * -(3 + 4)\n", "-14\n", [], 0),
    ("7 - 2 - 1\n", "4\n", [], 0),              # '-' is left-associative
    ("100 / 7 / 2\n", "7\n", [], 0),            # (100 / 7) / 2
    ("8 / 2 * 2\n", "8\n", [], 0),
    ("-2 - 3\n", "-5\n", [], 0),                # unary minus binds tighter
    ("- - 5\n2 - -3\n", "5\n5\n", [], 0),
    ("(1 + 2) * (3 + 4)\n", "21\n", [], 0),
    ("a = 4\nb = a * a + 1\nb - a\n", "13\n", [], 0),
    ("x\n", "0\n", [], 0),                      # variables start at 0
    ("\n\n3\n\n", "3\n", [], 0),
    ("", "", [], 0),
    # A bad line is reported and skipped; the lines after it still count.
    ("1 +\n2 * 5\n) 3\n4 / 0\n9\n", "10\n0\n9\n", [1, 3, 4], 1),
    # Two bad lines in a row are both reported: the error rule ends the
    # recovery at once.
    ("+\n+\n6\n", "6\n", [1, 2], 1),
    ("(1 + 2\n", "", [1], 1),
    ("a = = 1\nz = 2\nz\n", "2\n", [1], 1),
    # The last line must end with a newline; at the end of the input
    # there is nothing to recover to.
    ("5", "", [1], 1),
    ("1 +", "", [1], 1),
]


def check_calc(program):
    for source, expected, error_lines, status in CALC_CASES:
        result = run([program], source.encode(), timeout=10)
        if not check(result is not None, "calc did not stop on %r" % source):
            continue
        lines = [int(m.group(1)) for m in
                 re.finditer(r"^calc: line (\d+): ", text(result.stderr), re.M)]
        check(text(result.stdout) == expected,
              "calc on %r printed %r, expected %r" % (source, text(result.stdout), expected))
        check(lines == error_lines and
              len(text(result.stderr).splitlines()) == len(error_lines),
              "calc on %r reported %r, expected errors on lines %r"
              % (source, text(result.stderr), error_lines))
        check(result.returncode == status,
              "calc on %r exited %d, expected %d" % (source, result.returncode, status))


# ---------------------------------------------------------------- json

# Valid documents and their pretty-printed form (None: only accepted).
JSON_VALID = [
    ("0", "0"),
    ("-0", "-0"),
    (" \n\t 12.5e+10 \r\n", "12.5e+10"),
    ("-1.0E-3", "-1.0E-3"),
    ("123456789012345678901234567890", "123456789012345678901234567890"),
    (r'"a\u00e9\n\"\\\/\b\f\r\t"', r'"a\u00e9\n\"\\\/\b\f\r\t"'),
    ('"\u00e9t\u00e9"', '"\u00e9t\u00e9"'),
    ('["\u20ac", "\U0001f600", "\u07ff\uffff\U0010ffff"]',
     '[\n  "\u20ac",\n  "\U0001f600",\n  "\u07ff\uffff\U0010ffff"\n]'),
    ("true", "true"),
    ("false", "false"),
    ("null", "null"),
    ("[]", "[]"),
    ("{}", "{}"),
    ("[ ]", "[]"),
    ('{"":""}', '{\n  "": ""\n}'),
    ('[ "x" , 2 ]', '[\n  "x",\n  2\n]'),
    ("[1,[],{}]", "[\n  1,\n  [],\n  {}\n]"),
    ('{"a":{"b":[true,false,null]},"c":"d"}',
     '{\n  "a": {\n    "b": [\n      true,\n      false,\n      null\n    ]\n  },\n'
     '  "c": "d"\n}'),
    ('{"a":1,"a":2}', '{\n  "a": 1,\n  "a": 2\n}'),
    ("[[[1]]]", "[\n  [\n    [\n      1\n    ]\n  ]\n]"),
]

# Invalid documents and the line that the message must name.
JSON_INVALID = [
    ("", 1),
    ("   \n  ", 1),
    ("[1,]", 1),
    ("[,1]", 1),
    ('{"a"}', 1),
    ('{"a":}', 1),
    ("{1:2}", 1),
    ('{\n  "a": 1,\n}', 3),
    ("[1 2]", 1),
    ("[1] [2]", 1),
    ("[1]\n\n]", 3),
    ('{"a":1}}', 1),
    ("[01]", 1),
    ("[1.]", 1),
    ("[.5]", 1),
    ("[-]", 1),
    ("[1e]", 1),
    ("[+1]", 1),
    ("[1.2.3]", 1),
    ("[12ab]", 1),
    ('"abc', 1),
    ('"a\nb"', 1),
    ('"tab\there"', 1),
    (r'"\x"', 1),
    (r'"\u12G4"', 1),
    ("tru", 1),
    ("True", 1),
    ("[NaN]", 1),
    ("[Infinity]", 1),
    ("{'a':1}", 1),
    ("/* comment */ 1", 1),
    ("[1,\0]", 1),
    ("[1,\n2,\n3\n", 3),
    ('{\n "a": [\n  1,\n  2\n ],\n "b" 3\n}', 6),
    ("\n\n\n  [true, fals]", 4),
    # Strings are UTF-8: no stray or missing continuation bytes, no
    # overlong forms, no surrogates, nothing beyond U+10FFFF.
    (b'"\xff"', 1),
    (b'"\x80"', 1),
    (b'"\xc3"', 1),
    (b'"\xc0\xaf"', 1),
    (b'"\xe0\x80\xaf"', 1),
    (b'\n"\xe2\x82"', 2),
    (b'"\xed\xa0\x80"', 1),
    (b'"\xf4\x90\x80\x80"', 1),
    (b'"\xf8\x88\x80\x80\x80"', 1),
    (b'\xef\xbb\xbf[]', 1),
]


def nested_arrays(depth):
    document = "[" * depth + "]" * depth
    lines = ["  " * level + "[" for level in range(depth - 1)]
    lines.append("  " * (depth - 1) + "[]")
    lines += ["  " * level + "]" for level in reversed(range(depth - 1))]
    return document, "\n".join(lines)


def nested_objects(depth):
    document = '{"k":' * depth + "0" + "}" * depth
    lines = [("  " * level + '"k": {' if level else "{") for level in range(depth)]
    lines.append("  " * depth + '"k": 0')
    lines += ["  " * level + "}" for level in reversed(range(depth))]
    return document, "\n".join(lines)


def large_document(count):
    """A document of `count` records, laid out over several lines each."""
    records = []
    for index in range(count):
        records.append('  {"id": %d,\n   "name": "item %d",\n   "tags": ["a", "b"],\n'
                       '   "ratio": -%d.25e-2, "ok": %s, "none": null}'
                       % (index, index, index, "true" if index % 2 else "false"))
    document = "[\n" + ",\n".join(records) + "\n]\n"
    return document


def check_json_document(program, document, expected_output):
    result = run([program], document.encode())
    if not check(result is not None, "json did not stop on %r" % document[:60]):
        return None
    shown = document if len(document) < 60 else document[:60] + "..."
    if not check(result.returncode == 0 and result.stderr == b"",
                 "json rejected %r: %s" % (shown, text(result.stderr))):
        return None
    output = text(result.stdout)
    if expected_output is not None:
        check(output == expected_output + "\n",
              "json printed %r as %r" % (shown, output[:300]))
    # Printing is stable: the printed form prints as itself.
    again = run([program], result.stdout)
    check(again is not None and again.stdout == result.stdout,
          "the printed form of %r does not print as itself" % shown)
    quiet = run([program, "-q"], document.encode())
    check(quiet is not None and quiet.returncode == 0 and quiet.stdout == b"",
          "json -q on %r printed or failed" % shown)
    return output


def check_json_rejects(program, document, line):
    data = document if isinstance(document, bytes) else document.encode()
    result = run([program], data)
    shown = document if len(document) < 60 else document[:60] + "..."
    if not check(result is not None, "json did not stop on %r" % shown):
        return
    messages = text(result.stderr).splitlines()
    check(result.returncode == 1, "json exited %d on %r" % (result.returncode, shown))
    check(result.stdout == b"", "json printed something for %r" % shown)
    check(len(messages) == 1 and
          re.match(r"json: line %d: \S" % line, messages[0]) is not None,
          "json on %r reported %r, expected one message naming line %d"
          % (shown, messages, line))


def check_json(program):
    for document, expected in JSON_VALID:
        check_json_document(program, document, expected)
    for document, line in JSON_INVALID:
        check_json_rejects(program, document, line)

    # Deep nesting.
    for depth in (1, 2, 500, 3000):
        check_json_document(program, *nested_arrays(depth))
        check_json_document(program, *nested_objects(depth))
    check_json_rejects(program, "[" * 3000 + "]" * 2999, 1)
    # Far beyond the parser's stack limit: an error, not a crash.
    check_json_rejects(program, "\n" + "[" * 100000 + "]" * 100000, 2)
    check_json_rejects(program, "[" * 3000 + "\n" + "]" * 3001, 2)

    # Large documents, compared with Python's reading and printing.
    document = large_document(20000)
    expected = json.dumps(json.loads(document), indent=2)
    expected = re.sub(r'"ratio": (-?[\d.e+-]+)', "RATIO", expected)
    output = check_json_document(program, document, None)
    if output is not None:
        check(re.sub(r'"ratio": (-?[\d.e+-]+)', "RATIO", output) == expected + "\n",
              "the large document was not printed as Python prints it")
        check(output.count('"ratio": -19999.25e-2') == 1,
              "numbers are not kept as written")
    # The same document with one comma missing, far down.
    lines = document.split("\n")
    broken = next(i for i in range(len(lines) // 2, len(lines)) if lines[i].endswith(","))
    lines[broken] = lines[broken][:-1]
    check_json_rejects(program, "\n".join(lines), broken + 2)

    # A file named on the command line.
    with tempfile.NamedTemporaryFile("w", suffix=".json") as f:
        f.write('{"file": [1, 2]}')
        f.flush()
        result = run([program, f.name], b"")
        check(result is not None and text(result.stdout) == '{\n  "file": [\n    1,\n    2\n  ]\n}\n',
              "json did not read its file argument")


# ---------------------------------------------------------------- semantic

# (input, expected standard output, [(line, message or None)], status).
# The days of the week and the lengths of ranges were checked against a
# calendar; the messages are the guards' own.
NO_DAY = "no such day in that month"
SEMANTIC_CASES = [
    ("2024-02-29\n2000-02-29\n2024-12-31\n1970-01-01\n9999-12-31\n1583-01-01\n",
     "2024-02-29: day 60, a Thursday\n"
     "2000-02-29: day 60, a Tuesday\n"
     "2024-12-31: day 366, a Tuesday\n"
     "1970-01-01: day 1, a Thursday\n"
     "9999-12-31: day 365, a Friday\n"
     "1583-01-01: day 1, a Saturday\n", [], 0),
    ("2024-01-01 to 2024-03-01\n2023-01-01 to 2023-03-01\n"
     "1583-01-01 to 9999-12-31\n2024-05-05 to 2024-05-05\n",
     "2024-01-01 to 2024-03-01: 60 days\n"
     "2023-01-01 to 2023-03-01: 59 days\n"
     "1583-01-01 to 9999-12-31: 3074245 days\n"
     "2024-05-05 to 2024-05-05: 0 days\n", [], 0),
    ("", "", [], 0),
    ("\n\n", "", [], 0),
    ("2023-02-29\n", "", [(1, NO_DAY)], 1),
    ("1900-02-29\n", "", [(1, NO_DAY)], 1),
    ("2024-04-31\n", "", [(1, NO_DAY)], 1),
    ("2024-04-00\n", "", [(1, NO_DAY)], 1),
    ("2024-13-01\n", "", [(1, "month out of range")], 1),
    ("2024-00-10\n", "", [(1, "month out of range")], 1),
    ("1582-12-31\n", "", [(1, "year out of range")], 1),
    ("10000-01-01\n", "", [(1, "year out of range")], 1),
    ("2024-03-01 to 2024-01-01\n", "", [(1, "the range ends before it begins")], 1),
    ("2024-02-30 to 2024-03-01\n", "", [(1, NO_DAY)], 1),
    ("2024-01\n", "", [(1, None)], 1),
    ("2024-01-01", "", [(1, None)], 1),
    # Each rejected line is skipped, and the lines after it are read as
    # usual, also right after a rejected range.
    ("2024-02-29\n2023-02-29\n2000-02-29\n1900-02-29\n2024-13-01\n2024-12-31\n"
     "1970-01-01\n1582-12-31\n2024-01-01 to 2024-03-01\n2024-03-01 to 2024-01-01\n"
     "2024-01\n\n9999-12-31\n",
     "2024-02-29: day 60, a Thursday\n"
     "2000-02-29: day 60, a Tuesday\n"
     "2024-12-31: day 366, a Tuesday\n"
     "1970-01-01: day 1, a Thursday\n"
     "2024-01-01 to 2024-03-01: 60 days\n"
     "9999-12-31: day 365, a Friday\n",
     [(2, NO_DAY), (4, NO_DAY), (5, "month out of range"), (8, "year out of range"),
      (10, "the range ends before it begins"), (11, None)], 1),
]


def check_semantic(program):
    for source, expected, errors, status in SEMANTIC_CASES:
        result = run([program], source.encode(), timeout=10)
        if not check(result is not None, "dates did not stop on %r" % source):
            continue
        reported = [(int(m.group(1)), m.group(2)) for m in
                    re.finditer(r"^dates: line (\d+): (.*)$", text(result.stderr), re.M)]
        check(text(result.stdout) == expected,
              "dates on %r printed %r, expected %r" % (source, text(result.stdout), expected))
        matches = len(reported) == len(errors) and all(
            line == want_line and (want is None or message == want)
            for (line, message), (want_line, want) in zip(reported, errors))
        check(matches and len(text(result.stderr).splitlines()) == len(errors),
              "dates on %r reported %r, expected %r" % (source, text(result.stderr), errors))
        check(result.returncode == status,
              "dates on %r exited %d, expected %d" % (source, result.returncode, status))


def main():
    checks = {"calc": check_calc, "json": check_json, "semantic": check_semantic}
    checks[sys.argv[1]](sys.argv[2])
    if FAILURES:
        print("%d check(s) failed" % len(FAILURES))
        sys.exit(1)
    print("all checks passed")


if __name__ == "__main__":
    main()
