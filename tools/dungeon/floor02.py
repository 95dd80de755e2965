"""Floor 02, the crypt: moss-green stone, the deeper floors' track, three
stone puzzles (one under an archer's fire) and the arena of the shielders.

    [00T   ]---[01A*  ]---[02*   ]
                         B
    [10K   ]---[11    ]---[12    ]---[13    ]---[14    ]---[15    ]-?-[16$   ]
                                   2
    [20    ]   [21k   ]   [22    ]   [23    ]   [24    ]   [25k   ]   [26    ]
       |        |        |        |        |        |        |
    [30    ]---[31    ]---[32    ]---[33    ]---[34    ]---[35    ]---[36    ]
                                   |
                         [42    ]---[43P   ]---[44    ]

P start, k key, K boss key, T the stair down to floor 03, A the arena (arena
music), * boss music, $ the treasury, hidden (?) behind a cracked stone;
2 a door for two keys, B the boss door.
"""
import random

from tools.dungeon.dungeon import Floor, make_room, place_block

BG = "crypt"
MUSIC = "vaultsoundtrack"
ARENA_MUSIC = "wardensoundtrack"
BOSS_MUSIC = "bosslevelsoundtrack"

# puzzle blocks found by the puzzle search, telmarch-levels puzzles (G: the prize)
P1 = """
SS....S
.SG..SS
.SSSM.S
..M...S
.SSSSSS
"""
P2 = """
......S
.MMSGSS
.S..S.S
S.....S
SSS.SSS
"""
P3 = """
..S.S.S
GM..S.S
....MMS
.SSS..S
SSSS.SS
"""

# the ordinary rooms: enemies, pickups and motif
ORDINARY = {
    "room42": ("sa", "b", "lattice"),
    "room44": ("zaa", "h", "mirror"),
    "room33": ("az", "", "ring"),
    "room32": ("sa", "h", "walls"),
    "room31": ("saz", "h", "columns"),
    "room30": ("ssaa", "b", "diagonal"),
    "room20": ("aaz", "d", "lattice"),
    "room22": ("sszz", "b", "mirror"),
    "room34": ("saa", "h", "lattice"),
    "room35": ("saz", "h", "walls"),
    "room36": ("sazz", "h", "ring"),
    "room26": ("ssaa", "f", "columns"),
    "room24": ("saz", "b", "mirror"),
    "room23": ("saz", "h", "diagonal"),
    "room13": ("saz", "hh", "walls"),
    "room14": ("ssa", "h", "lattice"),
    "room12": ("sza", "h", "mirror"),
    "room11": ("sz", "h", "columns"),
}


def build(root):
    f = Floor("02", root + "/02")
    links = [
        ("room43", "TOP", "room33", 0), ("room43", "LEFT", "room42", 0), ("room43", "RIGHT", "room44", 0),
        ("room33", "LEFT", "room32", 0), ("room33", "RIGHT", "room34", 0), ("room33", "TOP", "room23", 2),
        ("room32", "LEFT", "room31", 0), ("room32", "TOP", "room22", 0),
        ("room31", "LEFT", "room30", 0), ("room31", "TOP", "room21", 0),
        ("room30", "TOP", "room20", 0),
        ("room34", "RIGHT", "room35", 0), ("room34", "TOP", "room24", 0),
        ("room35", "RIGHT", "room36", 0), ("room35", "TOP", "room25", 0),
        ("room36", "TOP", "room26", 0),
        ("room23", "TOP", "room13", 0),
        ("room13", "LEFT", "room12", 0), ("room13", "RIGHT", "room14", 0),
        ("room14", "RIGHT", "room15", 0), ("room15", "RIGHT", "room16", 0),
        ("room12", "LEFT", "room11", 0), ("room11", "LEFT", "room10", 0),
        ("room02", "LEFT", "room01", 0), ("room01", "LEFT", "room00", 0),
    ]
    sides = {}
    for a, side, b, _ in links:
        sides.setdefault(a, []).append(side)
        sides.setdefault(b, []).append({"TOP": "BOTTOM", "BOTTOM": "TOP", "LEFT": "RIGHT", "RIGHT": "LEFT"}[side])
    sides["room12"].append("TOP")
    sides["room02"].append("BOTTOM")

    for name, (enemies, items, motif) in ORDINARY.items():
        rng = random.Random("floor02 " + name)
        f.room(name, make_room(rng, sides[name], enemies, items, motif),
               "a %s room of the crypt." % motif, bg=BG, music=MUSIC)

    f.room("room43", """
        ...........
        ..S.....S..
        .S.......S.
        ...........
        .S...P...S.
        ..S.....S..
        ...........
    """, """the foot of the stair from floor 01, where the floor begins.
No enemies. The crypt hub lies north; its door to the north wing needs two keys.""",
           bg=BG, music=MUSIC)
    f.room("room21", place_block(P1, "k"), """west key vault.
Puzzle: two movable stones stand between the key and the way in; five pushes
free it, and no push can spoil it.""", bg=BG, music=MUSIC)
    f.room("room25", place_block(P2, "k", extra={(9, 3): "S", (10, 2): "S", (8, 4): "S",
                                                 (10, 4): "M", (11, 4): "S", (9, 5): "S",
                                                 (10, 6): "S", (9, 4): "a", (2, 7): "h"}), """east key vault under fire.
Puzzle: two movable stones, five pushes; an archer on a stone island covers
the pushing ground: shoot it with the bow first or push under its fire. The
island's east arm is a movable stone against a stone: the archer cannot push
it out, a player pushes it one tile up or down (no farther) to fetch the
archer's drop.""",
           bg=BG, music=MUSIC)
    f.room("room10", place_block(P3, "K"), """vault of the boss key.
Puzzle: three movable stones, six pushes to reach the boss key.""", bg=BG, music=MUSIC)
    f.room("room15", """
        ...........
        ..S.....S..
        ..z.....SS.
        ......s..B.
        ...a....SS.
        ..S.....S..
        ...........
    """, """the crypt's end, a cracked wall in the east.
The east door hides behind a cracked stone: bomb it from (9, 4).""", bg=BG, music=MUSIC)
    f.room("room16", """
        ...........
        ...........
        ...S...S...
        ...d.h.b...
        ...S...S...
        ...........
        ...........
    """, """hidden treasury of the crypt.""", bg="treasury", music=MUSIC)
    f.room("room02", """
        ...........
        .S.S...S.S.
        .S.......S.
        .....h.....
        ...........
        ..SS...SS..
        ...........
    """, """antechamber behind the boss gate: a heart before the arena.""", bg=BG, music=BOSS_MUSIC)
    f.room("room01", """
        .a.......ah
        ...........
        SSSS.S.SSSS
        ..z.z.z....
        SSSSS.SSSSS
        ...........
        ..s.....s..
    """, """the shielders' arena.
Three shielders wall the corridor to the stair and must be cut down, while
archers above shoot over the stones and sabers come up from below.""",
           bg="arena_crypt", music=ARENA_MUSIC)
    f.room("room00", """
        ...........
        ...S...S...
        ...S...S...
        .....T.....
        ...S...S...
        ...S...S...
        ...........
    """, """the stair down to floor 03.
The painted words say that what the player carries stays on this floor.""", bg="stair_crypt", music=BOSS_MUSIC,
           stair="03")

    for a, side, b, count in links:
        f.link(a, side, b, count)
    f.link("room12", "TOP", "room02", count=1, boss=True)
    f.path = ["room43", "room33", "room32", "room31", "room21", "room31", "room32", "room33",
              "room34", "room35", "room25", "room35", "room34", "room33", "room23", "room13",
              "room12", "room11", "room10", "room11", "room12", "room02", "room01", "room00"]
    return f
