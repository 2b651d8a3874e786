#!/usr/bin/env python3
"""The include wall: fails a compile that used a header its target may not use.

Two uses, both run by the build (cmake/IncludeWall.cmake sets them up):

  include_wall.py --table SPEC OUT
      At configure time: reads SPEC (written by CMake: the source and build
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


def fail(msg):
    sys.stderr.write(msg + "\n")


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


def arg_after(cmd, flag):
    for i, a in enumerate(cmd):
        if a == flag and i + 1 < len(cmd):
            return cmd[i + 1]
        if a.startswith(flag) and len(a) > len(flag):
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
    me = {"home": [], "module": set(), "lib": set()}
    for row in load_lines(target_table):
        if row[0] in ("home",):
            me["home"].append(row[1])
        elif row[0] in ("module", "lib"):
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
            users[row[1]] = row[2] if len(row) > 2 else ""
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

    source = resolve(paths[0])
    what = me["what"]
    # What was crossed -> (the first header across it, how many, the fix).
    crossed = {}

    def refuse(key, header, fix):
        if key in crossed:
            crossed[key][1] += 1
        else:
            crossed[key] = [header, 1, fix]

    seen = set()
    for raw in paths[1:]:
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
    lines = []
    for header, count, fix in crossed.values():
        more = f" (and {count - 1} more)" if count > 1 else ""
        lines.append(f"include wall: {shown(source)} includes {header}{more} {fix}")
    return lines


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
        fail(line)
    obj = arg_after(cmd, "-o")
    if obj and os.path.exists(obj):
        os.remove(obj)
    return 1


# ---------------------------------------------------------------------------
# The table (runs once per configure).


def write_table(spec_path, out_path):
    import glob
    import subprocess

    spec = load_lines(spec_path)
    source = os.path.realpath(next(r[1] for r in spec if r[0] == "source"))
    build = os.path.realpath(next(r[1] for r in spec if r[0] == "build"))
    std_dirs = [os.path.realpath(r[1]) for r in spec if r[0] == "std-dir"]
    std_dirs = [d for i, d in enumerate(std_dirs) if os.path.isdir(d) and d not in std_dirs[:i]]
    out = [f"source\t{source}", f"build\t{build}"]
    module_dirs = {}
    for row in spec:
        if row[0] == "module":
            real = os.path.realpath(os.path.join(source, row[1]))
            module_dirs[real] = row[2]
            out.append(f"module\t{row[2]}\t{real}")
    # The compiler's own folders (libstdc++, the resource folder) are open;
    # the standard folders it also searches are not: they hold every
    # package's headers.
    seen_dirs = set()
    for row in spec:
        if row[0] == "compiler-dir":
            d = os.path.realpath(row[1])
            if os.path.isdir(d) and d not in std_dirs and d not in seen_dirs:
                seen_dirs.add(d)
                out.append(f"dir\t{d}\tthe compiler's own headers")
                out.append("open\tthe compiler's own headers")
    claimed = set()
    warnings = []
    fallbacks = []
    for row in spec:
        if row[0] != "lib":
            continue
        name, is_open, packages, globs = row[1], row[2] == "1", row[3], row[4] if len(row) > 4 else ""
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
    users = {}
    for row in spec:
        if row[0] == "users":
            users[row[1]] = row[2] if len(row) > 2 else ""
    for lib, mods in users.items():
        out.append(f"users\t{lib}\t{mods}")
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
