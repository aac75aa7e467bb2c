# A Python program that calls ShowDialogFunc through ctypes, as a script of
# the user's does: the library loaded into the interpreter, the entry called
# CALLS times in a row, each result said.
#
#   python3 python_host.py LIBRARY HELPFILE PROGDIR CALLS

import ctypes
import os
import sys


def main():
    library_path, help_file, prog_dir, calls = sys.argv[1:5]
    library = ctypes.CDLL(library_path)
    entry = library.ShowDialogFunc
    entry.argtypes = [ctypes.c_char_p, ctypes.c_char_p]
    entry.restype = ctypes.c_bool
    for call in range(1, int(calls) + 1):
        compiled = entry(os.fsencode(help_file), os.fsencode(prog_dir))
        print(f"ShowDialogFunc {call}: {int(compiled)}", flush=True)
    print("host goes on", flush=True)


if __name__ == "__main__":
    main()
