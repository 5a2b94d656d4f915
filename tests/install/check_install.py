#!/usr/bin/env python3
"""Checks of the installed quarn: the layout of an install, the installed
program run from elsewhere, the installed examples built by hand, the
manual page, and a downstream CMake project built against the installed
package.

    check_install.py install    BUILD_DIR PREFIX
    check_install.py manual     PREFIX
    check_install.py downstream PREFIX SOURCE_DIR WORK_DIR GENERATOR
"""
import os
import re
import shutil
import subprocess
import sys
import tempfile
import time

FAILURES = []


def check(condition, message):
    if not condition:
        FAILURES.append(message)
        print("FAIL: " + message)
    return condition


def run(command, cwd=None, stdin=None, env=None):
    return subprocess.run(command, cwd=cwd, input=stdin, env=env,
                          capture_output=True, text=True)


def clean_environment():
    """The environment without skeleton overrides: the installed program
    must find its own skeletons."""
    env = dict(os.environ)
    env.pop("QUARN_SIMPLE", None)
    env.pop("QUARN_HAIRY", None)
    return env


INSTALLED_FILES = [
    "bin/quarn",
    "share/quarn/SIMPLE.PRS",
    "share/quarn/HAIRY.PRS",
    "share/man/man1/quarn.1",
    "share/doc/quarn/README.md",
    "share/doc/quarn/examples/calc/calc.y",
    "share/doc/quarn/examples/json/json.y",
    "share/doc/quarn/examples/json/lexer.c",
    "share/doc/quarn/examples/semantic/dates.y",
]
PACKAGE_FILES = ["quarnConfig.cmake", "quarnConfigVersion.cmake",
                 "quarnTargets.cmake", "QuarnTarget.cmake"]

# A grammar of its own for the smoke run: sums of single digits, with the
# lexer in the trailing text.
SUM_GRAMMAR = r"""
%{
#include <stdio.h>
int yylex(void);
void yyerror(const char *message);
%}
%token DIGIT
%left '+'
%%
line:   sum '\n'        { printf("%d\n", $1); }
        ;
sum:    DIGIT
        | sum '+' sum   { $$ = $1 + $3; }
        ;
%%
int yylex(void)
{
  int c = getchar();
  if (c >= '0' && c <= '9') {
    yylval = c - '0';
    return DIGIT;
  }
  return c == EOF ? 0 : c;
}
void yyerror(const char *message)
{
  fprintf(stderr, "%s\n", message);
}
int main(void)
{
  return yyparse();
}
"""


def package_dir(prefix):
    for libdir in ("lib", "lib64"):
        candidate = os.path.join(prefix, libdir, "cmake", "quarn")
        if os.path.isdir(candidate):
            return candidate
    return os.path.join(prefix, "lib", "cmake", "quarn")


def check_install(build_dir, prefix):
    shutil.rmtree(prefix, ignore_errors=True)
    result = run(["cmake", "--install", build_dir, "--prefix", prefix])
    if not check(result.returncode == 0, "cmake --install failed:\n" + result.stderr):
        return
    for name in INSTALLED_FILES:
        check(os.path.isfile(os.path.join(prefix, name)), "not installed: " + name)
    # Every image the installed README shows is installed beside it.
    docs = os.path.join(prefix, "share", "doc", "quarn")
    readme_path = os.path.join(docs, "README.md")
    if os.path.isfile(readme_path):
        with open(readme_path) as readme:
            images = re.findall(r"!\[[^\]]*\]\(([^)\s]+)\)", readme.read())
        check(images, "the installed README shows no image")
        for image in images:
            check(os.path.isfile(os.path.join(docs, image)),
                  "the installed README shows %s, which is not installed" % image)
    for name in PACKAGE_FILES:
        check(os.path.isfile(os.path.join(package_dir(prefix), name)),
              "package file not installed: " + name)
    quarn = os.path.join(prefix, "bin", "quarn")
    check(os.access(quarn, os.X_OK), "installed quarn is not executable")

    env = clean_environment()
    with tempfile.TemporaryDirectory() as elsewhere:
        # Without arguments: the usage, status 0, nothing written.
        usage = run([quarn], cwd=elsewhere, env=env)
        check(usage.returncode == 0, "usage run exited %d" % usage.returncode)
        check("usage:" in usage.stderr, "no usage text:\n" + usage.stderr)
        check(os.listdir(elsewhere) == [], "usage run left files behind")

        # A grammar in a directory of its own, the program from the
        # prefix, no skeleton setting: the installed skeletons are used.
        with open(os.path.join(elsewhere, "sum.y"), "w") as grammar:
            grammar.write(SUM_GRAMMAR)
        skeleton = os.path.join(prefix, "share", "quarn", "SIMPLE.PRS")
        marker = "/* installed skeleton, marked by the install test */\n"
        with open(skeleton, "a") as f:
            f.write(marker)
        result = run([quarn, "-d", "sum.y"], cwd=elsewhere, env=env)
        check(result.returncode == 0,
              "installed quarn failed (%d):\n%s" % (result.returncode, result.stderr))
        check(sorted(os.listdir(elsewhere)) == ["sum.c", "sum.h", "sum.y"],
              "unexpected files: %s" % sorted(os.listdir(elsewhere)))
        parser = os.path.join(elsewhere, "sum.c")
        if not check(os.path.isfile(parser), "no sum.c"):
            return
        with open(parser) as f:
            check(marker in f.read(), "the parser was not made from the installed skeleton")
        program = os.path.join(elsewhere, "sum")
        cc = run(["cc", "-Wall", "-Wextra", "-Werror", "-o", program, parser])
        if check(cc.returncode == 0, "sum.c does not compile:\n" + cc.stderr):
            for text, expected in (("1+2+3\n", "6\n"), ("7\n", "7\n")):
                result = run([program], stdin=text)
                check(result.returncode == 0 and result.stdout == expected,
                      "sum on %r gave %r (status %d)"
                      % (text, result.stdout, result.returncode))
            result = run([program], stdin="1+\n")
            check(result.returncode != 0 and result.stdout == "",
                  "sum accepted 1+")
    check_installed_examples(prefix)


# The installed examples, built by hand as their own comments say, with
# an input each and what it must print.
HAND_BUILDS = [
    ("calc", [["quarn", "calc.y"], ["cc", "-o", "calc", "calc.c"]],
     "calc", "2 * -(3 + 4)\n", "-14\n"),
    ("json", [["quarn", "-d", "json.y"], ["cc", "-o", "json", "json.c", "lexer.c"]],
     "json", '{"a": [1]}', '{\n  "a": [\n    1\n  ]\n}\n'),
    ("semantic", [["quarn", "-d", "dates.y"], ["cp", "dates.grd", "dates_guards.c"],
                  ["cc", "-std=gnu89", "-I.", "-o", "dates", "dates.c", "dates_guards.c",
                   "main.c"]],
     "dates", "2024-02-29\n", "2024-02-29: day 60, a Thursday\n"),
]


def check_installed_examples(prefix):
    env = clean_environment()
    quarn = os.path.join(prefix, "bin", "quarn")
    for name, commands, program, stdin, expected in HAND_BUILDS:
        with tempfile.TemporaryDirectory() as work:
            example = os.path.join(work, name)
            shutil.copytree(os.path.join(prefix, "share", "doc", "quarn", "examples", name),
                            example)
            for command in commands:
                if command[0] == "quarn":
                    command = [quarn] + command[1:]
                result = run(command, cwd=example, env=env)
                if not check(result.returncode == 0, "installed example %s: %s failed:\n%s"
                             % (name, " ".join(command), result.stderr)):
                    break
            else:
                result = run([os.path.join(example, program)], stdin=stdin)
                check(result.stdout == expected, "installed example %s printed %r"
                      % (name, result.stdout))


def check_manual(prefix):
    page = os.path.join(prefix, "share", "man", "man1", "quarn.1")
    # roff escapes are written out; a control byte in the source (a form
    # feed where "\f" was meant) is never intended.
    with open(page, "rb") as source:
        stray = sorted({byte for byte in source.read() if byte < 32 and byte not in b"\n\t"})
    check(not stray, "control bytes in the manual's source: %r" % stray)
    if shutil.which("man"):
        result = run(["man", "-l", page],
                     env=dict(os.environ, MANPAGER="cat", PAGER="cat", MANWIDTH="80"))
    elif shutil.which("groff"):
        result = run(["groff", "-man", "-Tutf8", "-t", page])
    else:
        print("neither man nor groff is installed: the rendering is not checked")
        return
    check(result.returncode == 0, "the manual does not render:\n" + result.stderr)
    check(result.stderr.strip() == "", "warnings rendering the manual:\n" + result.stderr)
    text = result.stdout
    # man and groff may mark bold text with backspaces.
    while "\b" in text:
        position = text.index("\b")
        text = text[:position - 1] + text[position + 1:]
    for heading in ("NAME", "SYNOPSIS", "OPTIONS", "ENVIRONMENT", "EXIT STATUS"):
        check(heading in text, "manual has no %s section" % heading)
    for word in ("QUARN_SIMPLE", "QUARN_HAIRY", "_POSIX_OPTION_ORDER",
                 "-d", "-l", "-t", "-v", "-y", "-o file", "-V", "-h", "-P", "-H file",
                 "-I dir", "--defines[=file]", "--output=file", "--file-prefix=prefix",
                 "--name-prefix=prefix", "--verbose", "--debug", "--no-lines", "--yacc",
                 "--graph[=file]", "--graph-conflicts", "--version", "--help"):
        check(word in text, "manual does not mention %s" % word)


def check_version_request(prefix, work_dir, env):
    """The package answers a request for its own major version and refuses
    a later one."""
    for version, works in (("1.0", True), ("2.0", False)):
        project = os.path.join(work_dir, "version-" + version)
        os.makedirs(project)
        with open(os.path.join(project, "CMakeLists.txt"), "w") as f:
            f.write("cmake_minimum_required(VERSION 3.20)\n"
                    "project(version_request NONE)\n"
                    "find_package(quarn %s REQUIRED)\n"
                    "message(STATUS \"quarn ${QUARN_VERSION} at ${QUARN_EXECUTABLE}\")\n"
                    % version)
        result = run(["cmake", "-S", project, "-B", os.path.join(project, "build"),
                      "-DCMAKE_PREFIX_PATH=" + prefix], env=env)
        if works:
            check(result.returncode == 0 and "quarn 1.0 at quarn::quarn" in result.stdout,
                  "find_package(quarn 1.0) failed:\n" + result.stdout + result.stderr)
        else:
            check(result.returncode != 0, "find_package(quarn 2.0) accepted version 1.0")


def build(build_dir, env):
    result = run(["cmake", "--build", build_dir, "--parallel", "2"], env=env)
    check(result.returncode == 0, "downstream build failed:\n%s\n%s"
          % (result.stdout[-3000:], result.stderr[-3000:]))
    return result.stdout


def regenerated(build_output):
    return "Generating settings_parser.c" in build_output


def check_downstream(prefix, source_dir, work_dir, generator):
    env = clean_environment()
    shutil.rmtree(work_dir, ignore_errors=True)
    project = os.path.join(work_dir, "project")
    build_dir = os.path.join(work_dir, "build")
    shutil.copytree(source_dir, project)
    check_version_request(prefix, work_dir, env)
    configure = run(["cmake", "-S", project, "-B", build_dir, "-G", generator,
                     "-DCMAKE_PREFIX_PATH=" + prefix], env=env)
    if not check(configure.returncode == 0,
                 "downstream configure failed:\n" + configure.stderr):
        return
    output = build(build_dir, env)
    check(regenerated(output), "the first build did not generate the parser")
    generated = os.path.join(build_dir, "generated")
    for name in ("settings_parser.c", "include/settings_tokens.h",
                 "settings_parser.report"):
        check(os.path.isfile(os.path.join(generated, name)), "not generated: " + name)
    with open(os.path.join(generated, "settings_parser.report")) as f:
        check("state 0" in f.read(), "the report has no states")
    with open(os.path.join(generated, "settings_parser.c")) as f:
        check("#line" not in f.read(), "OPTIONS -l did not reach quarn")

    program = os.path.join(build_dir, "settings")
    result = run([program], stdin="alpha = 1;\nbeta=22 ; gamma = 300;\n")
    check(result.returncode == 0
          and result.stdout == "alpha = 1\nbeta = 22\ngamma = 300\ntotal 323\n",
          "settings gave %r (status %d, %s)"
          % (result.stdout, result.returncode, result.stderr))
    result = run([program], stdin="alpha = ;\n")
    check(result.returncode == 1 and result.stdout == "",
          "settings accepted a setting without a value")

    # Nothing changed: nothing is generated again.
    check(not regenerated(build(build_dir, env)), "a second build generated the parser again")

    # A changed grammar is generated again, and the change takes effect.
    time.sleep(1.1)
    grammar = os.path.join(project, "grammar", "settings.y")
    with open(grammar) as f:
        text = f.read()
    with open(grammar, "w") as f:
        f.write(text.replace('printf("total %ld\\n", total);',
                             'printf("sum %ld\\n", total);'))
    check(regenerated(build(build_dir, env)), "a changed grammar was not generated again")
    result = run([program], stdin="x = 5;\n")
    check(result.stdout == "x = 5\nsum 5\n", "the changed grammar gave %r" % result.stdout)

    # A changed skeleton is a changed parser too.
    time.sleep(1.1)
    skeleton = os.path.join(prefix, "share", "quarn", "SIMPLE.PRS")
    marker = "/* skeleton touched by the downstream test */\n"
    with open(skeleton, "a") as f:
        f.write(marker)
    check(regenerated(build(build_dir, env)), "a changed skeleton did not regenerate the parser")
    with open(os.path.join(generated, "settings_parser.c")) as f:
        check(marker in f.read(), "the regenerated parser lacks the skeleton change")


def main():
    command = sys.argv[1]
    if command == "install":
        check_install(*sys.argv[2:4])
    elif command == "manual":
        check_manual(sys.argv[2])
    elif command == "downstream":
        check_downstream(*sys.argv[2:6])
    else:
        sys.exit("unknown check " + command)
    if FAILURES:
        print("%d check(s) failed" % len(FAILURES))
        sys.exit(1)
    print("all checks passed")


if __name__ == "__main__":
    main()
