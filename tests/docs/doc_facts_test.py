#!/usr/bin/python3
"""The figures the documents state about the game agree with the game.

Usage: doc_facts_test.py SOURCE_DIR

Every fact below is a pattern that finds a statement in the documents (the
READMEs anywhere in the tree, CODING.md, CONTRIBUTING.md and the guides in
docs/, not the dated notebooks there) and the figure the code or the data
gives for it: a constant read from its header, a count of files. Every
statement a pattern finds must give the code's figure, and every pattern
must find at least one statement, so that a fact reworded out of the
pattern's reach shows up here rather than drifting on unchecked. A document's
text is read with its line breaks as blanks and without Markdown's ` and *.

Exit status 1, naming the file, the line, what it says and what the code
says, when any statement differs.
"""
import math
import os
import re
import sys

NUMBER_WORDS = ["zero", "one", "two", "three", "four", "five", "six", "seven", "eight", "nine", "ten",
                "eleven", "twelve", "thirteen", "fourteen", "fifteen", "sixteen", "seventeen", "eighteen",
                "nineteen", "twenty"]
NUMBER_WORDS += ["twenty-" + w for w in NUMBER_WORDS[1:10]]
# A count in figures or in words, never the tail of a longer one ("twenty-two").
COUNT = r"(?<![\w-])(\d+|(?i:" + "|".join(sorted(NUMBER_WORDS, key=len, reverse=True)) + r"))"

# Dated measurements, not statements about the code: left alone here.
NOTEBOOKS = {"docs/speed.md", "docs/reliability.md"}


def number(word):
    word = word.lower()
    return NUMBER_WORDS.index(word) if word in NUMBER_WORDS else int(word)


class Source:
    """The tree: its documents, and the code's figures read from their files."""

    def __init__(self, root):
        self.root = root

    def read(self, path):
        with open(os.path.join(self.root, path), encoding="utf-8") as f:
            return f.read()

    def constant(self, path, name):
        """The value of `name = value` in a source file: a whole number, a
        float, or a simple shift such as 16LL << 20 or 1 << 20."""
        found = re.findall(r"\b%s\s*=\s*([0-9.]+)(?:LL|L|U|u)*(?:\s*<<\s*(\d+))?\s*;" % re.escape(name),
                           self.read(path))
        if len(found) != 1:
            raise SystemExit("%s: expected one definition of %s, found %d" % (path, name, len(found)))
        value, shift = found[0]
        value = float(value) if "." in value else int(value)
        return value << int(shift) if shift else value

    def files(self, folder, suffix=""):
        return sorted(f for f in os.listdir(os.path.join(self.root, folder)) if f.endswith(suffix))

    def floors(self):
        return self.files("res/lvl")

    def effect_names(self):
        """The effects the game loads, as named in sound_effect_name()."""
        return sorted(re.findall(r'case SoundEffect::\w+: return "(\w+)";', self.read("src/base/sound_effect.hpp")))

    def effect_peaks(self):
        """The lowest and highest peak of the effects' table in res/README.md,
        which ctest's sound_table holds to the files."""
        peaks = [float(p) for p in re.findall(r"^\| `\w+\.ogg` \| [^|]+ \| [^|]+ \| (-?\d+\.\d) dBFS \|",
                                              self.read("res/README.md"), re.M)]
        return (max(peaks), min(peaks)) if peaks else None

    def audio_device(self):
        """Rate and buffer size of the game's Mix_OpenAudio call."""
        found = re.search(r"Mix_OpenAudio\((\d+),\s*\w+,\s*(\d+),\s*(\d+)\)", self.read("src/platform/media.cpp"))
        return int(found.group(1)), int(found.group(3))

    def path_limits(self):
        """Every explicit limit a path is cut to in a message: readable(x, N)."""
        limits = set()
        for folder, _, names in os.walk(os.path.join(self.root, "src")):
            for name in names:
                if name.endswith((".cpp", ".hpp")):
                    with open(os.path.join(folder, name), encoding="utf-8") as f:
                        limits.update(int(n) for n in re.findall(r"readable\([^;]*?,\s*(\d+)\)", f.read()))
        return limits

    def documents(self):
        """(path, text) of every document that states things about the code."""
        found = []
        for folder, dirs, names in os.walk(self.root):
            rel = os.path.relpath(folder, self.root)
            dirs[:] = [d for d in dirs if not d.startswith((".", "build")) and d != "node_modules"]
            for name in names:
                path = os.path.normpath(os.path.join(rel, name))
                if not name.endswith(".md") or path in NOTEBOOKS:
                    continue
                if name == "README.md" or rel == "." or rel == "docs":
                    found.append(path)
        return [(path, self.read(path)) for path in sorted(found)]


def flatten(text):
    """text with line breaks as blanks, runs of blanks as one and Markdown's
    ` and * left out, and for every character of it its offset in text."""
    out, where = [], []
    for i, c in enumerate(text):
        if c in "`*":
            continue
        if c.isspace():
            if out and out[-1] == " ":
                continue
            c = " "
        out.append(c)
        where.append(i)
    return "".join(out), where


class Fact:
    """A statement's pattern, what the code says, and how a match reads.

    `code` is a function of the Source; `reads` turns a match into the
    figure the document states (by default its groups, as numbers); `agrees`
    compares that with the code's figure (by default equality)."""

    def __init__(self, name, pattern, code, reads=None, agrees=None):
        self.name, self.pattern, self.code = name, re.compile(pattern), code
        self.reads = reads or (lambda m: tuple(number(g) for g in m.groups()) if len(m.groups()) > 1
                               else number(m.group(1)))
        self.agrees = agrees or (lambda said, code: said == code)


def volume_db(m):
    return (int(m.group(1)), float(m.group(2)))


def rounded_alike(said, code):
    """A figure given to as many decimals as the document gives it."""
    decimals = len(said.split(".")[1]) if "." in said else 0
    return round(code, decimals) == float(said)


def db_of(said, _code):
    volume, db = said
    return round(20 * math.log10(volume / 128.0), 1) == db


MEDIA = "src/platform/media.hpp"
FACTS = [
    Fact("music volume", r"MUSIC_VOLUME = (\d+)", lambda s: s.constant(MEDIA, "MUSIC_VOLUME")),
    Fact("effect volume", r"EFFECT_VOLUME = (\d+)", lambda s: s.constant(MEDIA, "EFFECT_VOLUME")),
    Fact("a volume of the mixer's 128", r"\b(\d+) of (?:the mixer's )?128\b",
         lambda s: {s.constant(MEDIA, "MUSIC_VOLUME"), s.constant(MEDIA, "EFFECT_VOLUME")},
         agrees=lambda said, code: said in code),
    Fact("a volume's decibels", r"\b(\d+) (?:of (?:the mixer's )?128 )?\((-?\d+\.\d) dB\)",
         lambda s: None, reads=volume_db, agrees=db_of),
    Fact("the volumes the game ships", r"(?:Now|the game ships) \(music (\d+), effects (\d+)\)",
         lambda s: (s.constant(MEDIA, "MUSIC_VOLUME"), s.constant(MEDIA, "EFFECT_VOLUME"))),
    Fact("music under the effects", r"\bmusic plays (\d+(?:\.\d+)?) dB down|\b(\d+\.\d) dB under the effects",
         lambda s: 20 * math.log10(s.constant(MEDIA, "EFFECT_VOLUME") / s.constant(MEDIA, "MUSIC_VOLUME")),
         reads=lambda m: m.group(1) or m.group(2), agrees=rounded_alike),
    Fact("number of sound effects", r"%s short (?:sound )?effects" % COUNT,
         lambda s: len(s.files("res/sound/sfx", ".ogg")), reads=lambda m: number(m.group(1))),
    Fact("number of music tracks", r"%s (?:original chiptune |music )?tracks\b" % COUNT,
         lambda s: len(s.files("res/sound", ".ogg"))),
    Fact("effects' peaks", r"\bpeaks are (-?\d+\.\d) to (-?\d+\.\d) dBFS",
         lambda s: s.effect_peaks(), reads=lambda m: (float(m.group(1)), float(m.group(2)))),
    Fact("effect channels", r"\bon (\d+) mixer channels",
         lambda s: s.constant("src/platform/effect_channels.hpp", "CHANNELS")),
    Fact("longest effect", r"an effect may play for at most (\d+) s\b",
         lambda s: s.constant("src/platform/effect_channels.hpp", "MAX_SECONDS")),
    Fact("track change fade", r"\bfades?(?: the old one)? out over (\d+) ms",
         lambda s: s.constant("src/platform/track_fade.hpp", "FADE_MILLISECONDS")),
    Fact("track change fade in samples", r"\bover (\d+) ms \((\d+) samples\)",
         lambda s: (s.constant("src/platform/track_fade.hpp", "FADE_MILLISECONDS"),
                    round(s.constant("src/platform/track_fade.hpp", "FADE_MILLISECONDS")
                          * s.audio_device()[0] / 1000.0))),
    Fact("audio device", r"\((\d+) Hz, signed 16-bit little-endian, stereo, (\d+)-sample buffers\)",
         lambda s: s.audio_device()),
    Fact("audio buffer", r"\((\d+) frames, (\d+) ms at (\d+) Hz\)",
         lambda s: (s.audio_device()[1], round(s.audio_device()[1] * 1000 / s.audio_device()[0]),
                    s.audio_device()[0])),
    Fact("frame rate", r"\bdraws its (\d+) frames a second",
         lambda s: s.constant("src/game.hpp", "FRAMES_PER_SECOND")),
    Fact("room size", r"\b[Aa] room is (\d+) × (\d+) tiles",
         lambda s: (s.constant("src/util/grid.hpp", "COLUMNS"), s.constant("src/util/grid.hpp", "ROWS"))),
    Fact("grid size", r"\bthe (\d+) × (\d+) grid",
         lambda s: (s.constant("src/util/grid.hpp", "COLUMNS"), s.constant("src/util/grid.hpp", "ROWS"))),
    Fact("room pictures' size", r"room_\S+\.png[^|]*\| \d+ x \d+ \| (\d+) x (\d+) tiles",
         lambda s: (s.constant("src/util/grid.hpp", "COLUMNS"), s.constant("src/util/grid.hpp", "ROWS"))),
    Fact("last column and row", r"Columns x run from 0 \(left\) to (\d+) \(right\), rows y from 0 \(top\) to (\d+)",
         lambda s: (s.constant("src/util/grid.hpp", "COLUMNS") - 1, s.constant("src/util/grid.hpp", "ROWS") - 1)),
    Fact("rooms of a floor", r"(\d\d) – [^,.]*, %s rooms" % COUNT,
         lambda s: {floor: len(s.files("res/lvl/" + floor)) for floor in s.floors()},
         reads=lambda m: (m.group(1), number(m.group(2))),
         agrees=lambda said, code: code.get(said[0]) == said[1]),
    Fact("rooms of a floor, in prose", r"\b[Ff]loor (\d\d) [^.]{0,40}?\bin %s rooms" % COUNT,
         lambda s: {floor: len(s.files("res/lvl/" + floor)) for floor in s.floors()},
         reads=lambda m: (m.group(1), number(m.group(2))),
         agrees=lambda said, code: code.get(said[0]) == said[1]),
    Fact("bomb's fuse", r"\b[Aa] bomb burns %s seconds" % COUNT,
         lambda s: s.constant("src/sprites/bomb.hpp", "_COOK_TIME") / 1000),
    Fact("bomb's blast", r"\bblasts the (\d+) × (\d+) tiles",
         lambda s: (2 * s.constant("src/sprites/bomb.hpp", "BLAST_REACH") + 1,) * 2),
    Fact("bomb's damage", r"\bcreature there[^.]{0,30}? loses (\d+) lives",
         lambda s: s.constant("src/sprites/bomb.hpp", "_BLAST_DAMAGE")),
    Fact("saber's lives", r"\bSABER \(sword, (\d+) lives\)",
         lambda s: s.constant("src/sprites/enemy_saber.cpp", "lifes")),
    Fact("archer's distance and lives", r"\bARCHER \(spits from (\d+) to (\d+) tiles away, (\d+) lives\)",
         lambda s: (s.constant("src/sprites/enemy_archer.cpp", "target_distance"),
                    s.constant("src/sprites/weapons.hpp", "SHOT_RANGE"),
                    s.constant("src/sprites/enemy_archer.cpp", "lifes"))),
    Fact("shielder's lives", r"\bSHIELDER \(no weapon, (\d+) lives",
         lambda s: s.constant("src/sprites/enemy_shielder.cpp", "lifes")),
    Fact("picture side limit", r"\blimit of (\d+) pixels a side",
         lambda s: s.constant("src/platform/file_check.hpp", "MAX_PICTURE_SIDE")),
    Fact("picture area limit", r"\b(\d[\d  ]*\d) pixels in all \((\d+) MiB decoded",
         lambda s: (s.constant("src/platform/file_check.hpp", "MAX_PICTURE_PIXELS"),
                    s.constant("src/platform/file_check.hpp", "MAX_PICTURE_PIXELS") * 4 >> 20),
         reads=lambda m: (int(re.sub(r"\D", "", m.group(1))), int(m.group(2)))),
    Fact("room file size", r"\bat most (\d+) MB per file",
         lambda s: s.constant("src/base/room_text.hpp", "MAX_FILE_BYTES") >> 20),
    Fact("reported lines", r"\b(\d+) reported lines per file",
         lambda s: s.constant("src/base/room.cpp", "REPORTED_LINES")),
    Fact("sprites of a room", r"\b(\d+) sprites per room",
         lambda s: s.constant("src/base/room_text.hpp", "MAX_SPRITES")),
    Fact("names in messages", r"\b[Nn]ames in messages are cut to (\d+) characters",
         lambda s: int(re.search(r"readable\(const std::string& name, std::size_t limit = (\d+)\)",
                                 s.read("src/platform/file_check.hpp")).group(1))),
    Fact("paths in messages", r"\(paths to (\d+)\)", lambda s: s.path_limits(),
         agrees=lambda said, code: code == {said}),
]


def effect_tables(source, documents):
    """Problems of the effects' lists: the files in res/sound/sfx are the
    effects the game names, and the table of when each is heard lists them
    all, once each."""
    problems = []
    names = source.effect_names()
    files = [f[:-4] for f in source.files("res/sound/sfx", ".ogg")]
    if files != names:
        problems.append("res/sound/sfx holds %s, the game loads %s" % (files, names))
    text = dict(documents).get("res/README.md", "")
    heard = re.findall(r"^\| `(\w+)\.ogg` \| (?!\d)", text, re.M)
    if sorted(heard) != names:
        problems.append("res/README.md: the table of when each effect is heard lists %s; the game's effects "
                        "are %s (missing %s, extra or twice %s)"
                        % (len(heard), len(names), sorted(set(names) - set(heard)),
                           sorted(set(n for n in heard if heard.count(n) > 1 or n not in names))))
    return problems


def main(root):
    source = Source(root)
    documents = source.documents()
    flat = [(path, text) + flatten(text) for path, text in documents]
    problems = effect_tables(source, documents)
    checked = 0
    for fact in FACTS:
        code = fact.code(source)
        found = 0
        for path, text, plain, where in flat:
            for m in fact.pattern.finditer(plain):
                found += 1
                said = fact.reads(m)
                if not fact.agrees(said, code):
                    line = text.count("\n", 0, where[m.start()]) + 1
                    problems.append("%s:%d: %s: says %r (\"%s\"), the code says %r"
                                    % (path, line, fact.name, said, m.group(0), code))
        if found == 0:
            problems.append("%s: no document states it any more; change the pattern in %s with the text"
                            % (fact.name, os.path.basename(__file__)))
        checked += found
    for problem in problems:
        print("FAIL " + problem)
    if problems:
        return 1
    print("%d statements of %d facts in %d documents agree with the code" % (checked, len(FACTS), len(documents)))
    return 0


if __name__ == "__main__":
    if len(sys.argv) != 2:
        raise SystemExit(__doc__)
    sys.exit(main(sys.argv[1]))
