#!/usr/bin/env python3
"""Mean preprocessed size of the product's translation units.

Reads a build folder's compile_commands.json, preprocesses every source under src/ with the
command it is built with (`-E -P`, no line markers) and prints the mean, median and largest line
counts. Header weight is what a clean build pays for in every file, so this is the figure to
watch when a widely included header grows. The build's precompiled system headers (forced in with
`-include .../cmake_pch.hxx`) are left out: the figure is what the sources themselves include.

    scripts/preprocessed-size.py [BUILD_DIR]     (default: build)
"""
import json
import os
import shlex
import statistics
import subprocess
import sys
from concurrent.futures import ThreadPoolExecutor


def preprocessed_lines(entry):
    args = shlex.split(entry["command"]) if "command" in entry else list(entry["arguments"])
    # Drop the output, the compile step and the precompiled headers; keep every flag that changes
    # what the sources include.
    cleaned, i = [], 0
    while i < len(args):
        arg = args[i]
        if arg in ("-o", "-MF", "-MT", "-MQ") or (arg == "-include" and args[i + 1].endswith("cmake_pch.hxx")):
            i += 2
            continue
        if arg not in ("-c", "-MD", "-MMD", "-Winvalid-pch"):
            cleaned.append(arg)
        i += 1
    result = subprocess.run(cleaned + ["-E", "-P"], cwd=entry["directory"], capture_output=True,
                            text=True, check=True)
    return result.stdout.count("\n")


def source_dir(build):
    with open(os.path.join(build, "CMakeCache.txt")) as f:
        for line in f:
            if line.startswith("CMAKE_HOME_DIRECTORY:"):
                return line.split("=", 1)[1].strip()
    sys.exit(f"error: {build}/CMakeCache.txt names no source folder")


def main():
    build = sys.argv[1] if len(sys.argv) > 1 else "build"
    root = source_dir(build)
    with open(os.path.join(build, "compile_commands.json")) as f:
        entries = json.load(f)
    product = os.path.join(root, "src") + os.sep
    entries = [e for e in entries if os.path.abspath(os.path.join(e["directory"], e["file"])).startswith(product)]
    if not entries:
        sys.exit(f"error: no product sources in {build}/compile_commands.json")
    with ThreadPoolExecutor(max_workers=os.cpu_count()) as pool:
        sizes = list(pool.map(preprocessed_lines, entries))
    ranked = sorted(zip(sizes, (e["file"] for e in entries)), reverse=True)
    print(f"files {len(sizes)}  mean {statistics.mean(sizes):.0f}  median {statistics.median(sizes):.0f}  "
          f"max {ranked[0][0]} ({os.path.relpath(ranked[0][1], root)})")


if __name__ == "__main__":
    main()
