#!/usr/bin/env python3
"""The include wall: fails a compile that used a header its target may not use.

Two uses, both run by the build (cmake/IncludeWall.cmake sets them up):

  include_wall.py --table FACTS OUT
      At configure time: reads FACTS (written by CMake: the source and build
      folders, the modules, the compiler's own include folders and every
      known library with its Debian packages) and writes OUT, the table of
      which header file belongs to which module or library. Library headers
      are the package file lists (dpkg-query -L); where dpkg cannot tell, the
      library's fallback globs below the standard include folders are used.

  include_wall.py TARGET_TABLE COMPILER ARGS...
      As the compiler launcher of a target: runs the compiler, then reads the
      dependency file it wrote (-MF), resolves every path in it (symlinks and
      "..") and fails the compile, deleting the object, when a header belongs
      to a module the target does not use or to a library it does not
      declare, or to nothing known at all.

Only the standard library, glm and fmt are open to every target.
"""
import os
import sys


# ---------------------------------------------------------------------------
# The compile check (runs once per object: keep it small and import-free).


def load_lines(path):
    with open(path) as f:
        return [line.rstrip("\n").split("\t") for line in f if line.strip()]


def depfile_paths(path):
    """The prerequisites of the one rule in a Make-syntax dependency file."""
    with open(path) as f:
        text = f.read()
    text = text.replace("\\\r\n", " ").replace("\\\n", " ")
    colon = text.find(": ")
    if colon < 0:
        return []
    words, cur = [], ""
    for tok in text[colon + 2 :].split():
        if tok.endswith("\\"):  # an escaped space
            cur += tok[:-1] + " "
            continue
        words.append(cur + tok)
        cur = ""
    return [w.replace("$$", "$") for w in words]


def arg_after(cmd, flag, joined=True):
    for i, a in enumerate(cmd):
        if a == flag and i + 1 < len(cmd):
            return cmd[i + 1]
        if joined and a.startswith(flag) and len(a) > len(flag):
            return a[len(flag) :]
    return None


def owner(path, table):
    """The value of the deepest folder of `path` found in `table`."""
    d = path
    while True:
        hit = table.get(d)
        if hit is not None:
            return hit
        parent = os.path.dirname(d)
        if parent == d:
            return None
        d = parent


def under(path, folder):
    return path == folder or path.startswith(folder + "/")


def check(target_table, cmd):
    me = {"home": [], "module": set(), "lib": set(), "direct": set()}
    for row in load_lines(target_table):
        if row[0] == "home":
            me["home"].append(row[1])
        elif row[0] in ("module", "lib", "direct"):
            me[row[0]].add(row[1])
        else:
            me[row[0]] = row[1]
    source_root, build_root = "", ""
    modules, lib_dirs, lib_files, open_libs, users = {}, {}, {}, set(), {}
    for row in load_lines(me["global"]):
        kind = row[0]
        if kind == "file":
            lib_files[row[1]] = row[2]
        elif kind == "dir":
            lib_dirs[row[1]] = row[2]
        elif kind == "module":
            modules[row[2]] = row[1]
        elif kind == "open":
            open_libs.add(row[1])
        elif kind == "users":
            users[row[1]] = row[2]
        elif kind == "source":
            source_root = row[1]
        elif kind == "build":
            build_root = row[1]

    depfile = arg_after(cmd, "-MF")
    if not depfile or not os.path.exists(depfile):
        return []
    paths = depfile_paths(depfile)
    if not paths:
        return []
    cwd = os.getcwd()
    dir_cache = {}

    def resolve(p):
        if not p.startswith("/"):
            p = os.path.join(cwd, p)
        d, base = os.path.split(p)
        rd = dir_cache.get(d)
        if rd is None:
            rd = dir_cache[d] = os.path.realpath(d)
        full = rd + "/" + base
        if os.path.islink(full):
            full = os.path.realpath(full)
        return full

    def shown(p):
        return os.path.relpath(p, source_root) if under(p, source_root) else p

    # The file compiled (the dependency file may list others first, such
    # as a sanitizer's ignore list).
    source = resolve(arg_after(cmd, "-c", joined=False) or paths[0])
    what = me["what"]
    # What was crossed -> (the first header across it, how many, the fix).
    crossed = {}

    def refuse(key, header, fix):
        if key in crossed:
            crossed[key][1] += 1
        else:
            crossed[key] = [header, 1, fix]

    seen = set()
    for raw in paths:
        p = resolve(raw)
        if p in seen or p == source:
            continue
        seen.add(p)
        if build_root and under(p, build_root):
            refuse("build", shown(p), f"a file of the build folder, which {what} may not include")
        elif under(p, source_root):
            mod = owner(p, modules)
            if mod is not None:
                if mod == me.get("self") or mod in me["module"]:
                    continue
                refuse(mod, shown(p),
                       f"of module {mod}, which {what} does not use: "
                       f"declare {mod} in USES of {what} in {me['where']}")
            elif not any(under(p, h) for h in me["home"]):
                refuse(os.path.dirname(p), shown(p),
                       f"in no module and outside {what}'s own folders")
        else:
            lib = lib_files.get(p) or owner(p, lib_dirs)
            if lib is None:
                refuse(os.path.dirname(p), p,
                       "of no declared library (open to all are the C and C++ libraries, glm "
                       "and fmt): declare its library with curbside_library in "
                       "src/CMakeLists.txt and in THIRD_PARTY of the one engine module that "
                       "wraps it")
            elif lib in open_libs or lib in me["lib"]:
                continue
            elif me.get("self"):
                wrap = users.get(lib, "").replace(",", ", ")
                who = (f"only module {wrap} may use {lib}" if wrap and "," not in wrap else
                       f"only modules {wrap} may use {lib}" if wrap else
                       f"no module may use {lib}")
                refuse(lib, p, f"of {lib}: {who}")
            else:
                refuse(lib, p, f"of {lib}, which {what} does not declare: "
                               f"add {lib} to THIRD_PARTY of {what} in {me['where']}")
    if me.get("self") and not crossed:
        undeclared_direct(me, cmd, [source] + [p for p in seen if owner(p, modules) == me["self"]],
                          modules, source_root, refuse)
    lines = []
    for header, count, fix in crossed.values():
        more = f" (and {count - 1} more)" if count > 1 else ""
        lines.append(f"include wall: {shown(source)} includes {header}{more} {fix}")
    return lines


def search_dirs(cmd):
    """The -iquote, -I and -isystem folders of a compile, in search order."""
    found = {"-iquote": [], "-I": [], "-isystem": []}
    i = 0
    while i < len(cmd):
        a = cmd[i]
        for flag in ("-iquote", "-isystem", "-I"):
            if a == flag and i + 1 < len(cmd):
                found[flag].append(cmd[i + 1])
                i += 1
                break
            if a.startswith(flag) and len(a) > len(flag):
                found[flag].append(a[len(flag) :])
                break
        i += 1
    return found["-iquote"], found["-I"] + found["-isystem"]


def undeclared_direct(me, cmd, own_files, modules, source_root, refuse):
    """A module's own files may name only the modules it declares.

    Everything its compile read is within the modules it may reach (checked
    above); this holds the module's own #include lines, each resolved the way
    the compiler resolves it, to its direct USES."""
    quote_dirs, dirs = search_dirs(cmd)
    allowed = me["direct"] | {me["self"]}
    for f in own_files:
        try:
            with open(f) as fh:
                text = fh.read()
        except OSError:
            continue
        for line in text.splitlines():
            s = line.lstrip()
            if not s.startswith("#"):
                continue
            s = s[1:].lstrip()
            if not s.startswith("include"):
                continue
            s = s[7:].strip()
            if len(s) < 3 or s[0] not in "<\"":
                continue
            close = s.find(">" if s[0] == "<" else '"', 1)
            name = s[1:close] if close > 0 else ""
            if "/" not in name:
                continue  # the standard library, or a file beside the includer
            tries = ([os.path.dirname(f)] + quote_dirs if s[0] == '"' else []) + dirs
            for d in tries:
                cand = os.path.join(d, name)
                if os.path.exists(cand):
                    real = os.path.realpath(cand)
                    mod = owner(real, modules) if under(real, source_root) else None
                    if mod is not None and mod not in allowed:
                        rel = os.path.relpath(f, source_root)
                        where = f"(in {rel}) " if f != own_files[0] else ""
                        refuse("direct " + mod, os.path.relpath(real, source_root),
                               f"{where}of module {mod}, which module {me['self']} reaches "
                               f"only through the modules it declares: declare {mod} in USES "
                               f"of module {me['self']} in {me['where']}")
                    break


def run_compile(argv):
    target_table, cmd = argv[0], argv[1:]
    try:
        rc = os.spawnvp(os.P_WAIT, cmd[0], cmd)
    except KeyboardInterrupt:
        return 130
    if rc != 0:
        return rc if rc > 0 else 128 - rc
    problems = check(target_table, cmd)
    if not problems:
        return 0
    for line in problems:
        sys.stderr.write(line + "\n")
    obj = arg_after(cmd, "-o")
    if obj and os.path.exists(obj):
        os.remove(obj)
    return 1


# ---------------------------------------------------------------------------
# The table (runs once per configure).


def write_table(facts_path, out_path):
    import glob
    import subprocess

    facts = load_lines(facts_path)
    source = os.path.realpath(next(r[1] for r in facts if r[0] == "source"))
    build = os.path.realpath(next(r[1] for r in facts if r[0] == "build"))
    std_dirs = [os.path.realpath(r[1]) for r in facts if r[0] == "std-dir"]
    std_dirs = [d for i, d in enumerate(std_dirs) if os.path.isdir(d) and d not in std_dirs[:i]]
    out = [f"source\t{source}", f"build\t{build}"]
    module_dirs = {}
    for row in facts:
        if row[0] == "module":
            real = os.path.realpath(os.path.join(source, row[1]))
            module_dirs[real] = row[2]
            out.append(f"module\t{row[2]}\t{real}")
    # The compiler's own folders (libstdc++, the resource folder) are open;
    # the standard folders it also searches are not: they hold every
    # package's headers.
    seen_dirs = set()
    for row in facts:
        if row[0] == "compiler-dir":
            d = os.path.realpath(row[1])
            # A resource folder's include/ comes with the folder (it also
            # holds the sanitizers' ignore lists, which clang lists as inputs).
            if d.endswith("/include") and not d.startswith("/usr/include"):
                d = os.path.dirname(d)
            if os.path.isdir(d) and d not in std_dirs and d not in seen_dirs:
                seen_dirs.add(d)
                out.append(f"dir\t{d}\tthe compiler's own files")
    out.append("open\tthe compiler's own files")
    claimed = set()
    warnings = []
    fallbacks = []
    for row in facts:
        if row[0] != "lib":
            continue
        name, is_open, packages, globs = row[1], row[2] == "1", row[3], row[4]
        if is_open:
            out.append(f"open\t{name}")
        files, missing = [], []
        for pkg in [p for p in packages.split(",") if p]:
            try:
                res = subprocess.run(["dpkg-query", "-L", pkg], capture_output=True, text=True)
            except OSError:
                res = None
            if res is None or res.returncode != 0:
                missing.append(pkg)
                continue
            files += [line for line in res.stdout.splitlines() if "/include/" in line]
        for f in files:
            real = os.path.realpath(f)
            if os.path.isfile(real) and real not in claimed:
                claimed.add(real)
                out.append(f"file\t{real}\t{name}")
        if missing:
            warnings.append(f"{name} (no file list for {', '.join(missing)})")
            fallbacks.append((name, [g for g in globs.split(",") if g]))
    # Fallbacks after every file list, so a catch-all glob only takes the
    # headers that no package claimed.
    for name, globs in fallbacks:
        for g in globs:
            for std in std_dirs:
                if g == "**" or g.endswith("/**"):
                    d = os.path.realpath(os.path.join(std, g[:-3]))
                    if os.path.isdir(d):
                        out.append(f"dir\t{d}\t{name}")
                    continue
                for f in glob.glob(os.path.join(std, g)):
                    real = os.path.realpath(f)
                    if os.path.isfile(real) and real not in claimed:
                        claimed.add(real)
                        out.append(f"file\t{real}\t{name}")
    out += ["\t".join(row) for row in facts if row[0] == "users"]
    tmp = out_path + ".tmp"
    with open(tmp, "w") as f:
        f.write("\n".join(out) + "\n")
    os.replace(tmp, out_path)
    for w in warnings:
        print(f"include wall: headers of {w} found by fallback globs instead")
    # Every code file under src/ belongs to a module.
    strays = []
    src = os.path.join(source, "src")
    for dirpath, _, names in os.walk(src):
        for n in names:
            if n.endswith((".h", ".hpp", ".cpp", ".cc")):
                p = os.path.realpath(os.path.join(dirpath, n))
                if owner(p, module_dirs) is None:
                    strays.append(os.path.relpath(p, source))
    for s in sorted(strays):
        print(f"include wall: {s} is in no module: declare its folder with curbside_module() "
              f"in src/CMakeLists.txt")
    return 1 if strays else 0


def main(argv):
    if len(argv) >= 1 and argv[0] == "--table":
        if len(argv) != 3:
            print(__doc__)
            return 2
        return write_table(argv[1], argv[2])
    if len(argv) < 2:
        print(__doc__)
        return 2
    return run_compile(argv)


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
