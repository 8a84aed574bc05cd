#!/bin/sh
# Regenerates the archives that the reader tests take from other tools:
# Debian's zip (stored, deflated with an archive comment, streamed to a pipe
# so that it uses data descriptors) and Python's zipfile.
set -eu
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"
mkdir folder
printf 'Hello, zip!\n' > hello.txt
python3 -c "
open('folder/notes.txt', 'w').write(''.join('Line %d of the notes, repeated to compress well.\n' % i for i in range(200)))"
: > empty.txt
touch -d '2023-06-15 13:45:58' hello.txt folder/notes.txt empty.txt folder
zip -q -0 -r "$here/zip_stored.zip" hello.txt folder empty.txt
zip -q -9 -r deflated.zip hello.txt folder empty.txt
echo 'An archive comment' | zip -q -z deflated.zip
cp deflated.zip "$here/zip_deflated_comment.zip"
zip -q -9 - hello.txt folder/notes.txt | cat > "$here/zip_streamed.zip"
python3 - "$here" <<'PY'
import io, sys, zipfile
here = sys.argv[1]
notes = open('folder/notes.txt', 'rb').read()
files = [('hello.txt', b'Hello, zip!\n'), ('folder/notes.txt', notes), ('empty.txt', b'')]
def info(name, method):
    zi = zipfile.ZipInfo(name, (2023, 6, 15, 13, 45, 58))
    zi.compress_type = method
    return zi
def make(path, method, comment=b''):
    with zipfile.ZipFile(path, 'w') as z:
        for name, data in files:
            z.writestr(info(name, method), data)
        z.comment = comment
make(here + '/py_stored.zip', zipfile.ZIP_STORED)
make(here + '/py_deflated_comment.zip', zipfile.ZIP_DEFLATED, b'Made by Python')
with zipfile.ZipFile(here + '/py_bzip2.zip', 'w') as z:
    z.writestr(info('hello.txt', zipfile.ZIP_BZIP2), b'Hello, zip!\n')
class Pipe(io.RawIOBase):
    def __init__(self): self.data = bytearray()
    def writable(self): return True
    def write(self, b): self.data += b; return len(b)
pipe = Pipe()
with zipfile.ZipFile(pipe, 'w') as z:
    for name, data in files[:2]:
        with z.open(info(name, zipfile.ZIP_DEFLATED), 'w') as f:
            f.write(data)
open(here + '/py_streamed.zip', 'wb').write(pipe.data)
PY
