#!/usr/bin/env python3
"""Runs the commands of README.md and docs/*.md as written and compares what
they print with what the documents show. Usage: docs-check.py ROOT
ROOT is a fresh copy of the sources; the commands run there, with HOME set
to ROOT/home, so that "$HOME/.local" is a fresh install prefix.

A document's fenced blocks are read in order and run in one shell, as a
reader would type them:
  ```sh        each line is a command (a trailing backslash joins lines);
               it must exit with status 0.
  ```console   "$ command" lines, each followed by the exact output it
               must print (standard output and error together).
The blocks run strictly top to bottom: a step that needs a file a later
block gives fails, as it would for a reader. A console command runs as one
line in a subshell, so that "cmd; echo $?" shows both.
An HTML comment in front of a block steers it:
  <!-- docs-check: file PATH -->    the block is the file PATH (code the
                                    commands build), written at its place
  <!-- docs-check: in DIR -->       the block runs in DIR
  <!-- docs-check: ci SCRIPT... -->  CI runs these commands in the SCRIPTs:
                                    each must stand in one (checked, not run)
  <!-- docs-check: sub OLD NEW -->  run with OLD replaced by NEW (a bound
                                    on time or workers)
  <!-- docs-check: skip REASON -->  not run; the reason is printed
A command that names a CI job itself (scripts/test, scripts/test.d/NAME)
is run by CI and not here. Placeholders: <dir> and <install prefix> stand
for the prefix of the document's install, <version> for the version.
Every relative link of the installed documents must resolve there, to a
file and, after a "#", to one of its headings.
"""
import os
import re
import subprocess
import sys

ROOT = os.path.abspath(sys.argv[1])
HOME = os.path.join(ROOT, "home")
# Files in the order a newcomer reads them: getting started installs into
# $HOME/.local, whose bin/ the later documents use for zarvo-xml.
FIRST = ["docs/getting-started.md", "README.md"]
SHELL_BLOCKS = ("sh", "bash", "shell")
failures = []


def blocks(path):
    """(kind, first line number, lines, directives) of each fenced block."""
    lines = open(os.path.join(ROOT, path), encoding="utf-8").read().split("\n")
    directives, result, i = [], [], 0
    while i < len(lines):
        m = re.match(r"^<!-- docs-check: (\w+) ?(.*?) -->$", lines[i])
        if m:
            directives.append((m.group(1), m.group(2)))
        fence = re.match(r"^```(\w*)\s*$", lines[i])
        if fence:
            start = i + 1
            i += 1
            while i < len(lines) and lines[i] != "```":
                i += 1
            result.append((fence.group(1), start + 1, lines[start:i], directives))
            directives = []
        elif lines[i].strip() and not m:
            directives = [] if not lines[i].startswith("<!--") else directives
        i += 1
    return result


def commands(lines):
    """Shell lines joined at trailing backslashes, comments and blanks out."""
    joined, current = [], ""
    for line in lines:
        current += line
        if current.endswith("\\"):
            current = current[:-1] + " "
            continue
        text = current.strip()
        current = ""
        if text and not text.startswith("#"):
            joined.append(text)
    return joined


def without_comment(command):
    return re.sub(r"\s+#\s.*$", "", command)


def placeholders(command, prefix):
    return (command.replace("<dir>", prefix)
            .replace("<install prefix>", prefix)
            .replace("<version>", "*"))


def in_ci_script(command, scripts):
    lines = []
    for script in scripts.split():
        text = open(os.path.join(ROOT, script), encoding="utf-8").read()
        lines += [l.strip() for l in text.split("\n")]
    for part in without_comment(command).split("&&"):
        part = part.strip()
        if not any(part in line for line in lines):
            return False
    return True


def is_ci_job(command, where):
    """Whether the command is a CI job itself; a job that is named but
    missing fails the check."""
    bare = without_comment(command)
    if not re.fullmatch(r"scripts/test(\.d/\w+)?", bare):
        return False
    if not os.access(os.path.join(ROOT, bare), os.X_OK):
        failures.append(f"{where}: {bare} is no CI job")
    print(f"docs-check: {where}: {bare} (a CI job)")
    return True


def check_file(path):
    prefix = os.path.join(HOME, ".local") if path in FIRST else \
        os.path.join(ROOT, "prefix-" + os.path.basename(path)[:-3])
    script = ["set -uo pipefail", 'cd "$ROOT"',
              'export PATH="$HOME/.local/bin:$PATH"']
    shown = []   # (label, expected output file index, expected text)
    stage_dir = os.path.join(ROOT, "docs-check-out", "staged-" + os.path.basename(path))
    os.makedirs(stage_dir, exist_ok=True)
    for kind, line, body, directives in blocks(path):
        where = f"{path}:{line}"
        opts = dict()
        subs = []
        for name, value in directives:
            if name == "sub":
                old, new = value.split(" ", 1)
                subs.append((old, new))
            else:
                opts[name] = value
        if "file" in opts:
            # Staged now, written by the run when it reaches the block.
            staged = os.path.join(stage_dir, str(len(os.listdir(stage_dir))))
            with open(staged, "w", encoding="utf-8") as out:
                out.write("\n".join(body) + "\n")
            target = os.path.join(ROOT, opts["file"])
            label = f"docs-check: {where}: written as {opts['file']}"
            script.append(f"echo {sh_quote(label)}")
            script.append(f"mkdir -p {sh_quote(os.path.dirname(target))} && "
                          f"cp {sh_quote(staged)} {sh_quote(target)} || exit 1")
            continue
        if "skip" in opts:
            print(f"docs-check: {where}: not run: {opts['skip']}")
            continue
        if kind in SHELL_BLOCKS:
            runs = [(c, None) for c in commands(body)]
        elif kind == "console":
            runs, current = [], None
            for text in body:
                if text.startswith("$ "):
                    current = [text[2:], []]
                    runs.append(current)
                elif current is not None:
                    current[1].append(text)
            runs = [(c, "\n".join(out) + "\n" if out else "") for c, out in runs]
        else:
            continue
        if "ci" in opts:
            for command, _ in runs:
                if is_ci_job(command, where):
                    continue
                if not in_ci_script(command, opts["ci"]):
                    failures.append(f"{where}: {command!r} is not in {opts['ci']}")
                else:
                    print(f"docs-check: {where}: {command} (run by {opts['ci']})")
            continue
        if "in" in opts:
            script.append(f'pushd "{opts["in"]}" >/dev/null || exit 1')
        for command, expected in runs:
            if is_ci_job(command, where):
                continue
            bare = without_comment(command)
            run = placeholders(bare, prefix)
            for old, new in subs:
                run = run.replace(old, new)
            label = f"{where}: {command}"
            script.append(f"echo {sh_quote('docs-check: ' + label)}")
            if expected is None:
                script.append(f"{run} || {{ echo {sh_quote('docs-check: failed: ' + label)}; exit 1; }}")
            else:
                index = len(shown)
                shown.append((label, expected))
                script.append(f'( {run} ) >"$OUT/{index}" 2>&1 </dev/null')
        if "in" in opts:
            script.append("popd >/dev/null")
    out_dir = os.path.join(ROOT, "docs-check-out", os.path.basename(path))
    os.makedirs(out_dir, exist_ok=True)
    env = dict(os.environ, ROOT=ROOT, HOME=HOME, OUT=out_dir)
    script.append("exit 0")
    status = subprocess.run(["bash", "-c", "\n".join(script)], env=env,
                            stdin=subprocess.DEVNULL).returncode
    if status != 0:
        failures.append(f"{path}: a command failed (status {status})")
        return
    for index, (label, expected) in enumerate(shown):
        printed = open(os.path.join(out_dir, str(index)), encoding="utf-8",
                       errors="replace").read()
        if printed != expected:
            failures.append(f"{label}\n  shown:   {expected!r}\n  printed: {printed!r}")


def sh_quote(text):
    return "'" + text.replace("'", "'\\''") + "'"


def anchors(path):
    """The anchors of a document's headings, as the forges make them:
    lower case, punctuation dropped, blanks turned into hyphens."""
    result = set()
    for line in open(path, encoding="utf-8").read().split("\n"):
        m = re.match(r"^#+\s+(.*?)\s*$", line)
        if m:
            text = re.sub(r"[^\w\- ]", "", m.group(1).lower())
            result.add(text.replace(" ", "-"))
    return result


def check_installed_links():
    docdir = os.path.join(HOME, ".local", "share", "doc", "zarvo_xml")
    count = 0
    for base, _, files in os.walk(docdir):
        for name in files:
            if not name.endswith(".md"):
                continue
            path = os.path.join(base, name)
            text = open(path, encoding="utf-8").read()
            for target in re.findall(r"\]\(([^)\s]+)\)", text):
                if re.match(r"^[a-z]+:", target):
                    continue
                file_part, _, anchor = target.partition("#")
                linked = os.path.join(base, file_part) if file_part else path
                count += 1
                if not os.path.exists(linked):
                    failures.append(f"installed {os.path.relpath(path, docdir)}: "
                                    f"link {target} does not resolve")
                elif anchor and anchor not in anchors(linked):
                    failures.append(f"installed {os.path.relpath(path, docdir)}: "
                                    f"link {target} names no heading")
    if count == 0:
        failures.append(f"no links found in the installed documents under {docdir}")
    print(f"docs-check: {count} links of the installed documents checked")


def main():
    os.makedirs(HOME, exist_ok=True)
    docs = sorted("docs/" + n for n in os.listdir(os.path.join(ROOT, "docs"))
                  if n.endswith(".md"))
    order = FIRST + [d for d in ["README.md"] + docs if d not in FIRST]
    for path in order:
        check_file(path)
    check_installed_links()
    for failure in failures:
        print("docs-check: FAILED " + failure, file=sys.stderr)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
