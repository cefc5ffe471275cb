#!/usr/bin/python3
"""Gives an installer's summary information the dates of SOURCE_DATE_EPOCH.

wixl writes the time of the build as the creation and last-save dates, so two
builds of one commit would differ; msibuild cannot set them.
Usage: dater_msi.py MSI EPOCH
"""
import struct
import sys

import olefile

FLUX = "\x05SummaryInformation"
CREATION, ENREGISTREMENT = 12, 13  # PID_CREATE_DTM, PID_LASTSAVE_DTM
VT_FILETIME = 64
# FILETIME counts 100 ns steps from 1601-01-01.
ECART_1601 = 11644473600


def main():
    msi, epoch = sys.argv[1], int(sys.argv[2])
    date = struct.pack("<Q", (epoch + ECART_1601) * 10_000_000)
    with olefile.OleFileIO(msi, write_mode=True) as ole:
        flux = bytearray(ole.openstream(FLUX).read())
        # One section: its offset after the 28-byte header and its FMTID.
        (section,) = struct.unpack_from("<I", flux, 44)
        _, nombre = struct.unpack_from("<II", flux, section)
        trouvees = set()
        for i in range(nombre):
            ident, decalage = struct.unpack_from("<II", flux, section + 8 + 8 * i)
            if ident in (CREATION, ENREGISTREMENT):
                position = section + decalage
                (type_valeur,) = struct.unpack_from("<I", flux, position)
                if type_valeur != VT_FILETIME:
                    sys.exit(f"{msi} : propriété {ident} de type {type_valeur}")
                flux[position + 4 : position + 12] = date
                trouvees.add(ident)
        if trouvees != {CREATION, ENREGISTREMENT}:
            sys.exit(f"{msi} : dates absentes du résumé")
        ole.write_stream(FLUX, bytes(flux))


if __name__ == "__main__":
    main()
