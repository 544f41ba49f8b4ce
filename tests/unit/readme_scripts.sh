#!/usr/bin/env bash
# Every script the README names exists, and every one that is run rather than sourced (it
# starts with #!) has its run bit: in the work tree, and in a git checkout in git's index too,
# so that a fresh clone has it. Scripts without #! are sourced by the others and need none.
# A name without a folder (`bless.sh`) stands for every file of that name in the tree.
set -euo pipefail
root=${1:?usage: readme_scripts.sh SOURCE_DIR}
cd "$root"

in_git=0
git rev-parse --is-inside-work-tree >/dev/null 2>&1 && in_git=1

failures=0
checked=0
while IFS= read -r name; do
    if [[ "$name" == */* ]]; then
        files=("$name")
    else
        mapfile -t files < <(find . \( -path ./build -o -path ./.git \) -prune -o -type f -name "$name" -print |
            sed 's|^\./||')
    fi
    for file in "${files[@]}"; do
        if [[ ! -f "$file" ]]; then
            echo "README names $file, which does not exist" >&2
            failures=$((failures + 1))
            continue
        fi
        [[ "$(head -c 2 "$file")" == '#!' ]] || continue
        checked=$((checked + 1))
        if [[ ! -x "$file" ]]; then
            echo "$file starts with #! but is not executable (chmod +x)" >&2
            failures=$((failures + 1))
        fi
        if ((in_git)); then
            mode=$(git ls-files -s -- "$file" | cut -d' ' -f1)
            if [[ -n "$mode" && "$mode" != 100755 ]]; then
                echo "$file is $mode in git, not 100755 (git update-index --chmod=+x)" >&2
                failures=$((failures + 1))
            fi
        fi
    done
    if [[ ${#files[@]} -eq 0 ]]; then
        echo "README names $name, which is nowhere in the tree" >&2
        failures=$((failures + 1))
    fi
done < <(grep -oE '[A-Za-z0-9_./-]+\.sh\b' README.md | sort -u)

if ((checked == 0)); then
    echo "found no script named in README.md" >&2
    exit 1
fi
echo "$checked scripts named in README.md checked, $failures problem(s)"
((failures == 0))
