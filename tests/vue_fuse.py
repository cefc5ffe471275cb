#!/usr/bin/python3
"""A FUSE view of a folder, as some remote file systems show one.

usage: vue_fuse.py DOSSIER POINT_DE_MONTAGE [--casse] [--illisible] [--ecriture-nulle]
                   [--fermeture-echoue] [--lecture-echoue=N] [--erreur-par-nom]

Every name gets an inode number of its own, as sshfs mounted without use_ino gives
them: two hard links of the folder look like two files on one device. With --casse,
names are found whatever their case, as on a volume that ignores it; with
--illisible, no file can be opened for reading, as on a view that has taken read
rights away. As some network or full file systems do: with --ecriture-nulle, every
write answers that it wrote nothing; with --fermeture-echoue, every close of a file
written to fails (EIO), and so does its flush to disk, as NFS reports delayed write
errors; with --lecture-echoue=N,
a read past the file's first N bytes fails (EIO). With --erreur-par-nom, a file named
eN.rdn fails every read and eN.txt every write with the error number N, as a
damaged disk or a server gives them. The view stays in the foreground until it is
unmounted.
"""
import errno
import os
import re
import sys

from fusepy import FUSE, FuseOSError, Operations


class Vue(Operations):
    def __init__(self, racine, options):
        self.racine = racine
        self.casse = '--casse' in options
        self.illisible = '--illisible' in options
        self.ecriture_nulle = '--ecriture-nulle' in options
        self.fermeture_echoue = '--fermeture-echoue' in options
        self.erreur_par_nom = '--erreur-par-nom' in options
        self.lecture_echoue = None
        for o in options:
            if o.startswith('--lecture-echoue='):
                self.lecture_echoue = int(o.split('=', 1)[1])
        self.ecrits = set()  # the files written to since they were opened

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

    def _erreur(self, chemin, extension):
        m = re.fullmatch(r'e([0-9]+)\.' + extension, os.path.basename(chemin))
        if self.erreur_par_nom and m:
            raise FuseOSError(int(m.group(1)))

    def read(self, chemin, taille, position, fh):
        self._erreur(chemin, 'rdn')
        if self.lecture_echoue is not None and position + taille > self.lecture_echoue:
            if position >= self.lecture_echoue:
                raise FuseOSError(errno.EIO)
            taille = self.lecture_echoue - position
        return os.pread(fh, taille, position)

    def write(self, chemin, octets, position, fh):
        self.ecrits.add(fh)
        self._erreur(chemin, 'txt')
        if self.ecriture_nulle:
            return 0
        return os.pwrite(fh, octets, position)

    def truncate(self, chemin, longueur, fh=None):
        if fh is not None:
            os.ftruncate(fh, longueur)
        else:
            os.truncate(self._chemin(chemin), longueur)

    def flush(self, chemin, fh):
        if self.fermeture_echoue and fh in self.ecrits:
            raise FuseOSError(errno.EIO)
        return 0

    def fsync(self, chemin, datasync, fh):
        if self.fermeture_echoue and fh in self.ecrits:
            raise FuseOSError(errno.EIO)
        return 0

    def release(self, chemin, fh):
        self.ecrits.discard(fh)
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
    # A write that writes nothing and a read that fails reach the program as they are
    # made, without the kernel's cache between them.
    directs = [o for o in sys.argv[3:]
               if o.startswith(('--ecriture-nulle', '--lecture-echoue', '--erreur-par-nom'))]
    FUSE(Vue(os.path.realpath(racine), sys.argv[3:]), montage, foreground=True,
         nothreads=True, direct_io=bool(directs))
