"""The resources of a Windows program (a PE file), read as Windows reads them:
the resource directory of the .rsrc section, type by name by language.

    resources(path) -> {(type, name, language): bytes}

Types and names are numbers (24 is RT_MANIFEST, 14 RT_GROUP_ICON, 16
RT_VERSION) or strings. Used by the Windows test to find what the program
really carries, not what the build meant to put in.
"""

import struct

RT_ICON = 3
RT_GROUP_ICON = 14
RT_VERSION = 16
RT_MANIFEST = 24


class NotAProgram(ValueError):
    pass


def _sections(data):
    if data[:2] != b"MZ":
        raise NotAProgram("no MZ header")
    pe = struct.unpack_from("<I", data, 0x3C)[0]
    if data[pe:pe + 4] != b"PE\0\0":
        raise NotAProgram("no PE signature")
    count, optional_size = struct.unpack_from("<xxH12xH", data, pe + 4)
    optional = pe + 24
    magic = struct.unpack_from("<H", data, optional)[0]
    directories = optional + (112 if magic == 0x20B else 96)
    resource_rva, resource_size = struct.unpack_from("<II", data, directories + 2 * 8)
    sections = []
    table = optional + optional_size
    for i in range(count):
        name, virtual_size, rva, raw_size, raw_at = struct.unpack_from("<8sIIII", data, table + 40 * i)
        sections.append((rva, max(virtual_size, raw_size), raw_at))
    return sections, resource_rva, resource_size


def _offset(sections, rva):
    for start, size, raw_at in sections:
        if start <= rva < start + size:
            return raw_at + rva - start
    raise NotAProgram("address %#x is in no section" % rva)


def resources(path):
    with open(path, "rb") as f:
        data = f.read()
    sections, root_rva, root_size = _sections(data)
    if root_rva == 0 or root_size == 0:
        return {}
    root = _offset(sections, root_rva)

    def name_of(entry_name):
        if entry_name & 0x80000000:
            at = root + (entry_name & 0x7FFFFFFF)
            length = struct.unpack_from("<H", data, at)[0]
            return data[at + 2:at + 2 + 2 * length].decode("utf-16-le")
        return entry_name

    def entries(directory_at):
        named, numbered = struct.unpack_from("<12xHH", data, directory_at)
        for i in range(named + numbered):
            entry_name, target = struct.unpack_from("<II", data, directory_at + 16 + 8 * i)
            yield name_of(entry_name), target

    found = {}
    for kind, kind_at in entries(root):
        for name, name_at in entries(root + (kind_at & 0x7FFFFFFF)):
            for language, leaf in entries(root + (name_at & 0x7FFFFFFF)):
                rva, size = struct.unpack_from("<II", data, root + leaf)
                at = _offset(sections, rva)
                found[(kind, name, language)] = data[at:at + size]
    return found


def manifest(path):
    """The program's own manifest (RT_MANIFEST, name 1) as text, or None."""
    for (kind, name, _), content in resources(path).items():
        if kind == RT_MANIFEST and name == 1:
            return content.decode("utf-8-sig")
    return None
