#!/usr/bin/python3
"""Floor solver for Telmarch2 - Vesperhold.

Plays every floor the way the game's rules allow and proves that the player
can walk from the floor's PLAYER tile to a stair that leads on (a later floor
or "exit"). It prints the route it found, room by room, and ends with exit
status 1 when a floor cannot be finished.

The rules it plays by:
  * the player steps tile by tile; the wall ring can be entered only on a
    door's centre; stepping onto the centre of an open door from the tile in
    front of it leaves the room and arrives on the centre of the opposite
    door of the next room,
  * a door opens for at least its number of keys, a boss door for exactly its
    number of boss keys; keys are counted, never spent,
  * every pickup on a tile the player steps onto is collected,
  * a movable stone slides one tile when the player walks against it, if the
    tile beyond holds nothing (stone, pickup, stair) and is no wall; into the
    ring it goes only onto a door's centre,
  * a laid bomb removes every cracked stone in the 3 x 3 tiles around it;
    bombs come only from bomb pickups of the floor, one bomb per blast,
  * stepping onto a stair leaves the floor,
  * enemies are left out: they can be beaten, so they never block for good.

The search first tries to finish the floor without laying a single bomb (the
way a player who wasted every bomb must still have) and only then with bombs,
counting them against the cracked stones it has to blast. Moved stones and
blasted stones stay as they are when the player leaves a room and comes back.

Usage:
    /usr/bin/python3 tools/levels/solver.py [--moves] [LEVEL_DIR]

With --moves it prints each route as a script of the player's actions (see
Route.script) instead of the description, for tools that play the floors in
the real game.
"""

import argparse
import heapq
import sys

import levelmodel as lm

MAX_ROOM_STATES = 400000
# One letter per action in a leg's moves: a step, a push (the player stays,
# the stone slides) or a bomb laid on the player's tile.
MOVE_LETTER = {("step", (0, -1)): "U", ("step", (1, 0)): "R", ("step", (0, 1)): "D",
               ("step", (-1, 0)): "L", ("push", (0, -1)): "u", ("push", (1, 0)): "r",
               ("push", (0, 1)): "d", ("push", (-1, 0)): "l"}


def room_facts(room):
    """The room's grid, with what the search needs to know of its doors: more
    keys than its dearest door, or boss keys without a boss door, change nothing."""
    grid = lm.Grid.of_room(room)
    grid.max_keys = max((d.count for d in grid.doors.values() if d.kind == "DOOR"), default=0)
    grid.has_boss_door = any(d.kind == "BOSSDOOR" for d in grid.doors.values())
    return grid


class Leg:
    """One pass through a room: where the player came in, where it left,
    what it cost and what it changed."""

    def __init__(self, room, entry, exit_kind, exit_to, steps, pushes, bombs,
                 picked, push_list, moves=""):
        self.room = room
        self.entry = entry
        self.exit_kind = exit_kind    # "door" or "stair"
        self.exit_to = exit_to        # (room, arrival tile) or the stair's floor
        self.steps = steps
        self.pushes = pushes
        self.bombs = bombs
        self.picked = picked          # [(tile, kind)]
        self.push_list = push_list    # [(stone tile, direction name)]
        self.moves = moves            # what the player does, one letter an action (see MOVE_LETTER)


def room_search(facts, entry, stones, breakables, items, keys, boss_keys, bombs,
                use_bombs):
    """Every way out of one room from `entry` with the room as it is now.

    Returns {exit: [(cost, end state, leg data)]} where an exit is
    ("door", centre) or ("stair", tile), the end state is (stones,
    breakables, items left, bombs used here) and only the cheapest way for
    each distinct pickup set and bomb count is kept."""
    start = (entry, stones, breakables, items, 0)
    # cost: (bombs laid, steps + pushes)
    best = {start: (0, 0)}
    parent = {start: None}
    heap = [((0, 0), 0, start)]
    counter = 1
    exits = {}
    # bombs are laid one more at a time: the search goes on to one bomb more
    # only while the last one opened new ground and some way out is missing
    all_ways = {("door", c) for c in facts.doors} | {("stair", t) for t in facts.stairs}
    level, ground_before, ground, found = 0, set(), set(), set()
    while heap:
        cost, _, st = heapq.heappop(heap)
        if best.get(st) != cost:
            continue
        if cost[0] > level:
            if ground <= ground_before or found >= all_ways:
                break
            level, ground_before = cost[0], set(ground)
        ground.add(st[0])
        if len(best) > MAX_ROOM_STATES:
            raise RuntimeError("room %s: too many stone positions to search" % facts.name)
        tile, stn, brk, its, used = st
        got = [facts.items[t] for t in items - its]
        k = keys + got.count("KEY")
        b = boss_keys + got.count("BOSSKEY")
        bombs_now = bombs + got.count("BOMB") - used if use_bombs else 0
        moves = []
        for d in ((0, -1), (1, 0), (0, 1), (-1, 0)):
            n = (tile[0] + d[0], tile[1] + d[1])
            if n in stn:
                ns = facts.push(n, d, stn, brk, its)
                if ns is not None:
                    moves.append(((cost[0], cost[1] + 1), (tile, ns, brk, its, used),
                                  ("push", n, d)))
                continue
            if not facts.walkable(n, stn, brk):
                continue
            exit_kind = None
            if n in facts.stairs:
                exit_kind = "stair"
            else:
                door = facts.doors.get(n)
                if (door is not None and d == lm.SIDES[door.sub].out
                        and lm.door_opens(door.kind, door.count, k, b)):
                    exit_kind = "door"
            if exit_kind is not None:
                # a stair or an open door leaves the room: keep the cheapest way to each
                ex = (exit_kind, n)
                key = (ex, its, used)
                c = (cost[0], cost[1] + 1)
                old = exits.get(key)
                if old is None or c < old[0]:
                    exits[key] = (c, (stn, brk, its, used), (st, ("step", n, d)))
                found.add(ex)
                continue
            nits = its - {n} if n in its else its
            moves.append(((cost[0], cost[1] + 1), (n, stn, brk, nits, used), ("step", n, d)))
        if use_bombs and bombs_now > 0:
            hit = brk & lm.blast_area(tile)
            if hit:
                moves.append(((cost[0] + 1, cost[1]), (tile, stn, brk - hit, its, used + 1),
                              ("bomb", tile, None)))
        for c, ns, how in moves:
            if ns not in best or c < best[ns]:
                best[ns] = c
                parent[ns] = (st, how)
                heapq.heappush(heap, (c, counter, ns))
                counter += 1
    out = {}
    for (ex, its, used), (c, end, (last_st, last_how)) in exits.items():
        # walk back for the leg's figures
        steps, pushes, bombs_laid, push_list, picked = 1, 0, 0, [], []
        moves = [MOVE_LETTER[(last_how[0], last_how[2])]]
        cur = last_st
        while parent[cur] is not None:
            prev, (kind, t, d) = parent[cur]
            moves.append("B" if kind == "bomb" else MOVE_LETTER[(kind, d)])
            if kind == "step":
                steps += 1
            elif kind == "push":
                pushes += 1
                push_list.append((t, lm.DIR_NAME[d]))
            else:
                bombs_laid += 1
            cur = prev
        push_list.reverse()
        moves.reverse()
        picked = sorted((t, facts.items[t]) for t in items - its)
        out.setdefault(ex, []).append((c, end, (steps, pushes, bombs_laid, picked, push_list,
                                                "".join(moves))))
    return out


class FloorSolver:
    def __init__(self, name, rooms, floor_names):
        self.name = name
        self.rooms = {r.name: room_facts(r) for r in rooms}
        self.floor_names = sorted(floor_names)
        self.cache = {}

    def goal(self, target):
        return target == "exit" or (target in self.floor_names and target > self.name)

    def start(self):
        starts = [f for f in self.rooms.values() if f.player is not None]
        if len(starts) != 1:
            return None
        return starts[0]

    def solve(self, use_bombs):
        """Dijkstra over (room, entry tile, pickups taken, bombs laid, changed
        rooms). Returns the list of legs of the cheapest route, or None."""
        first = self.start()
        if first is None:
            return None
        # pickups that matter: keys, boss keys, bombs when blasting, and every
        # pickup of a room with movable stones (a pickup stops a stone)
        def tracked(f, kind):
            return (kind in ("KEY", "BOSSKEY") or (use_bombs and kind == "BOMB")
                    or bool(f.stones))
        init_items = {n: frozenset(t for t, k in f.items.items() if tracked(f, k))
                      for n, f in self.rooms.items()}
        start = (first.name, first.player, frozenset(), 0, frozenset())
        heap = [((0, 0), 0, start)]
        best = {start: (0, 0)}
        parent = {start: None}
        settled = {}
        counter = 1
        while heap:
            cost, _, st = heapq.heappop(heap)
            if best.get(st) != cost:
                continue
            rname, entry, taken, used, world = st
            # a state whose room situation was already reached with at least
            # these pickups and bombs in hand, at lower cost, leads nowhere new
            place = (rname, entry, world)
            keys = sum(1 for (r, t) in taken if self.rooms[r].items[t] == "KEY")
            boss = sum(1 for (r, t) in taken if self.rooms[r].items[t] == "BOSSKEY")
            bombs = sum(1 for (r, t) in taken if self.rooms[r].items[t] == "BOMB") - used
            dominated = False
            for (o_taken, o_bombs, o_boss) in settled.get(place, ()):
                if o_boss == boss and o_taken >= taken and o_bombs >= bombs:
                    dominated = True
                    break
            if dominated:
                continue
            settled.setdefault(place, []).append((taken, bombs, boss))
            facts = self.rooms[rname]
            changed = dict((r, (s, b)) for (r, s, b) in world)
            stones, brk = changed.get(rname, (facts.stones, facts.breakables))
            items = frozenset(t for t in init_items[rname] if (rname, t) not in taken)
            # what the room's search depends on: more keys than its dearest
            # door, boss keys without a boss door, bombs without cracked
            # stones change nothing in it
            k_in = min(keys, facts.max_keys)
            b_in = boss if facts.has_boss_door else 0
            bombs_in = bombs if use_bombs and brk else 0
            ckey = (rname, entry, stones, brk, items, k_in, b_in, bombs_in)
            if ckey not in self.cache:
                self.cache[ckey] = room_search(facts, entry, stones, brk, items, k_in, b_in,
                                               bombs_in, use_bombs)
            for ex, ways in self.cache[ckey].items():
                for c, (nst, nbrk, nits, nused), figures in ways:
                    ntaken = taken | {(rname, t) for t in items - nits}
                    nworld = {w for w in world if w[0] != rname}
                    if nst != facts.stones or nbrk != facts.breakables:
                        nworld.add((rname, nst, nbrk))
                    nworld = frozenset(nworld)
                    ncost = (cost[0] + c[0], cost[1] + c[1])
                    if ex[0] == "stair":
                        target = facts.stairs[ex[1]]
                        if not self.goal(target):
                            continue
                        leg = Leg(rname, entry, "stair", target, *figures)
                        return self._route(parent, st, leg)
                    door = facts.doors[ex[1]]
                    tgt = self.rooms.get(door.target)
                    a = lm.arrival(ex[1])
                    if tgt is None or a not in tgt.doors:
                        continue
                    nstate = (door.target, a, ntaken, used + nused, nworld)
                    if nstate not in best or ncost < best[nstate]:
                        best[nstate] = ncost
                        parent[nstate] = (st, Leg(rname, entry, "door", (door.target, a),
                                                  *figures))
                        heapq.heappush(heap, (ncost, counter, nstate))
                        counter += 1
        return None

    @staticmethod
    def _route(parent, st, last):
        legs = [last]
        while parent[st] is not None:
            st, leg = parent[st]
            legs.append(leg)
        legs.reverse()
        return legs


class Route:
    """The solver's answer for one floor."""

    def __init__(self, floor, legs, bombs_needed):
        self.floor = floor
        self.legs = legs
        self.bombs_needed = bombs_needed
        self.steps = sum(l.steps for l in legs)
        self.pushes = sum(l.pushes for l in legs)
        self.bombs = sum(l.bombs for l in legs)
        self.rooms = [l.room for l in legs]

    def first_visits(self):
        """Rooms in the order the route first enters them."""
        seen, out = set(), []
        for r in self.rooms:
            if r not in seen:
                seen.add(r)
                out.append(r)
        return out

    def script(self):
        """The route as the game's player walks it, for tools that play it
        in the real game: one line per room pass, "leg ROOM X Y MOVES EXIT",
        where X Y is the tile the player is in at, MOVES one letter per
        action (U R D L a step, u r d l a push, B a bomb) and EXIT
        "door:ROOM" or "stair:FLOOR"."""
        lines = ["floor %s" % self.floor]
        for l in self.legs:
            to = ("stair:%s" % l.exit_to) if l.exit_kind == "stair" else \
                ("door:%s" % l.exit_to[0])
            lines.append("leg %s %d %d %s %s" % (l.room, l.entry[0], l.entry[1], l.moves, to))
        return lines

    def describe(self):
        lines = []
        lines.append("floor %s: route %s" % (self.floor, " > ".join(
            r[4:] if r.startswith("room") and len(r) == 6 else r for r in self.rooms)))
        for l in self.legs:
            what = []
            if l.picked:
                what.append("takes " + ", ".join("%s at %s" % (k, t) for t, k in l.picked))
            if l.push_list:
                what.append("pushes " + ", ".join("%s %s" % (t, d) for t, d in l.push_list))
            if l.bombs:
                what.append("lays %d bomb(s)" % l.bombs)
            to = ("stair to %s" % l.exit_to) if l.exit_kind == "stair" else \
                ("door to %s" % l.exit_to[0])
            lines.append("  %-8s in at %-8s %3d steps, out by %s%s"
                         % (l.room, "%s" % (l.entry,), l.steps, to,
                            ("; " + "; ".join(what)) if what else ""))
        lines.append("floor %s: critical path %d steps, %d pushes, %d bomb(s), %d room "
                     "passes, %d rooms" % (self.floor, self.steps, self.pushes, self.bombs,
                                           len(self.legs), len(self.first_visits())))
        return lines


def solve_floor(name, rooms, floor_names):
    """Route without bombs if there is one, else with bombs; None when the
    floor cannot be finished."""
    fs = FloorSolver(name, rooms, floor_names)
    legs = fs.solve(use_bombs=False)
    if legs is not None:
        return Route(name, legs, False)
    fs.cache.clear()
    legs = fs.solve(use_bombs=True)
    if legs is not None:
        return Route(name, legs, True)
    return None


def figures(fname, rooms, route):
    """One line of the floor's numbers: rooms, enemies by kind, pickups that
    count, and the critical path's length."""
    enemies = [e.sub for r in rooms for e in r.of("ENEMY")]
    items = [i.sub for r in rooms for i in r.of("ITEM")]
    kinds = ", ".join("%d %s" % (enemies.count(k), k.lower() + ("s" if enemies.count(k) != 1 else ""))
                      for k in ("SABER", "ARCHER", "SHIELDER"))
    path = ("critical path %d steps + %d pushes" % (route.steps, route.pushes)
            if route else "no route")
    return ("floor %s: %d rooms; %d enemies (%s); %d keys, %d boss keys, %d bombs, %d hearts; %s"
            % (fname, len(rooms), len(enemies), kinds, items.count("KEY"),
               items.count("BOSSKEY"), items.count("BOMB"), items.count("HPUP"), path))


def main(argv):
    parser = argparse.ArgumentParser(description="Prove that every floor can be finished.")
    parser.add_argument("--moves", action="store_true",
                        help="print the routes as the player's actions, for the play-through")
    lm.add_level_dir(parser)
    args = parser.parse_args(argv)
    floors = lm.load_or_say(args.level_dir)
    if floors is None:
        return 1
    errors = 0
    for fname, rooms in floors.items():
        players = sum(len(r.of("PLAYER")) for r in rooms)
        if players != 1:
            print("ERROR: floor %s: needs exactly one PLAYER line, has %d" % (fname, players),
                  flush=True)
            errors += 1
            continue
        try:
            route = solve_floor(fname, rooms, set(floors))
        except RuntimeError as e:
            print("ERROR: floor %s: %s" % (fname, e), flush=True)
            errors += 1
            continue
        if route is None:
            print("ERROR: floor %s cannot be finished: no way from the player to a stair "
                  "that leads on" % fname, flush=True)
            errors += 1
            continue
        if args.moves:
            for line in route.script():
                print(line, flush=True)
            continue
        for line in route.describe():
            print(line, flush=True)
        print(figures(fname, rooms, route), flush=True)
        if route.bombs_needed:
            print("note: floor %s can be finished only by blasting cracked stones: %d "
                  "bomb(s) needed" % (fname, route.bombs), flush=True)
    print("%d floor(s): %s" % (len(floors), "OK" if not errors else "%d error(s)" % errors),
          flush=True)
    return 0 if not errors else 1


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
