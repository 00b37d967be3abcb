"""Placement kinds of the section sources, one module each in this folder (loaded in name order).
A kind module may define:
  WORDS                  {word: parse(section, words, where)}: the source lines it reads; keep
                         what it parsed in section.extra[<module name>] and call section.fail(...)
                         on a malformed line, naming `where`
  check(section, seen)   refuse a bad placement (section.fail names the spot); `seen` holds the
                         (column, row) cells the checkpoint reaches on foot
  children(section, facts) -> [objects]  placed under the section root "Scene_N"
  objects(section, facts)  -> [objects]  placed at the top of the section's scene
  combine(combine, made)   edit the base scene CombineTest (its JSON, in place) from every
                         generated section, made = [(section, facts)] in section order
facts holds "entry", "exit", "checkpoint", "centre" (world x, z) and "crates"; section.world(c, r)
and section.spot(letter) give a cell's world x, z and a named spot's cell."""
import importlib
import os

_here = os.path.dirname(os.path.abspath(__file__))
MODULES = [importlib.import_module(__name__ + "." + f[:-3])
           for f in sorted(os.listdir(_here)) if f.endswith(".py") and not f.startswith("_")]
WORDS = {}
for _m in MODULES:
    for _word, _parse in getattr(_m, "WORDS", {}).items():
        if _word in WORDS:
            raise RuntimeError("two placement kinds read the word '%s'" % _word)
        WORDS[_word] = _parse
