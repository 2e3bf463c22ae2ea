#ifndef RAHMENSUCHEREFERENZ_H
#define RAHMENSUCHEREFERENZ_H

#include <QtGlobal>

// The frame search written the plain way, byte by byte, to check the fast one
// against: returns the start of the first valid frame (its length in laenge),
// or -1 when there is none yet.
int RahmensucheReferenz(const quint8* puffer, int anzahl, int& laenge);

#endif
