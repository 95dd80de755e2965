"""Floor 03, the deep halls: cold blue slate, the deeper floors' track, the
hardest puzzles, the arena of the penned sabers and the way out.

                                             [04P   ]---[05    ]---[06    ]
                                                |
    [10    ]---[11    ]---[12    ]---[13    ]-1-[14    ]---[15    ]   [16k   ]
       |                 |        2                 |        |
    [20k   ]   [21    ]---[22    ]   [23    ]-2-[24    ]   [25    ]---[26    ]
                                   |
    [30K   ]---[31    ]---[32    ]---[33    ]---[34    ]---[35    ]---[36$   ]
                         B        |
    [40X   ]---[41A*  ]---[42*   ]   [43    ]

P start, k key, K boss key, X the exit stair in the finale room, A the arena
(arena music), * boss music, $ the treasury; 1 and 2 doors for that many keys,
B the boss door.
"""
import random

from tools.dungeon.dungeon import Floor, make_room, place_block

BG = "deep"
MUSIC = "vaultsoundtrack"
ARENA_MUSIC = "wardensoundtrack"
BOSS_MUSIC = "bosslevelsoundtrack"

# puzzle blocks found by the puzzle search, telmarch-levels puzzles (G: the prize)
P4 = """
M......S
G..SSM.S
S.S.M..S
SSS.SSSS
"""
P5 = """
.......S
.MSS.G.S
.M.SS.SS
SS.SSSSS
"""
P6 = """
..M..SS
MM.SSGS
.S..S.S
.S....S
.SSSSSS
"""

ORDINARY = {
    "room05": ("ssaz", "bh", "diagonal"),
    "room06": ("sszaa", "d", "ring"),
    "room14": ("az", "", "columns"),
    "room15": ("saz", "h", "mirror"),
    "room25": ("sza", "h", "walls"),
    "room26": ("saz", "bh", "lattice"),
    "room13": ("sszz", "h", "ring"),
    "room12": ("ssaaz", "h", "diagonal"),
    "room11": ("saaz", "h", "mirror"),
    "room10": ("saz", "bh", "columns"),
    "room22": ("sszaa", "h", "lattice"),
    "room21": ("sszz", "f", "walls"),
    "room23": ("ssaaz", "h", "mirror"),
    "room24": ("saaz", "d", "diagonal"),
    "room33": ("sszaa", "h", "columns"),
    "room34": ("ssaz", "b", "ring"),
    "room35": ("saazz", "h", "lattice"),
    "room43": ("ssaz", "hb", "walls"),
    "room32": ("saz", "h", "mirror"),
    "room31": ("sza", "h", "diagonal"),
}


def build(root):
    f = Floor("03", root + "/03")
    links = [
        ("room04", "RIGHT", "room05", 0), ("room05", "RIGHT", "room06", 0), ("room04", "BOTTOM", "room14", 0),
        ("room14", "RIGHT", "room15", 0), ("room15", "BOTTOM", "room25", 0), ("room25", "RIGHT", "room26", 0),
        ("room26", "TOP", "room16", 0),
        ("room14", "LEFT", "room13", 1), ("room13", "LEFT", "room12", 0), ("room12", "LEFT", "room11", 0),
        ("room11", "LEFT", "room10", 0), ("room10", "BOTTOM", "room20", 0), ("room12", "BOTTOM", "room22", 0),
        ("room22", "LEFT", "room21", 0),
        ("room13", "BOTTOM", "room23", 2), ("room23", "RIGHT", "room24", 2), ("room23", "BOTTOM", "room33", 0),
        ("room33", "LEFT", "room32", 0), ("room32", "LEFT", "room31", 0), ("room31", "LEFT", "room30", 0),
        ("room33", "RIGHT", "room34", 0), ("room34", "RIGHT", "room35", 0), ("room35", "RIGHT", "room36", 0),
        ("room33", "BOTTOM", "room43", 0),
        ("room42", "LEFT", "room41", 0), ("room41", "LEFT", "room40", 0),
    ]
    sides = {}
    for a, side, b, _ in links:
        sides.setdefault(a, []).append(side)
        sides.setdefault(b, []).append({"TOP": "BOTTOM", "BOTTOM": "TOP", "LEFT": "RIGHT", "RIGHT": "LEFT"}[side])
    sides["room32"].append("BOTTOM")

    for name, (enemies, items, motif) in ORDINARY.items():
        rng = random.Random("floor03 " + name)
        f.room(name, make_room(rng, sides[name], enemies, items, motif),
               "a %s hall of the deep." % motif, bg=BG, music=MUSIC)
    # Hearts where the play-through ran dry: on the way out of the east wing
    # and before the west halls.
    f.rooms["room26"].place((2, 1), "h")
    f.rooms["room10"].place((8, 7), "h")

    f.room("room04", """
        ...........
        .S.S.S.S.S.
        ...........
        ...........
        .....P.....
        .S.......S.
        .SS.....SS.
    """, """the foot of the stair from floor 02, where the floor begins.
No enemies. The west door of the hall below needs one key, the key lies east.""",
           bg=BG, music=MUSIC)
    f.room("room16", place_block(P4, "k", extra={(10, 6): "h"}), """east key vault.
Puzzle: two movable stones, seven pushes to reach the key; no push can spoil it.""",
           bg=BG, music=MUSIC)
    f.room("room20", place_block(P5, "k", flip_v=True, extra={(10, 4): "S", (10, 5): "M", (9, 6): "S",
                                                              (11, 6): "S", (10, 7): "S", (10, 6): "a", (10, 2): "h"}),
           """west key vault under fire.
Puzzle: two movable stones, six pushes; an archer on a stone island covers
the stones' rows: shoot it first or push under its fire. The island's north
arm is a movable stone against a stone: the archer cannot push it out, a
player pushes it aside to fetch the archer's drop.""", bg=BG, music=MUSIC)
    f.room("room30", place_block(P6, "K"), """vault of the boss key.
Puzzle: three movable stones stand in the way; five pushes reach the boss key.""",
           bg=BG, music=MUSIC)
    f.room("room36", """
        ...........
        ..S.....S..
        ...........
        ....dhb....
        ...........
        ..S.....S..
        ...........
    """, """the deep treasury at the end of the south hall.""", bg="treasury", music=MUSIC)
    f.room("room42", """
        ...........
        ..S.S.S.S..
        ...........
        ...b.h.b...
        ...........
        ..S.S.S.S..
        ...........
    """, """antechamber behind the boss gate: a heart and two bombs for the arena.""",
           bg=BG, music=BOSS_MUSIC)
    f.room("room41", """
        .SSS.....b.
        .SSsB...a..
        .B.S.......
        .B....z....
        .B.S.......
        .SSsB...a..
        .SSS.....h.
    """, """the arena of the penned sabers.
A wall of stones bars the way to the finale, cracked in its middle. Two
sabers wait in pens beside it, each behind a cracked stone of its own that
faces the hall, out of the blast that opens the wall: the bomb the way
needs frees no saber beside a player who stands clear of it, and a player
who wants the sabers' drops blasts a pen when it chooses.
Two archers and a shielder hold the hall meanwhile.""", bg="arena_deep", music=ARENA_MUSIC)
    f.room("room40", """
        ...........
        ...........
        .S.......S.
        .....T.....
        .S.......S.
        ...........
        ...........
    """, """the finale: the dungeon is cleared, the stair leads out.""",
           bg="finale", music="levelsoundtrack", stair="exit")

    for a, side, b, count in links:
        f.link(a, side, b, count)
    f.link("room32", "BOTTOM", "room42", count=1, boss=True)
    f.path = ["room04", "room14", "room15", "room25", "room26", "room16", "room26", "room25",
              "room15", "room14", "room13", "room12", "room11", "room10", "room20", "room10",
              "room11", "room12", "room13", "room23", "room33", "room32", "room31", "room30",
              "room31", "room32", "room42", "room41", "room40"]
    return f
