#!/usr/bin/env python3
"""Fails when two files of one unity batch define a file-local name alike.

A unity batch (cmake/unitybuild.cmake) compiles several .cpp files as one
translation unit, so the anonymous namespaces and static functions of its
files meet: a name defined in two of them is a redefinition at best and, with
different parameters, an overload that a call may silently pick. Reads the
batches' manifest (one line of files per batch) and prints each such name.
"""
import collections
import re
import sys


def code_only(text):
    """The text without comments, string and character literals, and preprocessor lines."""
    out = []
    i, n = 0, len(text)
    while i < n:
        if text.startswith('//', i):
            j = text.find('\n', i)
            i = n if j < 0 else j
        elif text.startswith('/*', i):
            j = text.find('*/', i + 2)
            i = n if j < 0 else j + 2
        elif text.startswith('R"', i) and re.match(r'R"[^(\s]*\(', text[i:]):
            delimiter = re.match(r'R"([^(\s]*)\(', text[i:]).group(1)
            j = text.find(')' + delimiter + '"', i)
            out.append('""')
            i = n if j < 0 else j + len(delimiter) + 2
        elif text[i] in '"\'':
            quote, j = text[i], i + 1
            while j < n and text[j] != quote:
                j += 2 if text[j] == '\\' else 1
            out.append('""')
            i = j + 1
        elif text[i] == '#' and (i == 0 or text[i - 1] == '\n'):
            j = i
            while True:
                k = text.find('\n', j)
                if k < 0 or text[k - 1] != '\\':
                    break
                j = k + 1
            i = n if k < 0 else k
        else:
            out.append(text[i])
            i += 1
    return ''.join(out)


NOT_NAMES = {'const', 'constexpr', 'static', 'inline', 'extern', 'unsigned', 'signed', 'long', 'short'}


def declared_name(statement):
    """The name a statement at namespace scope declares, or None, and for an
    alias its text: the same alias may stand in two files of a batch."""
    statement = ' '.join(statement.split())
    if not statement or 'operator' in statement:
        return None
    alias = re.match(r'using (\w+) ?=', statement)
    if alias:
        return alias.group(1), statement
    if statement.startswith('using') or statement.startswith('friend'):
        return None
    head = statement.split('(')[0].split('=')[0]
    head = re.sub(r'<[^<>]*>', ' ', re.sub(r'<[^<>]*>', ' ', head))
    words = [w for w in re.findall(r'[A-Za-z_]\w*', head) if w not in NOT_NAMES]
    # A single word before "(" is a macro's call (TEST, Q_DECLARE_METATYPE, ...).
    return (words[-1], None) if len(words) >= 2 else None


def file_local_names(path):
    """Names defined in the file's anonymous namespaces or as static at namespace scope,
    each qualified by the named namespaces around it, with an alias's text."""
    code = code_only(open(path, encoding='utf-8', errors='replace').read())
    names = {}
    scopes = []  # ('namespace', name), ('anonymous', ''), ('block', '')
    last = 0
    for match in re.finditer(r'[{};]', code):
        before = code[last:match.start()]
        last = match.end()
        at_namespace_scope = all(kind != 'block' for kind, _ in scopes)
        in_anonymous = any(kind == 'anonymous' for kind, _ in scopes)
        token = match.group(0)
        if token == '{':
            named = re.search(r'\bnamespace\s+([\w:]+)\s*$', before)
            if named:
                scopes.append(('namespace', named.group(1)))
                continue
            if re.search(r'\bnamespace\s*$', before):
                scopes.append(('anonymous', ''))
                continue
            if re.search(r'\bextern\s*""\s*$', before):
                scopes.append(('namespace', ''))
                continue
        if token == '}':
            if scopes:
                scopes.pop()
            continue
        if at_namespace_scope and in_anonymous and token == '{':
            # An unscoped enumeration's values are names of the namespace too.
            unscoped = re.search(r'\benum\s+(?!class\b|struct\b)(?:\w+\s*)?(?::[\w\s:]+)?$', before)
            if unscoped:
                qualifier = '::'.join(n for k, n in scopes if k == 'namespace' and n)
                body = code[match.end():code.find('}', match.end())]
                for value in re.findall(r'(?:^|,)\s*([A-Za-z_]\w*)', body):
                    names[f'{qualifier}::{value}' if qualifier else value] = None
        if at_namespace_scope and (in_anonymous or re.search(r'\bstatic\b', before)):
            kind = re.search(r'\b(?:class|struct|union|enum(?:\s+class)?)\s+(\w+)\s*(?:final\s*)?(?::[^{]*)?$', before)
            declared = (kind.group(1), None) if kind and token == '{' else declared_name(before)
            if declared:
                name, alias = declared
                qualifier = '::'.join(n for k, n in scopes if k == 'namespace' and n)
                names[f'{qualifier}::{name}' if qualifier else name] = alias
        if token == '{':
            scopes.append(('block', ''))
    return names


def main(manifest):
    clashes = 0
    for line in open(manifest, encoding='utf-8'):
        files = line.split()
        where = collections.defaultdict(list)
        aliases = collections.defaultdict(set)
        for path in files:
            for name, alias in file_local_names(path).items():
                where[name].append(path)
                aliases[name].add(alias)
        for name, paths in sorted(where.items()):
            if len(paths) > 1 and (None in aliases[name] or len(aliases[name]) > 1):
                clashes += 1
                print(f'{name}: defined file-locally in ' + ', '.join(paths))
    if clashes:
        print(f'{clashes} file-local names defined alike in one unity batch: '
              'rename them, or share one definition from a header')
    return 1 if clashes else 0


if __name__ == '__main__':
    sys.exit(main(sys.argv[1]))
