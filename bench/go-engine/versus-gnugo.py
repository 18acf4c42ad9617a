#!/usr/bin/env python3
"""Plays one 7x7 game of jl-go-engine against GNU Go (GTP, Monte Carlo mode)
and prints the time of every move side by side.

jl-go-engine is started once per move with the job argument the editor
builds (the line of play so far as PATH); GNU Go runs as one GTP process and
each genmove is timed. This is a benchmark, not a test.

    bench/go-engine/versus-gnugo.py --engine build/bench/tools/go-engine/jl-go-engine
"""
import argparse
import shutil
import statistics
import subprocess
import sys
import time

LETTERS = "ABCDEFG"  # GTP columns of a 7x7 board (no I needed)


def gtp_vertex(point):
    if point is None:
        return "pass"
    x, y = point
    return f"{LETTERS[x]}{7 - y}"


def from_gtp(vertex):
    vertex = vertex.strip().upper()
    if vertex == "PASS":
        return None
    return LETTERS.index(vertex[0]), 7 - int(vertex[1:])


def sgf_letters(point):
    if point is None:
        return "@@"
    x, y = point
    return chr(ord("A") + x) + chr(ord("A") + y)


class Gtp:
    def __init__(self, command):
        self.process = subprocess.Popen(command, stdin=subprocess.PIPE, stdout=subprocess.PIPE, text=True)

    def send(self, line):
        self.process.stdin.write(line + "\n")
        self.process.stdin.flush()
        answer = []
        while True:
            text = self.process.stdout.readline()
            if text == "":
                raise RuntimeError(f"GNU Go ended while answering {line!r}")
            if text.strip() == "" and answer:
                break
            if text.strip():
                answer.append(text.strip())
        reply = " ".join(answer)
        if not reply.startswith("="):
            raise RuntimeError(f"GNU Go: {line!r} -> {reply!r}")
        return reply[1:].strip()

    def close(self):
        try:
            self.send("quit")
        except RuntimeError:
            pass
        self.process.wait(timeout=10)


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--engine", default="build/bench/tools/go-engine/jl-go-engine")
    parser.add_argument("--gnugo", default=shutil.which("gnugo") or "/usr/games/gnugo")
    parser.add_argument("--nodes", type=int, default=3000, help="SIM_MAXNODE_COUNT_LIMIT of every job")
    parser.add_argument("--komi", type=float, default=48.5)
    parser.add_argument("--engine-colour", choices="BW", default="B")
    parser.add_argument("--max-moves", type=int, default=120)
    parser.add_argument("--seed", type=int, default=1)
    args = parser.parse_args()

    gnugo = Gtp([args.gnugo, "--mode", "gtp", "--monte-carlo", "--boardsize", "7"])
    gnugo.send("boardsize 7")
    gnugo.send("clear_board")
    gnugo.send(f"komi {args.komi}")

    path = ""
    colour = "B"
    passes = 0
    times = {"jl-go-engine": [], "gnugo": []}
    print(f"{'move':>4} {'colour':>6} {'player':>13} {'point':>5} {'seconds':>8}")
    for number in range(1, args.max_moves + 1):
        if colour == args.engine_colour:
            player = "jl-go-engine"
            conf = (f"PATH={path}:SIM_CONTROL=MAX_NODECOUNT:SIM_MAXNODE_COUNT_LIMIT={args.nodes}"
                    f":BOARD_SIZE=7:DO_MCTS_SOLVER=true:KOMI={args.komi}")
            start = time.perf_counter()
            run = subprocess.run([args.engine, "-mode", "jlmcts", "-conf_str", conf, "-seed", str(args.seed + number)],
                                 capture_output=True, text=True)
            elapsed = time.perf_counter() - start
            if run.returncode != 0:
                sys.exit(f"jl-go-engine failed: {run.stderr.strip()}")
            line = run.stdout.strip()
            point = None if line[2:4] == "@@" else (ord(line[2]) - ord("A"), ord(line[3]) - ord("A"))
            gnugo.send(f"play {colour} {gtp_vertex(point)}")
        else:
            player = "gnugo"
            start = time.perf_counter()
            reply = gnugo.send(f"genmove {colour}")
            elapsed = time.perf_counter() - start
            if reply.upper() == "RESIGN":
                print(f"{number:>4} {colour:>6} {player:>13} {'resign':>5} {elapsed:>8.3f}")
                break
            point = from_gtp(reply)
        times[player].append(elapsed)
        print(f"{number:>4} {colour:>6} {player:>13} {gtp_vertex(point):>5} {elapsed:>8.3f}")
        path += f";{colour}[{sgf_letters(point)}]"
        passes = passes + 1 if point is None else 0
        if passes == 2:
            break
        colour = "W" if colour == "B" else "B"

    print(f"final score (GNU Go, komi {args.komi}): {gnugo.send('final_score')}")
    gnugo.close()
    print(f"{'player':>13} {'moves':>5} {'mean s':>8} {'median s':>8} {'max s':>8}")
    for player, values in times.items():
        if values:
            print(f"{player:>13} {len(values):>5} {statistics.mean(values):>8.3f} "
                  f"{statistics.median(values):>8.3f} {max(values):>8.3f}")


if __name__ == "__main__":
    main()
