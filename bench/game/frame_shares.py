#!/usr/bin/env python3
"""Where the game scene's frame goes, in instructions counted by callgrind.

Runs the game-scene benchmark's fixed forms (a set number of frames, with the count switched on around
the measured frames only) under callgrind and prints, for each load, in one run:

- the frame against its floor: the physics library's step plus the navigation module's stage (the
  agents' steering): the least the libraries cost; queries the game makes of them count as the game's;
- the engine's machinery as a share of the frame: allocation, dispatch (the world's passes, routines,
  casts, the profile), lookups (hashing, names, component and module searches) and the UI, each the
  instructions spent in those functions themselves, not in what they call.

Instruction counts hold on a shared machine where times do not. Usage:

    bench/game/frame_shares.py build/release/bench/game/bench_game [filter ...]
"""

import os
import re
import subprocess
import sys
import tempfile

DEFAULT_FILTERS = ["GameSceneOnFootLoadFixed", "GameSceneDrivingLoadFixed/1/"]

FLOOR = [
    re.compile(r"^btDiscreteDynamicsWorld::stepSimulation\("),
    re.compile(r"^engine::nav::Navigation::Animate\("),
]

# The machinery's functions by family. A function is counted once, in the first family it matches.
MACHINERY = [
    ("allocation", [
        r"^(_int_)?(malloc|free|realloc|calloc)$", r"^malloc_consolidate$", r"^cfree",
        r"^operator new", r"^operator delete", r"^unlink_chunk", r"^tcache",
    ]),
    ("dispatch", [
        r"^engine::World::", r"^engine::Engine::(Step|RunFixedSteps)", r"^engine::RoutineScheduler::",
        r"^engine::DelayedCalls::", r"^engine::FrameProfile::", r"^engine::ObjectRegistry::",
        r"^engine::Ref<", r"^engine::detail::TypeCastTable", r"^engine::detail::TypeIndexOf",
        r"^__dynamic_cast$", r"^__cxxabiv1::", r"^std::_Function_handler<",
    ]),
    ("lookups", [
        r"^std::_Hash_bytes", r"^std::_Hashtable<", r"^std::__detail::_Map_base<",
        r"^engine::GameObject::(GetComponent|Find)", r"^engine::Component::GetComponent",
        r"^engine::Object::FindObject", r"^engine::Engine::GetModule", r"^engine::.*::Instance\(\)",
        r"^engine::anim::RigSearch::", r"^engine::anim::Animator::Find", r"::Config::(Get|Is|Current|Typed)",
        r"^__(memcmp|strcmp|strlen)", r"^(memcmp|strcmp|strlen|bcmp)$", r"^std::__cxx11::basic_string<.*>::compare",
    ]),
    ("ui", [r"^engine::ui::"]),
]

LINE = re.compile(r"^\s*([\d,]+)\s+\([\s\d.%]+\)\s+(?:\S+?:)?(.+?)(?: \[[^\]]*\])?$")


def annotate(profile, inclusive):
    args = ["callgrind_annotate", "--threshold=100", f"--inclusive={'yes' if inclusive else 'no'}", profile]
    output = subprocess.run(args, check=True, capture_output=True, text=True).stdout
    total = 0
    costs = {}
    for line in output.splitlines():
        match = LINE.match(line)
        if not match:
            continue
        cost = int(match.group(1).replace(",", ""))
        name = match.group(2)
        if name == "PROGRAM TOTALS":
            total = cost
        else:
            costs[name] = costs.get(name, 0) + cost
    return total, costs


def family_of(name, families):
    for family, patterns in families:
        if any(pattern.search(name) for pattern in patterns):
            return family
    return None


def measure(bench, name_filter, workdir):
    profile = os.path.join(workdir, re.sub(r"\W+", "_", name_filter) + ".out")
    subprocess.run(["valgrind", "--tool=callgrind", "--instr-atstart=no", f"--callgrind-out-file={profile}",
                    bench, f"--benchmark_filter={name_filter}"],
                   check=True, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    total, inclusive = annotate(profile, True)
    if total == 0:
        raise SystemExit(f"{name_filter}: no instructions counted (does the filter name a fixed form?)")
    floor = sum(cost for name, cost in inclusive.items() if any(p.search(name) for p in FLOOR))
    _, exclusive = annotate(profile, False)
    families = [(family, [re.compile(p) for p in patterns]) for family, patterns in MACHINERY]
    shares = {family: 0 for family, _ in MACHINERY}
    for name, cost in exclusive.items():
        family = family_of(name, families)
        if family:
            shares[family] += cost
    return total, floor, shares


def main():
    if len(sys.argv) < 2:
        raise SystemExit(__doc__)
    bench = sys.argv[1]
    filters = sys.argv[2:] or DEFAULT_FILTERS
    with tempfile.TemporaryDirectory(prefix="frame-shares-") as workdir:
        for name_filter in filters:
            total, floor, shares = measure(bench, name_filter, workdir)
            machinery = sum(shares.values())
            print(f"{name_filter}: frame {total / 1e6:.1f} M instructions, floor {floor / 1e6:.1f} M, "
                  f"frame_over_floor {total / floor:.2f}")
            parts = ", ".join(f"{family} {cost / total:.1%}" for family, cost in shares.items())
            print(f"  machinery {machinery / total:.1%} of the frame ({parts})")


if __name__ == "__main__":
    main()
