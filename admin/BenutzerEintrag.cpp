/*
 * Defines the single global record of the logged-in user declared in the header.
 */
#include "BenutzerEintrag.h"

BenutzerEintrag AktuellerBenutzer;
