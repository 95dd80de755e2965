"""Floor 00, the lessons: five rooms that each teach one thing on the way to the stair.

                                                  [03 stair]
                                                       1
    [10 start: walk, push]---[11 sword]---[12 bow]---[13 bomb, key]

    (1: a door for one key)
"""
from tools.dungeon.dungeon import Floor


def build(root):
    f = Floor("00", root + "/00")
    f.room("room10", """
        ......S....
        ......S....
        ......S....
        ......M..S.
        ......S....
        .P....S....
        ......S....
    """, """walk and push.
The painted keys show how to walk; the only way on is the gap in the wall
of stones, plugged by a movable stone: walk into it twice to push it through.
The pillar behind the gap stops the stone short of the door.""",
           bg="lesson_walk")
    f.room("room11", """
        ...........
        ..SSSSSSSS.
        ..S.....sS.
        ..S.SSSSSS.
        ..S........
        .hSSSSSSSS.
        ...........
    """, """the sword.
One saber in a pen of stones right before the player, folded in two lanes
with its mouth at the far side: it walks 29 steps round the pen and the
room to the entrance (about 12 s), time to read the painted words on the
lanes' floors. They teach the tactic: strike as it steps next to you (two
strokes fell it before it can strike), and hold a doorway, where it can only
come from the front (the door itself, or the narrow ways round the pen). A
heart lies by the entrance for a player who takes a hit.""", bg="lesson_sword")
    f.room("room12", """
        .h..S......
        ....S......
        ....S.SS...
        ......SaMS.
        ....S.SS...
        ....S......
        ....S......
    """, """the bow.
An archer stands on a tower of stones right behind the only gap in the wall:
no sword reaches it, and it fires over the stones at a player in its row or
column. The painted keys beside the gap show the swap and the shot: shoot it
from the gap, then walk round the tower to the door. The tower's back is a
movable stone with a stone behind it: the archer cannot push it out, but a
player pushes it aside from above or below, so whatever the archer drops
can be fetched. (A stone to push into its place would not do: the archer's
drop could land where the stone must go.)""", bg="lesson_bow")
    f.room("room13", """
        .b..B......
        ....B......
        ....B......
        ....B......
        ....B......
        ....B......
        .b..B....k.
    """, """bombs and keys.
A wall of cracked stones hides the way on. Two bombs lie ready (one to
spare): lay one against the wall and stand clear. Behind the wall lies the
key that opens the locked door to the stair.""", bg="lesson_bomb")
    f.room("room03", """
        ...........
        ...........
        .S.......S.
        .....T.....
        ...........
        ..S.....S..
        ...........
    """, """the stair down.
The painted words send the player down into the dungeon.""", bg="lesson_stair", stair="01")
    f.link("room10", "RIGHT", "room11")
    f.link("room11", "RIGHT", "room12")
    f.link("room12", "RIGHT", "room13")
    f.link("room13", "TOP", "room03", count=1)
    f.path = ["room10", "room11", "room12", "room13", "room03"]
    return f
