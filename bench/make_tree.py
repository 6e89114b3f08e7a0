#!/usr/bin/env python3
"""Generates a deterministic drive-like tree for the drive search benchmark.

About 20,000 directories and 200,000 empty files by default, some with
Chinese names, a few "system.yaml" files outside any LeagueClient folder
(one of them "System.YAML", and a directory named "system.yaml"), a folder
ending in 乗 and one with "&", and the game where --game-at says.

  make_tree.py DEST [--game-at wegame|tencent|last|deepest|behind-big|around|none] [--dirs N] [--files N] [--seed N]

wegame (the default): WeGameApps\\英雄联盟\\LeagueClient, where WeGame installs it.
tencent: Program Files (x86)\\腾讯游戏\\英雄联盟\\LeagueClient, a top-level
folder's 腾讯游戏\\英雄联盟.
last: at no usual place, two folders below a top-level folder that every
listing order used here (by UTF-16 code unit, letter case folded) meets last,
and nothing else there, so the search has walked everything else before it
finds the root.
deepest: at no usual place, deeper than every other folder, below the
top-level folder listed last: a search level by level lists everything
else first.
behind-big: the whole tree moved into one top-level folder listed first
(about --dirs folders below it), and the game two levels below the drive
root, in Games\\LOL: where a person who chose their own folder puts it.
around: the whole tree is the game's install, moved into WeGameApps\\英雄联盟
(which holds LeagueClient and Game\\Config beside it): a game folder, all of
which a log purge through the window covers.
none: no game at all.

Prints the tree's figures and the expected install root, relative to the
drive, as "key: value" lines.
"""
import argparse
import os
import random
import sys

CHINESE_WORDS = ["文档", "资料", "游戏", "图片", "备份", "设置", "日志", "缓存", "音乐", "视频", "下载", "工具"]
FILE_EXTENSIONS = ["dat", "txt", "dll", "png", "log", "ini", "json", "bin"]
TOP_LEVEL = ["Program Files", "Program Files (x86)", "Users", "Windows", "ProgramData", "Games", "资料库"]
GAME_ROOTS = {
    "wegame": os.path.join("WeGameApps", "英雄联盟"),
    "tencent": os.path.join("Program Files (x86)", "腾讯游戏", "英雄联盟"),
}
# U+9FA5, the last CJK ideograph of code page 936: no other top-level name sorts after it.
LAST_TOP_LEVEL = "龥Last"
MAX_DEPTH = 10
BIG_TOP_LEVEL = "0大文件夹"


def make_dirs(rng, count):
    """Relative paths of `count` directories, parents before children."""
    dirs = list(TOP_LEVEL)
    depth = {d: 1 for d in dirs}
    index = 0
    while len(dirs) < count:
        # Prefer recent directories so the tree gets deep as well as wide.
        parent = dirs[max(0, len(dirs) - 1 - int(rng.expovariate(1 / 200)))]
        if depth[parent] >= MAX_DEPTH:
            parent = rng.choice(TOP_LEVEL)
        index += 1
        if rng.random() < 0.1:
            name = f"{rng.choice(CHINESE_WORDS)}{index}"
        else:
            name = f"dir{index:05d}"
        path = os.path.join(parent, name)
        dirs.append(path)
        depth[path] = depth[parent] + 1
    return dirs


def file_name(rng, index):
    if rng.random() < 0.1:
        return f"{rng.choice(CHINESE_WORDS)}{index}.{rng.choice(FILE_EXTENSIONS)}"
    return f"file{index:06d}.{rng.choice(FILE_EXTENSIONS)}"


def touch(path):
    with open(path, "wb"):
        pass


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("dest")
    parser.add_argument("--game-at", choices=["wegame", "tencent", "last", "deepest", "behind-big", "around", "none"],
                        default="wegame")
    parser.add_argument("--dirs", type=int, default=20000)
    parser.add_argument("--files", type=int, default=200000)
    parser.add_argument("--seed", type=int, default=1)
    args = parser.parse_args()

    if os.path.exists(args.dest) and os.listdir(args.dest):
        sys.exit(f"{args.dest} is not empty")
    rng = random.Random(args.seed)
    dirs = make_dirs(rng, args.dirs)

    # Names that have tripped up searches: a folder ending in 乗 (81 5C in
    # code page 936), an "&", a directory called system.yaml.
    odd = [os.path.join("Users", "乗"), os.path.join("Users", "R&D"), os.path.join("Games", "system.yaml")]
    dirs += odd

    odd_base = ""
    if args.game_at == "behind-big":
        # "0" sorts before every other name at the root.
        odd_base = BIG_TOP_LEVEL
        dirs = [BIG_TOP_LEVEL] + [os.path.join(BIG_TOP_LEVEL, d) for d in dirs]
    if args.game_at == "around":
        odd_base = GAME_ROOTS["wegame"]
        # WeGameApps itself gets no files: they would lie outside the install.
        dirs = [odd_base] + [os.path.join(odd_base, d) for d in dirs]
    if args.game_at == "last":
        game_root = os.path.join(LAST_TOP_LEVEL, "Games", "LOL")
    elif args.game_at == "deepest":
        game_root = os.path.join(LAST_TOP_LEVEL, *(["深"] * MAX_DEPTH), "LOL")
    elif args.game_at == "behind-big":
        game_root = os.path.join("Games", "LOL")
    elif args.game_at == "around":
        game_root = GAME_ROOTS["wegame"]
    elif args.game_at == "none":
        game_root = None
    else:
        game_root = GAME_ROOTS[args.game_at]
    game_dirs = [] if game_root is None else [os.path.join(game_root, "LeagueClient"),
                                              os.path.join(game_root, "Game", "Config")]

    for d in dirs + game_dirs:
        os.makedirs(os.path.join(args.dest, d), exist_ok=True)

    for index in range(args.files):
        touch(os.path.join(args.dest, rng.choice(dirs), file_name(rng, index)))

    decoys = [os.path.join(rng.choice(dirs), "system.yaml") for _ in range(4)]
    decoys.append(os.path.join(rng.choice(dirs), "System.YAML"))
    decoys.append(os.path.join(odd_base, "Users", "乗", "system.yaml"))
    decoys.append(os.path.join(odd_base, "Users", "R&D", "system.yaml"))
    for decoy in decoys:
        touch(os.path.join(args.dest, decoy))
    if game_root is not None:
        touch(os.path.join(args.dest, game_root, "LeagueClient", "system.yaml"))
        touch(os.path.join(args.dest, game_root, "Game", "Config", "game.cfg"))

    print(f"directories: {sum(len(sub) for _, sub, _ in os.walk(args.dest))}")
    print(f"files: {args.files + len(decoys) + (0 if game_root is None else 2)}")
    print(f"system.yaml outside the game: {len(decoys)}")
    print("install root: " + ("" if game_root is None else f"\\{game_root}".replace("/", "\\")))


if __name__ == "__main__":
    main()
