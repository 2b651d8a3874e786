#!/usr/bin/env python3
"""Fails when a source file includes what its module has not declared.

Every folder under src/ that holds code is a module; CMake declares each one
with curbside_module() (src/CMakeLists.txt) and writes the table of
declarations to the build folder. This check reads that table and every
#include of every file under src/:

  * an include of another module ("platform/physics/...", "gameplay/...")
    must name a module in the including module's USES list;
  * a third-party header (SDL, GL/epoxy, Bullet, SQLite, curl, pugixml, stb,
    nlohmann-json, cpp-httplib) must belong to a library in its THIRD_PARTY
    list. Game modules declare none, so game code never sees one.

The standard library, POSIX headers, glm and fmt are open to everyone.

Usage: check_boundaries.py MODULE_TABLE SRC_DIR
Exit status 1 and one line per violation when anything is wrong.
"""
import pathlib
import re
import sys

# Third-party library name (as declared in THIRD_PARTY) -> header patterns.
THIRD_PARTY_HEADERS = {
    "SDL2": [r"SDL2/SDL(?!_mixer|_ttf)[^/]*\.h", r"SDL(?!_mixer|_ttf)[^/]*\.h"],
    "SDL2_mixer": [r"(SDL2/)?SDL_mixer\.h"],
    "SDL2_ttf": [r"(SDL2/)?SDL_ttf\.h"],
    "GL": [r"epoxy/.*", r"GL/.*", r"GLES\d?/.*"],
    "Bullet": [r"bt[A-Z].*\.h", r"(BulletCollision|BulletDynamics|LinearMath)/.*"],
    "SQLite": [r"sqlite3\.h"],
    "curl": [r"curl/.*"],
    "pugixml": [r"pugixml\.hpp", r"pugiconfig\.hpp"],
    "stb": [r"stb/.*", r"stb_[a-z_]+\.h"],
    "json": [r"nlohmann/.*"],
    "httplib": [r"httplib\.h"],
}
INCLUDE = re.compile(r'^\s*#\s*include\s*([<"])([^>"]+)[>"]')


def load_table(path):
    modules = {}
    for line in pathlib.Path(path).read_text().splitlines():
        if not line.strip():
            continue
        name, folder, uses, third = (line.split("|") + ["", "", ""])[:4]
        modules[folder] = {
            "name": name,
            "uses": {u for u in uses.split(",") if u},
            "third": {t for t in third.split(",") if t},
        }
    return modules


def third_party_of(header):
    for lib, patterns in THIRD_PARTY_HEADERS.items():
        if any(re.fullmatch(p, header) for p in patterns):
            return lib
    return None


def module_of(rel, folders):
    """The longest declared folder that holds `rel` (a path under src/)."""
    best = None
    for folder in folders:
        if rel == folder or rel.startswith(folder + "/"):
            if best is None or len(folder) > len(best):
                best = folder
    return best


def main():
    if len(sys.argv) != 3:
        print(__doc__)
        return 2
    modules = load_table(sys.argv[1])
    src = pathlib.Path(sys.argv[2])
    problems = []
    for path in sorted(src.rglob("*")):
        if path.suffix not in (".h", ".hpp", ".cpp", ".cc") or not path.is_file():
            continue
        rel = path.relative_to(src).as_posix()
        home = module_of(rel, modules)
        if home is None:
            problems.append(f"{rel}: in no declared module (add it to curbside_module in src/CMakeLists.txt)")
            continue
        me = modules[home]
        for lineno, line in enumerate(path.read_text(errors="replace").splitlines(), 1):
            m = INCLUDE.match(line)
            if not m:
                continue
            header = m.group(2)
            lib = third_party_of(header)
            if lib is not None:
                if lib not in me["third"]:
                    problems.append(
                        f"{rel}:{lineno}: includes <{header}> ({lib}), which module {me['name']} "
                        f"does not wrap; only the engine module that declares THIRD_PARTY {lib} may")
                continue
            if m.group(1) != '"':
                continue
            target = module_of(header.rsplit("/", 1)[0], modules) if "/" in header else None
            if target is None or target == home:
                continue
            tname = modules[target]["name"]
            if tname not in me["uses"]:
                problems.append(
                    f"{rel}:{lineno}: includes \"{header}\" of module {tname}, which module "
                    f"{me['name']} does not declare (USES in src/CMakeLists.txt)")
    for line in problems:
        print(line)
    if problems:
        print(f"{len(problems)} boundary violation(s)")
        return 1
    print(f"boundaries: {len(modules)} modules, no violation")
    return 0


if __name__ == "__main__":
    sys.exit(main())
