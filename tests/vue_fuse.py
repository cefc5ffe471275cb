#!/usr/bin/python3
"""A FUSE view of a folder, as some remote file systems show one.

usage: vue_fuse.py DOSSIER POINT_DE_MONTAGE [--casse] [--illisible]

Every name gets an inode number of its own, as sshfs mounted without use_ino gives
them: two hard links of the folder look like two files on one device. With --casse,
names are found whatever their case, as on a volume that ignores it; with
--illisible, no file can be opened for reading, as on a view that has taken read
rights away. The view stays in the foreground until it is unmounted.
"""
import errno
import os
import sys

from fusepy import FUSE, FuseOSError, Operations


class Vue(Operations):
    def __init__(self, racine, casse, illisible):
        self.racine = racine
        self.casse = casse
        self.illisible = illisible

    def _chemin(self, chemin):
        reel = self.racine
        for morceau in [m for m in chemin.split('/') if m]:
            suivant = os.path.join(reel, morceau)
            if self.casse and not os.path.lexists(suivant) and os.path.isdir(reel):
                for nom in os.listdir(reel):
                    if nom.lower() == morceau.lower():
                        suivant = os.path.join(reel, nom)
                        break
            reel = suivant
        return reel

    def getattr(self, chemin, fh=None):
        try:
            s = os.lstat(self._chemin(chemin))
        except OSError as e:
            raise FuseOSError(e.errno)
        return {cle: getattr(s, cle) for cle in (
            'st_mode', 'st_nlink', 'st_size', 'st_uid', 'st_gid',
            'st_atime', 'st_mtime', 'st_ctime')}

    def readdir(self, chemin, fh):
        return ['.', '..'] + os.listdir(self._chemin(chemin))

    def open(self, chemin, drapeaux):
        if self.illisible and (drapeaux & os.O_ACCMODE) != os.O_WRONLY:
            raise FuseOSError(errno.EACCES)
        try:
            return os.open(self._chemin(chemin), drapeaux)
        except OSError as e:
            raise FuseOSError(e.errno)

    def create(self, chemin, mode, fi=None):
        return os.open(self._chemin(chemin), os.O_WRONLY | os.O_CREAT | os.O_TRUNC, mode)

    def read(self, chemin, taille, position, fh):
        return os.pread(fh, taille, position)

    def write(self, chemin, octets, position, fh):
        return os.pwrite(fh, octets, position)

    def truncate(self, chemin, longueur, fh=None):
        if fh is not None:
            os.ftruncate(fh, longueur)
        else:
            os.truncate(self._chemin(chemin), longueur)

    def flush(self, chemin, fh):
        return 0

    def release(self, chemin, fh):
        os.close(fh)

    def unlink(self, chemin):
        os.unlink(self._chemin(chemin))

    def mkdir(self, chemin, mode):
        os.mkdir(self._chemin(chemin), mode)

    def utimens(self, chemin, temps=None):
        os.utime(self._chemin(chemin), temps)

    def chmod(self, chemin, mode):
        os.chmod(self._chemin(chemin), mode)


if __name__ == '__main__':
    racine, montage = sys.argv[1], sys.argv[2]
    FUSE(Vue(os.path.realpath(racine), '--casse' in sys.argv, '--illisible' in sys.argv),
         montage, foreground=True, nothreads=True)
